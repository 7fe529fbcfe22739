// The servant detail's lower half: the books, skills and halos tabs.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_labels.h"
#include "model/bookModel.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/home/servantView.h"
#include "tools/common.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::home {

namespace {

constexpr const char* kRed = "assets/image/other/red.png";

// What a skill or halo row shows; without a next level the row says it is at the top.
struct TrainRow {
    std::string picture, title, now, costHead;
    // next alone decides whether the row counts as topped out: when it is empty, cost is ignored.
    std::optional<std::string> next, cost;
    const char* costColour = "green";
};

// Empties the picture, sparkle and button groups before filling, so the same nodes can be filled
// again without piling up images. Callers must therefore add their sparkle and button after this
// call; anything inserted earlier would be removed.
void fillTrainRow(trainRowNodes& n, const TrainRow& r) {
    common::cleanGroups(n.gPicture.get(), 0);
    if (!r.picture.empty()) fix::newImage(n.gPicture.get().get(), r.picture);
    common::cleanGroups(n.gSparkle.get(), 0);
    common::cleanGroups(n.gUp.get(), 0);
    const std::pair<const std::shared_ptr<engine::Text>&, const char*> colours[] = {
        {n.txtName.get(), "deepYellow"}, {n.txtValue.get(), "green"}, {n.txtNext.get(), "green"},
        {n.txtCost.get(), r.costColour}, {n.txtMax.get(), "red"}};
    for (const auto& [text, colour] : colours) gUI::paintLabel(*text, colour);
    n.txtName->setText(r.title);
    n.txtValue->setText(r.now);
    n.txtCostHead->setText(r.costHead);
    n.txtNext->setText(r.next.value_or("无"));
    // With a next level the cost text is shown, blank if none was given; without one the text is
    // MAX whatever cost holds.
    n.txtCost->setText(r.next ? r.cost.value_or("") : "MAX");
    n.txtMax->isVisible = !r.next;
}

// The button of a row that can rise; a drag on it scrolls the tab.
std::shared_ptr<ui::Button> upButton(engine::DisplayObject& row, trainRowNodes& n, const std::string& name) {
    auto b = gUI::button({.parent = n.gUp.get().get(), .name = name, .text = "升级", .size = 28});
    // The button takes touches that start on it, so it has to know which list to hand a drag to.
    b->view = ui::listOf(row);
    return b;
}

// The set bonus a servant of a set has: its table, the set's size and its texts.
struct HaloSet {
    // A null table means the servant belongs to no set, and callers test just that. Otherwise it
    // points at one of the static tables in haloSetOf, so copies of this struct can be passed
    // around freely.
    const std::vector<double>* table = nullptr;
    int n = 0, picture = 0;
    std::string effect, cond, name;
};

HaloSet haloSetOf(const servantModel::Servant& s) {
    // The four bonus tables are converted to one common type on the first call and kept for the
    // life of the program, which is what lets HaloSet hold a bare pointer to them.
    static const std::vector<double> t4(servantModel::tAdd4.begin(), servantModel::tAdd4.end());
    static const std::vector<double> t5(servantModel::tAdd5.begin(), servantModel::tAdd5.end());
    static const std::vector<double> t6(servantModel::tAdd6.begin(), servantModel::tAdd6.end());
    static const std::vector<double> t7(servantModel::tAdd7.begin(), servantModel::tAdd7.end());
    if (s.servantType == 6 || s.servantType == 7) {
        const bool six = s.servantType == 6;
        // The set's size is counted afresh on each call, so a servant gained since the last draw
        // shows up at the next one.
        const int n = static_cast<int>(userModel::getExistServantByType(s.servantType).size());
        const std::string set = six ? "四大奸臣" : "巾帼五虎";
        return {six ? &t4 : &t5,
                n,
                six ? 6 : 7,
                six ? "武力、政治属性增加" : "武力属性增加",
                "解锁" + std::to_string(n + 1) + "名" + set,
                set};
    }
    // These two servants form a set of one, so n is fixed at 1 and the first table entry applies.
    // The type test above comes first and would win if both matched.
    if (s.servantID == 50 || s.servantID == 51) {
        const bool elder = s.servantID == 50;
        return {elder ? &t6 : &t7, 1,          elder ? 9 : 10,
                "全属性增加",      "解锁门客", elder ? "三朝元老" : "县衙师爷"};
    }
    // The default value has a null table, the sign for no set.
    return {};
}

}  // namespace

