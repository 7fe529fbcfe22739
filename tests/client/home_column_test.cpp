// The hub's activity column as the player sees it: which icons stand where, their dots, what a
// tap opens, and the boss events' art downloads.
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/core/Loop.h"
#include "engine/display/Image.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "engine/render/Texture.h"
#include "gamelib/gFileCache.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI_home.h"
#include "home_hub_support.h"
#include "model/downloadProgress.h"
#include "model/userModel.h"
#include "scene/active/activeViewModel.h"
#include "scene/active/atlistRankViewModel.h"
#include "scene/active/limitAwardViewModel.h"
#include "scene/active/multiActiveViewModel.h"
#include "scene/active/rechargeAwardViewModel.h"
#include "scene/active/recruitingView.h"
#include "scene/active/recruitingViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;
using namespace scene::active;

namespace {

constexpr int64_t kNow = harness::kGameStart;  // the game time loginAs sets

// A time record: smallType, name, then iStart, aStart, aEnd, iEnd.
json record(int64_t small, int64_t iStart, int64_t aStart, int64_t aEnd, int64_t iEnd, std::string name = "活动") {
    return {{"smallType", small}, {"name", name}, {"plain", ""}, {"iStart", iStart}, {"aStart", aStart},
            {"aEnd", aEnd},       {"iEnd", iEnd}, {"computeTime", 0}, {"pStart", 0},   {"pEnd", 24}};
}
json running(int64_t small, std::string name = "活动") { return record(small, 0, 0, kNow + 9999, kNow + 9999, name); }

std::string imagePath(const engine::ObjectPtr& node) {
    auto img = std::dynamic_pointer_cast<engine::Image>(node);
    return img && img->asset() ? img->asset()->path : "";
}

class Column : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    void SetUp() override { gFileCache::resetForTests(); }
    // Only the given categories run, every one with a single open record.
    void only(std::initializer_list<int> categories) {
        json table = json::object();
        for (int c : categories) table[std::to_string(c)] = {{"type", c}, {"activeDetail", json::array({running(c == 9 ? 3 : 45)})}};
        serverData::data["activeTime"] = table;
    }
    void enterWith(json player, std::initializer_list<int> categories, std::function<void()> before = {}) {
        app.loginAs(player);
        // Past the first-recharge offer, which the world's switches still make (a test turns it on).
        userModel::data.isFirstChat = 0;
        hubtest::loadServerTables();
        runtimeData::data.hadHomeNotice = true;
        runtimeData::data.canPrint = 1;
        only(categories);
        userModel::sceneData.monthOvertime = userModel::sceneData.yearOvertime = kNow + 100;
        if (before) before();
        hub.open();
    }
    std::shared_ptr<gUI::ActiveColumn> column() {
        return std::dynamic_pointer_cast<gUI::ActiveColumn>(app.find("gActiveColumn"));
    }
};

TEST_F(Column, seven_entries_fill_a_row_from_the_right_and_the_seventh_starts_the_next) {
    enterWith({}, {1, 2, 3, 4, 6, 7}, [] { userModel::data.isVip = 1; });
    // The enter reply lists VIP level 2 as claimed: the VIP icon offers level 3.
    const struct {
        const char* icon;
        double x, y;
    } places[] = {{"gActive7", 678, 250}, {"gActive6", 558, 250}, {"gActive5", 438, 250}, {"gActive4", 318, 250},
                  {"gActive3", 198, 250}, {"gActive2", 78, 250},  {"gActive1", 678, 370}};
    for (const auto& p : places) {
        auto icon = app.find(std::string("gIcons/") + p.icon + "/imgBtn");
        ASSERT_TRUE(icon) << p.icon;
        const auto c = hubtest::Hub::centre(icon);
        EXPECT_NEAR(c.x, p.x, 0.5) << p.icon;
        EXPECT_NEAR(c.y, p.y, 0.5) << p.icon;
    }
    EXPECT_TRUE(imagePath(app.find("gActive7/imgBtn")).ends_with("assets/image/button/btn69.png"));
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gActive7/imgRed")));  // VIP 3 above the player's VIP 1
    // Dots of 1, 2 and 6 from hub flags 11, 12 and 13 (all 1 in the enter reply).
    for (const char* dot : {"gActive1/imgRed", "gActive2/imgRed", "gActive6/imgRed"})
        EXPECT_TRUE(hubtest::Hub::drawn(app.find(dot))) << dot;
    EXPECT_EQ(app.find("gActive8"), nullptr);  // both cards run
    EXPECT_EQ(app.find("gActive9"), nullptr);
}

