/*
 * Builds the kit's widgets on the headless stage, drives them with injected touches and a clock
 * advanced by hand, and reads their public fields to see the outcome. The fixture writes plain
 * images of known sizes, and the expected coordinates are worked out from those sizes. Buttons
 * count their callbacks into a Calls object owned by the test. A button inside a list is both
 * inserted into the list and given it as its view, because the hand-over of a drag depends on that
 * field and not on the parent.
 */
#include <gtest/gtest.h>

#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/time/Transition.h"
#include "engine/widget/TableView.h"
#include "gamelib/gColor.h"
#include "kit_support.h"
#include "ui/module/button.h"
#include "ui/module/checkBox.h"
#include "ui/module/circleProgress.h"
#include "ui/module/container.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/module/multiText.h"
#include "ui/module/progress.h"
#include "ui/module/shadowText.h"
#include "ui/module/sliderBar.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"

namespace {

using engine::input::injectTouch;

class Widgets : public kittest::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // The size matters to the touches below: a button centred at (375, 600) covers x from 325
        // to 425 and y from 580 to 620.
        image("assets/test/btn.png", 100, 40);
        image("assets/test/btn_over.png", 100, 40);
        image("assets/test/bar200.png", 200, 20);
        image("assets/test/frame30.png", 30, 30);
        image("assets/test/frame31x32.png", 31, 32);
        image("assets/test/ring.png", 154, 154);
        image("assets/test/dot.png", 20, 20);
    }

    // Counters that the button's callbacks hold by reference, so a Calls object must outlive the
    // touches sent to its button.
    struct Calls {
        int press = 0, hover = 0, out = 0, release = 0;
    };

    // Makes a button whose four callbacks only count. It has no label and no view, which tests add
    // or rely on as needed.
    std::shared_ptr<ui::Button> button(Calls& calls, double x = 375, double y = 600) {
        ui::ButtonOptions o;
        o.default_ = "assets/test/btn.png";
        o.over = "assets/test/btn_over.png";
        o.x = x;
        o.y = y;
        o.onPress = [&calls](const engine::Event&) { ++calls.press; };
        o.onHover = [&calls](const engine::Event&) { ++calls.hover; };
        o.outHover = [&calls](const engine::Event&) { ++calls.out; };
        o.onRelease = [&calls](const engine::Event&) { ++calls.release; };
        return ui::newButton(o);
    }

    // One injected touch phase, then one frame.
    static void touch(const char* phase, double x, double y) {
        injectTouch(phase, x, y);
        advance(engine::loop::kFrameMs);
    }
};

TEST_F(Widgets, every_widget_answers_its_class_name) {
    Calls calls;
    ui::CheckBoxOptions cb;
    cb.default_ = cb.over = cb.check = "assets/test/dot.png";
    ui::SliderBarOptions sl;
    sl.backBox = sl.backProgress = "assets/test/bar200.png";
    sl.cursorDefault = sl.cursorOver = "assets/test/dot.png";
    // No entry names a parent, so the loop can also check that widgets made this way land on the
    // stage.
    const std::pair<engine::ObjectPtr, const char*> cases[] = {
        {button(calls), "Button"},
        {ui::newCheckBox(cb), "CheckBox"},
        {ui::newCusScrollView({.width = 100, .height = 100}), "CusScrollView"},
        {ui::newShadowText({.text = "a"}), "ShadowText"},
        {ui::newStrokeText({.text = "a"}), "StrokeText"},
        {ui::newMultiText({.texts = {"a"}, .width = 100, .size = 20}), "MultiText"},
        {ui::newProgress({.path = "assets/test/bar200.png"}), "Progress"},
        {ui::newCircleProgress({.path = "assets/test/ring.png", .resourceWidth = 154, .resourceHeight = 154}),
         "CircleProgress"},
        {ui::newSliderBar(sl), "SliderBar"},
        {ui::newSprite9Image({.path = "assets/test/frame30.png"}), "Sprite9Image"},
        {ui::newContainer(10, 10), "Container"},
        {ui::newGroup(), "Group"},
        {ui::newMaskLayer(), "MaskLayer"},
    };
    for (const auto& [object, name] : cases) {
        EXPECT_EQ(ui::className(object), name);
        EXPECT_EQ(object->parent(), engine::stage().get()) << name;
    }
    // A plain engine group answers with an empty name, which tells kit widgets from engine
    // objects.
    EXPECT_EQ(ui::className(engine::display::newGroup()), "");
}

