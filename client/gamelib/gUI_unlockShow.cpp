// The unlock show: each newly gained servant offers to serve, the player answers, then every
// one of them is presented with the recruit effect (and its set's halo popup).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_celebrateLayer.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"
#include "ui/ui.h"

namespace gUI {
namespace {

namespace tr = engine::transition;

// The servant's offer and the player's answer are drawn separately, so any offer can meet any
// answer.
constexpr std::array<const char*, 3> kServantLines{
    "久闻大人，清政廉民，小人愿辅佐您左右。",
    "小人不才，愿以微薄之力，替您解忧……",
    "大人劳心苦累，不妨让小人，尽点微薄之力？",
};
constexpr std::array<const char*, 3> kPlayerAnswers{
    "多谢先生相助！",
    "有先生之才相助，何愁天下不平！",
    "有劳先生屈身来助。",
};

constexpr double kW = ui::_W, kH = ui::_H;
constexpr double kTypeMs = 50;
constexpr double kSlideMs = 100;
// Shared by the speaker's name and the speech, which are both anchored at their left edge and so
// line up.
constexpr double kTextX = 29;
// The player's figure is cut below its chest; the cut rests on the dialogue box.
constexpr double kPlayerY = kH - 634;

// Picks one line at random. fix::random counts from 1, so with three lines its 1..3 becomes index
// 0..2. The array must not be empty.
template <std::size_t N>
const char* drawLine(const std::array<const char*, N>& lines) {
    return lines[static_cast<std::size_t>(fix::random(static_cast<std::int64_t>(N))) - 1];
}

// Points into the player's own data, not to a copy. Look the record up again after a wait instead
// of keeping the pointer.
servantModel::Servant* record(int64_t id) {
    auto it = userModel::data.servants.find(static_cast<int>(id));
    return it == userModel::data.servants.end() ? nullptr : &it->second;
}

class UnlockShow;
// Declared ahead because endRound uses it, while its body needs current(), which follows the
// class.
void forget(const std::shared_ptr<UnlockShow>& show);

// A chain of callbacks rather than a loop: nextServant, servantTurn, playerTurn, afterAnswer, and
// back while ids are pending; then recruitNext through those greeted, then endRound, which starts
// another round or fades out. Each wait (slide, typing, recruit effect) resumes through step. The
// object must be owned by a shared_ptr before start, since step relies on weak_from_this.
class UnlockShow : public std::enable_shared_from_this<UnlockShow> {
  public:
    UnlockShow(bool showTitle, std::function<void()> onComplete)
        : showTitle_(showTitle), onComplete_(std::move(onComplete)) {}

    // The layer everything stands on. Its existence is the test for whether the show is still
    // running.
    std::shared_ptr<Dialog> stage;

    void start() {
        stage = detail::celebrationLayer("unlockShow", 0.8);
        engine::Group* g = stage->panel.get();
        // The same picture serves as the top and bottom frame; the negative yScale flips the upper
        // one.
        if (auto top = fix::newImage(g, "assets/image/bg/bg58.png", kW / 2, 60)) top->yScale = -1;
        fix::newImage(g, "assets/image/bg/bg58.png", kW / 2, kH - 60);
        fix::newImage(g, "assets/image/image9/image42.png", kW / 2, kH - 200);
        name_ = fix::newText({.parent = g, .text = "", .x = kTextX, .y = kH - 275, .fontSize = 32});
        name_->anchorX = 0;
        name_->name = "txtSpeaker";
        gColor::setColor(name_, "yellow");
        speech_ = ui::newStrokeText({.text = "",
                                     .size = 26,
                                     .color = gColor::hex("FFF9D7"),
                                     .strokeColor = gColor::hex("4D2818"),
                                     .width = 700,
                                     .x = kTextX,
                                     .y = kH - 245,
                                     .parent = g});
        speech_->setAnchor(0, 0);
        speech_->name = "txtSpeech";
        // The whole layer fades in first, and the first servant enters after that, so nothing
        // moves on a half-visible stage.
        stage->alpha = 0;
        tr::to(stage, {.props = {{"alpha", 1}}, .time = 200, .onComplete = step([](UnlockShow& s) {
                                                                 s.nextServant();
                                                             })});
    }

  private:
    // A callback that runs fn on the show while it still has its stage.
    template <class F>
    std::function<void()> step(F fn) {
        // Holds the show weakly, so pending tweens and taps do not prolong its life. Once the
        // stage has gone the step does nothing, which ends the chain there: no later turn runs and
        // onComplete is not called.
        return [weak = weak_from_this(), fn] {
            auto self = weak.lock();
            if (self && common::isExist(self->stage)) fn(*self);
        };
    }

    // The first listed servant not yet met in this show. The list is read as it is now, so
    // servants gained while the show runs are met too.
    std::optional<int64_t> pending() const {
        for (auto id : userModel::data.unLockServantList)
            if (std::find(met_.begin(), met_.end(), id) == met_.end()) return id;
        return std::nullopt;
    }