TEST_F(Column, nothing_offered_leaves_the_column_empty) {
    enterWith({}, {}, [] { userModel::data.isVip = 0; });
    EXPECT_EQ(column()->icons->numChildren(), 0);
}

TEST_F(Column, the_welfare_icon_follows_the_first_recharge_and_the_vip_levels) {
    struct Case {
        int isFirstChat;
        std::vector<int64_t> firstFlush;
        int64_t rmb, flag20, vipLV;
        std::vector<int64_t> welfare;
        const char* button;  // "" for no icon
        bool dot;
    } cases[] = {
        {1, {-1, 0}, 0, 0, 1, {}, "btn68.png", false},   // first recharge, nothing recharged
        {1, {-1, 0}, 6, 0, 1, {}, "btn68.png", true},    // recharged, not claimed
        {1, {-1, 0}, 6, 1, 1, {}, "btn68.png", false},
        {1, {6, 1}, 6, 0, 2, {2}, "btn69.png", false},   // claimed: VIP 3 offered to VIP 2
        {0, {}, 6, 0, 3, {2}, "btn69.png", true},        // VIP 3 with a dot
        {0, {}, 6, 0, 3, {2, 3, 4, 5, 6, 7, 8, 9, 10}, "", false},
    };
    for (const auto& c : cases) {
        enterWith({{"RMB", c.rmb}, {"vipLV", c.vipLV}}, {}, [&] {
            userModel::data.isFirstChat = c.isFirstChat;
            userModel::data.isVip = 1;
            userModel::sceneData.firstFlush = c.firstFlush;
        });
        // The enter reply wrote slot 20 and the claimed levels: put the case's in place.
        userModel::sceneData.isAddRed[19] = c.flag20;
        userModel::sceneData.vipWelfare = c.welfare;
        column()->refresh();
        auto btn = app.find("gActive7/imgBtn");
        if (std::string(c.button).empty()) {
            EXPECT_EQ(btn, nullptr);
            continue;
        }
        ASSERT_TRUE(btn) << c.button;
        EXPECT_TRUE(imagePath(btn).ends_with(c.button)) << imagePath(btn);
        EXPECT_EQ(hubtest::Hub::drawn(app.find("gActive7/imgRed")), c.dot) << c.button << " rmb " << c.rmb;
    }
    // Its tap opens the welfare hub, after the hub's enter request.
    userModel::sceneData.vipWelfare = {2};
    column()->refresh();
    ASSERT_TRUE(app.tap("gActive7"));
    app.advance(400);
    EXPECT_EQ(app.server().received("090000").size(), 1u);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.active.activeView");
}

TEST_F(Column, windows_of_the_activities) {
    app.loginAs({});
    hubtest::loadServerTables();
    struct Case {
        int category;
        json rec;
        bool open;
    } cases[] = {
        {3, record(0, 0, kNow, kNow + 10, kNow + 10), false},  // recharge awards: strict at both ends
        {3, record(0, 0, kNow - 1, kNow + 1, kNow + 1), true},
        {5, record(0, 0, kNow - 1, kNow, kNow), false},
        {1, record(1, 0, kNow, kNow + 5, kNow + 5), true},     // the others include their ends
        {1, record(1, 0, kNow - 5, kNow - 1, kNow), true},
        {1, record(1, 0, kNow - 5, kNow - 2, kNow - 1), false},
        {2, record(1, 0, kNow + 1, kNow + 5, kNow + 5), false},
        {4, record(45, 0, kNow, kNow, kNow), true},
        {6, record(50, 0, kNow + 1, kNow + 2, kNow + 2), false},
    };
    for (const auto& c : cases) {
        serverData::data["activeTime"] = {{std::to_string(c.category), {{"activeDetail", json::array({c.rec})}}}};
        bool open = false;
        switch (c.category) {
            case 1: open = atlistRankViewModel().getIsOpen(); break;
            case 2: open = limitAwardViewModel().getIsOpen(); break;
            case 3:
            case 5: open = rechargeAwardViewModel().getIsOpen(); break;
            default: open = recruitingViewModel().getIsOpen(c.category);
        }
        EXPECT_EQ(open, c.open) << c.category << " " << c.rec.dump();
    }
    // A category without records, and records of the wrong shape, are closed.
    serverData::data["activeTime"] = {{"1", {{"activeDetail", json::array({"x", 3})}}}, {"2", "bad"}};
    EXPECT_FALSE(atlistRankViewModel().getIsOpen());
    EXPECT_FALSE(limitAwardViewModel().getIsOpen());
}