TEST_F(Widgets, parse_image_refuses_a_missing_path) {
    try {
        ui::parseImage("assets/test/none.png");
        FAIL() << "no error";
    } catch (const ui::KitError& e) {
        EXPECT_STREQ(e.what(), "Failed to find image 'assets/test/none.png'");
    }
    auto ready = engine::display::newRect(0, 0, 5, 5);
    // An object that is already built passes through unchanged, so callers can give either a path
    // or a finished image.
    EXPECT_EQ(ui::parseImage(ready), ready);
    ui::ButtonOptions o;
    o.default_ = "assets/test/btn.png";
    o.over = "assets/test/missing_over.png";
    // The pressed image is looked up when the button is built, so a wrong path fails at once and
    // not at the first press.
    EXPECT_THROW(ui::newButton(o), ui::KitError);
}

TEST_F(Widgets, button_press_release_and_sliding_out_and_back) {
    Calls calls;
    auto b = button(calls);
    EXPECT_EQ(b->status, "default");
    EXPECT_TRUE(b->default_->isVisible);
    EXPECT_FALSE(b->over->isVisible);

    touch("began", 375, 600);
    EXPECT_EQ(b->status, "over");
    EXPECT_EQ(calls.press, 1);
    EXPECT_TRUE(b->isFocus);
    touch("moved", 379, 600);  // 4 points: still a press
    touch("moved", 600, 600);  // outside
    // Sliding out shows the default look and reports it once, but does not end the press: the
    // button goes on following the finger, so coming back restores "over".
    EXPECT_EQ(b->status, "default");
    EXPECT_EQ(calls.out, 1);
    touch("moved", 380, 602);  // back in
    EXPECT_EQ(b->status, "over");
    touch("ended", 380, 602);
    // Only where the finger lifts counts, so the trip outside does not cost the release.
    EXPECT_EQ(calls.release, 1);
    EXPECT_EQ(b->status, "default");
    EXPECT_FALSE(b->isFocus);

    // Released outside: no release.
    touch("began", 375, 600);
    touch("ended", 700, 600);
    EXPECT_EQ(calls.release, 1);
    // A cancelled touch ends the press like a lifted finger.
    touch("began", 375, 600);
    touch("cancelled", 375, 600);
    EXPECT_EQ(calls.release, 2);
    EXPECT_EQ(b->status, "default");
    // None of the endings above, inside, outside or cancelled, may leave the touch focus behind,
    // or later touches would go to the wrong object.
    EXPECT_EQ(engine::input::focus(), nullptr);
}

TEST_F(Widgets, button_hit_rectangle_decides_where_it_can_be_pressed) {
    Calls calls;
    auto b = button(calls);
    // The rectangle replaces the image as the touch area. The touch at 410 is 35 points from the
    // centre, within the image's half width of 50 but beyond a rectangle 20 points wide.
    b->setBounds({.width = 20, .height = 20});
    touch("began", 410, 600);  // on the image, outside the rectangle
    touch("ended", 410, 600);
    EXPECT_EQ(calls.press, 0);
    // Now the touch is 145 points to the right and 40 down, where the image reaches only 50 and
    // 20.
    b->setBounds({.width = 300, .height = 100});
    touch("began", 520, 640);  // outside the image, inside the rectangle
    touch("ended", 520, 640);
    EXPECT_EQ(calls.release, 1);
}

