// The bag's model against the local game server: the cache kept for the login, the expiry at
// the end of the game day, the result kinds, the recipe window and the declaration checks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/gFunc.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/home/propsViewModel.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_support.h"

using nlohmann::json;
using scene::home::propsViewModel;

namespace {

// Every test logs in afresh and loads the server tables before initUserData, which builds the
// player's records from them; the other order would leave the records without their tables.
class BagModel : public ::testing::Test {
  protected:
    void SetUp() override {
        app.loginAs({{"guid", "G-bagmodel"}});
        hometest::loadServerTables(app);
        userModel::initUserData();
    }
    harness::ClientHarness app;
};

// The day that getTime plus expiredSeconds falls in ends at the next multiple of 86400, and the
// result is the seconds left until then. In the fifth row the sum is 100 seconds into day 1001, so
// the item ends with that day, 2 * 86400 - 100 = 172700 seconds on. Zero is the very end of the
// day, and -1 means past it.
TEST(BagRules, an_item_expires_at_the_end_of_the_game_day_of_its_stamp) {
    constexpr int64_t k = 1000, day = 86400;
    struct Case {
        int64_t getTime, expiredSeconds, number, now, left;
    } cases[] = {
        {day * k + 100, 0, 1, day * k + 100, day - 100},
        {day * k, 0, 1, day * k, day},
        {day * k + 100, 0, 1, day * (k + 1), 0},
        {day * k + 100, 0, 1, day * (k + 1) + 1, -1},
        {day * k + 100, day, 3, day * k + 100, 2 * day - 100},
        {day * k, 0, 0, day * k, -1},   // none held: expired
        {day * k, 0, -2, day * k, -1},
    };
    // The last two rows have a full day left by their stamp and still give -1, because a count of
    // zero or less decides before any date.
    for (const auto& c : cases) {
        propModel::Prop p;
        p.getTime = c.getTime;
        p.expiredSeconds = c.expiredSeconds;
        p.number = c.number;
        EXPECT_EQ(propsViewModel::isPast(p, c.now), c.left) << c.getTime << " " << c.now;
    }
}

// The first number of an entry is its type. An entry of type 3 or 4 gives kind 3 even in a list of
// two; otherwise several entries give 2 and a single one gives 1. An empty list or a value that is
// no list gives no kind.
TEST(BagRules, the_result_kind_of_an_award_list) {
    struct Case {
        json awards;
        std::optional<int> kind;
    } cases[] = {
        {json::array(), std::nullopt},
        {json::array({{4, 2, 0, 1}, {2, 1, 0, 1}}), 3},
        {json::array({{3, 1, 0, 1}}), 3},
        {json::array({{2, 1, 0, 1}, {1, 2, 0, 5}}), 2},
        {json::array({{2, 1, 0, 1}}), 1},
        {json("nonsense"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(propsViewModel::getWindomType(c.awards), c.kind) << c.awards.dump();
}

TEST(BagRules, only_a_limited_recipe_is_open_and_only_without_materials_it_is_short) {
    // The moment 150 lies inside the window in both calls, so canTimeout alone makes the
    // difference.
    EXPECT_FALSE(propsViewModel::isOpenLimit({{"aStart", 100}, {"aEnd", 200}, {"canTimeout", 0}}, 150));
    EXPECT_TRUE(propsViewModel::isOpenLimit({{"aStart", 100}, {"aEnd", 200}, {"canTimeout", 1}}, 150));
    // An empty material list counts as short, not as trivially satisfied.
    EXPECT_FALSE(propsViewModel::isMaterialEnough(json::array()));
}

// Recipe 102 is open from 1900000000 to 2000000000, recipe 101 until 2000000000; 103 is not limited.
TEST_F(BagModel, the_recipe_list_leaves_out_the_window_ends_that_the_open_check_keeps) {
    const std::vector<int64_t> ordinary = {1, 2, 3, 4, 5, 6};
    struct Case {
        int64_t now;
        std::vector<int64_t> listedArea;  // the area recipes listed, in order
        bool open102;
    } cases[] = {
        {1899999999, {101, 103}, false},
        {1900000000, {101, 103}, true},
        {1900000001, {101, 102, 103}, true},
        {1999999999, {101, 102, 103}, true},
        {2000000000, {103}, true},
        {2000000001, {103}, false},
    };
    for (const auto& c : cases) {
        std::vector<int64_t> ids;
        for (const auto& r : propsViewModel::getCompoundConfig(c.now)) {
            // A row without a mixID becomes -1, which no expected list holds, so it fails the
            // comparison instead of slipping by.
            ids.push_back(modelTables::intField(&r, "mixID").value_or(-1));
        }
        auto want = c.listedArea;
        want.insert(want.end(), ordinary.begin(), ordinary.end());
        EXPECT_EQ(ids, want) << c.now;
        // The raw table rows are read here because the list drops recipe 102 at both ends of its
        // window. At 1900000000 it is not listed, yet isOpenLimit already answers true.
        for (const auto* row : modelTables::cfgRows("propsMixArea")) {
            if (row && modelTables::intField(row, "mixID") == 102) {
                EXPECT_EQ(propsViewModel::isOpenLimit(*row, c.now), c.open102) << c.now;
            }
        }
    }
}

TEST_F(BagModel, a_second_visit_in_the_login_asks_nothing_and_a_new_login_asks_again) {
    gFunc::gotoScene("home.propsView");
    app.advance(100);
    ASSERT_EQ(app.server().received("050102").size(), 1u);
    // The optional must be filled before the next line reads through it.
    ASSERT_TRUE(userModel::sceneData.propSceneEnterData);
    EXPECT_EQ(userModel::sceneData.propSceneEnterData->decl.at(192), "忠君报国");
    gFunc::gotoScene("home.homeView");
    app.advance(100);
    gFunc::gotoScene("home.propsView");
    app.advance(100);
    EXPECT_EQ(app.server().received("050102").size(), 1u);

    app.loginAs({{"guid", "G-bagmodel-2"}});
    // The login itself empties the cache, before any scene asks for it.
    EXPECT_FALSE(userModel::sceneData.propSceneEnterData);
    gFunc::gotoScene("home.propsView");
    app.advance(100);
    // The server's record runs on across logins, so two means one request for each login.
    EXPECT_EQ(app.server().received("050102").size(), 2u);
}

// The limit counts characters, not bytes: forty of these take 120 bytes in UTF-8 and still pass.
// The blank case mixes ordinary spaces with a full-width one.
TEST_F(BagModel, a_declaration_of_forty_is_sent_as_typed_and_longer_or_blank_ones_are_refused) {
    // The visit fills propSceneEnterData, which the accepted case reads back further down.
    gFunc::gotoScene("home.propsView");
    app.advance(100);
    propsViewModel m;
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "忠";
    struct Case {
        std::string text;
        const char* toast;  // null: sent
    } cases[] = {
        {forty, nullptr},
        {forty + "忠", "宣言超过40个字符！"},
        {"  　 ", "宣言不能为空！"},
        {"a\"b", "宣言不允许包含\"！"},
    };
    // Number of requests accepted so far. A refused text must leave the server's total at this
    // value.
    size_t sent = 0;
    for (const auto& c : cases) {
        m.reqEditDeclare(192, c.text, [](const gNet::Reply*) {});
        app.advance(100);
        const auto got = app.server().received("050103");
        if (!c.toast) {
            ASSERT_EQ(got.size(), ++sent);
            EXPECT_EQ(got.back()["attach"], c.text);
            EXPECT_EQ(got.back()["propID"], 192);
            EXPECT_EQ(userModel::sceneData.propSceneEnterData->decl.at(192), c.text);
        } else {
            EXPECT_EQ(got.size(), sent) << c.text;
            EXPECT_TRUE(app.shows(c.toast)) << c.toast;
            app.advance(1500);
        }
    }
}

}  // namespace
