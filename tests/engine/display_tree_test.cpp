/*
 * Builds small display trees and checks their geometry, child order, lookup by name, listener
 * dispatch and removal. Tests write fields such as x, anchorX and rotation directly and then ask
 * for bounds or converted points, so the answers have to follow the current field values. Groups
 * and rects made through display:: without a parent land on the stage, which keeps them until
 * removeSelf. Objects made with make_shared stay off it, which the lifetime test relies on.
 */
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"

using namespace engine;

namespace {

class DisplayTree : public enginetest::HeadlessTest {
  protected:
};

// Takes corners, not a size: left, top, right, bottom. The tolerance is there because rotation
// goes through sine and cosine, so a 90 degree turn need not land exactly on 180 or 350.
void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(b.xMin, x0, 1e-9);
    EXPECT_NEAR(b.yMin, y0, 1e-9);
    EXPECT_NEAR(b.xMax, x1, 1e-9);
    EXPECT_NEAR(b.yMax, y1, 1e-9);
}

TEST_F(DisplayTree, bounds_and_conversion_follow_anchor_scale_rotation_and_parents) {
    // The expected values are worked out by hand. In the mirrored case the local corner x -50
    // times scale -2 gives +100, so it lands at 300, the right edge. In the last case x is 10 + 2
    // * (200 + 50) = 510 and y is 2 * (300 + 20) = 640. With y pointing down, a rotation of 90
    // takes the local point (50, 0) to (0, 50) below the anchor.
    struct Case {
        const char* what;
        double anchorX, anchorY, xScale, yScale, rotation;
        double groupX, groupScale;
        Bounds expected;
        Point localCorner;   // a local point ...
        Point contentPoint;  // ... and where it lands
    };
    // A 100 x 40 rect at (200, 300) inside a group.
    const Case cases[] = {
        {"centre anchor", 0.5, 0.5, 1, 1, 0, 0, 1, {150, 280, 250, 320}, {-50, -20}, {150, 280}},
        {"top-left anchor", 0, 0, 1, 1, 0, 0, 1, {200, 300, 300, 340}, {100, 40}, {300, 340}},
        {"scaled and mirrored", 0.5, 0.5, -2, 1, 0, 0, 1, {100, 280, 300, 320}, {-50, 0}, {300, 300}},
        {"rotated 90", 0.5, 0.5, 1, 1, 90, 0, 1, {180, 250, 220, 350}, {50, 0}, {200, 350}},
        {"group moved and scaled", 0.5, 0.5, 1, 1, 0, 10, 2, {310, 560, 510, 640}, {50, 20}, {510, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = display::newGroup();
        g->x = c.groupX;
        g->xScale = g->yScale = c.groupScale;
        auto r = display::newRect(g.get(), 200, 300, 100, 40);
        r->anchorX = c.anchorX;
        r->anchorY = c.anchorY;
        r->xScale = c.xScale;
        r->yScale = c.yScale;
        r->rotation = c.rotation;
        const Bounds b = r->contentBounds();
        expectBounds(b, c.expected.xMin, c.expected.yMin, c.expected.xMax, c.expected.yMax);
        const Point p = r->localToContent(c.localCorner.x, c.localCorner.y);
        EXPECT_NEAR(p.x, c.contentPoint.x, 1e-9);
        EXPECT_NEAR(p.y, c.contentPoint.y, 1e-9);
        // Feeds the computed point back in, so this checks that the two conversions are inverses
        // of one another.
        const Point back = r->contentToLocal(p.x, p.y);
        EXPECT_NEAR(back.x, c.localCorner.x, 1e-9);
        EXPECT_NEAR(back.y, c.localCorner.y, 1e-9);
        // The stage still holds the group when the local handles go out of scope, so it has to be
        // removed explicitly.
        g->removeSelf();
    }
}

TEST_F(DisplayTree, group_bounds_and_anchor_children) {
    auto g = display::newGroup();
    g->x = 100;
    g->y = 100;
    auto a = display::newRect(g.get(), 0, 0, 20, 20);    // -10..10
    auto b = display::newRect(g.get(), 50, 30, 20, 20);  // 40..60, 20..40
    // The children together span x -10..60 and y -10..40, a 70 x 50 box, which the group's
    // position shifts by 100.
    expectBounds(g->contentBounds(), 90, 90, 160, 140);
    EXPECT_EQ(g->width(), 70);  // the children's extent, before the group's own scale
    EXPECT_EQ(g->height(), 50);
    g->xScale = 2;
    EXPECT_EQ(g->width(), 70);
    g->xScale = 1;
    g->anchorChildren = true;  // the children's bounds centre moves to the group's origin
    // With the default anchor of 0.5 the 70 x 50 box is centred on (100, 100): 100 - 35 = 65 to
    // 135 and 100 - 25 = 75 to 125. Anchor 0 below puts its top-left corner there instead.
    expectBounds(g->contentBounds(), 65, 75, 135, 125);
    g->anchorX = 0;
    g->anchorY = 0;
    expectBounds(g->contentBounds(), 100, 100, 170, 150);
}

TEST_F(DisplayTree, a_container_is_anchored_by_its_own_box) {
    // Size comes before position here, the reverse of newRect: 200 x 100, centred on (300, 400).
    // The 10 x 10 child does not shrink the bounds.
    auto box = display::newContainer(nullptr, 200, 100, 300, 400);
    auto child = display::newRect(box.get(), 0, 0, 10, 10);
    expectBounds(box->contentBounds(), 200, 350, 400, 450);
    box->anchorX = 0;
    box->anchorY = 0;  // top-left corner on (300, 400); the child stays at the box's centre
    expectBounds(box->contentBounds(), 300, 400, 500, 500);
    const Point c = child->localToContent(0, 0);
    EXPECT_DOUBLE_EQ(c.x, 400);
    EXPECT_DOUBLE_EQ(c.y, 450);
}

TEST_F(DisplayTree, listeners_removed_during_dispatch_are_skipped) {
    auto r = display::newRect(0, 0, 10, 10);
    std::vector<int> heard;
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in below, before the dispatch runs.
    ListenerId second = 0;
    r->addEventListener("ping", [&](Event&) {
        heard.push_back(1);
        r->removeEventListener(second);
        // push_back returns nothing, so the comma operator supplies the listener's result.
        r->addEventListener("ping", [&](Event&) { return heard.push_back(3), false; });
        return false;
    });
    second = r->addEventListener("ping", [&](Event&) { return heard.push_back(2), true; });
    Event e;
    e.name = "ping";
    // The listener that would have returned true was removed before its turn, and the one added
    // during the dispatch does not hear this event, so nobody consumes it.
    EXPECT_FALSE(r->dispatchEvent(e));
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

TEST_F(DisplayTree, insert_moves_positions_count_from_one_and_front_back_reorder) {
    auto g1 = display::newGroup();
    auto g2 = display::newGroup();
    auto a = display::newRect(g1.get(), 0, 0, 1, 1);
    auto b = display::newRect(g1.get(), 0, 0, 1, 1);
    auto c = display::newRect(g1.get(), 0, 0, 1, 1);
    EXPECT_EQ(g1->child(1), a);
    EXPECT_EQ(g1->child(3), c);
    EXPECT_EQ(g1->child(0), nullptr);
    EXPECT_EQ(g1->child(4), nullptr);
    // The order a, b, c becomes b, c, a here, and c, b, a once c goes to the back.
    a->toFront();
    EXPECT_EQ(g1->positionOf(a.get()), 3);
    c->toBack();
    EXPECT_EQ(g1->child(1), c);
    // Inserting into a second group also takes the child out of the first, leaving g1 with c and
    // a.
    g2->insert(b);
    EXPECT_EQ(b->parent(), g2.get());
    EXPECT_EQ(g1->numChildren(), 2);
    g2->insert(1, a);
    EXPECT_EQ(g2->child(1), a);
    g1->insert(g1);  // never a cycle
    // The stage is an ancestor of g2, so accepting it as a child would close a loop; the call has
    // to leave the stage without a parent.
    g2->insert(stage());
    EXPECT_EQ(stage()->parent(), nullptr);
    // Just c is left: a moved to g2, and the refused self-insert neither added nor dropped a
    // child.
    EXPECT_EQ(g1->numChildren(), 1);
}

TEST_F(DisplayTree, remove_self_marks_the_subtree_dead_and_weak_handles_see_it) {
    auto g = display::newGroup();
    auto inner = display::newGroup(g.get());
    auto r = display::newRect(inner.get(), 0, 0, 10, 10);
    WeakObject handle = r;
    int heard = 0;
    r->addEventListener("custom", [&](Event&) { return ++heard, true; });
    EXPECT_TRUE(isAlive(handle));
    g->removeSelf();
    EXPECT_TRUE(g->isDead());
    EXPECT_TRUE(r->isDead());
    // The local r still owns the object here, so the handle reports the dead mark, not an expired
    // reference. The check after the resets covers the expired case.
    EXPECT_FALSE(isAlive(handle));
    EXPECT_EQ(g->parent(), nullptr);
    // Position 0 means "not a child", which is free for that because positions start at one.
    EXPECT_EQ(stage()->positionOf(g.get()), 0);
    Event e;
    e.name = "custom";
    EXPECT_FALSE(r->dispatchEvent(e));
    EXPECT_EQ(heard, 0);
    g.reset(), inner.reset(), r.reset();
    EXPECT_FALSE(isAlive(handle));
}

// Like a melee whose figures are held by their field's listener: when the field goes, the
// dropped closure removes the figures beside it while the group is being walked.
TEST_F(DisplayTree, a_listener_dropped_on_removal_may_remove_its_siblings) {
    // The destructor calls back into the tree, so whoever drops the last reference triggers
    // removals at that moment.
    struct Figures {
        std::vector<ObjectPtr> rects;
        ~Figures() {
            for (const auto& r : rects) r->removeSelf();
        }
    };
    auto field = display::newGroup();
    auto first = display::newRect(field.get(), 0, 0, 10, 10);
    auto figures = std::make_shared<Figures>();
    for (int i = 0; i < 20; ++i) figures->rects.push_back(display::newRect(field.get(), i, 0, 10, 10));
    first->addEventListener("custom", [figures](Event&) { return true; });
    // From here the listener's closure is the sole owner, so the figures live exactly as long as
    // that listener.
    figures.reset();
    // Removing the field drops the first rect's listeners, which destroys the closure and pulls 20
    // siblings out of the child list being walked. The walk must cope with that list shrinking
    // from 21 to 1 under it.
    field->removeSelf();
    EXPECT_TRUE(first->isDead());
    EXPECT_EQ(field->numChildren(), 1);  // the figures took themselves out
}

TEST_F(DisplayTree, a_child_kept_after_its_group_is_released_has_no_parent) {
    auto child = std::make_shared<Rect>(10, 10);
    {
        auto g = std::make_shared<Group>();
        g->insert(child);
        EXPECT_EQ(child->parent(), g.get());
    }
    // The child outlives its group, so its link to the parent must not own the group nor be left
    // dangling when the group goes.
    EXPECT_EQ(child->parent(), nullptr);
    child->removeSelf();  // must not reach the released group
    EXPECT_TRUE(child->isDead());
    EXPECT_NO_FATAL_FAILURE(child->contentBounds());
}

TEST_F(DisplayTree, find_path_searches_descendants_segment_by_segment) {
    auto root = display::newGroup();
    auto wrapper = display::newGroup(root.get());
    auto decoy = display::newGroup(wrapper.get());
    decoy->name = "gRoute";  // first "gRoute" has no btnEnter
    auto route = display::newGroup(root.get());
    route->name = "gRoute";
    auto deep = display::newGroup(route.get());
    auto button = display::newRect(deep.get(), 0, 0, 10, 10);
    button->name = "btnEnter";
    // The first "gRoute" met is the decoy, which lacks the button, so the search must go on to the
    // next match. The unnamed group between route and button shows that a segment matches at
    // greater depth, not just among direct children.
    EXPECT_EQ(root->findPath("gRoute/btnEnter"), button);
    EXPECT_EQ(stage()->findPath("gRoute/btnEnter"), button);
    EXPECT_EQ(root->findPath("btnEnter"), button);
    // The decoy lies one level deeper than route but in an earlier branch, so the search is
    // depth-first. findChild looks at direct children alone and therefore returns route.
    EXPECT_EQ(root->findPath("gRoute"), decoy);
    EXPECT_EQ(root->findPath("gRoute/missing"), nullptr);
    EXPECT_EQ(root->findChild("gRoute"), route);
    EXPECT_EQ(root->findChild("btnEnter"), nullptr);
}

TEST_F(DisplayTree, properties_by_name_reach_fields_and_sizes) {
    auto r = display::newRect(0, 0, 10, 20);
    for (const char* prop :
         {"x", "y", "xScale", "alpha", "rotation", "width", "height", "maskX", "blurSigma"}) {
        SCOPED_TRACE(prop);
        EXPECT_TRUE(r->setProperty(prop, 7));
        double v = 0;
        EXPECT_TRUE(r->getProperty(prop, v));
        // The value comes back unclamped, even for alpha. xScale is already 7 when width is set,
        // so a width of 7 also shows that the property is the size before scaling.
        EXPECT_EQ(v, 7);
    }
    EXPECT_FALSE(r->setProperty("nonsense", 1));
    auto g = display::newGroup();
    EXPECT_TRUE(g->setProperty("width", 5));  // known name, no effect on a group
    // Starts at 1 so that reading 0 proves getProperty wrote the empty group's width.
    double w = 1;
    g->getProperty("width", w);
    EXPECT_EQ(w, 0);
}

}  // namespace