std::shared_ptr<ui::CusScrollView> servantView::newTabScroll() {
    auto scroll = ui::newCusScrollView(
        {.width = 750, .height = 430, .horizontalScrollDisabled = true, .bottomPadding = 20});
    placeTabScroll(scroll);
    return scroll;
}

void servantView::placeTabScroll(const std::shared_ptr<ui::CusScrollView>& scroll) {
    auto holder = detail_->gScroll.get();
    // Removes the previous tab's list first, so the holder has one scroll at a time. Calling any
    // of the fill methods therefore replaces whatever tab is on display.
    common::cleanGroups(holder, 0);
    // haloFlash finds the list again by this name, so the two must stay the same.
    scroll->name = "tabScroll";
    holder->insert(scroll);
    // 215 is half of the 430 height every scroll in these tabs is created with; a change of that
    // height has to be made here too.
    scroll->x = engine::kContentWidth / 2, scroll->y = 215;
}

// Sets up the three tabs for the servant on display and opens the books tab. It stores one refresh
// function per tab plus refreshBottom, a copy of the one for the open tab, so other code can
// redraw the lower half without knowing which tab that is.
void servantView::buildTabs() {
    auto* s = shown();
    if (!s || !detail_) return;
    // The listeners address tabs_ by position, so the old tabs must go before the new ones are
    // appended.
    tabs_.clear();
    const std::shared_ptr<ui::Group> names[] = {detail_->gBtnAttr, detail_->gBtnSkill, detail_->gBtnHalo};
    refreshServantBook = owned([this] { fillBooks(); });
    refreshSkill = owned([this] { fillSkills(); });
    refreshHalo = owned([this] { fillHalo(); });
    // Holds pointers to the member functions, not copies. The listener captures this array by
    // value, so it stays usable after buildTabs returns, and a tap runs whatever the member holds
    // at that time.
    std::function<void()>* fills[] = {&refreshServantBook, &refreshSkill, &refreshHalo};
    const bool halo = s->getIsHadHonorAdd();
    for (int i = 0; i < 3; ++i) {
        // The first two tabs are always visible; the halo tab depends on the servant.
        names[i]->isVisible = i < 2 || halo;
        tabs_.push_back(gUI::pakTab(names[i], {.listener = owned([this, i, fills] {
                                                   gMusic::playEffect("button");
                                                   for (int k = 0; k < static_cast<int>(tabs_.size()); ++k)
                                                       if (k != i && tabs_[k]) tabs_[k]->setChecked(false);
                                                   // tab_ counts from 1 while i counts from 0: 1 is
                                                   // books, 2 skills and 3 halos. Reply callbacks
                                                   // compare against these numbers.
                                                   tab_ = i + 1;
                                                   // Updated before the call, so a later refresh
                                                   // redraws this tab and not the one just left.
                                                   refreshBottom = *fills[i];
                                                   refreshBottom();
                                               })}));
    }
    tab_ = 1;
    if (tabs_[0]) tabs_[0]->setChecked(true);
    for (int k = 1; k < 3; ++k)
        if (tabs_[k]) tabs_[k]->setChecked(false);
    // The opening state is set directly, with the same assignments a tap makes but without its
    // sound.
    refreshBottom = refreshServantBook;
    refreshBottom();
}

namespace {
// Each fill method calls this, so the dots on all the tab buttons are renewed whenever one tab is
// redrawn, for instance after experience was spent.
void tabDots(const servantDetailNodes& detail, servantViewModel& model, int servantID) {
    detail.redAttr->isVisible = model.isCanUpBookByExp(servantID);
    detail.redSkill->isVisible = model.isCanUpSkill(servantID);
    // The halo tab has no condition for a dot, so it is switched off explicitly.
    detail.redHalo->isVisible = false;
}
}  // namespace

