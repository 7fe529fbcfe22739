// The opening story: full-screen frames, each typed out a character at a time; a tap finishes
// the line or moves on, the skip button ends the story. It ends in the home hub.
#include <nlohmann/json.hpp>

#include "data/clientData.h"
#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/strokeText.h"

using nlohmann::json;

namespace scene::default_ {

namespace {
constexpr double kW = engine::kContentWidth, kH = engine::kContentHeight;
constexpr double kTypeMs = 100;
constexpr double kFigureFadeMs = 200;
constexpr double kBlackMs = 500;
// 500 ms to turn black, 500 ms to clear again and 500 ms to spare, 1500 ms in all.
constexpr double kHubAheadMs = 3 * kBlackMs;  // the first frame has faded in and types

}  // namespace

// Each frame goes from show, which decides on a black change of scene, to draw, which builds it,
// and on to type. A tap either completes the text or calls show with the next position, and a
// position past the last frame leads to end. Once ended_ is set, show, onTap and end do nothing
// more, so late callbacks can't restart the story.
class storyView : public Screen {
  public:
    void create(const engine::composer::Params&) override {
        const json& story = clientData::data.value("story", json::object());
        frames_ = story.is_object() ? story.value("begin", json::array()) : json::array();
        // A missing story, a value of the wrong type and an empty list all go straight to the hub.
        if (!frames_.is_array() || frames_.empty()) {
            end();
            return;
        }
        // Taps anywhere on the background.
        auto touch = engine::display::newRect(view().get(), kW / 2, kH / 2, kW, kH);
        touch->setFillColor(0, 0, 0, 1);
        touch->name = "storyTouch";
        // Taps reach this rectangle because it lies below the frame's pictures, which have no
        // listeners of their own; returning true marks the tap as handled.
        touch->addEventListener("tap", owned([this](engine::Event&) {
                                    onTap();
                                    return true;
                                }));
        // An empty group that stands in until the first draw replaces it.
        stage_ = engine::display::newGroup(view().get());
        stage_->name = "frame";
        show(1);
        // The hub comes next: its pictures decode while the player reads the first frame.
        timelib::after(kHubAheadMs, owner(), owned([this] { screens::preloadImagesAhead("home.homeView", owner()); }));
    }

  private:
    json frames_;
    std::shared_ptr<engine::Group> stage_;
    std::shared_ptr<ui::StrokeText> line_;
    // The frame's text in the pieces common::ustring makes of it; the typing adds one piece per
    // tick.
    std::vector<std::string> chars_;
    // How many pieces are showing. Reaching chars_.size() means the line is complete and the next
    // tap moves on.
    std::size_t typed_ = 0;
    engine::timer::TimerId typing_ = 0;
    // False from the start of draw until type runs, so a tap during a figure's fade is ignored.
    bool typingStarted_ = false;
    // Counts from 1, so the frame lies at index position_ - 1.
    std::size_t position_ = 0;
    std::string prevScene_ = "-1";
    // Starting at -1 means a first frame that shows the player as created appears without a fade.
    int64_t prevRole_ = -1;
    bool first_ = true;
    bool ended_ = false;

    void end() {
        // The skip button and a tap after the last frame can both lead here; only the first call
        // changes the scene.
        if (ended_) return;
        ended_ = true;
        engine::timer::cancel(typing_);
        gFunc::gotoScene("home.homeView", {.effect = "fade"});
    }