TEST_F(Widgets, button_status_and_label_colours) {
    ui::ButtonOptions o;
    o.default_ = "assets/test/btn.png";
    o.over = "assets/test/btn_over.png";
    o.text = "确定";
    o.defaultColor = {1, 0, 0, 1};
    o.overColor = engine::Color{0, 0, 1, 1};
    auto b = ui::newButton(o);
    EXPECT_EQ(b->getText(), "确定");
    EXPECT_DOUBLE_EQ(b->textObj->fillColor.r, 1);
    // Changing the status is what writes a colour into the label, here the blue of overColor.
    b->setStatus("over");
    EXPECT_DOUBLE_EQ(b->textObj->fillColor.b, 1);
    b->setDefaultTextColor({0, 1, 0, 1});  // shown at the next "default" only
    EXPECT_DOUBLE_EQ(b->textObj->fillColor.g, 0);
    b->setStatus("default");
    EXPECT_DOUBLE_EQ(b->textObj->fillColor.g, 1);

    Calls calls;
    auto plain = button(calls);
    plain->setText("x");  // no label: reported, nothing changes
    // nullopt tells a button without a label from one whose label is empty.
    EXPECT_EQ(plain->getText(), std::nullopt);
    EXPECT_EQ(plain->textObj, nullptr);
}

// A list of buttons: a drag over 5 points hands the finger to the list.
TEST_F(Widgets, button_hands_a_drag_to_its_list) {
    // The finger first moves by dragY, which decides who owns the drag, and then by further, which
    // shows whether the list follows.
    struct Case {
        const char* what;
        double dragY, further;
        bool inList;
        int releases;
        bool listMoved;
    };
    // The limit lies between 4 and 6 points and applies only when the button has a view. In the
    // last case the button is still a child of the list but its view is unset, so it keeps the
    // press.
    const Case cases[] = {
        {"4 points in a list: still a press", 4, 0, true, 1, false},
        {"6 points in a list: the list scrolls", 6, 30, true, 0, true},
        {"6 points outside any list: the press holds", 6, 0, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::stage();  // each case builds a fresh list
        auto list = ui::newCusScrollView({.width = 750, .height = 400, .horizontalScrollDisabled = true});
        list->x = 375;
        list->y = 600;
        Calls calls;
        auto b = button(calls, 375, 60);
        list->insert(b);
        // Centred at 1000 and 2000 high, it makes the content taller than the list's 400 points.
        // Without it the list would have no range and could not move.
        auto filler = engine::display::newRect(375, 1000, 100, 2000);
        list->insert(filler);
        if (c.inList) b->view = list;
        // The button's place on the stage depends on the list, so the touch point is read from its
        // bounds and not written out.
        const engine::Point at = b->contentBounds().center();
        touch("began", at.x, at.y);
        touch("moved", at.x, at.y - c.dragY);
        touch("moved", at.x, at.y - c.dragY - c.further);
        if (c.listMoved) {
            EXPECT_EQ(b->status, "default");
            // The list counts from where it took over: after 6 points and 30 more it stands at
            // -30, not -36.
            EXPECT_NEAR(list->getContentPosition().y, -c.further, 1e-9);  // no jump at the hand-over
        }
        touch("ended", at.x, at.y - c.dragY - c.further);
        // A press that was handed over ends without a release, so scrolling a list never sets off
        // the button under the finger.
        EXPECT_EQ(calls.release, c.releases);
        EXPECT_EQ(list->getContentPosition().y < 0, c.listMoved);
    }
}

TEST_F(Widgets, pressing_a_button_stops_its_flicking_list) {
    auto list = ui::newCusScrollView({.width = 750, .height = 400, .horizontalScrollDisabled = true});
    list->x = 375;
    list->y = 600;
    list->insert(engine::display::newRect(375, 2000, 100, 4000));
    Calls calls;
    // At 800 in the list the button starts at stage y 400 + 800 = 1200, below the list's lower
    // edge at 800. The drag of 180 points and the flick after it must bring it into view.
    auto b = button(calls, 375, 800);
    list->insert(b);
    b->view = list;
    touch("began", 100, 780);  // on the list, off the button
    touch("moved", 100, 600);
    touch("ended", 100, 600);  // a flick: the list keeps moving
    const double flying = list->getContentPosition().y;
    advance(3 * engine::loop::kFrameMs);
    // Makes sure the list is really in motion; otherwise the check that a press stops it would
    // pass without proving anything.
    ASSERT_LT(list->getContentPosition().y, flying);
    const engine::Point at = b->contentBounds().center();
    // The button must now lie between the list's edges at 400 and 800, where a finger can reach
    // it.
    ASSERT_GT(at.y, 400);
    ASSERT_LT(at.y, 800);
    touch("began", at.x, at.y);
    const double held = list->getContentPosition().y;
    advance(200);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, held);
    EXPECT_EQ(calls.release, 0);
    touch("ended", at.x, at.y);
    // Stopping the list does not use up the touch: the button got its press and, as the finger
    // stayed in place, its release.
    EXPECT_EQ(calls.release, 1);
}

