// Using an item of the bag: the rule that picks its dialog, the count, the servant it is used
// on, and the popups that show what it gave.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_useCount.h"
#include "model/modelTables.h"
#include "model/servantCard.h"
#include "model/servantModel.h"
#include "model/wifeModel.h"
#include "scene/home/propsView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::home {

namespace {

// These two are picked out by number in use, before the tables are looked at.
constexpr int kRenameProp = 25, kFigureProp = 86;

// The table is keyed by text, so item 25 is looked up as "25". A missing table counts as not
// listing the item.
bool inTable(const char* table, int propID) {
    const json* t = modelTables::clientTable(table);
    return t && t->is_object() && t->contains(std::to_string(propID));
}

// What the servant picker shows of a servant for the item: the experience it raises, or the total.
std::pair<std::string, int64_t> pickedValue(int propID, servantModel::Servant& s) {
    // Must name the value the item raises, since the row's count-up runs between two readings of
    // this function.
    if (propID == 27) return {"技能经验：", s.skillExp};
    if (propID == 28) return {"书籍经验：", s.bookExp};
    return {"属性：", s.getTotalAttr()};
}

}  // namespace

// Callers add it before their other content, so that the box lies behind it.
std::shared_ptr<ui::Group> propsView::frame(engine::Group* panel, double w, double h) {
    auto box = gUI::createCommonFlowerBox(w, h);
    box->name = "box";
    panel->insert(box);
    box->x = box->y = 0;
    return box;
}

// The first rule that fits decides: the two cards, then the servant picker, then the items used
// singly, and last the plain ones with a count. An item in both tables therefore opens the picker.
// All paths end in useCall, with what they need to tell the server as the attachment.
void propsView::use(int propID) {
    gMusic::playEffect("button");
    const auto& item = record(propID);
    // Stops here for an item that ran out while its details were still on screen.
    if (item.number <= 0) return void(gUI::toast("暂时未拥有此道具！"));
    if (propID == kRenameProp) return openRename(propID);
    if (propID == kFigureProp) return openFigurePicker(propID);
    if (inTable("needShowServantListProp", propID)) return openServantPicker(propID);
    // No award popup of its own: useCall shows an unlocked servant itself.
    if (inTable("getServantProp", propID)) return useCall(propID, 1, "", [](const json&) {});
    byCount(propID, owned([this, propID](int64_t count) {
                // The count is carried into the callback because the popup's title names how many
                // were used.
                useCall(propID, count, "", owned([this, propID, count](const json& awards) {
                            showAwards(record(propID).name, count, awards);
                        }));
            }));
}

// One at a time, or the count dialog for five or more when the player's switch allows it.
void propsView::byCount(int propID, std::function<void(int64_t)> then) {
    const auto& item = record(propID);
    // With 4 held, one is used straight away; with 5 and the switch on, the dialog offers up to 5.
    // With the switch at 0 it is one at a time however many are held.
    if (userModel::sceneData.oneKeySwitch.oneKeyUseProp == 0 || item.number < 5) return then(1);
    gUI::useCountDialog({.parent = view().get(),
                         .owner = owner(),
                         .name = "countDialog",
                         .propID = propID,
                         .max = item.number,
                         .onUse = then});
}

// The one way to the server for every item here. The callback runs first, so a new name or figure
// is already in the player's record when the details and the list are redrawn after it; the
// unlocked servant comes last, over the finished screen.
void propsView::useCall(int propID, int64_t count, const std::string& attach,
                        std::function<void(const json&)> done) {
    // At least 1 is sent, even when a caller passes 0.
    gReq::reqUseProp({.propID = propID, .num = std::max<int64_t>(1, count), .attach = attach},
                     owned([this, propID, done](const json& awards, const userModel::AwardList& fresh) {
                         if (done) done(awards);
                         showDetail(propID);
                         refreshAndAddProps(fresh);
                         gUI::showUnLockServant(true);
                     }));
}