    void show(std::size_t position) {
        if (ended_) return;
        if (position > frames_.size()) {
            end();
            return;
        }
        position_ = position;
        const json& frame = frames_[position - 1];
        const std::string scene = reply::Value(frame).text("scene");
        // Only a new scene gets the black change; a frame in the same scene is drawn at once.
        // first_ forces it for the opening frame whatever its scene is.
        if (first_ || scene != prevScene_) {
            first_ = false;
            prevScene_ = scene;
            auto black = engine::display::newRect(view().get(), kW / 2, kH / 2, kW, kH);
            black->setFillColor(0, 0, 0, 1);
            black->alpha = 0;
            black->name = "black";
            // A tap or touch that lands on the cover stops here, so the story can't move on, nor
            // the skip button below be pressed, through it.
            black->addEventListener("tap", [](engine::Event&) { return true; });
            black->addEventListener("touch", [](engine::Event&) { return true; });
            engine::transition::to(
                black, {.props = {{"alpha", 1}},
                        .time = kBlackMs,
                        .onComplete = owned(life::with(black, [this, position](engine::Rect& b) {
                            // Runs when the cover is fully black, so the swap of frames is not
                            // seen.
                            draw(position);
                            // draw has just added a new group on top of the view, so the cover
                            // must be raised again before it fades out.
                            b.toFront();
                            engine::transition::to(
                                b, {.props = {{"alpha", 0}},
                                    .time = kBlackMs,
                                    .onComplete = life::with(b, [](engine::Rect& bb) { bb.removeSelf(); })});
                        }))});
            return;
        }
        draw(position);
    }

    // The frame's figure: the player (-1 as created, -2 as now), a servant or a story role.
    engine::ObjectPtr drawFigure(const json& frame, int64_t role) {
        // Stays null for role 0, for values below -2 and when no body or picture is made; draw
        // then starts typing without a fade.
        engine::ObjectPtr figure;
        if (role == -1 || role == -2) {
            auto body =
                role == -1 ? userModel::createBody(userModel::data.figureID, 0) : userModel::createBody();
            if (body) {
                stage_->insert(body);
                body->xScale = body->yScale = 1.7;
                body->x = 230;
                body->y = kH - 380;
                body->setMask("assets/image/other/mask.jpg");
                body->maskRotation = -90;
                body->maskY = 60;
                figure = body;
            }
        } else if (role > 0) {
            // Servants and story roles number their pictures separately: role 12 loads
            // servant/full/12.png when isServant is 1, else story/role/12.png.
            const std::string path = reply::Value(frame).num("isServant").value_or(0) == 1
                                         ? "assets/image/servant/full/" + std::to_string(role) + ".png"
                                         : "assets/image/story/role/" + std::to_string(role) + ".png";
            if (auto img = fix::newImage(stage_.get(), path, kW / 2 + 120, kH / 2)) {
                img->xScale = img->yScale = 1.4;
                figure = img;
            }
        }
        return figure;
    }

    // The typed line, from its top left.
    void drawLine(double lineY) {
        ui::StrokeTextOptions so;
        so.size = 26;
        so.width = 700;
        so.x = 25;
        so.y = lineY;
        so.color = gColor::hex("FFF9D7");
        so.strokeColor = gColor::hex("4D2818");
        line_ = ui::newStrokeText(so);
        // Belonging to the stage, the line goes away with it when the next frame is drawn.
        stage_->insert(line_);
        line_->setAnchor(0, 0);  // its texts, from the top left: the group itself has no anchor
        line_->name = "txtLine";
    }

