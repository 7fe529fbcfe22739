// Producing: collect silver, grain and soldiers row by row or all at once, restore spent counts
// with levy orders; the counts regain on one ticker while the screen is open.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_useCount.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/home/producingViewModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/producingView.json";
// One row plus its gap is 305 + 35 = 340, a number coinFly repeats when it places its icons.
constexpr double kRowW = 700, kRowH = 305, kRowGap = 35;
// Puts the first row's centre at y 416, as the list starts at 416 - 152.5 = 263.5. coinFly
// scatters its icons around the same 416, so the two have to change together.
constexpr double kListTop = 416 - kRowH / 2;
constexpr int kFlyIcons = 24;
constexpr const char* kRow = "assets/json/producing/producingRow.json";

// The captions of one row. kRowText is read at row - 1, so its order must follow the rows: silver,
// grain, soldiers.
struct RowText {
    const char* label;
    const char* first;
    const char* second;
};
constexpr RowText kRowText[] = {
    {"经营商产：", "当前智力：", "预计收益："},
    {"经营农产：", "当前政治：", "预计收益："},
    {"招募士兵：", "当前魅力：", "预计招募："},
};
// Where each row's resource sits in the top bar, and its record field.
constexpr double kBarX[] = {102, 300, 496};
constexpr const char* kBarField[] = {"money", "food", "soldier"};

// Rows count from 1. A number other than 1 or 2 falls through to the soldiers' attribute, and
// fieldValue below does the same with the soldiers on hand.
int64_t attributeOf(int row) {
    switch (row) {
        case 1:
            return userModel::getBrains();
        case 2:
            return userModel::getPolitical();
        default:
            return userModel::getCharm();
    }
}

int64_t fieldValue(int row) {
    const auto& d = userModel::data;
    return row == 1 ? d.money : row == 2 ? d.food : d.soldier;
}

}  // namespace

// The strings are paths in the layout named by kLayout, a slash stepping into a child, so they
// have to change together with that JSON.
struct producingNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gResource{this, "gResource"};
    ui::Node<engine::Text> moneyValue{this, "gResource/money/txtValue"};
    ui::Node<engine::Text> foodValue{this, "gResource/food/txtValue"};
    ui::Node<engine::Text> soldierValue{this, "gResource/soldier/txtValue"};
    ui::Node<engine::Group> gContent{this, "gContent"};
};

// A resource's row (assets/json/producing/producingRow.json), drawn around its centre.
struct ProducingRowNodes : ui::Nodes {
    ui::Node<engine::Group> gPic{this, "gPic"};
    ui::Node<engine::Text> txtLabel{this, "txtLabel"};
    ui::Node<engine::Text> txtLine1{this, "txtLine1"};
    ui::Node<engine::Text> txtLine2{this, "txtLine2"};
    ui::Node<engine::Text> txtLine3{this, "txtLine3"};
};
using ProducingRow = ui::Row<ProducingRowNodes>;