TEST_F(Widgets, button_hands_a_drag_to_a_platform_table_view) {
    engine::widget::TableViewOptions o;
    o.scroll.x = 375;
    o.scroll.y = 600;
    o.scroll.width = 750;
    o.scroll.height = 400;
    auto table = engine::widget::newTableView(o);
    // 30 rows of 70 points make 2100, well over the visible 400, so the table has room to scroll.
    for (int i = 0; i < 30; ++i) table->insertRow({.rowHeight = 70});
    Calls calls;
    auto b = button(calls, 375, 35);
    table->insert(b);
    // The view field takes the engine's table as well as the kit's scroll view, and the hand-over
    // works the same way.
    b->view = table;
    const engine::Point at = b->contentBounds().center();
    touch("began", at.x, at.y);
    // These 8 points pass the drag limit and hand the finger over; the next move is the one that
    // scrolls the table.
    touch("moved", at.x, at.y - 8);
    touch("moved", at.x, at.y - 60);
    EXPECT_EQ(b->status, "default");
    EXPECT_LT(table->getContentPosition().y, 0);
    touch("ended", at.x, at.y - 60);
    EXPECT_EQ(calls.release, 0);
}

TEST_F(Widgets, disabled_button_in_a_list_lets_the_list_scroll) {
    auto list = ui::newCusScrollView({.width = 750, .height = 400});
    list->x = 375;
    list->y = 600;
    Calls calls;
    auto b = button(calls, 375, 60);
    list->insert(b);
    list->insert(engine::display::newRect(375, 1000, 750, 2000));
    b->view = list;
    // A disabled button must not swallow the touch: the list beneath gets it from "began" on, so
    // no hand-over is involved.
    b->setEnabled(false);
    const engine::Point at = b->contentBounds().center();
    touch("began", at.x, at.y);
    touch("moved", at.x, at.y - 50);
    touch("ended", at.x, at.y - 50);
    EXPECT_EQ(calls.press, 0);
    EXPECT_LT(list->getContentPosition().y, 0);
}

TEST_F(Widgets, check_box_toggles_on_release_inside) {
    ui::CheckBoxOptions o;
    o.default_ = "assets/test/btn.png";
    o.over = "assets/test/btn_over.png";
    o.check = "assets/test/dot.png";
    o.x = 375;
    o.y = 600;
    std::vector<std::string> seen;
    std::shared_ptr<ui::CheckBox> box;
    // The callback captures box by reference because the check box does not exist yet. It is read
    // only on a release, when box has been assigned.
    o.onRelease = [&](const engine::Event&) { seen.push_back(box->status); };
    box = ui::newCheckBox(o);
    EXPECT_FALSE(box->check->isVisible);
    touch("began", 375, 600);
    EXPECT_EQ(box->status, "default");  // a press changes nothing
    touch("ended", 375, 600);
    EXPECT_EQ(box->status, "over");
    EXPECT_TRUE(box->check->isVisible);
    touch("began", 375, 600);
    touch("ended", 375, 600);
    // The status has already changed when onRelease runs, so the first release records "over" and
    // the second "default".
    EXPECT_EQ(seen, (std::vector<std::string>{"over", "default"}));
    touch("began", 375, 600);
    touch("ended", 700, 600);  // outside: no change, no call
    EXPECT_EQ(box->status, "default");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Widgets, progress_clamps_and_anchors) {
    auto bar = ui::newProgress({.path = "assets/test/bar200.png", .value = 0});
    // Zero is raised to 0.01, which gives a scale of 0.01 / 100 = 0.0001 and not 0.
    EXPECT_DOUBLE_EQ(bar->value(), 0.01);
    EXPECT_DOUBLE_EQ(bar->img->xScale, 0.0001);
    // The fill hangs from its left end, so in a centred bar of 200 points it starts at -100 and
    // grows to the right.
    EXPECT_DOUBLE_EQ(bar->img->x, -100);  // centred
    bar->setValue(150);
    EXPECT_DOUBLE_EQ(bar->getValue(), 100);
    EXPECT_DOUBLE_EQ(bar->img->xScale, 1);
    bar->setValue(-5);
    EXPECT_DOUBLE_EQ(bar->getValue(), 0.01);
    // The bar has to shift its fill itself: with the anchor at the left end the fill starts at 0.
    ui::setAnchor(bar, 0, 0.5);  // through the bar's own anchoring
    EXPECT_DOUBLE_EQ(bar->img->x, 0);
    EXPECT_FALSE(bar->anchorChildren);

    // Direction 1 fills from the right end, so with the anchor at 1 the fill hangs at 0 and ends
    // level with the bar's right edge.
    auto right = ui::newProgress({.path = "assets/test/bar200.png", .width = 300, .direction = 1});
    right->setAnchor(1, 0.5);
    EXPECT_DOUBLE_EQ(right->img->x, 0);
    EXPECT_DOUBLE_EQ(right->img->width(), 300);
    EXPECT_NEAR(right->img->contentBounds().xMax, right->contentBounds().xMax, 1e-9);

    bool done = false;
    bar->transitionToValue(0, 100, [&] { done = true; });
    // A transition skips the lower limit of setValue: the target 0 is kept as 0, and the fill ends
    // at scale 0 and not 0.0001.
    EXPECT_DOUBLE_EQ(bar->getValue(), 0);  // stored at once, drawn over time
    advance(120);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(bar->img->xScale, 0);
}