    // The prompt to tap on, and the skip button that ends the story.
    void drawPrompt() {
        auto prompt = engine::display::newText(
            {.parent = stage_.get(), .text = "【点击继续】", .x = kW - 120, .y = kH - 90, .fontSize = 28});
        prompt->setFillColor(0x73 / 255.0, 0xdd / 255.0, 0xf7 / 255.0);
        animations::breathingScale(prompt);
        ui::ButtonOptions bo;
        bo.default_ = "assets/image/button/btn66.png";
        bo.over = "assets/image/button/btn66_over.png";
        bo.parent = stage_.get();
        bo.x = kW - 80;
        bo.y = 80;
        bo.onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            end();
        });
        ui::newButton(bo)->name = "btnSkip";
    }

    void draw(std::size_t position) {
        const json& frame = frames_[position - 1];
        if (auto s = reply::Value(frame).text("sound"); !s.empty()) gMusic::playEffect(s);
        if (auto b = reply::Value(frame).text("bgm"); !b.empty()) gMusic::playBGM(b);
        // The old timer is stopped before its line is removed, and the flag below shuts out taps
        // until the new frame types.
        engine::timer::cancel(typing_);
        typingStarted_ = false;
        // Everything of the previous frame was put into this group, so one call removes picture,
        // figure, text and buttons together.
        if (stage_) stage_->removeSelf();
        stage_ = engine::display::newGroup(view().get());
        stage_->name = "frame";
        // Later objects lie over earlier ones, so the order is background, figure, borders and
        // then text.
        if (auto bg = fix::newImageRect(
                stage_.get(), "assets/image/story/scene/" + reply::Value(frame).text("scene") + ".jpg", kW,
                kH)) {
            bg->x = kW / 2;
            bg->y = kH / 2;
        }
        const int64_t role = reply::Value(frame).num("role").value_or(0);
        engine::ObjectPtr figure = drawFigure(frame, role);
        // The same strip serves both edges; a yScale of -1 turns it upside down for the top.
        if (auto top = fix::newImage(stage_.get(), "assets/image/bg/bg58.png", kW / 2, 60)) top->yScale = -1;
        fix::newImage(stage_.get(), "assets/image/bg/bg58.png", kW / 2, kH - 60);
        fix::newImage(stage_.get(), "assets/image/image9/image42.png", kW / 2, kH - 200);
        double lineY = kH - 250;
        const std::string roleName = reply::Value(frame).text("roleName");
        if (!roleName.empty()) {
            auto name = engine::display::newText(
                {.parent = stage_.get(), .text = roleName, .x = 40, .y = kH - 270, .fontSize = 32});
            name->anchorX = 0;
            name->name = "txtRoleName";
            gColor::setColor(name, "yellow");
            // Makes room for the name: the text starts at kH - 205 instead of kH - 250.
            lineY += 45;
        }
        drawLine(lineY);
        drawPrompt();
        chars_ = common::ustring(reply::Value(frame).text("text"));
        typed_ = 0;
        // A figure fades in only when the role changes, and typing waits for the 200 ms fade to
        // finish. The same speaker on the next frame stays solid and types at once.
        if (figure && role != prevRole_) {
            figure->alpha = 0;
            engine::transition::to(
                figure,
                {.props = {{"alpha", 1}}, .time = kFigureFadeMs, .onComplete = owned([this] { type(); })});
        } else {
            type();
        }
        // Updated after the comparison above, which needs the previous frame's role.
        prevRole_ = role;
    }

    void type() {
        typingStarted_ = true;
        // With no text, typed_ and the size are both 0, so the next tap moves straight on.
        if (chars_.empty()) return;
        // Tied to the line: drawing the next frame replaces it, and the typing with it.
        typing_ = timelib::every(kTypeMs, line_, owned([this](const engine::timer::TimerEvent&) {
                                     ++typed_;
                                     std::string shown;
                                     // Rebuilds the shown part from the start at each tick, so the
                                     // text depends on typed_ alone.
                                     for (std::size_t i = 0; i < typed_ && i < chars_.size(); ++i)
                                         shown += chars_[i];
                                     line_->setText(shown);
                                 }),
                                 static_cast<int>(chars_.size()));
    }

    void onTap() {
        if (!typingStarted_ || ended_) return;
        gMusic::playEffect("button");
        if (typed_ >= chars_.size()) {
            show(position_ + 1);
            return;
        }
        engine::timer::cancel(typing_);
        // Marks the line as complete, so this tap only finishes it and the next one moves on.
        typed_ = chars_.size();
        std::string whole;
        for (const auto& c : chars_) whole += c;
        line_->setText(whole);
    }
};

REGISTER_VIEW("default.storyView", storyView);

}  // namespace scene::default_