// Rebuilds the whole books tab, scroll position included. Two cells fit across: 25 padding, 340, a
// 20 gap and 340 make 725 of the 750 width, leaving 25 at the right.
void servantView::fillBooks() {
    auto* s = shown();
    if (!s || !detail_) return;
    tabDots(*detail_, *m(), s->servantID);
    detail_->txtTitle->setText("综合资质：");
    detail_->txtTitleValue->setText(numlib::toText(s->getBookTotalAttr()));
    // Two books a line; every cell built, the tests and the upgrade popup look books up by id.
    placeTabScroll(ui::newListView({.width = 750, .height = 430, .cellWidth = 340, .cellHeight = 150, .columns = 2,
                                    .gapX = 20, .gapY = 10, .count = static_cast<int>(s->books.size()),
                                    .bottomPadding = 20, .leftPadding = 25, .buildAll = true},
                                   ui::RowTemplate<bookCellNodes>{"assets/json/servant/bookCell.json",
                                                                  owned([this](ui::Row<bookCellNodes>& row, int k) {
                                                                      fillBook(row, k);
                                                                  })}));
}

void servantView::fillBook(ui::Row<bookCellNodes>& row, int k) {
    auto* s = shown();
    // Cells are numbered from 1, and itemAt takes the same numbering. A cell without a book is
    // left as it is.
    const auto* b = s ? modelTables::itemAt(s->books, k) : nullptr;
    if (!b) return;
    auto& n = row.nodes;
    row.name = "book" + std::to_string(b->bookID);
    common::cleanGroups(n.gIcon.get(), 0);
    if (auto icon = bookModel::createIconWithBg(b->bookID, 100)) {
        n.gIcon->insert(icon);
        icon->x = 0, icon->y = 0;
    }
    // The level shown includes a bonus that is not part of bookLV: a book at 5 with a bonus of 2
    // reads Lv7. Upgrade requests compare and store bookLV alone.
    n.txtBookName->setText("《" + b->name + "》 Lv" + std::to_string(b->bookLV + b->getHanlinBookLV()));
    common::cleanGroups(n.gStars.get(), 0);
    if (auto stars = bookModel::createStar(b->star)) {
        n.gStars->insert(stars);
        stars->x = 0, stars->y = 0;
    }
    n.txtBookAttr->setText(bookModel::getSpecialtyName(b->specialtyID) + "资质：" + numlib::toText(b->getAttr()));
    n.imgRed->isVisible = b->getIsCanUpByExp();
    // Captures the id, not the pointer b, because the book records can be rebuilt while the button
    // still exists.
    n.btnBook->_onRelease = owned([this, bookID = b->bookID](const engine::Event&) {
        gMusic::playEffect("button");
        createBookUpLv(bookID);
    });
}

// Redraws the skills tab with the experience pool in its title. The reply to an upgrade calls it
// again, which also gives each button its new cost.
void servantView::fillSkills() {
    auto* s = shown();
    if (!s || !detail_) return;
    tabDots(*detail_, *m(), s->servantID);
    detail_->txtTitle->setText("技能经验：");
    detail_->txtTitleValue->setText(std::to_string(s->skillExp));
    placeTabScroll(ui::newListView({.width = 750, .height = 430, .cellHeight = 200, .gapY = 10,
                                    .count = static_cast<int>(s->skills.size()), .bottomPadding = 20},
                                   ui::RowTemplate<skillRowNodes>{"assets/json/servant/skillRow.json",
                                                                  owned([this](ui::Row<skillRowNodes>& row, int k) {
                                                                      fillSkill(row, k);
                                                                  })}));
}