TEST_F(Column, cards_and_recruitment) {
    enterWith({}, {6}, [] {
        userModel::sceneData.monthOvertime = kNow;  // ends exactly now: still running
        userModel::sceneData.yearOvertime = kNow - 1;
    });
    EXPECT_TRUE(imagePath(app.find("gActive8/imgBtn")).ends_with("btn99.png"));
    EXPECT_EQ(app.find("gActive3"), nullptr);
    EXPECT_EQ(app.find("gActive5"), nullptr);
    ASSERT_TRUE(app.find("gActive4"));
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gActive4/imgRed")));
    // Servant 45 is locked; once the player holds its first unlock cost, the recruitment dot.
    serverData::data["servants"][44]["unLockFormat"] = {{2, 100, 0, 3}};
    userModel::data.props[100].number = 2;
    column()->refresh();
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gActive4/imgRed")));
    userModel::data.props[100].number = 3;
    column()->refresh();
    EXPECT_TRUE(hubtest::Hub::drawn(app.find("gActive4/imgRed")));
    userModel::sceneData.monthOvertime = kNow - 1;
    column()->refresh();
    EXPECT_TRUE(imagePath(app.find("gActive8/imgBtn")).ends_with("btn98.png"));
    // A closed event: the tap toasts and rebuilds without the icon.
    serverData::data["activeTime"] = json::object();
    ASSERT_TRUE(app.tap("gActive4"));
    app.advance(30);
    EXPECT_TRUE(app.shows("活动尚未开启！"));
    EXPECT_EQ(app.find("gActive4"), nullptr);
    EXPECT_EQ(hub.output().find("scene.active.recruitingView"), std::string::npos);
}

TEST_F(Column, each_icon_shows_its_title_and_opens_its_screen_on_the_tab_it_names) {
    // The welfare hub and the recruitment screen are the real ones.
    const std::vector<std::string> standIns = {"scene.active.activeView", "scene.active.recruitingView"};
    struct Case {
        const char* icon;
        std::function<void()> before;
        const char* title;
        std::string scene;
        const char* key;
        int value;
    } cases[] = {
        // No month card running: the month card's icon on tab 3; the month one running, the year's on 13.
        {"gActive8", [] { userModel::sceneData.monthOvertime = kNow - 1; }, "tip149.png", standIns[0], "activeType", 3},
        {"gActive8", [] { userModel::sceneData.yearOvertime = kNow - 1; }, "tip148.png", standIns[0], "activeType", 13},
        // The first recharge on tab 2.
        {"gActive7", [] { userModel::data.isFirstChat = 1, userModel::data.isVip = 1, userModel::sceneData.firstFlush = {-1, 0}; },
         "tip126.png", standIns[0], "activeType", 2},
        // Recruitment of categories 4, 6 and 7 opens on the category.
        {"gActive3", {}, "tip96.png", standIns[1], "openType", 4},
        {"gActive4", {}, "tip122.png", standIns[1], "openType", 6},
        {"gActive5", {}, "tip123.png", standIns[1], "openType", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.icon) + " " + c.title);
        enterWith({}, {4, 6, 7}, c.before);
        ASSERT_TRUE(app.find(std::string(c.icon) + "/imgTitle"));
        EXPECT_TRUE(imagePath(app.find(std::string(c.icon) + "/imgTitle")).ends_with(c.title))
            << imagePath(app.find(std::string(c.icon) + "/imgTitle"));
        EXPECT_TRUE(hubtest::Hub::drawn(app.find(std::string(c.icon) + "/imgTitle")));
        ASSERT_TRUE(app.tap(c.icon));
        app.advance(400);
        if (c.scene == standIns[0]) {  // the hub opens on the tab: its page's title
            EXPECT_EQ(engine::composer::getSceneName("current"), c.scene);
            EXPECT_TRUE(imagePath(app.find("gTitle/imgTitle")).ends_with("title" + std::to_string(c.value) + ".png"))
                << imagePath(app.find("gTitle/imgTitle"));
            continue;
        }
        // The recruitment screen shows the kind's own title.
        EXPECT_EQ(engine::composer::getSceneName("current"), c.scene);
        EXPECT_TRUE(imagePath(app.find("gMain/imgTitle")).ends_with(scene::active::recruitArt(c.value).title))
            << imagePath(app.find("gMain/imgTitle"));
    }
}