TEST_F(Widgets, circle_progress_turns_its_masks) {
    struct Case {
        double value, left, right;
    };
    // One percent is 3.6 degrees. The left mask turns from 0 to 180 over the first half, and the
    // right one from 180 to 360 over the second: 75 gives 75 * 3.6 = 270 on the right. At 0 the
    // left mask shows 0.036, which is the lower limit 0.01 times 3.6.
    const Case cases[] = {{0, 0.036, 180}, {50, 180, 180}, {75, 180, 270}, {100, 180, 360}};
    auto ring =
        ui::newCircleProgress({.path = "assets/test/ring.png", .resourceWidth = 154, .resourceHeight = 154});
    EXPECT_DOUBLE_EQ(ring->left->width(), 78);  // the half and the pixel it shares with the other
    EXPECT_LT(ring->left->maskScaleX, 0);       // mirrored
    // Both scales have the same size, so the mask is flipped but not distorted.
    EXPECT_DOUBLE_EQ(ring->left->maskScaleY, -ring->left->maskScaleX);
    EXPECT_EQ(ring->left->maskPath(), ui::kMaskPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ring->setValue(c.value);
        EXPECT_NEAR(ring->left->maskRotation, c.left, 1e-9);
        EXPECT_NEAR(ring->right->maskRotation, c.right, 1e-9);
    }
}

TEST_F(Widgets, slider_drags_within_its_ends) {
    image("assets/test/slider.png", 400, 20);
    ui::SliderBarOptions o;
    o.backBox = o.backProgress = "assets/test/slider.png";
    o.cursorDefault = o.cursorOver = "assets/test/dot.png";
    o.value = 50;
    std::vector<double> values;
    o.onListener = [&](const ui::SliderEvent& e) { values.push_back(e.value); };
    auto slider = ui::newSliderBar(o);
    slider->x = 375;
    slider->y = 600;
    EXPECT_DOUBLE_EQ(slider->_scrollWidth, 400);
    // The cursor is measured from the middle of the track, so value 50 is x = 0 and the ends are
    // at -200 and 200.
    EXPECT_DOUBLE_EQ(slider->cursor->x, 0);
    touch("began", 375, 600);
    EXPECT_TRUE(slider->cursorOver->isVisible);
    touch("moved", 475, 600);
    // 100 points to the right are a quarter of the 400 point track: 50 + 25 = 75.
    EXPECT_DOUBLE_EQ(slider->value, 75);
    // The mask over the filled track moves with the cursor, so its edge stays under it.
    EXPECT_DOUBLE_EQ(slider->backProgress->maskX, 100);
    touch("moved", 900, 600);  // past the end
    touch("moved", 950, 600);
    touch("ended", 950, 600);
    // Beyond the right end at 375 + 200 = 575 the value holds at 100, and it is reported again
    // although it did not change.
    EXPECT_EQ(values, (std::vector<double>{75, 100, 100}));
    EXPECT_FALSE(slider->cursorOver->isVisible);
    slider->value = 10;  // only stores the number
    EXPECT_DOUBLE_EQ(slider->cursor->x, 200);
}