void servantView::fillSkill(ui::Row<skillRowNodes>& row, int k) {
    auto* s = shown();
    // The range is checked before stepping, since moving an iterator past the end of the map is
    // undefined.
    if (!s || k < 1 || k > static_cast<int>(s->skills.size())) return;
    // Rows follow the map's order of skill ids, so row 1 is the lowest id, which need not be 1.
    const auto& [skillID, skill] = *std::next(s->skills.begin(), k - 1);
    auto& n = row.nodes;
    row.name = "skill" + std::to_string(skillID);
    // Values are fractions shown as percentages, and skill 2 is shown on top of a base of 100:
    // 0.05 reads 105% there and 5% for any other skill.
    const double plus = skillID == 2 ? 100 : 0;
    // Holds the skill by reference, which is fine only because it is used up within this call; the
    // button's callback must not capture it.
    const auto effect = [&skill, plus](int lv) {
        return numlib::toText(skill.getValue(lv) * 100 + plus) + "%" + skill.effectTxt;
    };
    const auto need = skill.getUpNeedExp();
    // The next effect and the cost are worked out only when need exists, so no value is asked for
    // beyond the top level. This call empties the sparkle group, so the emitter has to be inserted
    // after it.
    fillTrainRow(n, {.picture = "assets/image/servant/skill/" + std::to_string(skillID) + ".png",
                     .title = skill.name + " Lv:" + std::to_string(skill.skillLV),
                     .now = effect(skill.skillLV),
                     .costHead = "升级消耗：",
                     .next = need ? std::optional(effect(skill.skillLV + 1)) : std::nullopt,
                     .cost = need ? std::optional(std::to_string(*need) + "技能经验") : std::nullopt});
    // The skill's sparkle lies over its picture, beneath the texts.
    if (auto p = particleDesigner::newEmitter("assets/particle/" + std::to_string(skillID + 6) + "_1.json"))
        n.gSparkle->insert(p);
    // At the top level the row is complete without a button.
    if (!need) return;
    const int64_t cost = *need;
    upButton(row, n, "btnSkillUp")->_onRelease = owned([this, skillID, cost](const engine::Event&) {
        // The servant is fetched at the time of the tap, as the one that was on display when the
        // row was built may have changed.
        auto* sv = shown();
        if (!sv) return;
        // Compares the live experience with the cost captured for this row; having exactly the
        // cost is enough, and a shortfall is reported without sending anything.
        if (sv->skillExp < cost) {
            gMusic::playEffect("button");
            gUI::toast("技能经验不足！");
            return;
        }
        m()->reqUpSkill(skillID, sv->servantID, owned([this](int gained) {
                            if (gained == 0) {
                                gUI::toast("升级失败！");
                            } else {
                                gMusic::playEffect("button");
                                gMusic::playEffect("up_success");
                                gUI::toast("升级成功！");
                            }
                            // Redraws only while the skills tab is still open. The player may have
                            // switched tabs during the request, and the fill would replace the tab
                            // they are now reading.
                            if (tab_ == 2) fillSkills();
                        }));
    });
}

void servantView::fillHalo() {
    auto* s = shown();
    if (!s || !detail_) return;
    tabDots(*detail_, *m(), s->servantID);
    detail_->txtTitle->setText("");
    detail_->txtTitleValue->setText("");
    // Clears the previous tab and gives the waiting text a place. When halos are open, the list
    // made further down takes this scroll's place.
    auto scroll = newTabScroll();
    if (userModel::data.isOpenServantHonor == 0) {
        gUI::label(scroll->getView().get(),
                   {.name = "txtWait", .text = "敬请期待", .x = 375, .y = 150, .size = 30, .anchorX = 0.5});
        return;
    }
    // The set's row first when the servant is of a set, then each halo once they can rise.
    const int halos = userModel::data.isOpenServantIntensify == 1 ? static_cast<int>(s->halos.size()) : 0;
    // A servant of a set with three halos gets 4 rows, or just 1 while halos cannot yet rise; a
    // servant of no set gets 3 or 0.
    const int count = (haloSetOf(*s).table ? 1 : 0) + halos;
    placeTabScroll(ui::newListView({.width = 750, .height = 430, .cellHeight = 200, .gapY = 10, .count = count,
                                    .bottomPadding = 20},
                                   ui::RowTemplate<haloRowNodes>{"assets/json/servant/haloRow.json",
                                                                 owned([this](ui::Row<haloRowNodes>& row, int k) {
                                                                     fillHaloRow(row, k);
                                                                 })}));
}

void servantView::fillHaloRow(ui::Row<haloRowNodes>& row, int k) {
    auto* s = shown();
    if (!s) return;
    // fillHaloSet answers true on every row of a set's servant, not just the one it draws, so that
    // all rows agree on the offset.
    const int first = fillHaloSet(row, *s) ? 2 : 1;
    if (k < first) return;
    // Shifts the row number to a halo number, both counted from 1: with a set row 2 is halo 1,
    // without one row 1 is halo 1.
    if (const auto* halo = modelTables::itemAt(s->halos, k - first + 1)) fillHaloLevel(row, *halo);
}