TEST_F(Column, two_boss_downloads_share_the_bar_and_the_art_then_opens_the_event) {
    enterWith({}, {8});
    serverData::data["activeTime"]["8"] = {{"activeDetail", json::array({running(1, "天降神兵"), running(2, "群雄逐鹿")})}};
    column()->refresh();
    // The configured archives are served by the local server.
    for (auto& row : serverData::data["allpowerful"]) {
        std::string url = row["activityUrl"];
        row["activityUrl"] = app.server().baseUrl() + url.substr(url.find("/files/"));
    }
    auto bar = column()->bar;
    // Both taps land before either handler runs (each runs 10 ms after its release).
    ASSERT_TRUE(engine::input::tapObject(app.find("gBoss1").get()));
    ASSERT_TRUE(engine::input::tapObject(app.find("gBoss2").get()));
    app.advance(2 * engine::loop::kFrameMs);
    EXPECT_TRUE(app.shows("天降神兵 准备下载！"));
    EXPECT_TRUE(app.shows("群雄逐鹿 准备下载！"));
    EXPECT_EQ(bar->maxProgress(), 200);
    EXPECT_TRUE(bar->isVisible);
    EXPECT_TRUE(hubtest::Hub::drawn(app.find("gBoss1/blocker")));
    EXPECT_TRUE(app.find("gBoss1/gIcon/imgLoading"));
    ASSERT_TRUE(hub.pump([&] { return app.find("gBoss1/gIcon/imgArt") && app.find("gBoss2/gIcon/imgArt"); }));
    EXPECT_FALSE(bar->isVisible);
    EXPECT_EQ(bar->maxProgress(), 0);
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gBoss1/blocker")));
    EXPECT_EQ(app.find("gBoss1/gIcon/imgLoading"), nullptr);
    // The art is in place: the next tap enters the event with its reply.
    const auto sent = app.server().received("091300").size();
    ASSERT_TRUE(app.tap("gBoss2"));
    ASSERT_TRUE(hub.until([&] { return app.server().received("091300").size() > sent; }));
    app.advance(100);
    EXPECT_EQ(app.server().received("091300").back()["activityID"], 2);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.active.multiActiveView");
}

TEST_F(Column, a_failed_download_gives_the_icon_back) {
    enterWith({}, {8});
    serverData::data["activeTime"]["8"] = {{"activeDetail", json::array({running(1, "天降神兵")})}};
    serverData::data["allpowerful"][0]["activityUrl"] = app.server().baseUrl() + "/files/active/missing.zip";
    column()->refresh();
    auto bar = column()->bar;
    ASSERT_TRUE(app.tap("gBoss1"));
    ASSERT_TRUE(hub.until([&] { return !bar->isVisible; }, 8000));
    EXPECT_EQ(bar->maxProgress(), 0);
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gBoss1/blocker")));
    EXPECT_EQ(app.find("gBoss1/gIcon/imgLoading"), nullptr);
    EXPECT_TRUE(app.find("gBoss1/gIcon/imgDefault"));
    // No longer marked: a new tap tries again instead of "正在加载资源！".
    app.advance(1500);
    ASSERT_TRUE(app.tap("gBoss1"));
    app.advance(20);
    EXPECT_TRUE(app.shows("天降神兵 准备下载！"));
    EXPECT_FALSE(app.shows("正在加载资源！"));
}

TEST_F(Column, hostile_tables_build_what_they_can_and_fetch_nothing_unsafe) {
    enterWith({}, {});
    serverData::data["activeTime"] = {
        {"8", {{"activeDetail", json::array({running(1, "甲"), {{"smallType", "x"}}, 7, running(2, "乙")})}}},
        {"9", {{"activeDetail", "none"}}},
        {"4", {{"activeDetail", json::array({running(-5), running(100000)})}}}};
    serverData::data["allpowerful"] = json::array(
        {{{"activeID", 1}, {"activityUrl", "file:///etc/passwd"}, {"activityVer", "../../x"}},
         {{"activeID", "3"}, {"activityUrl", 5}, {"activityVer", 2}}});
    column()->refresh();
    // A record without a number names no icon; one that is no object ends the list.
    EXPECT_TRUE(app.find("gBoss1"));
    EXPECT_EQ(app.find("gBoss2"), nullptr);
    EXPECT_EQ(column()->icons->numChildren(), 2);
    // Recruitment of servants that do not exist: the event is offered, nothing to recruit.
    ASSERT_TRUE(app.find("gActive3"));
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gActive3/imgRed")));
    const auto before = app.server().requests().size();
    ASSERT_TRUE(app.tap("gBoss1"));
    app.advance(200);
    EXPECT_FALSE(app.shows("准备下载！"));
    EXPECT_EQ(column()->bar->maxProgress(), 0);
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gBoss1/blocker")));
    EXPECT_EQ(app.server().requests().size(), before);
    // The refused version leaves the icon usable: the next tap is refused the same way.
    ASSERT_TRUE(app.tap("gBoss1"));
    app.advance(200);
    EXPECT_FALSE(app.shows("正在加载资源！"));
}

}  // namespace
