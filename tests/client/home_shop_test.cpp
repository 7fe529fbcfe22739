// The shop as a player meets it, against the local game server: single items and packages with
// their limits, the checks before a purchase in their order, the purchases and their fly-outs,
// the title countdown, and packages that end while the tab is open.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI_icons.h"
#include "model/userModel.h"
#include "scene/home/shopViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_support.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace {

constexpr int64_t kNow = harness::kGameStart;  // the harness's game time at login

class Shop : public ::testing::Test {
  protected:
    // A player of the given fields (a fresh guid each, as the local server counts per player)
    // with the local server's tables; the shop opened through navigation.
    void open(json player, const std::function<void()>& tables = {}) {
        static int next = 0;
        player["guid"] = "G-shop-" + std::to_string(++next) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        app.loginAs(player);
        hometest::loadServerTables(app);
        if (tables) tables();
        gFunc::gotoScene("home.shopView");
        app.advance(100);
    }
    void packagesTab() {
        ASSERT_TRUE(app.tap("gPackage/btn"));
        app.advance(50);
    }
    bool visible(const std::string& path) const { return app.drawn(path); }
    int flying() const {
        auto fly = app.find("gFly");
        return fly && fly->asGroup() ? fly->asGroup()->numChildren() : 0;
    }
    // The toast goes by itself; the recharge offer is cancelled.
    void dismiss() {
        app.advance(400);  // the dialog's pop-in
        if (app.find("gCancel/btn")) app.tap("gCancel/btn");
        app.advance(1500);
        EXPECT_FALSE(app.find("gCancel/btn"));
    }
    // The contrast between the middle of an award icon's picture drawn as it stands and drawn
    // without the icon's glint: 1 when the glint lies behind the picture.
    double glintOverPicture(const engine::ObjectPtr& node) {
        auto group = std::dynamic_pointer_cast<gUI::IconGroup>(node);
        if (!group || !group->icon) return 0;
        std::vector<engine::ObjectPtr> glints;
        for (const auto& c : group->children())
            if (c != group->icon && c != group->txtNum && c != group->imgBgRect) glints.push_back(c);
        if (glints.empty()) return 0;
        const auto b = drawn::landing(group->icon);
        const engine::Bounds middle{b.xMin + b.width() * 0.3, b.yMin + b.height() * 0.3, b.xMax - b.width() * 0.3,
                                    b.yMax - b.height() * 0.3};
        return drawn::contrast(drawn::meanColour(middle), drawn::meanColour(middle, glints));
    }
    // Every award icon under the row: its picture shows whole through the glint, frame after frame.
    void expectPicturesShow(const std::string& row) {
        auto* g = app.find(row) ? app.find(row)->asGroup() : nullptr;
        ASSERT_TRUE(g) << row;
        int icons = 0;
        for (int frame = 0; frame < 4; ++frame) {
            for (const auto& c : g->children()) {
                if (c->name != "icon") continue;
                ++icons;
                const double seen = glintOverPicture(c);
                EXPECT_GE(seen, 1.0) << row;  // 0: no glint found
                EXPECT_LT(seen, 1.02) << row << " frame " << frame;
            }
            app.advance(150);  // a quarter of the glint's loop
        }
        EXPECT_GT(icons, 0) << row;
    }
    harness::ClientHarness app;
};

// A package row of the table, positional fields by name.
json packageRow(int64_t id, int64_t cost, int64_t endTime, int64_t buyTimes, int64_t vip, int entries = 2) {
    json format = json::array();
    for (int i = 1; i <= entries; ++i) format.push_back({2, i, 0, i});
    return {{"giftID", id},           {"name", "礼包" + std::to_string(id)}, {"giftFormat", format}, {"cost", cost},
            {"startTime", 0},         {"endTime", endTime},                  {"sort", id},           {"buyTimes", buyTimes},
            {"vip", vip}};
}