// The set bonus of a servant of a set into the first row, when it is one: what it gives now,
// next and the condition.
bool servantView::fillHaloSet(ui::Row<haloRowNodes>& row, servantModel::Servant& s) {
    const auto set = haloSetOf(s);
    if (!set.table) return false;
    // True here still means the servant has a set row, only not this one. Returning false would
    // make the later rows start their halos one too early.
    if (row.item != 1) return true;
    const auto& table = *set.table;
    const int L = static_cast<int>(table.size());
    // More servants than table entries count as the last entry, so the index below stays within
    // the table.
    const int k = std::min(set.n, L);
    // An entry for size k sits at k - 1. In a table of 4 with 3 servants, the current bonus is
    // entry 2 and the next is entry 3; with none the current bonus is 0.
    const double cur = k >= 1 ? table[static_cast<std::size_t>(k - 1)] * 100 : 0;
    // Also guards the read of entry n for the next bonus, which would lie past the end once the
    // set is full.
    const bool more = set.n < L;
    row.name = "haloSet";
    fillTrainRow(row.nodes,
                 {.picture = "assets/image/servant/skill/" + std::to_string(set.picture) + ".png",
                  .title = set.name + " Lv:" + std::to_string(k),
                  .now = set.effect + numlib::toText(cur) + "%",
                  .costHead = "升级条件：",
                  .next = more ? std::optional(set.effect +
                                               numlib::toText(table[static_cast<std::size_t>(set.n)] * 100) + "%")
                               : std::nullopt,
                  .cost = more ? std::optional(set.cond) : std::nullopt,
                  .costColour = "red"});
    return true;
}

// Draws one halo from two tables: servantHaloBase for name and picture, servantHalo for the effect
// and price of each level. The price of rising stands in the row of the level to be reached, not
// of the current one.
void servantView::fillHaloLevel(ui::Row<haloRowNodes>& row, const servantModel::Halo& halo) {
    const auto* base = modelTables::cfgRow("servantHaloBase", halo.haloID);
    const auto* levels = modelTables::field(modelTables::cfgRow("servantHalo", halo.haloID), "haloLVConfig");
    // Level 0 has no row of its own, so none is looked up and the current effect has nothing to
    // show.
    const auto* C = halo.haloLV >= 1 ? modelTables::rowOf(levels, halo.haloLV) : nullptr;
    const auto* N = modelTables::rowOf(levels, halo.haloLV + 1);
    const auto effect = [](const json* row) {
        const auto* e = modelTables::field(row, "effectFormat");
        return e ? servantModel::getHaloTableToStr(*e) : std::string("无");
    };
    const auto* upgrade = modelTables::field(N, "upgradeFormat");
    // cost decides whether the halo can rise. It is empty when there is no further level and also
    // when the price cannot be read; both cases show MAX and get no button.
    const auto cost = N ? userModel::toAwardEntry(upgrade ? *upgrade : json()) : std::nullopt;
    // Holding 3 of 5 is shown as (3/5) in red, and 5 of 5 in green, the same limit upHalo applies
    // on a tap.
    const int64_t held = cost ? userModel::getCurNumber(*cost) : 0, needed = cost ? (*cost)[3] : 0;
    // Without a picture number the path stays empty, and fillTrainRow then leaves the picture out.
    const auto image = modelTables::intField(base, "imageID").value_or(0);
    // haloFlash searches for the row under this name.
    row.name = "halo" + std::to_string(halo.haloID);
    fillTrainRow(row.nodes,
                 {.picture = image > 0 ? "assets/image/servant/skill/" + std::to_string(image) + ".png" : "",
                  .title = modelTables::textField(base, "name") + " Lv:" + std::to_string(halo.haloLV),
                  .now = effect(C),
                  .costHead = "升级消耗：",
                  .next = cost ? std::optional(effect(N)) : std::nullopt,
                  .cost = cost ? std::optional(userModel::getFormatName(*cost) + "(" + std::to_string(held) + "/" +
                                               std::to_string(needed) + ")")
                               : std::nullopt,
                  .costColour = !cost || held < needed ? "red" : "green"});
    if (!cost) return;
    // Takes the halo's id and a copy of the price, since the references passed in last only for
    // this call.
    upButton(row, row.nodes, "btnHaloUp")->_onRelease =
        owned([this, haloID = halo.haloID, award = *cost](const engine::Event&) { upHalo(haloID, award); });
}