// Picks the popup from the kind of awards: servants or wives first get the board, several entries
// the box, a single entry a passing effect. An empty list shows nothing.
void propsView::showAwards(const std::string& name, int64_t count, const json& awards) {
    const auto kind = propsViewModel::getWindomType(awards);
    if (!kind) return;
    const auto list = userModel::toAwardList(awards);
    if (*kind == 3) return openFigureBoard(name, count, list);
    if (*kind == 2) return openAwardBox(name, count, list);
    auto effect = gUI::createAwardFullEffectFast(list);
    effect->name = "gGain";
    view()->insert(effect);
    effect->x = 375;
    effect->y = 1100;
}

// The servants the item can be used on, highest book total first; each row uses it on its own.
void propsView::openServantPicker(int propID) {
    auto d = gUI::openDialog(
        {.parent = view().get(), .name = "servantPicker", .maskAlpha = 0.7, .owner = owner()});
    auto* p = d->panel.get();
    frame(p, 660, 1000);
    const auto& item = record(propID);
    gUI::label(p, {.name = "txtHeader",
                   .text = item.name + "x" + numlib::toText(item.number),
                   .x = -300,
                   .y = -380,
                   .size = 28,
                   .colour = "coffee"});
    gUI::label(
        p,
        {.name = "txtEffect", .text = item.effect, .x = -300, .y = -340, .size = 22, .colour = "deepCoffee"});
    d->closeOn(gUI::closeButton(p, 300, -470, gUI::kCloseSquare));
    // The order is taken once, when the picker opens, so a row keeps its place even if using the
    // item lifts that servant past another.
    const auto servants = propsViewModel::getUnLockServantsBySort();
    auto rows = ui::newListView({.name = "rows", .width = 620, .height = 820, .cellHeight = 140,
                                 .count = static_cast<int>(servants.size()), .rowName = "row"},
                                ui::RowTemplate<PickerRowNodes>{
                                    "assets/json/props/pickerRow.json",
                                    owned([this, propID, servants, dialogOf = life::with(d, [](gUI::Dialog& open) {
                                               return &open;
                                           })](PickerRow& row, int k) {
                                        if (auto* open = dialogOf())
                                            fillPickerRow(*open, row, propID, servants[static_cast<std::size_t>(k - 1)]);
                                    })});
    p->insert(rows);
    rows->y = 90;
}

// Can run again on a row already filled: it empties the head group and removes the old button
// before it adds new ones. The gains and the count-up are tied to the row and its text line, the
// header to the dialog.
void propsView::fillPickerRow(gUI::Dialog& d, PickerRow& row, int propID, int servantID) {
    // The id has to be in the player's servants, as at throws otherwise; the picker takes its ids
    // from that same map.
    auto& s = userModel::data.servants.at(servantID);
    auto& n = row.nodes;
    common::cleanGroups(n.gHead.get(), 0);
    if (auto head = s.createHead()) {
        n.gHead->insert(head);
        head->xScale = head->yScale = 0.5;
    }
    n.txtName->setText(s.name);
    gUI::paintLabel(*n.txtName, "coffee");
    n.txtLevel->setText("等级：" + numlib::toText(s.lv));
    gUI::paintLabel(*n.txtLevel, "deepCoffee");
    const auto [head, value] = pickedValue(propID, s);
    auto line = n.txtValue.get();
    line->setText(head + numlib::toText(value));
    gUI::paintLabel(*line, "deepCoffee");
    // What the row shows now, shared with countUp so that the next use counts on from there.
    auto shownValue = d.keep(std::make_shared<int64_t>(value));
    // The shared button is built by code.
    if (auto old = row.root->findChild("btn")) old->removeSelf();
    auto btn = gUI::button({.parent = row.root.get(), .name = "btn", .text = "使用", .x = 200});
    // After each use: the header's count, the gains over the row, and the row's value counting
    // up in whole numbers from what it showed.
    auto header = life::with(d, [propID](gUI::Dialog& open) {
        // The record is read again, since the count has changed since the header was written.
        const auto& item = record(propID);
        if (auto h = std::dynamic_pointer_cast<engine::Text>(open.panel->findChild("txtHeader")))
            h->setText(item.name + "x" + numlib::toText(item.number));
    });
    auto countUp = life::with(line, [propID, servantID, shownValue](engine::Text& l) {
        // Looked up by id again rather than through a reference kept from the filling, so it reads
        // the servant as it is after the use.
        const auto [label, v] = pickedValue(propID, userModel::data.servants.at(servantID));
        // Taken before the shared value is overwritten, or the count would start at its own end.
        const double from = static_cast<double>(*shownValue);
        *shownValue = v;
        // The animation wants a shared pointer, and the callback receives a plain reference.
        auto text = std::static_pointer_cast<engine::Text>(l.shared_from_this());
        animations::changeValue(
            text, {.fromValue = from,
                   .toValue = static_cast<double>(v),
                   .time = 500,
                   .onChange = life::with(text, [label](engine::Text& t, const animations::ValueEvent& e) {
                       // The steps in between are fractions, so they are rounded: on the way from
                       // 1200 to 1260, 1230.6 shows as 1231.
                       t.setText(label + numlib::toText(static_cast<int64_t>(std::llround(e.value))));
                   })});
    });
    auto gained = life::with(row, [countUp](PickerRow& shownRow, const json& awards) {
        // Put into the row itself, so the gains appear over the servant they belong to.
        auto gain = gUI::createAwardFullEffectFast(userModel::toAwardList(awards));
        gain->name = "gGain";
        shownRow.insert(gain);
        countUp();
    });
    // The tap runs through byCount to useCall, with the servant's id as the attachment, and the
    // answer comes back to header and gained. The picker stays open, so the next servant can be
    // served at once.
    btn->_onRelease = d.bind(owned([this, propID, servantID, header, gained](const engine::Event&) {
        gMusic::playEffect("button");
        byCount(propID, owned([this, propID, servantID, header, gained](int64_t count) {
                    useCall(propID, count, std::to_string(servantID), [header, gained](const json& awards) {
                        header();
                        gained(awards);
                    });
                }));
    }));
}