TEST_F(Shop, the_single_items_on_sale_show_their_names_prices_limits_and_vip_corners) {
    open({{"gold", 5000}, {"vipLV", 1}});
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.shopView");
    ASSERT_EQ(app.server().received("090100").size(), 1u);
    EXPECT_FALSE(visible("gTitle"));  // the countdown belongs to the packages
    EXPECT_EQ(app.text("gContentObjs/txtGold"), "5000");
    // Rows 1 to 8 are on sale; row 9 opens later.
    EXPECT_TRUE(app.find("row8"));
    EXPECT_FALSE(app.find("row9"));
    EXPECT_EQ(app.text("row1/txtName"), "银票");
    EXPECT_EQ(app.text("row1/txtEffect"), "使用后获得10000银两");
    EXPECT_EQ(app.text("row1/txtPrice"), "20");
    // Unlimited: no limit text, and the button stands on the effect line.
    EXPECT_FALSE(visible("row1/txtLimit"));
    EXPECT_EQ(app.find("row1/btn")->y, app.find("row1/txtEffect")->y);
    EXPECT_EQ(app.find("row1/btnName")->y, app.find("row1/txtEffect")->y);
    EXPECT_EQ(app.text("row3/txtLimit"), "限购数：5");
    EXPECT_NE(app.find("row3/btn")->y, app.find("row3/txtEffect")->y);
    EXPECT_FALSE(app.find("row1/gVip"));
    EXPECT_EQ(app.text("row5/gVip"), "VIP1");
    EXPECT_EQ(app.find("row2")->y - app.find("row1")->y, 151);
    EXPECT_TRUE(app.find("row1/icon"));
    expectPicturesShow("row1");
    hometest::Shot shot("shop_single.png");
    EXPECT_TRUE(shot.ok());
}

TEST_F(Shop, buying_a_single_item_counts_it_down_spends_the_ingots_and_throws_the_icon) {
    open({{"gold", 5000}, {"vipLV", 1}});
    const int64_t held = userModel::data.props[21].number;
    ASSERT_TRUE(app.tap("row3/btn"));
    app.advance(50);
    const auto bought = app.server().received("090101");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["giftID"], 3);
    EXPECT_EQ(bought[0]["guid"], userModel::data.guid);
    EXPECT_EQ(app.text("row3/txtLimit"), "限购数：4");
    EXPECT_EQ(app.text("gContentObjs/txtGold"), "4950");
    EXPECT_EQ(userModel::data.gold, 4950);
    EXPECT_EQ(userModel::data.props[21].number, held + 1);
    // The copy jumps, falls and is gone after 450 ms.
    EXPECT_EQ(flying(), 1);
    app.advance(500);
    EXPECT_EQ(flying(), 0);

    // Coming back, the server's count stands.
    gFunc::gotoScene("home.shopView");
    app.advance(100);
    EXPECT_EQ(app.text("row3/txtLimit"), "限购数：4");
}