void servantView::upHalo(int haloID, const userModel::AwardEntry& award) {
    gMusic::playEffect("button");
    auto* sv = shown();
    if (!sv) return;
    // The amount held is read again here, because it may have fallen since the row was drawn.
    // Holding exactly the price is enough.
    if (award[3] > userModel::getCurNumber(award)) {
        gUI::toast("数量不足，无法升级");
        return;
    }
    // Keeps its own copy of the id, so the reply callback can use the same test later.
    const auto byID = [haloID](const servantModel::Halo& h) { return h.haloID == haloID; };
    auto it = std::find_if(sv->halos.begin(), sv->halos.end(), byID);
    if (it == sv->halos.end()) return;
    m()->reqUpHaloLV(*sv, *it, award, owned([this, haloID, byID] {
        gMusic::playEffect("up_success");
        // Must come before haloFlash: the redraw throws the old rows away, and an effect placed on
        // one of them would vanish with it.
        if (tab_ == 3) fillHalo();
        // Fetched anew, since the player may have moved to another servant or closed the detail
        // during the request.
        auto* now = shown();
        if (!now) return;
        // Chooses the celebration: type 7 gives 1, type 6 gives 2, servant 39 gives 3, and the
        // rest give 0, which plays none.
        const int kind = now->servantType == 7 ? 1 : now->servantType == 6 ? 2 : now->servantID == 39 ? 3 : 0;
        auto halo = std::find_if(now->halos.begin(), now->halos.end(), byID);
        // The model has already raised haloLV when this callback runs, so the new level is passed
        // on.
        if (kind > 0 && halo != now->halos.end()) gUI::upgradeHalo(kind, halo->haloLV, now->servantID);
        haloFlash(haloID);
        if (refreshServantTopDetail) refreshServantTopDetail();
    }));
}

// Plays the success effects on a halo's row, found by name in the list now on display. If another
// tab is open or the row does not exist, the search comes up empty and nothing is played.
void servantView::haloFlash(int haloID) {
    auto row = detail_ ? detail_->gScroll->findPath("tabScroll") : nullptr;
    auto* g = row ? row->asGroup() : nullptr;
    if (!g) return;
    auto found = g->findPath("halo" + std::to_string(haloID));
    auto* target = found ? found->asGroup() : nullptr;
    if (!target) return;
    // Rows stand at their cells' centres.
    auto light = fix::newImage(target, "assets/image/servant/light.png", 0, 0);
    if (light) {
        // Starts invisible, rises to 0.8 in the first 300 ms and fades from 300 to 600 ms. The
        // removal at 600 matches the end of the fade, so changing a time means changing all of
        // them.
        light->alpha = 0;
        engine::transition::to(light, {.props = {{"alpha", 0.8}}, .time = 300});
        engine::transition::to(light, {.props = {{"alpha", 0}}, .time = 300, .delay = 300});
        timelib::after(600, light, [light] { light->removeSelf(); });
    }
    if (auto tip = fix::newImage(target, "assets/image/tip/tip29.png", 0, 60)) {
        // Moves from y 60 to 0 while appearing over 500 ms, stays until 800, then fades for 300
        // and is removed at 1100.
        tip->alpha = 0;
        engine::transition::to(tip, {.props = {{"y", 0}, {"alpha", 1}}, .time = 500});
        engine::transition::to(tip, {.props = {{"alpha", 0}}, .time = 300, .delay = 800});
        timelib::after(1100, tip, [tip] { tip->removeSelf(); });
    }
    // Timed to the end of the light. The timer is tied to the light image, or to the view when
    // that image could not be created.
    timelib::after(600, light ? life::Owner(light) : owner(), [] { gMusic::playEffect("up_success"); });
    if (auto burst = particleDesigner::newEmitter("assets/particle/1.json")) {
        target->insert(burst);
        burst->x = 0, burst->y = 0;
        // The emitter is removed by this timer after a second, so repeated upgrades do not gather
        // emitters on the row.
        timelib::after(1000, burst, [burst] { burst->removeSelf(); });
    }
}

}  // namespace scene::home