// A result popup with its sound: it remembers the channel and stops it when it goes.
std::shared_ptr<gUI::Dialog> propsView::openWithSound(gUI::DialogOptions options) {
    // The sound starts before the dialog exists, so its channel can go into onClose.
    const auto channel = gMusic::playEffect("up_bgm");
    // The fields from here on are overwritten whatever the caller passed; an onClose of the
    // caller's own would be lost.
    options.parent = view().get();
    options.closeSound = "";
    options.owner = owner();
    options.onClose = [channel] { gMusic::stopChannel(channel); };
    return gUI::openDialog(options);
}

void propsView::openAwardBox(const std::string& name, int64_t count, const userModel::AwardList& awards) {
    auto d = openWithSound({.name = "awardBox", .maskAlpha = 0.7, .maskCloses = true});
    const int size = static_cast<int>(awards.size());
    // One line of four fits in 320 and each further line adds 150: 4 awards give 3 / 4 = 0 and
    // 320, 5 give 4 / 4 = 1 and 470.
    const double h = 320 + 150 * ((size - 1) / 4);
    auto* p = d->panel.get();
    frame(p, 600, h);
    auto title = gUI::label(p, {.name = "txtTitle",
                                .text = "共使用" + numlib::toText(count) + "个" + name,
                                .y = -h / 2 + 60,
                                .size = 28,
                                .colour = "yellow",
                                .anchorX = 0.5});
    if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
        burst->name = "gParticle";
        p->insert(burst);
        // Set at the title's height, which depends on the box, so the burst follows when the box
        // grows.
        burst->y = title->y;
    }
    const int perRow = 4;
    for (int i = 0; i < size; ++i) {
        // The last line may be shorter and is centred on its own. Of 6 awards the second line
        // holds 6 - 4 = 2, so it is 250 wide and its icons stand at -75 and 75.
        const int inRow = std::min(perRow, size - (i / perRow) * perRow);
        const double gap = 50, w = 100;
        const double rowW = inRow * w + (inRow - 1) * gap;
        auto icon = gUI::createIconWithNum(awards[i]);
        icon->name = "icon" + std::to_string(i + 1);
        p->insert(icon);
        icon->x = -rowW / 2 + w / 2 + (i % perRow) * (w + gap);
        // Measured from the box's top edge: with h = 470 the second line lies at -235 + 170 + 150
        // = 85.
        icon->y = -h / 2 + 170 + (i / perRow) * 150;
    }
}