TEST_F(Shop, a_single_item_is_checked_for_vip_then_ingots_then_its_limit) {
    struct Case {
        const char* name;
        json player;
        json counts;  // the enter reply's "one"
        const char* row;
        const char* shows;
    } cases[] = {
        {"vip before ingots", {{"gold", 0}, {"vipLV", 0}}, json::array(), "row5", "当前VIP等级不足！"},
        {"ingots short", {{"gold", 10}, {"vipLV", 1}}, json::array(), "row5", "元宝不足,是否前往充值"},
        {"limit reached", {{"gold", 5000}, {"vipLV", 1}}, {{3, 5}}, "row3", "购买次数已达上限！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.server().reply("090100", {{"stat", 1}, {"one", c.counts}, {"two", {3, 0}}, {"favour", json::array()}});
        open(c.player);
        ASSERT_TRUE(app.tap(std::string(c.row) + "/btn"));
        app.advance(50);
        EXPECT_TRUE(app.shows(c.shows));
        EXPECT_TRUE(app.server().received("090101").empty());
        dismiss();
    }
    // With the count at its limit the row shows 0 left.
    app.server().reply("090100", {{"stat", 1}, {"one", {{3, 5}}}, {"two", {3, 0}}, {"favour", json::array()}});
    open({{"gold", 5000}});
    EXPECT_EQ(app.text("row3/txtLimit"), "限购数：0");
}

TEST_F(Shop, the_packages_tab_lists_the_packages_on_sale_with_their_slots_and_the_countdown) {
    open({{"gold", 5000}, {"vipLV", 1}});
    packagesTab();
    EXPECT_TRUE(visible("gTitle"));
    // The last-ending package (2 and 3 end together; 2 comes first) counts down.
    EXPECT_EQ(app.text("gTitle/txtTitle"), "距离结束时间：" + timelib::format(2000000000 - kNow));
    // Packages 1 to 3; 4 has ended.
    EXPECT_EQ(app.text("row1/txtName"), "新手特惠礼包");
    EXPECT_EQ(app.text("row1/txtTime"), "限购数：2");
    EXPECT_TRUE(app.find("row3"));
    EXPECT_FALSE(app.find("row4"));
    EXPECT_EQ(app.find("row2")->y - app.find("row1")->y, 490);
    // Five entries in package 1, nine in package 2 of which eight are shown.
    EXPECT_EQ(app.texts("row1/icon").size(), 5u);
    EXPECT_EQ(app.texts("row1/txtNum"), (std::vector<std::string>{"5", "5", "5", "2", "2"}));
    EXPECT_EQ(app.texts("row2/icon").size(), 8u);
    expectPicturesShow("row1");
    EXPECT_FALSE(app.find("row1/gVip"));
    EXPECT_TRUE(app.find("row2/gVip"));
    EXPECT_EQ(app.find("row2/gVip")->rotation, 40);
    // A negative limit hides the time line and moves the tip, the ingot and the price down.
    EXPECT_FALSE(visible("row3/txtTime"));
    EXPECT_FALSE(visible("row3/imgTimeBg"));
    EXPECT_EQ(app.find("row3/imgGold")->y - app.find("row1/imgGold")->y, 52);
    EXPECT_EQ(app.find("row3/gPrice")->y - app.find("row1/gPrice")->y, 52);
    EXPECT_EQ(app.find("row3/imgSpecialTip")->y - app.find("row1/imgSpecialTip")->y, 52);
    hometest::Shot shot("shop_packages.png");
    EXPECT_TRUE(shot.ok());
    EXPECT_TRUE(drawn::frameIsHonest("home.shopView packages"));

    // The countdown runs on a one-second timer.
    app.advance(1000);
    EXPECT_EQ(app.text("gTitle/txtTitle"), "距离结束时间：" + timelib::format(2000000000 - kNow - 1));
    // Back to the single items: the title goes.
    ASSERT_TRUE(app.tap("gSingle/btn"));
    app.advance(50);
    EXPECT_FALSE(visible("gTitle"));
}

TEST_F(Shop, a_package_is_checked_in_the_fixed_order) {
    struct Case {
        const char* name;
        json player;
        json two, favour;
        const char* row;
        const char* shows;
    } cases[] = {
        // Package 2: 600 ingots, VIP 2, one per player.
        {"ingots before vip", {{"gold", 100}, {"vipLV", 0}}, {3, 0}, json::array(), "row2", "元宝不足,是否前往充值"},
        {"vip last", {{"gold", 5000}, {"vipLV", 0}}, {3, 0}, json::array(), "row2", "未达到购买要求！"},
        // Package 1 has purchases left under its own limit, but the total is reached.
        {"total reached", {{"gold", 5000}, {"vipLV", 3}}, {3, 3}, json::array(), "row1", "购买次数已达上限！"},
        {"own limit", {{"gold", 5000}, {"vipLV", 3}}, {3, 2}, {{1, 2}}, "row1", "该礼包购买次数已达上限！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.server().reply("090100", {{"stat", 1}, {"one", json::array()}, {"two", c.two}, {"favour", c.favour}});
        open(c.player);
        packagesTab();
        ASSERT_TRUE(app.tap(std::string(c.row) + "/btn"));
        app.advance(50);
        EXPECT_TRUE(app.shows(c.shows));
        EXPECT_TRUE(app.server().received("090102").empty());
        dismiss();
    }
}

TEST_F(Shop, a_package_that_ends_while_the_tab_is_open_is_refused_and_the_title_shows_the_end) {
    open({{"gold", 5000}, {"vipLV", 3}}, [] {
        serverData::data["favourable"] = json::object({{"1", packageRow(1, 100, kNow + 3, 2, 0)}});
    });
    packagesTab();
    EXPECT_EQ(app.text("gTitle/txtTitle"), "距离结束时间：00:00:03");
    app.advance(5000);
    EXPECT_EQ(app.text("gTitle/txtTitle"), "已结束");
    ASSERT_TRUE(app.tap("row1/btn"));
    app.advance(50);
    EXPECT_TRUE(app.shows("特惠礼包已过期！"));
    EXPECT_TRUE(app.server().received("090102").empty());
}

TEST_F(Shop, buying_a_package_awards_it_counts_it_and_throws_every_icon) {
    open({{"gold", 5000}, {"vipLV", 3}});
    packagesTab();
    const int64_t held = userModel::data.props[17].number;
    ASSERT_TRUE(app.tap("row1/btn"));
    app.advance(20);
    const auto bought = app.server().received("090102");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["giftID"], 1);
    EXPECT_EQ(app.text("row1/txtTime"), "限购数：1");
    EXPECT_EQ(app.text("gContentObjs/txtGold"), "4900");
    EXPECT_EQ(userModel::data.props[17].number, held + 2);
    // The five icons fly within 500 ms, each after its own delay; all are gone a moment later.
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        most = std::max(most, flying());
        app.advance(engine::loop::kFrameMs);
    }
    EXPECT_GE(most, 2);
    app.advance(600);
    EXPECT_EQ(flying(), 0);
    // The second purchase reaches the package's own limit of two.
    ASSERT_TRUE(app.tap("row1/btn"));
    app.advance(20);
    EXPECT_EQ(app.text("row1/txtTime"), "限购数：0");
    ASSERT_TRUE(app.tap("row1/btn"));
    app.advance(20);
    EXPECT_TRUE(app.shows("该礼包购买次数已达上限！"));
    EXPECT_EQ(app.server().received("090102").size(), 2u);
}