// Keeps no counts of its own but reads them from the model's records when a row is filled. A
// change of a count therefore has to be followed by buildRow or refresh: filling a row is what
// picks its button and puts its tick into ticks_ or takes it out.
class producingView : public LayoutScreen<producingNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        // Comes first because the rows and their ticks, built further down, read what this puts
        // into the model.
        model<producingViewModel>()->mappingEnter(enterData(params));
        // The channel is kept so that closing the screen can cut the voice off before the scene
        // changes.
        voice_ = gMusic::playEffect("servant1");
        nodes.btnClose->_onRelease = owned([this](const engine::Event&) {
            gMusic::stopChannel(voice_);
            gMusic::playEffect("button");
            gFunc::gotoScene("home.homeView");
        });
        barText_ = {nodes.moneyValue.get(), nodes.foodValue.get(), nodes.soldierValue.get()};
        for (int row = 1; row <= 3; ++row) {
            // The bar starts at the record's values without rolling; countUp later rolls on from
            // the numbers stored here.
            shownValue_[row - 1] = fieldValue(row);
            barText_[row - 1]->setText(numlib::Y(shownValue_[row - 1]));
        }
        // One ticker for every row, alive as long as the content.
        timelib::every(1000, nodes.gContent.get(), owned([this](const engine::timer::TimerEvent&) {
                           // Copies: a tick that rebuilds its row replaces its own slot.
                           const auto ticks = ticks_;
                           // A row at its cap has an empty slot and is passed over.
                           for (const auto& tick : ticks)
                               if (tick) tick();
                       }));
        refresh();
        gGuide::checkTrigger({2, 3, 4});
    }

  private:
    producingViewModel& m() { return *model<producingViewModel>(); }

    void refresh() {
        common::cleanGroups(nodes.gContent, 0);
        // Emptied before the new list is made, because its rows put their own ticks in as they are
        // filled; emptying it later could stop their countdowns.
        ticks_ = {};
        list_ = ui::newListView({.name = "list", .width = 750, .height = 3 * (kRowH + kRowGap), .cellHeight = kRowH,
                                 .gapY = kRowGap, .count = 3, .rowName = "row"},
                                ui::RowTemplate<ProducingRowNodes>{
                                    kRow, owned([this](ProducingRow& row, int k) { fillRow(row, k); })});
        // The list is three rows with their gaps high, 3 * 340 = 1020, so there is nothing to
        // scroll.
        list_->setIsLocked(true);
        nodes.gContent->insert(list_);
        list_->x = 375;
        // The list is placed by its centre: 263.5 + 510 = 773.5.
        list_->y = kListTop + 3 * (kRowH + kRowGap) / 2;
        buildOneKey();
    }

    void buildRow(int row) { list_->refill(row); }

    // Runs for the first build, for buildRow and again from the row's own tick. The holder may
    // thus carry the picture and button of an earlier run, which have to go before new ones are
    // added or they would pile up.
    void fillRow(ProducingRow& holder, int row) {
        auto& n = holder.nodes;
        // Cleared up front because a full row returns below without setting a tick, and the old
        // one would otherwise stay in the slot.
        ticks_[row - 1] = nullptr;
        common::cleanGroups(n.gPic.get(), 0);
        if (auto pic = fix::newImage(n.gPic.get().get(), "assets/image/bg/producing" + std::to_string(row) + ".png"))
            pic->name = "imgPic";
        const auto& t = kRowText[row - 1];
        gUI::paintLabel(*n.txtLabel, "yellow");
        // The lines show what the attribute yields; grain on hand only cuts the collection.
        const int64_t yield = userModel::getProducingNumber(producingViewModel::getResourseIndex(row));
        n.txtLine1->setText(t.first + numlib::toText(attributeOf(row)));
        n.txtLine2->setText(t.second + numlib::toText(yield));
        // This line belongs to the soldiers' row. A soldier costs one grain, so the cost shown is
        // the yield itself.
        n.txtLine3->isVisible = row == 3;
        n.txtLine3->setText(row == 3 ? "消耗粮草：" + numlib::toText(yield) : "");

        const auto& r = m().data.producing[row - 1];
        // Chooses the button's face, name and action together. The button's closure keeps this
        // value, so it stays right as long as the row is filled again when its count changes.
        const bool spent = r.count <= 0;
        // The shared button is built by code; its face and name follow the count.
        for (const char* old : {"btnRestore", "btnCollect"})
            if (auto b = holder.root->findChild(old)) b->removeSelf();
        auto button = gUI::createCommonButton({.text = spent ? "恢复" : "经营", .parent = holder.root.get()});
        button->name = spent ? "btnRestore" : "btnCollect";
        button->x = 235;
        button->y = 95;
        button->btn->_onRelease = owned([this, row, spent](const engine::Event&) {
            gMusic::playEffect("button");
            if (spent)
                restore(row);
            else
                collect(row);
        });

        const int64_t cap = producingViewModel::cap(row);
        const std::string name = t.label;
        // Looks the record up anew on each call, since count and time move on between ticks. A
        // spent row shows the time to its next unit, held at 0 once overdue; otherwise it shows
        // count and cap, such as 3/5.
        auto showCount = owned(life::with(n.txtLabel.get(), [this, row, cap, name](engine::Text& l) {
            const auto& rec = m().data.producing[row - 1];
            if (rec.count <= 0)
                l.setText(name + timelib::format(
                                     static_cast<double>(std::max<int64_t>(0, m().getProducingCool(row)))));
            else
                l.setText(name + numlib::toText(rec.count) + "/" + numlib::toText(cap));
        }));
        // A full row has no countdown: its label is written once and its slot stays empty.
        if (r.count >= cap) return showCount();
        const std::function<void()> tick =
            owned([this, row, showCount, again = life::with(holder, [this, row](ProducingRow& h) { fillRow(h, row); })] {
                if (m().data.producing[row - 1].count >= producingViewModel::cap(row)) return;
                // A regained unit can turn the restore button into a collect button, so the whole
                // row is filled again; without one, rewriting the label is enough.
                if (m().regain(row) > 0) return again();
                showCount();
            });
        // Has to be stored before the first run. If that run regains units it fills this row
        // again, which sets or clears the slot, and storing afterwards would put the outdated tick
        // back. The nesting ends by itself, as regain takes the due units in one go and leaves
        // none for the next fill.
        ticks_[row - 1] = tick;
        tick();
    }

    // Has three outcomes: nothing with the switch off, the button when checkLimit passes for the
    // office level, and otherwise a text naming the rank that unlocks it.
    void buildOneKey() {
        if (userModel::sceneData.oneKeySwitch.oneKeyProducing != 1) return;
        if (userModel::checkLimit(1, userModel::data.officeLV)) {
            auto b = ui::newButton({.default_ = std::string("assets/image/button/btn_onekey.png"),
                                    .over = std::string("assets/image/button/btn_onekey_over.png"),
                                    .parent = nodes.gContent.get().get(),
                                    .x = 375,
                                    .y = 1292});
            b->name = "btnOneKey";
            b->_onRelease = owned([this](const engine::Event&) {
                gMusic::playEffect("button");
                oneKey();
            });
            return;
        }
        auto t = fix::newText({.parent = nodes.gContent.get().get(),
                               .text = "*正五品解锁一键征收",
                               .x = 730,
                               .y = 1300,
                               .fontSize = 24});
        t->name = "txtOneKeyLock";
        // Anchored at its right edge, so the text ends at x 730 and grows to the left.
        t->anchorX = 1;
        gColor::setColor(t, "lightWhite");
    }

    // The model has already given the resource when this callback runs, so gain and multiple steer
    // the display alone. A gain of 3000 with multiple 3 shows three flies of 1000: one at once,
    // the others after 500 and 1000 ms.
    void collect(int row) {
        m().reqProgress(row, owned([this, row](int64_t gain, int64_t multiple) {
                            const bool advanced = gGuide::checkRun({2, 3, 4});
                            if (advanced) blockFor(1500, [] { gGuide::checkTrigger({3, 4}); });
                            const bool miracle = row == 1 && m().data.producing[0].miracle > 0;
                            int64_t each = gain;
                            if (miracle) {
                                each = gain / std::max<int64_t>(1, multiple);
                                showMiracle();
                            }
                            // Done before the flies, so the new count and button show at once and
                            // afterWhileRow ties its timers to the row as it stands after the
                            // refill.
                            buildRow(row);
                            coinFly(row, each);
                            if (!miracle) return;
                            // Starts at 1 because the first fly has just left; a multiple above 50
                            // still ends at 50 flies in total.
                            for (int64_t k = 1; k < multiple && k < kMaxBursts; ++k)
                                afterWhileRow(500.0 * static_cast<double>(k), row,
                                              owned([this, row, each] { coinFly(row, each); }));
                        }));
    }

    // Both dialogs end in the same use closure. The count changes when the reply arrives and not
    // on the press, so a request that gets no answer leaves the row as it was.
    void restore(int row) {
        const auto order = propModel::heldRecord(producingViewModel::kRestoreProp);
        if (order.number < 1) return void(gUI::toast("您没有征收令"));
        auto use = owned([this, row](int64_t n) {
            gReq::reqUseProp({.propID = producingViewModel::kRestoreProp,
                              .num = n,
                              .attach = std::to_string(producingViewModel::getResourseIndex(row))},
                             owned([this, row, n](const nlohmann::json&, const userModel::AwardList&) {
                                 gUI::toast("恢复成功！");
                                 m().restored(row, n);
                                 buildRow(row);
                             }));
        });
        // At 0 a plain question spends one order. Otherwise a dialog asks how many, up to the
        // smaller of cap and orders held: a cap of 5 with 8 orders offers 5.
        if (userModel::sceneData.oneKeySwitch.oneKeyRestorePruducing == 0) {
            gUI::createItemFrameNew({.prop = order,
                                     .num = int64_t{1},
                                     .text1 = "是否使用",
                                     .text2 = "恢复次数？",
                                     .okListener = [use] { use(1); }});
            return;
        }
        gUI::useCountDialog({.parent = view().get(),
                             .owner = owner(),
                             .name = "restoreCount",
                             .propID = producingViewModel::kRestoreProp,
                             .max = std::min(producingViewModel::cap(row), order.number),
                             .popIn = false,
                             .onUse = use});
    }

    // Spreads the result over timers, with the flies of a row 500 ms apart. The resources are
    // already on the record by now, so dropping a timer loses nothing but its show.
    void oneKey() {
        m().reqOneKey(owned([this](const producingViewModel::OneKeyResult& result) {
            auto content = nodes.gContent.get();
            for (int row = 1; row <= 3; ++row) {
                const auto& r = result[row - 1];
                // A row the reply did not mention has a zeroed result and is passed over here too.
                if (r.gain <= 0) continue;
                if (row == 1 && r.miracles > 0) {
                    const int64_t m = std::min<int64_t>(r.miracles, kMaxBursts);
                    const double gap = 1000.0 * static_cast<double>(m - 1);
                    for (int64_t k = 1; k <= m; ++k)
                        timelib::after(gap * static_cast<double>(k), content,
                                       owned([this] { showMiracle(); }));
                }
                // A gain with no count spent still ends in one fly carrying all of it.
                const int64_t bursts = std::clamp<int64_t>(r.bursts, 1, kMaxBursts);
                // Divided by the real number of bursts and not by the capped one, so a fly shows
                // what one burst brought: 6000 over 100 bursts gives 60 on each of the 50 flies.
                const int64_t per = r.bursts > 0 ? r.gain / r.bursts : r.gain;
                for (int64_t k = 1; k <= bursts; ++k)
                    timelib::after(500.0 * static_cast<double>(k), content,
                                   owned([this, row, per] { coinFly(row, per); }));
            }
            // Does not cut off the flies scheduled above: their timers hang on gContent itself,
            // which stays while its children are replaced.
            refresh();
        }));
    }

    void showMiracle() {
        if (auto banner = gUI::miracle(1)) {
            banner->name = "gMiracle";
            view()->insert(banner);
        }
    }

    // Runs fn after ms while the row shown then is still there.
    void afterWhileRow(double ms, int row, std::function<void()> fn) {
        // Looked up now and not when the timer fires, so the wait is tied to this very row; if it
        // is not there, no timer starts.
        auto shown = list_->rowAt(row);
        if (!shown) return;
        timelib::after(ms, nodes.gContent.get(),
                       owned(life::with(shown, [fn](engine::DisplayObject&) { fn(); })));
    }

    // Lays a nearly clear sheet over the 750 by 1334 screen, whose listeners swallow touches and
    // taps until the time is up. The callback runs before the sheet is removed, so input stays
    // blocked until it has finished.
    void blockFor(double ms, std::function<void()> then) {
        auto mask = engine::display::newRect(375, 667, 750, 1334);
        mask->setFillColor(0, 0, 0, 0.01);
        mask->name = "guideBlock";
        view()->insert(mask);
        mask->addEventListener("touch", [](const engine::Event&) { return true; });
        mask->addEventListener("tap", [](const engine::Event&) { return true; });
        timelib::after(ms, mask, life::with(mask, [then](engine::DisplayObject& o) {
                           if (then) then();
                           o.removeSelf();
                       }));
    }

    // Scatters 24 icons around the row and sends them to its place in the top bar. An icon that
    // waits 120 ms has faded in at 620 and lands at 1120.
    void coinFly(int row, int64_t amount) {
        gMusic::playEffect("get");
        // One group holds the flies of all rows; it is made on first use and again when the old
        // one has died.
        if (!flies_ || flies_->isDead()) {
            flies_ = ui::newGroup(view().get());
            flies_->name = "gFly";
        }
        flies_->toFront();
        auto layer = ui::newGroup(flies_.get());
        layer->name = "fly" + std::to_string(row);
        const std::string path =
            "assets/image/res/" + std::to_string(producingViewModel::getResourseIndex(row)) + ".png";
        // Shared by the icons of this fly, so the bar starts to roll once, when the first of them
        // lands, and not again for the rest.
        auto first = std::make_shared<bool>(true);
        int64_t longest = 0;
        namespace tr = engine::transition;
        for (int i = 0; i < kFlyIcons; ++i) {
            auto coin = fix::newImage(layer.get(), path, static_cast<double>(fix::random(100, 650)),
                                      416.0 + static_cast<double>(fix::random(-50, 50)) + (row - 1) * 340.0);
            if (!coin) continue;
            coin->alpha = 0;
            const int64_t wait = fix::random(1, 500);
            longest = std::max(longest, wait);
            tr::to(coin, {.props = {{"alpha", 1}}, .time = 500, .delay = static_cast<double>(wait)});
            // x and y run as two transitions because their easings differ, which bends the path
            // into a curve.
            tr::to(coin, {.props = {{"x", kBarX[row - 1]}},
                          .time = 500,
                          .delay = static_cast<double>(wait) + 500,
                          .easing = engine::easing::outCubic});
            tr::to(coin, {.props = {{"y", 162}},
                          .time = 500,
                          .delay = static_cast<double>(wait) + 500,
                          .easing = engine::easing::inQuad,
                          .onComplete = owned([this, drop = life::with(coin, [](engine::DisplayObject& c) {
                                                   c.removeSelf();
                                               }), first] {
                              drop();
                              if (*first) countUp();
                              *first = false;
                          })});
        }
        // This is the moment the last icon has faded in and sets off. With longest at 480 the gain
        // shows at 980, that icon lands at 1480 and the layer goes at 2580, when nothing in it is
        // moving.
        timelib::after(static_cast<double>(500 + longest), layer,
                       owned(life::with(layer, [this, row, amount](ui::Group& l) {
                           showGain(row, amount);
                           timelib::after(1600, l.shared_from_this(),
                                          life::with(l, [](ui::Group& g) { g.removeSelf(); }));
                       })));
    }

    // Relies on flies_ being there, which holds because the call comes from the timer of a layer
    // inside that group. The line goes into flies_ itself, so removing the layer does not take it
    // along.
    void showGain(int row, int64_t amount) {
        const int type = producingViewModel::getResourseIndex(row);
        auto gainLine = gUI::createAwardEffect({1, type, 0, amount}, row == 1 ? 30 : 35);
        gainLine->name = "gGain" + std::to_string(row);
        flies_->insert(gainLine);
        gainLine->y = 177;
        // Its left edge beside the resource, whatever the symbol's width.
        gainLine->x = 0;
        // With x at 0, xMin is the offset of the left edge from the line's origin. If it is -40,
        // row 1 gets 70 + 40 = 110 and the edge lands on 70.
        gainLine->x = 70 + (row - 1) * 200 - gainLine->contentBounds().xMin;
        namespace tr = engine::transition;
        tr::to(gainLine, {.props = {{"y", 77}}, .time = 1000});
        // The fade covers the second half of the rise, and both end at 1000 ms, when the line is
        // removed.
        tr::to(gainLine, {.props = {{"alpha", 0}},
                          .time = 500,
                          .delay = 500,
                          .onComplete = life::with(gainLine, [](ui::Group& g) { g.removeSelf(); })});
    }

    // The top bar rolls from what it shows to the record's values.
    void countUp() {
        // All three are rolled, whichever row was collected, as recruiting soldiers also lowers
        // the grain.
        for (int row = 1; row <= 3; ++row) {
            auto text = barText_[row - 1];
            if (!text) continue;
            // Taken from the number on screen and not from the last target, so a second fly that
            // lands in mid-roll goes on from there without a jump.
            const double from = static_cast<double>(shownValue_[row - 1]);
            const double to = static_cast<double>(fieldValue(row));
            animations::changeValue(
                text,
                {.fromValue = from,
                 .toValue = to,
                 .time = 500,
                 .onChange = owned(life::with(text,
                                              [this, row](engine::Text& t, const animations::ValueEvent& e) {
                                                  shownValue_[row - 1] = static_cast<int64_t>(e.value);
                                                  t.setText(numlib::Y(shownValue_[row - 1]));
                                              })),
                 .onComplete = owned([this, row, to, show = life::with(text, [row](engine::Text& t) {
                                          t.setText(numlib::Y(fieldValue(row)));
                                      })](const animations::ValueEvent&) {
                     // Settles on the exact target, since the cast in onChange drops fractions.
                     shownValue_[row - 1] = static_cast<int64_t>(to);
                     show();
                 })});
        }
    }

    // Flies and banners are bounded, whatever a reply claims.
    static constexpr int64_t kMaxBursts = 50;

    std::optional<int> voice_;
    // One slot per row, at row - 1, and empty while that row is full.
    std::array<std::function<void()>, 3> ticks_{};
    std::array<std::shared_ptr<engine::Text>, 3> barText_{};
    // What the bar displays at the moment; it trails the record while a roll is running.
    std::array<int64_t, 3> shownValue_{};
    std::shared_ptr<ui::ListView> list_;
    std::shared_ptr<ui::Group> flies_;
};

REGISTER_SCREEN("home.producingView", producingView, producingViewModel, .layout = kLayout,
                .enter = "030200");

}  // namespace scene::home