TEST_F(Widgets, sprite9_default_edges_and_resizing) {
    EXPECT_EQ(ui::defaultEdge(30, 30), (ui::Edge{10, 10, 10, 10}));
    // The first two edges are whole thirds, 31 / 3 = 10 and 32 / 3 = 10. The other two take two
    // thirds off the size, leaving 32 - 20 = 12 at the bottom and 31 - 20 = 11 at the left.
    EXPECT_EQ(ui::defaultEdge(31, 32), (ui::Edge{10, 10, 12, 11}));
    auto frame = ui::newSprite9Image({.path = "assets/test/frame31x32.png", .x = 375, .y = 600});
    EXPECT_EQ(frame->edge, (ui::Edge{10, 10, 12, 11}));
    EXPECT_DOUBLE_EQ(frame->subImg[0]->width(), 11);   // left column
    EXPECT_DOUBLE_EQ(frame->subImg[6]->height(), 12);  // bottom row
    // Pieces are numbered row by row from the top left, so 0, 2, 6 and 8 are corners, 4 is the
    // centre and 3 is the left border.
    EXPECT_EQ(frame->corner_t[2], frame->subImg[8]);
    EXPECT_EQ(frame->border_t[3], frame->subImg[3]);
    EXPECT_EQ(frame->center, frame->subImg[4]);
    // The centre draws above the edges, the edges above the corners.
    EXPECT_GT(frame->positionOf(frame->center.get()), frame->positionOf(frame->border_t[0].get()));
    EXPECT_GT(frame->positionOf(frame->border_t[0].get()), frame->positionOf(frame->corner_t[3].get()));

    frame->setWidth(300);
    EXPECT_DOUBLE_EQ(frame->width(), 300);
    EXPECT_DOUBLE_EQ(frame->height(), 32);
    // Only the middle column stretches, taking what the left edge of 11 and the right edge of 10
    // leave.
    EXPECT_DOUBLE_EQ(frame->subImg[1]->width(), 300 - 11 - 10);
    EXPECT_DOUBLE_EQ(frame->subImg[0]->width(), 11);  // corners keep their size
    // The right column starts at 300 - 10.
    EXPECT_DOUBLE_EQ(frame->subImg[2]->x, 290);
    const auto b = frame->contentBounds();  // still centred on its position
    EXPECT_NEAR(b.xMin, 375 - 150, 1e-9);
    EXPECT_NEAR(b.xMax, 375 + 150, 1e-9);
    frame->setHeight(100);
    EXPECT_DOUBLE_EQ(frame->subImg[4]->height(), 100 - 10 - 12);
    // The bottom row starts at 100 - 12.
    EXPECT_DOUBLE_EQ(frame->subImg[6]->y, 88);
    EXPECT_NEAR(frame->contentBounds().yMin, 550, 1e-9);

    // Whoever sets the size, through the engine's object or a transition, re-lays the pieces.
    engine::DisplayObject& plain = *frame;
    // Called through the base class on purpose: the new size must reach the frame's layout even
    // when the caller knows only a DisplayObject.
    plain.setWidth(200);
    EXPECT_DOUBLE_EQ(frame->subImg[2]->x, 190);
    engine::transition::Options grow;
    grow.props = {{"width", 400}};
    grow.time = 100;
    engine::transition::to(frame, grow);
    advance(120);
    EXPECT_DOUBLE_EQ(frame->width(), 400);
    // 21 is the left and right edges together, 11 + 10.
    EXPECT_DOUBLE_EQ(frame->subImg[1]->width(), 400 - 21);
}