TEST_F(Shop, the_package_walk_stops_at_the_first_missing_number) {
    open({{"gold", 5000}}, [] {
        serverData::data["favourable"] = json::object({{"1", packageRow(1, 100, 2000000000, 1, 0)},
                                                       {"2", packageRow(2, 100, 1900000000, 1, 0)},
                                                       {"4", packageRow(4, 100, 2100000000, 1, 0)}});
    });
    packagesTab();
    EXPECT_EQ(app.text("row1/txtName"), "礼包1");
    EXPECT_EQ(app.text("row2/txtName"), "礼包2");
    EXPECT_FALSE(app.find("row3"));
    // Package 4 is beyond the walk, so package 1 ends last.
    EXPECT_EQ(app.text("gTitle/txtTitle"), "距离结束时间：" + timelib::format(2000000000 - kNow));
}

TEST_F(Shop, without_packages_the_tab_says_so_and_the_title_is_hidden) {
    open({{"gold", 5000}}, [] { serverData::data["favourable"] = json::object(); });
    packagesTab();
    EXPECT_TRUE(app.shows("暂无特惠礼包活动 请等待官方开启"));
    EXPECT_FALSE(visible("gTitle"));
}

TEST_F(Shop, the_ingot_button_and_the_recharge_offer_lead_to_recharge) {
    open({{"gold", 5000}});
    ASSERT_TRUE(app.tap("gContentObjs/btnGold"));
    app.advance(100);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.rechargeView");

    // Navigation by name goes through the screens' enter requests, as start-up wires it.
    gNet::frontend().gotoScene = [](const std::string& name) { gFunc::gotoScene(name); };
    open({{"gold", 10}, {"vipLV", 1}});
    ASSERT_TRUE(app.tap("row5/btn"));
    app.advance(400);
    ASSERT_TRUE(app.shows("元宝不足,是否前往充值"));
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(100);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.rechargeView");
}

}  // namespace

namespace {

TEST(ShopModel, enter_replies_of_the_wrong_shape_map_to_what_can_be_read_and_twice_to_the_same) {
    harness::ClientHarness app;
    auto m = gFunc::getModel<scene::home::shopViewModel>("home.shopView");
    ASSERT_TRUE(m);
    struct Case {
        json reply;
        std::map<int64_t, int64_t> single;
        int64_t max, bought;
        std::vector<std::pair<int64_t, int64_t>> favour;
    } cases[] = {
        {{{"one", {{1, 2}, {"3", "4"}}}, {"two", {5, 1}}, {"favour", {{2, 1}}}}, {{1, 2}, {3, 4}}, 5, 1, {{2, 1}}},
        {{{"one", "x"}, {"two", nullptr}, {"favour", {{1}, "y", {true, 2}, {4, 1}}}}, {}, 0, 0, {{4, 1}}},
        {{{"one", {{1, 2, 3}, {nullptr, 1}, {{1}, 1}}}, {"two", {"9"}}}, {{1, 2}}, 9, 0, {}},
        {json::array({1, 2}), {{9, 9}}, 7, 7, {{9, 9}}},  // not an object: what is held stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        if (!c.reply.is_object()) m->data = {{{9, 9}}, 7, 7, {{9, 9}}};
        for (int twice = 0; twice < 2; ++twice) m->mappingEnter(&c.reply);
        EXPECT_EQ(m->data.single, c.single);
        EXPECT_EQ(m->data.packageMaxBuyTimes, c.max);
        EXPECT_EQ(m->data.packageBuyTimes, c.bought);
        EXPECT_EQ(m->data.favour, c.favour);
    }
}

}  // namespace

namespace {

TEST(ShopModel, what_a_limit_leaves_stays_inside_the_number_range) {
    constexpr int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t limit, used, left;
    } cases[] = {{5, 2, 3}, {3, 3, 0}, {-2, 0, -2}, {-2, hi, lo}, {5, lo, hi}, {hi, -1, hi}, {0, -5, 5}};
    for (const auto& c : cases) EXPECT_EQ(scene::home::shopViewModel::left(c.limit, c.used), c.left) << c.limit << " " << c.used;
}

}  // namespace