void propsView::openFigureBoard(const std::string& name, int64_t count, const userModel::AwardList& awards) {
    auto d = openWithSound({.name = "figureBoard", .maskAlpha = 1, .popIn = false});
    auto* p = d->panel.get();
    fix::newImage(p, "assets/image/title/title182.png", 0, -560);
    gUI::label(p, {.name = "txtTitle",
                   .text = "共使用" + numlib::toText(count) + "个" + name,
                   .y = -490,
                   .size = 28,
                   .colour = "yellow",
                   .anchorX = 0.5});
    // One card per servant or wife, in the order they first appear.
    std::vector<std::vector<userModel::AwardEntry>> groups;
    // Entries with the same id gather on one card. Searching a vector keeps the order of first
    // appearance, which a map keyed by id would lose.
    for (const auto& e : awards) {
        auto it =
            std::find_if(groups.begin(), groups.end(), [&e](const auto& g) { return g.front()[1] == e[1]; });
        if (it == groups.end())
            groups.push_back({e});
        else
            it->push_back(e);
    }
    auto list = ui::newCusScrollView({.width = 700, .height = 960, .horizontalScrollDisabled = true});
    list->name = "cards";
    p->insert(list);
    list->y = 40;
    constexpr double kCardW = 330, kCardH = 520;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        auto card = ui::newGroup(list.get());
        card->name = "card" + std::to_string(i + 1);
        // Two cards to a line, placed by their centres: i = 3 gives x = 350 + 165 + 10 = 525 and y
        // = 540 + 260 = 800.
        card->x = (i % 2) * (kCardW + 20) + kCardW / 2 + 10;
        card->y = (i / 2) * (kCardH + 20) + kCardH / 2;
        const int64_t kind = g.front()[0];
        const int id = static_cast<int>(g.front()[1]);
        fix::newImage(card.get(),
                      kind == 3 ? "assets/image/props/servantCard.png" : "assets/image/props/wifeCard.png")
            ->name = "imgBg";
        engine::ObjectPtr figure;
        if (kind == 3) figure = servantModel::createFullBody(id);
        if (kind == 4) figure = wifeModel::createFullBody(id);
        // The card stands without a figure when none could be made; its names and amounts are
        // still drawn.
        if (figure) {
            figure->name = "figure";
            card->insert(figure);
            figure->y = -60;
            figure->xScale = figure->yScale = 0.5;
        }
        for (std::size_t j = 0; j < g.size(); ++j) {
            // Lines are stacked upwards from the card's foot, so the last one lies at 220 however
            // many there are. With three entries the first stands at 220 - 2 * 34 = 152.
            const double y = kCardH / 2 - 40 - static_cast<double>(g.size() - 1 - j) * 34;
            // anchorX 1 makes the name end at x = -10, where the amount is placed, so the pairs
            // line up whatever the length of the name.
            gUI::label(card.get(), {.name = "txtName" + std::to_string(j + 1),
                                    .text = userModel::getFormatName(g[j]),
                                    .x = -10,
                                    .y = y,
                                    .colour = "color3",
                                    .anchorX = 1});
            gUI::label(card.get(), {.name = "txtAmount" + std::to_string(j + 1),
                                    .text = "+" + numlib::toText(g[j][3]),
                                    .x = -10,
                                    .y = y,
                                    .colour = "green"});
        }
    }
    // A tap anywhere dismisses the board once it has stood for 50 ms; a drag still scrolls the cards.
    timelib::after(
        50, d->owner(), life::with(d, [weakList = std::weak_ptr<ui::CusScrollView>(list)](gUI::Dialog& dd) {
            // Covers the whole 750 by 1334 board, cards included, so it is given the list to pass
            // drags on to. The list is held weakly because the board may close within the 50 ms.
            auto area = ui::newPressArea(dd.panel.get(), "btnDismiss", 750, 1334, weakList.lock());
            area->_onRelease =
                dd.bind(life::with(dd, [](gUI::Dialog& open, const engine::Event&) { open.closeNow(); }));
        }));
}

}  // namespace scene::home