TEST_F(Widgets, mask_layer_blocks_everything_beneath) {
    Calls calls;
    button(calls);
    // Made after the button, so it lies above it and catches the touch first.
    auto dim = ui::newMaskLayer(0.6);
    EXPECT_DOUBLE_EQ(dim->alpha, 0.6);
    touch("began", 375, 600);
    touch("ended", 375, 600);
    EXPECT_EQ(calls.press, 0);
    // The first mask has to go, or it would block the button in place of the one tested next.
    dim->removeSelf();
    auto group = ui::newGroup();
    auto blocker = ui::newMaskLayer(group.get());
    // Given a parent and no alpha, the mask takes the fainter look of a blocker yet stops touches
    // just the same.
    EXPECT_DOUBLE_EQ(blocker->alpha, ui::kBlockerAlpha);
    EXPECT_EQ(blocker->parent(), group.get());
    touch("began", 375, 600);
    touch("ended", 375, 600);
    EXPECT_EQ(calls.press, 0);
}

TEST_F(Widgets, groups_find_direct_children_by_tag) {
    auto g = ui::newGroup();
    auto a = engine::display::newRect(0, 0, 1, 1);
    auto b = engine::display::newRect(0, 0, 1, 1);
    g->insertWithTag("btn", a);
    g->insertWithTag("btn", b);
    EXPECT_EQ(g->numChildren(), 2);
    // Using a tag again points it at the newer object, while the older one stays a child, as the
    // count of 2 shows.
    EXPECT_EQ(g->f("btn"), b);
    EXPECT_EQ(g->f<engine::Rect>("btn"), b);
    // A typed lookup checks the object's real type and gives null on a mismatch, so callers must
    // test the result.
    EXPECT_EQ(g->f<ui::Button>("btn"), nullptr);
    EXPECT_EQ(g->f("none"), nullptr);
}

TEST_F(Widgets, set_anchor_and_set_color_t) {
    auto g = ui::newGroup();
    engine::display::newRect(g.get(), 0, 0, 100, 40);
    g->x = 300;
    g->y = 300;
    // The rectangle is centred on the group's origin, so its bounds start at -50 and -20.
    // Anchoring at the top centre moves them to x 250 to 350 with the top edge at y 300.
    ui::setAnchor(g, 0.5, 0);  // the group's bounds, top centre, on its position
    const auto b = g->contentBounds();
    EXPECT_NEAR(b.xMin, 250, 1e-9);
    EXPECT_NEAR(b.yMin, 300, 1e-9);
    // Null is accepted and does nothing.
    ui::setAnchor(nullptr, 0, 0);

    auto outer = ui::newGroup();
    auto inner = ui::newGroup(outer.get());
    auto i1 = engine::display::newRect(inner.get(), 0, 0, 1, 1);
    auto i2 = engine::display::newRect(inner.get(), 0, 0, 1, 1);
    // The colour goes down through nested groups to the leaves; the groups themselves stay white.
    ui::setColorT(outer, {0.2, 0.4, 0.6, 1});
    for (auto* leaf : {i1.get(), i2.get()}) EXPECT_DOUBLE_EQ(leaf->fillColor.g, 0.4);
    EXPECT_DOUBLE_EQ(inner->fillColor.g, 1);
    EXPECT_DOUBLE_EQ(outer->fillColor.g, 1);
}

TEST_F(Widgets, stroke_text_copies_follow_the_text) {
    auto t = ui::newStrokeText({.text = "官", .offset = 2, .x = 100, .y = 100});
    // The copies lie on a circle with the offset as radius, 45 degrees apart: number 1 is at 2 *
    // cos 45 = 1.414 on both axes, and number 4, at 180 degrees, is at -2.
    EXPECT_NEAR(t->strokeObjects[1]->x, 1.41421356, 1e-6);
    EXPECT_NEAR(t->strokeObjects[1]->y, 1.41421356, 1e-6);
    EXPECT_NEAR(t->strokeObjects[4]->x, -2, 1e-9);
    const auto lightWhite = *gColor::getColor("lightWhite");
    (void)lightWhite;
    t->setText("晋升");
    for (auto& copy : t->strokeObjects) {
        EXPECT_EQ(copy->text(), "晋升");
        EXPECT_TRUE(copy->sharesLayoutWith(*t->textObj));  // one layout and texture for all nine
    }
    EXPECT_EQ(t->textObj->text(), "晋升");
    EXPECT_EQ(t->text(), "晋升");
    t->setFillColor(1, 0, 0);
    EXPECT_DOUBLE_EQ(t->strokeObjects[0]->fillColor.r, 0.5);  // the outline keeps its colour
    EXPECT_DOUBLE_EQ(t->textObj->fillColor.g, 0);
    ui::setAnchor(t, 0, 0);
    // The anchor must reach the outline copies too, or the outline would drift away from the text.
    for (auto& copy : t->strokeObjects) EXPECT_DOUBLE_EQ(copy->anchorX, 0);
}

