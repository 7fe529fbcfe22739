// The home hub's column of activity icons: which entries are offered, their red dots, where they
// stand, and the boss events' art download on the first tap.
#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "gamelib/gFileCache.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_home.h"
#include "gamelib/homeContract.h"
#include "gamelib/gUI_sheet.h"
#include "model/downloadProgress.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "util/numText.h"

using nlohmann::json;
using namespace homeContract;

namespace gUI {

namespace {
constexpr const char* kButtons = "assets/image/button/";
constexpr const char* kTips = "assets/image/tip/";
constexpr const char* kNotOpen = "活动尚未开启！";

std::string artFolder(int64_t id) { return "assets/image/active/active" + std::to_string(id) + "/"; }


// The welfare hub's tab and the images of the VIP entry, by the answer of isOpenVipIcon.
struct VipRow {
    int answer;
    const char* button;
    const char* title;
    int tab;
};
// An answer with no row here, such as 0 or 1, puts no entry in the column. Answers must stay
// unique, because placeOffers adds one icon for each matching row.
constexpr VipRow kVipRows[] = {{-1, "btn68.png", "tip126.png", 2}, {2, "btn83.png", "tip127.png", 7},
                               {3, "btn69.png", "tip127.png", 4},  {4, "btn84.png", "tip127.png", 8},
                               {5, "btn95.png", "tip127.png", 9},  {6, "btn93.png", "tip127.png", 10},
                               {7, "btn96.png", "tip127.png", 11}, {8, "btn94.png", "tip127.png", 12},
                               {9, "btn119.png", "tip127.png", 15}, {10, "btn120.png", "tip127.png", 16}};

std::shared_ptr<engine::Group> newIcon(const std::string& name) {
    auto g = engine::display::newGroup();
    g->name = name;
    return g;
}

void addGlow(engine::Group* g) {
    auto glow = createEffectSprite({.name = "circle_light_3", .time = 1000, .loop = 0});
    if (!glow) return;
    g->insert(glow);
    glow->name = "glow";
    glow->alpha = 0.7;
    glow->x = -4;
    glow->y = 2;
}

void addImage(engine::Group* g, const std::string& path, double y, const char* name) {
    if (auto img = engine::display::newImage(g, path)) {
        img->y = y;
        img->name = name;
    }
}

// The icon's touch area: the button's own square, so the glow around it takes no touches.
void tapArea(engine::Group* g, std::function<void()> handler) {
    auto hit = engine::display::newRect(g, 0, 0, 100, 100);
    hit->name = "hit";
    hit->alpha = 0;
    hit->isHitTestable = true;
    gFunc::setTap(hit, std::move(handler), 1.0, 1.0);
}

void addRed(engine::Group* g, bool shown) {
    if (auto red = engine::display::newImage(g, "assets/image/other/red.png", 28, -35)) {
        red->name = "imgRed";
        red->isVisible = shown;
    }
}
}  // namespace

namespace {
// The model of a screen by its name, seen through one of the column's faces; null when absent.
template <class Face>
std::shared_ptr<Face> face(const std::string& screen) {
    // The result is null both when no model is found and when the model doesn't implement Face, so
    // callers test it before use.
    return std::dynamic_pointer_cast<Face>(gFunc::getModel(screen));
}
}  // namespace

// Slots run right to left, six to a row, and then down: index 0 stands at (678, 250), 5 at (78,
// 250) and 6 at (678, 370).
engine::Point activeIconPosition(int index) {
    return {678.0 - 120.0 * (index % 6), 250.0 + 120.0 * (index / 6)};
}

void ActiveColumn::place(const engine::ObjectPtr& icon) {
    icons->insert(icon);
    // placed_ counts the icons since the last rebuild, so the order of the place calls decides
    // where each icon stands, and a skipped entry leaves no gap.
    const auto p = activeIconPosition(placed_++);
    icon->x = p.x;
    icon->y = p.y;
}

namespace {

// One boss event's icon and its download.
void drawBoss(const std::weak_ptr<ActiveColumn>& weak, int64_t id, bool art) {
    auto col = weak.lock();
    if (!col) return;
    // Indexing creates an empty record for an id that has no icon; its weak pointers lock to null
    // and the function ends below. That covers a download that finishes after its event has left
    // the column.
    auto& b = col->bossIcons[id];
    auto icon = b.icon.lock(), title = b.title.lock();
    if (!icon || icon->isDead() || !title) return;
    // Both groups are emptied and then reused; this also removes the loading spinner that
    // onBossTap puts in the icon.
    common::cleanGroups(icon, 0);
    common::cleanGroups(title, 0);
    const std::string folder = artFolder(id);
    std::shared_ptr<engine::Image> btn, tip;
    if (art) {
        btn = engine::display::newImage(icon.get(), folder + "btn3.png", 0, 0, engine::display::BaseDir::Documents);
        tip = engine::display::newImage(title.get(), folder + "title1.png", 0, 33, engine::display::BaseDir::Documents);
    }
    if (btn) btn->name = "imgArt";
    if (!btn && (btn = engine::display::newImage(icon.get(), std::string(kButtons) + "btn72.png"))) btn->name = "imgDefault";
    if (!tip) tip = engine::display::newImage(title.get(), std::string(kTips) + "tip129.png", 0, 33);
    if (tip) tip->name = "imgTitle";
}

// The bar serves the downloads: it goes once none is transferring (unpacking needs no bar).
void resetBarWhenIdle(ActiveColumn& col, int64_t id) {
    // An id is in `downloading` only during its transfer, while `loading` stays true until the
    // unpacking is done. The bar and barSum are cleared together once the set is empty, so the
    // next download starts from 0.
    col.downloading.erase(id);
    if (!col.downloading.empty()) return;
    col.bar->isVisible = false;
    col.bar->setMaxProgress(0);
    col.bar->setCurProgress(0);
    col.barSum = 0;
}

void setBlocker(ActiveColumn& col, int64_t id, bool shown) {
    if (auto blk = col.bossIcons[id].blocker.lock()) {
        blk->isVisible = shown;
        blk->isHitTestable = shown;
        if (shown) blk->toFront();
    }
}

// The progress of a boss event's art: the shared bar, the toasts, the icon drawn again at the end.
void onBossDownload(const std::weak_ptr<ActiveColumn>& weak, int64_t id, const std::string& name, const downloadMod::Event& e) {
    // After the transfer's progress comes "ended", when the file is in, and then "complete", when
    // the art can be drawn. loading[id] is cleared here only by an error or by "complete", so a
    // tap during unpacking doesn't start a second download.
    auto c = weak.lock();
    if (!c || c->isDead()) return;
    if (e.isError) {
        // A failed fetch or unpack leaves the icon usable again: a later tap retries.
        c->loading[id] = false;
        setBlocker(*c, id, false);
        drawBoss(weak, id, false);
        // Only a failure during the transfer gives back its 100 of the bar's maximum; after
        // "ended" the id has left the set and its share is already in barSum.
        if (c->downloading.count(id)) {
            c->bar->setMaxProgress(std::max(0.0, c->bar->maxProgress() - 100));
            resetBarWhenIdle(*c, id);
        }
        return;
    }
    if (e.phase == "complete") {
        c->loading[id] = false;
        toast(name + " 加载完成！");
        setBlocker(*c, id, false);
        drawBoss(weak, id, true);
        return;
    }
    // Each download adds 100 to the maximum, and ended ones stay counted in barSum while others
    // run. With two started and one ended, the other at 30 percent shows 30 + 100 = 130 of 200.
    // The test skips events without a known size, which would divide by zero.
    if (e.bytesEstimated > 0)
        c->bar->setCurProgress(double(e.bytesTransferred) / double(e.bytesEstimated) * 100 + c->barSum);
    if (e.phase == "ended") {
        // barSum must grow before the reset, which sets it back to 0 when this was the last
        // transfer.
        c->barSum += 100;
        toast(name + " 下载完成！");
        resetBarWhenIdle(*c, id);
    }
}

void onBossTap(const std::weak_ptr<ActiveColumn>& weak, int64_t id, const std::string& name) {
    auto col = weak.lock();
    if (!col || col->isDead()) return;
    auto model = face<BossEntry>("active.multiActiveView");
    if (!model) return;
    if (!model->getIsOpen(id)) {
        toast(kNotOpen);
        col->refresh();
        return;
    }
    const auto config = model->getMultiActiveConfig(id);
    if (col->loading[id]) {
        toast(name + " 正在加载资源！");
        return;
    }
    if (!config) {
        // An event without its configuration row has no art to fetch and nothing to open.
        toast(kNotOpen);
        return;
    }
    const auto activeID = numText::toInt(config->value("activeID", json()));
    const json verField = config->value("activityVer", json());
    // A string version is used as it stands, a number is written in decimal, so 3 becomes "3", and
    // other values give an empty string. The condition tests whether there is a number, not
    // whether it is non-zero, so 0 becomes "0".
    const std::string ver = verField.is_string() ? verField.get<std::string>()
                            : numText::toInt(verField) ? std::to_string(*numText::toInt(verField))
                                                       : std::string();
    if (!activeID || *activeID != id) return;
    // When the stored files already have this version, the enter request is sent and its reply
    // opens the screen. Otherwise this tap only starts the download, and entering takes a later
    // tap.
    if (gFileCache::isSame(id, ver)) {
        // The model is made for this tap alone: the reply's handler keeps it until it is in.
        model->reqPowerfulEnter(id, [model, id](const json& reply) {
            engine::composer::Params params;
            params.values["activeID"] = id;
            params.values["enterData"] = reply;
            gFunc::gotoScene("active.multiActiveView", {.params = params});
        });
        return;
    }
    const json urlField = config->value("activityUrl", json());
    const std::string url = urlField.is_string() ? urlField.get<std::string>() : "";
    col->loading[id] = true;
    auto listener = [weak, id, name](const downloadMod::Event& e) { onBossDownload(weak, id, name, e); };
    if (gFileCache::loadActiveZip(url, id, ver, listener)) {
        col->downloading.insert(id);
        toast(name + " 准备下载！");
        setBlocker(*col, id, true);
        col->bar->addMaxProgress(100);
        col->bar->isVisible = true;
        col->bar->toFront();
        // drawBoss empties the icon group, so it must run before the spinner is inserted.
        drawBoss(weak, id, false);
        if (auto icon = col->bossIcons[id].icon.lock()) {
            if (auto spin = engine::display::newImage(icon.get(), "assets/image/other/loading.png")) {
                spin->name = "imgLoading";
                animations::circle(spin, {.time = 2000});
            }
        }
    }
}

}  // namespace

namespace {

// Slots count from 1, so 13 reads flags[12]; a slot past the end of the list reads as 0. The
// caller must not pass 0, since s - 1 would wrap around; placeEvents filters it out.
int64_t addRedFlag(std::size_t s) {
    const auto& flags = userModel::sceneData.isAddRed;
    return s <= flags.size() ? flags[s - 1] : 0;
}

// Entries 1 to 6 ask again on the tap; a closed one toasts and rebuilds.
std::function<void()> recheck(const std::weak_ptr<ActiveColumn>& weak, std::function<bool()> open, std::string scene,
                              std::optional<int> openType) {
    // The closure keeps the question, not its answer, so an event that closed after the icon was
    // drawn is noticed at the tap. openType is set for the recruiting entries, where three
    // categories share one screen.
    return [weak, open, scene, openType] {
        if (!open()) {
            toast(kNotOpen);
            if (auto c = weak.lock()) c->refresh();
            return;
        }
        gFunc::SceneOptions o;
        if (openType) o.params.values["openType"] = *openType;
        gFunc::gotoScene(scene, o);
    };
}

std::function<void()> thenRebuild(const std::weak_ptr<ActiveColumn>& weak, std::string scene, std::optional<int> tab) {
    // Unlike recheck, nothing is asked at the tap: the scene change is requested regardless and
    // the column is rebuilt afterwards, with `tab` passed as activeType when there is one.
    return [weak, scene, tab] {
        gFunc::SceneOptions o;
        if (tab) o.params.values["activeType"] = *tab;
        gFunc::gotoScene(scene, o);
        if (auto c = weak.lock()) c->refresh();
    };
}

// Whether an entry's screen is open, asked of its model (by category for the recruiting ones).
std::function<bool()> opened(std::string screen, std::optional<int> category) {
    return [screen, category] {
        if (category) {
            auto m = face<RecruitEntry>(screen);
            return m && m->getIsOpen(*category);
        }
        auto m = face<OpenEntry>(screen);
        return m && m->getIsOpen();
    };
}

}  // namespace

// A plain entry: button, glow, title, dot; its tap plays "button" first.
void ActiveColumn::addEntry(const std::string& name, const std::string& button, const std::string& title, bool red,
                            std::function<void()> tap) {
    auto g = newIcon(name);
    addImage(g.get(), kButtons + button, 0, "imgBtn");
    addGlow(g.get());
    addImage(g.get(), kTips + title, 33, "imgTitle");
    addRed(g.get(), red);
    tapArea(g.get(), [tap] {
        gMusic::playEffect("button");
        tap();
    });
    place(g);
}

void ActiveColumn::refresh() {
    if (isDead() || !icons) return;
    // Only the icons are rebuilt. loading, downloading and the bar stay as they are, so a running
    // transfer carries on and its next event finds the new icon through bossIcons. The weak
    // pointer below needs a column owned by a shared_ptr, as createActiveButton makes it.
    common::cleanGroups(icons, 0);
    placed_ = 0;
    bossIcons.clear();
    std::weak_ptr<ActiveColumn> weak = std::static_pointer_cast<ActiveColumn>(shared_from_this());
    placeBosses(weak);
    placeOffers(weak);
    placeEvents(weak);
}

// Boss events first (entries 10 and on).
void ActiveColumn::placeBosses(const std::weak_ptr<ActiveColumn>& weak) {
    if (auto boss = face<BossEntry>("active.multiActiveView")) {
        for (const auto& r : boss->getAllOpenActive()) {
            const auto id = numText::toInt(r.value("smallType", json()));
            if (!id || !boss->getIsOpen(*id)) continue;
            const json n = r.value("name", json(""));
            const std::string name = n.is_string() ? n.get<std::string>() : "";
            auto g = newIcon("gBoss" + std::to_string(*id));
            addGlow(g.get());
            // Icon and title get groups of their own, so drawBoss can replace the pictures without
            // touching the glow, the touch area or the blocker.
            auto iconG = engine::display::newGroup(g.get());
            iconG->name = "gIcon";
            auto titleG = engine::display::newGroup(g.get());
            titleG->name = "gTitle";
            const int64_t eid = *id;
            tapArea(g.get(), [weak, eid, name] {
                gMusic::playEffect("button");
                onBossTap(weak, eid, name);
            });
            // Over the touch area: while shown it takes the taps meant for the icon.
            auto blocker = engine::display::newRect(g.get(), 0, 0, 130, 130);
            blocker->name = "blocker";
            blocker->alpha = 0.01;
            blocker->isVisible = false;
            blocker->addEventListener("tap", [](engine::Event&) { return true; });
            blocker->addEventListener("touch", [](engine::Event&) { return true; });
            // Must be stored before drawBoss runs, because it finds the two groups through this
            // record. The pointers are weak: the display tree owns the nodes.
            bossIcons[*id] = {iconG, titleG, blocker};
            // While the art is loading the stock images are shown, as its files may not be
            // complete yet. The new blocker is then switched on again, because the rebuild
            // discarded the old one.
            drawBoss(weak, *id, !loading[*id]);
            if (loading[*id]) {
                blocker->isVisible = true;
                blocker->isHitTestable = true;
            }
            place(g);
        }
    }
}

// Entries 9 to 7: the contests, the cards, the first recharge or VIP welfare.
void ActiveColumn::placeOffers(const std::weak_ptr<ActiveColumn>& weak) {
    // 9: cross-server contests.
    if (auto m = face<OpenEntry>("active.multiListRankView"); m && m->getIsOpen())
        addEntry("gActive9", "btn106.png", "tip150.png", false, thenRebuild(weak, "active.multiListRankView", std::nullopt));
    // 8: month or year card.
    {
        // A card counts as running up to and including its end time. The year card is offered only
        // while the month card runs, and with both running there is no icon.
        const auto now = timelib::getCurTime();
        const bool month = now <= userModel::sceneData.monthOvertime;
        const bool year = now <= userModel::sceneData.yearOvertime;
        if (!month)
            addEntry("gActive8", "btn98.png", "tip149.png", false, thenRebuild(weak, "active.activeView", 3));
        else if (!year)
            addEntry("gActive8", "btn99.png", "tip148.png", false, thenRebuild(weak, "active.activeView", 13));
    }
    // 7: first recharge or VIP welfare.
    if (auto m = face<WelfareEntry>("active.activeView")) {
        const int answer = m->isOpenVipIcon();
        for (const auto& row : kVipRows) {
            if (row.answer != answer || answer == 0) continue;
            // For -1 the dot needs RMB above 0 and slot 20 still at 0. For the others vipLV must
            // have reached the answer and getVipAward must agree: answer 4 at vipLV 3 shows no
            // dot, and getVipAward isn't asked.
            const bool red = answer == -1 ? (userModel::data.RMB > 0 && addRedFlag(20) == 0)
                                          : (answer <= userModel::data.vipLV && m->getVipAward(answer));
            addEntry("gActive7", row.button, row.title, red, thenRebuild(weak, "active.activeView", row.tab));
        }
    }
}

// Entries 6 to 1. Each asks its model, and asks again on the tap.
void ActiveColumn::placeEvents(const std::weak_ptr<ActiveColumn>& weak) {
    struct Row {
        const char* node;
        const char* screen;
        std::optional<int> category;
        const char *button, *title;
        std::size_t flagSlot;  // 0: the recruiting model's own dot
    };
    // The order here is the order of the slots. A row with flagSlot 0 must have a category,
    // because it is dereferenced for the dot; the other rows leave it empty and name a slot of
    // isAddRed.
    const Row rows[] = {{"gActive6", "active.limitAwardView", std::nullopt, "btn45.png", "tip97.png", 13},
                        {"gActive5", "active.recruitingView", 7, "btn59.png", "tip123.png", 0},
                        {"gActive4", "active.recruitingView", 6, "btn56.png", "tip122.png", 0},
                        {"gActive3", "active.recruitingView", 4, "btn44.png", "tip96.png", 0},
                        {"gActive2", "active.atlistRankView", std::nullopt, "btn43.png", "tip95.png", 12},
                        {"gActive1", "active.rechargeAwardView", std::nullopt, "btn26.png", "tip98.png", 11}};
    for (const Row& r : rows) {
        auto open = opened(r.screen, r.category);
        if (!open()) continue;
        bool red = false;
        if (r.flagSlot) {
            red = addRedFlag(r.flagSlot) == 1;
        } else if (auto m = face<RecruitEntry>(r.screen)) {
            red = m->getIsAddRed(*r.category);
        }
        addEntry(r.node, r.button, r.title, red, recheck(weak, open, r.screen, r.category));
    }
}

std::shared_ptr<ActiveColumn> createActiveButton(engine::Group* parent) {
    auto col = std::make_shared<ActiveColumn>();
    col->name = "gActiveColumn";
    if (parent)
        parent->insert(col);
    else
        engine::stage()->insert(col);
    // The icons have a group of their own so that refresh can empty it without removing the bar,
    // which is inserted later and so lies above them.
    col->icons = engine::display::newGroup(col.get());
    col->icons->name = "gIcons";
    col->bar = userModel::createDownloadProgress();
    col->insert(col->bar);
    col->bar->name = "downloadBar";
    col->bar->x = 375;
    col->bar->y = engine::kContentHeight - userModel::DownloadProgress::kHeight / 2;
    col->bar->setMaxProgress(0);
    col->bar->isVisible = false;
    // Comes last: refresh returns at once without the icons group, and a boss tap uses the bar
    // without testing it.
    col->refresh();
    return col;
}

}  // namespace gUI