    void clearSpeaker() {
        name_->setText("");
        speech_->setText("");
    }
    // Accepts a figure that was never created or is already dropped, so turns can call it without
    // checking.
    void dropFigure(engine::ObjectPtr& figure) {
        if (figure) figure->removeSelf();
        figure.reset();
    }

    // Figures stand behind the frames and the dialogue box.
    engine::ObjectPtr enter(engine::ObjectPtr figure, double scale, double x, double y, bool fromRight,
                            std::function<void()> then) {
        // Index 1 places the figure below the frames and texts that start added to the panel
        // earlier.
        stage->panel->insert(1, figure);
        figure->xScale = figure->yScale = scale;
        // Half the scaled width puts the figure just outside the edge. A figure 400 wide at scale
        // 1.3 has half = 260, so it starts at kW + 260 from the right or at -260 from the left.
        const double half = ui::widthOf(*figure) * scale / 2;
        figure->x = fromRight ? kW + half : -half;
        figure->y = y;
        tr::to(figure, {.props = {{"x", x}}, .time = kSlideMs, .onComplete = std::move(then)});
        return figure;
    }

    void nextServant() {
        while (auto id = pending()) {
            // Marked as met before the record is looked up. Otherwise pending would return an id
            // without a record again and again, and this loop would not end.
            met_.push_back(*id);
            const servantModel::Servant* servant = record(*id);
            if (!servant) continue;  // an id without a record is dropped from the list unseen
            greeted_.push_back(*id);
            dropFigure(player_);
            clearSpeaker();
            servantTurn(*servant);
            return;
        }
        // Reached when no id with a record is left. If nobody was greeted, recruitNext goes
        // straight to endRound, which still clears the list and closes the stage.
        recruitNext(0);
    }

    void servantTurn(const servantModel::Servant& servant) {
        // The voice is optional: if the model is absent or is not a ServantVoices, the turn goes
        // on in silence.
        if (auto voices = std::dynamic_pointer_cast<ServantVoices>(gFunc::getModel("home.servantView")))
            voices->getVoice(servant.servantID);
        // Copied because the callback runs after the slide, when the record may have changed or
        // gone.
        const std::string name = servant.name;
        // Name and line appear once the figure has arrived. The lambda passed to type captures
        // nothing, as it has to convert to a plain function pointer.
        servant_ = enter(servantModel::createFullBody(servant.servantID), 1.3, kW - 230, kH / 2 - 80, true,
                         step([name](UnlockShow& s) {
                             s.name_->setText(name);
                             s.type(drawLine(kServantLines), [](UnlockShow& t) { t.playerTurn(); });
                         }));
        servant_->name = "imgServant";
    }

    void playerTurn() {
        dropFigure(servant_);
        clearSpeaker();
        // Shared by both paths below: after the slide when there is a figure, or at once when
        // there is none, so the dialogue does not stall for lack of a body.
        auto answer = [](UnlockShow& s) {
            s.name_->setText("我");
            s.type(drawLine(kPlayerAnswers), [](UnlockShow& t) { t.afterAnswer(); });
        };
        auto body = userModel::createBody();
        if (!body) {
            answer(*this);
            return;
        }
        body->setMask("assets/image/other/mask.jpg");
        body->maskRotation = -90;
        body->maskY = 50;
        player_ = enter(body, 1.6, 230, kPlayerY, false, step(answer));
        player_->name = "imgPlayer";
    }

    void afterAnswer() {
        // Asked again after each answer, so a servant gained during the dialogue still gets a turn
        // before the recruit effects begin.
        if (pending()) {
            nextServant();
            return;
        }
        recruitNext(0);  // the player's figure stays until the end
    }