TEST_F(Widgets, shadow_text_text_field_only_stores) {
    auto t = ui::newShadowText({.text = "a"});
    EXPECT_DOUBLE_EQ(t->shadowObj->x, 2);
    // Assigning the field leaves both drawn texts as they were; setText is the way to change the
    // text and its shadow together.
    t->text = "b";
    EXPECT_EQ(t->textObj->text(), "a");
    t->setText("c");
    EXPECT_EQ(t->textObj->text(), "c");
    EXPECT_EQ(t->shadowObj->text(), "c");
}

TEST_F(Widgets, multi_text_wraps_and_breaks_lines) {
    const std::string longText = "这是一段很长的文字需要换行显示出来才能看得完整";
    auto m = ui::newMultiText(
        {.texts = {longText, ui::MultiTextEntry("短", {1, 0, 0, 1})}, .width = 440, .size = 30});
    // At about 30 points a character, the 23 characters need some 690 points, more than one line
    // of 440 but less than two.
    ASSERT_EQ(m->lineNum, 2);
    std::string first;
    for (auto& piece : m->line(1)) first += piece->text();
    EXPECT_TRUE(longText.starts_with(first));
    // The next entry goes on where the long text ends, as a piece of its own because its colour
    // differs.
    ASSERT_EQ(m->line(2).size(), 2u);
    EXPECT_EQ(first + m->line(2)[0]->text(), longText);
    EXPECT_EQ(m->line(2)[1]->text(), "短");
    EXPECT_DOUBLE_EQ(m->line(2)[1]->fillColor.g, 0);
    EXPECT_LE(m->line(1)[0]->width(), 440);
    EXPECT_GT(m->line(2)[0]->y, 0);

    auto feed = ui::newMultiText({.texts = {"甲\n乙"}, .width = 440, .size = 30});
    // The line feed breaks the line although the width would hold both characters, and it is not
    // part of either piece.
    EXPECT_EQ(feed->lineNum, 2);
    EXPECT_EQ(feed->line(2)[0]->text(), "乙");
    EXPECT_DOUBLE_EQ(feed->line(2)[0]->x, 0);

    // A kept entry that does not fit the rest of the line starts the next line whole.
    auto kept = ui::newMultiText({.texts = {"一二三四五六七", ui::MultiTextEntry("八九十", {1, 1, 1, 1}, 1)},
                                  .width = 300,
                                  .size = 40});
    // Seven characters of 40 points fill 280 of the 300 points, so the kept entry of about 120
    // cannot follow them.
    ASSERT_EQ(kept->lineNum, 2);
    EXPECT_EQ(kept->line(2)[0]->text(), "八九十");
    EXPECT_DOUBLE_EQ(kept->line(2)[0]->x, 0);
    // An entry given as a bare string takes the default colour lightWhite.
    EXPECT_DOUBLE_EQ(m->line(1)[0]->fillColor.g, gColor::getColor("lightWhite")->g);

    // A kept entry wider than the whole width starts a new line, then breaks normally.
    auto wide =
        ui::newMultiText({.texts = {"甲", ui::MultiTextEntry("一二三四五六七八九十", {1, 1, 1, 1}, 1)},
                          .width = 200,
                          .size = 40});
    // Ten characters of 40 points need about 400, so at a width of 200 they take at least two
    // lines after the first one. The exact number depends on the font.
    ASSERT_GE(wide->lineNum, 3);
    EXPECT_EQ(wide->line(1).size(), 1u);
    EXPECT_EQ(wide->line(1)[0]->text(), "甲");
    EXPECT_DOUBLE_EQ(wide->line(2)[0]->x, 0);
    EXPECT_TRUE(wide->line(2)[0]->text().starts_with("一"));
}

}  // namespace