    // Types the line a character every 50 ms over an input mask; a tap shows the rest at once,
    // a tap on the whole line goes on.
    void type(const std::string& line, void (*then)(UnlockShow&)) {
        struct Typing {
            // Whole characters, not bytes: the lines are multi-byte text, and cutting one
            // mid-character would give broken glyphs.
            std::vector<std::string> chars;
            std::size_t shown = 0;
            engine::timer::TimerId timer = 0;
        };
        // Shared by the timer and the tap handler, so both see the same progress.
        auto typing = std::make_shared<Typing>();
        typing->chars = common::ustring(line);
        auto mask = ui::newMaskLayer(stage.get(), ui::kBlockerAlpha);
        mask->name = "typingMask";
        speech_->setText("");
        std::weak_ptr<ui::StrokeText> speech = speech_;
        // Rebuilds the text from the start each time. The second bound keeps the loop inside the
        // line whatever shown holds.
        auto show = [typing, speech] {
            std::string text;
            for (std::size_t i = 0; i < typing->shown && i < typing->chars.size(); ++i)
                text += typing->chars[i];
            if (auto s = speech.lock()) s->setText(text);
        };
        // The timer repeats once per character, so a 19-character line is complete after about 950
        // ms. An empty line gets no timer, and the first tap moves on. The timer is tied to the
        // mask.
        if (!typing->chars.empty())
            typing->timer = timelib::every(
                kTypeMs, mask,
                [typing, show](const engine::timer::TimerEvent&) {
                    ++typing->shown;
                    show();
                },
                static_cast<int>(typing->chars.size()));
        std::weak_ptr<ui::MaskLayer> weakMask = mask;
        auto next = step(then);
        // Two outcomes by progress: with 5 of 19 characters shown, a tap stops the timer and shows
        // all 19; the next tap removes the mask and continues. The mask goes before next runs,
        // because the next line puts up its own. It is held weakly since it holds this listener.
        mask->addEventListener("tap", [typing, show, weakMask, next](engine::Event&) {
            gMusic::playEffect("button");
            if (typing->shown >= typing->chars.size()) {
                if (auto m = weakMask.lock()) m->removeSelf();
                next();
            } else {
                timelib::cancel(typing->timer);
                typing->shown = typing->chars.size();
                show();
            }
            return true;
        });
    }

    // Presents greeted_[k] and continues with k + 1 from the effect's onComplete, so the effects
    // follow one another and do not overlap.
    void recruitNext(std::size_t k) {
        if (k >= greeted_.size()) {
            endRound();
            return;
        }
        const int64_t id = greeted_[k];
        const servantModel::Servant* servant = record(id);
        // The record may have gone since the greeting; such a servant is passed over and the rest
        // still follow.
        if (!servant) {
            recruitNext(k + 1);
            return;
        }
        // Taken now and captured by value, since the record pointer should not be used once the
        // effect is over.
        const int type = servant->servantType;
        showRecruitingEffect({.tServantModel = servant,
                              .onComplete = step([k, id, type](UnlockShow& s) {
                                  // The set's popup stays under the next recruit effect.
                                  if (type == 6) upgradeHalo(5, 1, static_cast<int>(id));
                                  if (type == 7) upgradeHalo(4, 1, static_cast<int>(id));
                                  s.recruitNext(k + 1);
                              }),
                              .showTitle = showTitle_});
    }

    void endRound() {
        // Only the servants met leave the list; ids listed meanwhile stay for the next round.
        auto& list = userModel::data.unLockServantList;
        // Removes each occurrence of a met id, so a duplicate in the list does not bring the
        // servant back.
        std::erase_if(list,
                      [this](int64_t id) { return std::find(met_.begin(), met_.end(), id) != met_.end(); });
        // Emptied for the next round, or the servants already presented would be presented again.
        // met_ is kept, so an id is greeted at most once per show.
        greeted_.clear();
        if (pending()) {
            nextServant();
            return;
        }
        // The fade's callback holds the show and its stage weakly, so it carries its own copy of
        // the completion handler.
        auto done = onComplete_;
        std::weak_ptr<Dialog> weak = stage;
        std::weak_ptr<UnlockShow> self = weak_from_this();
        tr::to(stage, {.props = {{"alpha", 0}}, .time = 100, .onComplete = [weak, self, done] {
                           // The order matters: the layer is closed and the show forgotten before
                           // done runs, so done finds no show running and can start a new one.
                           if (auto layer = weak.lock()) layer->closeNow();
                           forget(self.lock());
                           common::tryCall(done);
                       }});
    }

    bool showTitle_ = false;
    std::function<void()> onComplete_;
    std::shared_ptr<engine::Text> name_;
    std::shared_ptr<ui::StrokeText> speech_;
    engine::ObjectPtr servant_, player_;
    std::vector<int64_t> met_;      // every id taken from the list in this show
    std::vector<int64_t> greeted_;  // those of this round that were greeted, in order
};

// One show at a time; the show lives while its stage does.
std::shared_ptr<UnlockShow>& current() {
    static std::shared_ptr<UnlockShow> show;
    return show;
}

void forget(const std::shared_ptr<UnlockShow>& show) {
    // Compares first, so a late call from an old show cannot drop a newer one.
    if (show && current() == show) current().reset();
}

}  // namespace

// Checks the stage as well as the pointer: a show whose stage was removed early is still stored
// here but no longer counts, so it does not block the next one.
bool isUnLockShowRunning() {
    const auto& show = current();
    return show && common::isExist(show->stage);
}

std::shared_ptr<ui::Group> showUnLockServant(bool showTitle, std::function<void()> onComplete) {
    // Returns null and drops onComplete uncalled when there is nobody to show or a show is on; the
    // caller has to go on by itself then.
    if (userModel::data.unLockServantList.empty() || isUnLockShowRunning()) return nullptr;
    current() = std::make_shared<UnlockShow>(showTitle, std::move(onComplete));
    current()->start();
    return current()->stage;
}

}  // namespace gUI
