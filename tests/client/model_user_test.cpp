// Player record: defaults, award and reduce, derived values, checks and the record builders.
#include <gtest/gtest.h>

#include <limits>

#include "model_fixture.h"

using modeltest::ModelTest;
using nlohmann::json;
using userModel::AwardEntry;
using userModel::data;
using userModel::sceneData;
using L = userModel::AwardList;

namespace {

// Checks the values the fixture starts from, then dirties them and calls init() again. Containers
// must come back empty and numbers zero, while routeChange, which sits outside data and sceneData,
// keeps its value.
TEST_F(ModelTest, InitRestoresDeepDefaultsAndKeepsRouteChange) {
    EXPECT_EQ(data.vipLV, 1);
    EXPECT_EQ(data.isPlayer, 2);
    EXPECT_EQ(data.isOpenFeast, 1);
    EXPECT_EQ(data.isOpenServantIntensify, 0);
    EXPECT_FALSE(data.favor.has_value());
    EXPECT_FALSE(data.roleCreateTime.has_value());
    EXPECT_EQ(sceneData.mapScrollX, -540);
    EXPECT_TRUE(sceneData.inHome);
    EXPECT_EQ(sceneData.oneKeySwitch.oneKeyMap, 0);
    EXPECT_EQ(sceneData.oneKeySwitch.oneKeyRestoreAffairs, 0);
    EXPECT_EQ(sceneData.oneKeySwitch.oneKeyUseProp, 1);
    EXPECT_EQ(sceneData.findData.autoType, -1);

    data.childs[1] = std::make_shared<childModel::Child>();
    data.alliance.exp = 9;
    data.gold = 5;
    sceneData.isAddRed.push_back(1);
    userModel::routeChange = 1;
    userModel::init();
    EXPECT_TRUE(data.childs.empty());
    EXPECT_EQ(data.alliance.exp, 0);
    EXPECT_EQ(data.gold, 0);
    EXPECT_TRUE(sceneData.isAddRed.empty());
    EXPECT_EQ(userModel::routeChange, 1);
    // init() leaves routeChange alone, so it is reset by hand before other tests in the process
    // run.
    userModel::routeChange = 0;
}

TEST_F(ModelTest, AwardAndReduceBaseValues) {
    struct Case {
        AwardEntry entry;
        bool reduce;
        int64_t userModel::Data::*field;
        int64_t before, after;
    };
    using D = userModel::Data;
    // Rows are {kind, id, third slot, amount}. Soldiers, money, food and gold stop at 0 when
    // reduced: 300 − 500 gives 0. exp and officeLV have no such floor: 300 − 500 gives −200.
    // honorID is overwritten rather than summed, so 63 replaces 99 and a reduce leaves −63. The
    // third slot does not matter for money: with a 7 there, 300 + 200 is still 500. Negating
    // INT64_MIN does not fit in int64_t, so reducing by it must clamp to INT64_MAX.
    const Case cases[] = {
        {{1, 1, 0, 500}, true, &D::soldier, 300, 0},
        {{1, 2, 0, 500}, true, &D::money, 300, 0},
        {{1, 3, 0, 500}, true, &D::food, 300, 0},
        {{1, 4, 0, 500}, true, &D::gold, 300, 0},
        {{1, 2, 7, 200}, false, &D::money, 300, 500},
        {{1, 5, 0, 500}, true, &D::exp, 300, -200},
        {{1, 6, 0, 2}, false, &D::officeLV, 3, 5},
        {{1, 6, 0, 5}, true, &D::officeLV, 3, -2},
        {{1, 11, 0, 63}, false, &D::honorID, 99, 63},
        {{1, 11, 0, 63}, true, &D::honorID, 99, -63},
        {{6, 1, 0, 1}, false, &D::moneyLV, 1, 2},
        {{6, 2, 0, 3}, false, &D::foodLV, 1, 4},
        {{6, 3, 0, 3}, false, &D::foodLV, 1, 1},
        {{1, 7, 0, 3}, false, &D::money, 10, 10},
        {{5, 2, 0, 3}, false, &D::money, 10, 10},
        {{9, 2, 0, 3}, false, &D::money, 10, 10},
        {{1, 5, 0, INT64_MAX}, false, &D::exp, 10, INT64_MAX},  // a wild amount stops at the range
        {{1, 2, 0, INT64_MIN}, true, &D::money, 10, INT64_MAX},
    };
    for (const auto& c : cases) {
        userModel::init();
        data.*c.field = c.before;
        if (c.reduce) {
            userModel::reduce(L{c.entry});
        } else {
            userModel::award(L{c.entry});
        }
        EXPECT_EQ(data.*c.field, c.after) << c.entry[0] << "," << c.entry[1] << "," << c.entry[3];
    }
}

TEST_F(ModelTest, AllianceValuesMoveTogether) {
    // award and reduce also take raw JSON. Id 12 moves contribution and contributionAll together
    // in both directions, with no floor: 50 − 80 leaves −30 in each.
    userModel::award(json::parse("[[1,12,0,50],[1,13,0,7],[1,14,0,9]]"));
    EXPECT_EQ(data.alliance.contribution, 50);
    EXPECT_EQ(data.alliance.contributionAll, 50);
    EXPECT_EQ(data.alliance.exp, 7);
    EXPECT_EQ(data.alliance.wealth, 9);
    userModel::reduce(json::parse("[[1,12,0,80]]"));
    EXPECT_EQ(data.alliance.contribution, -30);
    EXPECT_EQ(data.alliance.contributionAll, -30);
}

TEST_F(ModelTest, MalformedAwardEntriesAreSkippedAndNumericTextCounts) {
    // A bad entry is dropped without stopping the ones after it. What counts is 40, the text "5"
    // and "2.5" cut to 2, which makes 47.
    userModel::award(
        json::parse(R"([[1,2,0],"x",[1,2,0,"five"],null,[1,2,0,40],[1,2,0,"5"],["1","2","0","2.5"]])"));
    EXPECT_EQ(data.money, 47);
    userModel::award(json::parse(R"({"a":1})"));
    EXPECT_EQ(data.money, 47);
}

TEST_F(ModelTest, ItemAwardsCountAndStampTheTime) {
    auto p = propModel::create();
    p.propID = 62;
    p.number = 2;
    data.props[62] = p;
    clock = 777;
    // Awarding and reducing both stamp getTime from the clock: 2 + 3 = 5 at 777, then 5 − 9 = −4
    // at 800.
    userModel::award(L{{2, 62, 0, 3}});
    EXPECT_EQ(data.props[62].number, 5);
    EXPECT_EQ(data.props[62].getTime, 777);
    clock = 800;
    userModel::reduce(L{{2, 62, 0, 9}});
    EXPECT_EQ(data.props[62].number, -4);  // items have no floor
    EXPECT_EQ(data.props[62].getTime, 800);
    userModel::award(L{{2, 500, 0, 1}});  // no record: nothing, no crash
    EXPECT_FALSE(data.props.contains(500));
}

TEST_F(ModelTest, TitleAwardsAddEmptyDeclarationsToTheKeptBagReply) {
    userModel::award(L{{2, 62, 0, 1}});  // no kept reply: nothing to add to
    EXPECT_FALSE(sceneData.propSceneEnterData.has_value());
    sceneData.propSceneEnterData.emplace();
    sceneData.propSceneEnterData->decl[63] = "忠君爱国";
    // With a kept reply present, 62 gains an empty declaration, 63 keeps the text it already had,
    // and 67 gets no entry.
    userModel::award(L{{2, 62, 0, 1}, {2, 63, 0, 1}, {2, 67, 0, 1}});
    const auto& decl = sceneData.propSceneEnterData->decl;
    EXPECT_EQ(decl.at(62), "");
    EXPECT_EQ(decl.at(63), "忠君爱国");
    EXPECT_FALSE(decl.contains(67));  // a title without a declaration
}

TEST_F(ModelTest, ServantAwards) {
    addServant(1, 1, 0);
    addServant(2, 1, 0, 0, false);
    // The third slot picks what the servant receives: here 5 is stored as propID 9 and 1 as propID
    // 5. Repeats merge into one entry in first-seen order, so 2 + 3 gives a count of 5.
    userModel::award(L{{3, 1, 5, 2}, {3, 1, 1, 1}, {3, 1, 5, 3}});
    const auto& props = data.servants[1].props;
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].propID, 9);
    EXPECT_EQ(props[0].count, 5);
    EXPECT_EQ(props[1].propID, 5);
    EXPECT_EQ(props[1].count, 1);

    // Slots 9 to 12 add to lv, exp, bookExp and skillExp, so level 1 + 2 is 3. Slot 17 on an owned
    // servant and the unknown slot 99 must not disturb those sums.
    userModel::award(
        L{{3, 1, 9, 2}, {3, 1, 10, 30}, {3, 1, 11, 40}, {3, 1, 12, 50}, {3, 1, 17, 1}, {3, 1, 99, 1}});
    EXPECT_EQ(data.servants[1].lv, 3);
    EXPECT_EQ(data.servants[1].exp, 30);
    EXPECT_EQ(data.servants[1].bookExp, 40);
    EXPECT_EQ(data.servants[1].skillExp, 50);

    userModel::award(L{{3, 2, 9, 2}, {3, 2, 5, 2}});  // locked: nothing
    EXPECT_EQ(data.servants[2].lv, 1);
    EXPECT_TRUE(data.servants[2].props.empty());
    // Slot 17 unlocks whatever the amount. Sending it twice must still list the servant once in
    // each list.
    userModel::award(L{{3, 2, 17, 5}, {3, 2, 17, 1}});
    EXPECT_EQ(data.servants[2].isLock, 0);
    EXPECT_EQ(data.unLockServantList, std::vector<int64_t>{2});
    EXPECT_EQ(data.needShowServantRed, std::vector<int64_t>{2});
    userModel::award(L{{3, 42, 9, 1}});                      // no such servant
    // Cut to 32 bits this id would become 1, so the unchanged level shows that ids are not
    // narrowed before the lookup.
    userModel::award(L{{3, (int64_t{1} << 32) + 1, 9, 5}});  // not servant 1 either
    EXPECT_EQ(data.servants[1].lv, 3);
    // Level sums stop at the level's range, as every award sum does; nothing wraps.
    userModel::award(L{{3, 1, 9, (int64_t{1} << 32) + 5}});
    EXPECT_EQ(data.servants[1].lv, std::numeric_limits<int>::max());
    userModel::award(L{{3, 1, 9, std::numeric_limits<int64_t>::min()}});
    EXPECT_EQ(data.servants[1].lv, std::numeric_limits<int>::min());
}

TEST_F(ModelTest, UnLockServantListsOnce) {
    addServant(1, 1, 0, 0, false);
    // The id is already listed before the unlock: the lock still opens, but the id is neither
    // listed again nor added to needShowServantRed.
    data.unLockServantList = {1};
    userModel::unLockServant(1);
    EXPECT_EQ(data.servants[1].isLock, 0);
    EXPECT_EQ(data.unLockServantList.size(), 1u);
    EXPECT_TRUE(data.needShowServantRed.empty());
    userModel::unLockServant(77);  // unknown identifier
    EXPECT_EQ(data.unLockServantList.size(), 1u);
}

TEST_F(ModelTest, WifeAwardsChangeOnlyOwnedWivesAndRecomputeBonuses) {
    addServant(1, 1, 100);
    auto w = wifeModel::create();
    w.wifeID = 1;
    w.isLock = 0;
    w.favor = 90;
    w.skill.push_back({100, "s", {1, 1, 1, 1, 0, 10}, 5, 1, 1, 2});
    data.wives[1] = w;
    auto locked = w;
    locked.wifeID = 2;
    locked.isLock = 1;
    data.wives[2] = locked;

    // Slots 1, 2 and 3 raise favor, charm and exp. Favor goes from 90 to 100, and the servant's
    // wifeForce must follow from award alone, with no separate recompute call.
    userModel::award(L{{4, 1, 1, 10}, {4, 1, 2, 3}, {4, 1, 3, 4}});
    EXPECT_EQ(data.wives[1].favor, 100);
    EXPECT_EQ(data.wives[1].charm, 4);
    EXPECT_EQ(data.wives[1].exp, 4);
    EXPECT_EQ(data.servants[1].wifeForce, 20);  // threshold reached, level 2

    userModel::award(L{{4, 2, 1, 10}, {4, 2, 2, 10}});
    EXPECT_EQ(data.wives[2].favor, 90);
    EXPECT_EQ(data.wives[2].charm, 1);
    EXPECT_EQ(data.wives[2].isLock, 1);
}

TEST_F(ModelTest, GetCurNumber) {
    data.soldier = 1;
    data.money = 2;
    data.food = 3;
    data.gold = 4;
    data.exp = 5;
    // officeLV is set to 6, yet id 6 is expected to give 0: the function does not report it. A
    // prop without a record also counts as 0.
    data.officeLV = 6;
    auto p = propModel::create();
    p.propID = 3;
    p.number = 8;
    data.props[3] = p;
    const std::pair<AwardEntry, int64_t> cases[] = {
        {{1, 1, 0, 1}, 1}, {{1, 2, 0, 1}, 2}, {{1, 3, 0, 1}, 3}, {{1, 4, 0, 1}, 4}, {{1, 5, 0, 1}, 5},
        {{1, 6, 0, 1}, 0}, {{2, 3, 0, 1}, 8}, {{2, 4, 0, 1}, 0}, {{3, 1, 9, 1}, 0}, {{4, 1, 1, 1}, 0},
    };
    for (const auto& [entry, want] : cases)
        EXPECT_EQ(userModel::getCurNumber(entry), want) << entry[0] << entry[1];
}

TEST_F(ModelTest, GetFormatName) {
    addServant(1, 1, 0).name = "张三";
    auto p = propModel::create();
    p.propID = 3;
    p.name = "铜钱";
    data.props[3] = p;
    // Attribute names carry a total: amount 3 in slot 1 reads +1500, or 500 each, and amount 2 in
    // slot 19 reads +10000, or 5000 each. Slot 17 gives the servant's own name. Entries without a
    // name or a record give an empty string.
    const std::pair<AwardEntry, std::string> cases[] = {
        {{1, 2, 0, 1}, "银两"},
        {{1, 3, 0, 1}, ""},
        {{2, 3, 0, 1}, "铜钱"},
        {{2, 9, 0, 1}, ""},
        {{3, 1, 1, 3}, "武力属性+1500"},
        {{3, 1, 19, 2}, "智力属性+10000"},
        {{3, 1, 9, 1}, "等级"},
        {{3, 1, 10, 1}, "经验"},
        {{3, 1, 11, 1}, "书籍经验"},
        {{3, 1, 12, 1}, "技能经验"},
        {{3, 1, 17, 1}, "张三"},
        {{3, 8, 17, 1}, ""},
        {{4, 1, 1, 1}, "亲密度"},
        {{4, 1, 2, 1}, "魅力值"},
        {{4, 1, 3, 1}, "红颜经验"},
        {{4, 1, 4, 1}, ""},
        {{6, 1, 0, 1}, ""},
    };
    for (const auto& [entry, want] : cases) {
        EXPECT_EQ(userModel::getFormatName(entry), want) << entry[0] << "," << entry[1] << "," << entry[2];
    }
}

TEST_F(ModelTest, AttributesInfluenceAndFightValue) {
    EXPECT_EQ(userModel::getForce(), 0);
    addServant(1, 1, 100);            // force 1000
    addServant(2, 1, 100, 0, false);  // not owned
    auto married = std::make_shared<childModel::Child>();
    married->childID = 1;
    married->force = 10;
    married->charm = 4;
    married->status = 5;
    married->family.force = 7;
    auto engaged = std::make_shared<childModel::Child>();
    engaged->childID = 2;
    engaged->force = 3;
    engaged->status = 2;
    engaged->family.force = 100;
    data.childs[1] = married;
    data.childs[2] = engaged;
    // A child's family counts only for the married one (status 5): 10 + 7 from it and 3 from the
    // engaged child make 20; the engaged family's 100 is left out.
    EXPECT_EQ(userModel::getChildAttr(1), 20);
    EXPECT_EQ(userModel::getForce(), 1020);
    EXPECT_EQ(data.force, 1020);
    // Influence is the force of 1020 plus the married child's charm of 4. The getters also store
    // their results in data, which the next lines rely on.
    EXPECT_EQ(userModel::getInfluence(), 1024);
    EXPECT_EQ(data.influence, 1024);
    EXPECT_EQ(data.charm, 4);

    // The value is soldiers × (1 + force / 1000), rounded down: 1000 × 1.5 = 1500, and 999 × 1.001
    // = 999.999 gives 999. Without arguments it uses the record's own soldiers and force.
    EXPECT_EQ(userModel::getFightValue(1000, 500), 1500);
    EXPECT_EQ(userModel::getFightValue(999, 1), 999);
    data.soldier = 2000;
    EXPECT_EQ(userModel::getFightValue(), 4040);  // 2000 × 2.02
    EXPECT_EQ(userModel::getProducingNumber(1), 4);
    EXPECT_EQ(userModel::getProducingNumber(2), 0);
    EXPECT_EQ(userModel::getProducingNumber(4), 0);
}

TEST_F(ModelTest, FavorSumsOwnedWives) {
    for (int id : {1, 2, 4}) {
        auto w = wifeModel::create();
        w.wifeID = id;
        w.isLock = id == 2 ? 1 : 0;
        w.favor = 10 * id;
        data.wives[id] = w;
    }
    // Wife 4 is unlocked with favor 40, but the walk over ids ends at the missing 3, so the sum is
    // 10 and not 50.
    EXPECT_EQ(userModel::getFavor(), 10);  // 2 is locked, 4 is behind the gap
    EXPECT_EQ(data.favor, 10);
}

TEST_F(ModelTest, ProducingCoolTimeByWarehouseBoundaries) {
    serverData::data["warehouseRuleList"] =
        json::parse(R"([{"min":0,"seconds":1800},{"min":1000,"seconds":1500},{"min":5000,"seconds":1200}])");
    // A row applies only above its min: 1000 brains still wait 1800 seconds and 1001 wait 1500.
    // Once the table is erased, 1800 is the fallback.
    const std::pair<int64_t, int64_t> cases[] = {
        {0, 1800}, {1000, 1800}, {1001, 1500}, {5000, 1500}, {5001, 1200}};
    for (const auto& [brains, want] : cases) {
        data.childs.clear();
        auto c = std::make_shared<childModel::Child>();
        c->childID = 1;
        c->brains = brains;
        data.childs[1] = c;
        EXPECT_EQ(userModel::getProducingCoolTime(), want) << brains;
    }
    serverData::data.erase("warehouseRuleList");
    EXPECT_EQ(userModel::getProducingCoolTime(), 1800);
}

TEST_F(ModelTest, OfficeVipAndMapRows) {
    serverData::data["office"] = json::parse(R"([
        {"officeLV":1,"name":"九品","exp":0,"moneyMaxTimes":5,"foodMaxTimes":6,"soldierMaxTimes":7,"affairsMaxTimes":8},
        {"officeLV":2,"name":"八品","exp":100}])");
    serverData::data["vip"] = json::parse(R"({"1":{"vipLV":1,"energy":3,"vitality":4,"physical":5},
                                              "3":{"vipLV":3,"energy":9}})");
    serverData::data["map"] = json::parse(R"([{"mapID":1},{"mapID":2}])");
    EXPECT_EQ(userModel::getOfficeName(), "无");
    data.officeLV = 1;
    EXPECT_EQ(userModel::getOfficeName(), "九品");
    EXPECT_EQ(userModel::getOfficeName(2), "八品");
    // The bar is the next office's exp, here 100, so 99 fails. At the last office there is no next
    // row and the answer is false.
    data.exp = 99;
    EXPECT_FALSE(userModel::getIsCanUp());
    data.exp = 100;
    EXPECT_TRUE(userModel::getIsCanUp());
    // Arguments 1 and 4 read moneyMaxTimes and affairsMaxTimes of the current office row. An
    // unknown argument, or a row without the field as at office 2, gives no value instead of 0.
    EXPECT_EQ(userModel::getProducingMax(1), 5);
    EXPECT_EQ(userModel::getProducingMax(4), 8);
    EXPECT_FALSE(userModel::getProducingMax(5).has_value());
    data.officeLV = 2;
    EXPECT_FALSE(userModel::getIsCanUp());  // last office level
    EXPECT_FALSE(userModel::getProducingMax(1).has_value());

    EXPECT_EQ(userModel::getEnergy(), 3);
    EXPECT_EQ(userModel::getPhysicalMax(), 5);
    data.vipLV = 3;
    EXPECT_EQ(userModel::getEnergy(), 9);
    EXPECT_FALSE(userModel::getVitalityMax().has_value());

    EXPECT_EQ(userModel::getCurMapConfig(), nullptr);  // no campaign position yet
    data.map = userModel::MapPosition{"0020101", 2, 1, 1};
    EXPECT_EQ((*userModel::getCurMapConfig())["mapID"], 2);
    EXPECT_EQ((*userModel::getPreMapConfig())["mapID"], 1);
    // Position 3 lies past the two-row table, so the lookup falls back to the last row.
    data.map->mapID = 3;  // campaign complete
    EXPECT_EQ((*userModel::getCurMapConfig())["mapID"], 2);
    EXPECT_EQ((*userModel::getCurMapConfig(1))["mapID"], 1);
}

// Adds wardrobe props, which are those with status −2. The props whose term is tested keep the
// default isExpired of 1, while the filler props pass 0.
class HonorTest : public ModelTest {
  protected:
    void wardrobe(int id, int64_t taken, int64_t term, int isExpired = 1) {
        auto p = propModel::create();
        p.propID = id;
        p.status = -2;
        p.getTime = taken;
        p.expiredSeconds = term;
        p.isExpired = isExpired;
        data.props[id] = p;
    }
};

TEST_F(HonorTest, ValidToTheEndOfTheDayOfItsTerm) {
    for (int id = 1; id <= 63; ++id) wardrobe(id, 0, 0, 0);
    wardrobe(63, 100, 86400);
    data.honorID = 63;
    // Taken at 100 with a term of 86400, the title runs to 86500, inside the second day, and is
    // kept to that day's end: 2 × 86400 = 172800. That second still counts; one later, getHonor()
    // returns 0 and clears honorID. Despite its name, getHonorPast() is true while the title
    // holds.
    clock = 172800;
    EXPECT_TRUE(userModel::getHonorPast());
    EXPECT_EQ(userModel::getHonor(), 63);
    clock = 172801;
    EXPECT_EQ(userModel::getHonor(), 0);
    EXPECT_EQ(data.honorID, 0);
}

TEST_F(HonorTest, CostumeWithoutTitleAndMissingWardrobeProp) {
    for (int id = 1; id <= 84; ++id) wardrobe(id, 0, 0, 0);
    data.honorID = 84;
    // 84 is a costume without a title, so 0 here means no title and must not take the costume off.
    EXPECT_EQ(userModel::getHonor(), 0);
    EXPECT_EQ(data.honorID, 84);  // still worn as a costume
    EXPECT_EQ(userModel::getClothID(84), 84);
    data.honorID = 90;  // no such wardrobe prop
    // For a prop that does not exist, the check itself clears honorID.
    EXPECT_FALSE(userModel::getHonorPast());
    EXPECT_EQ(data.honorID, 0);
}

TEST_F(HonorTest, StewardCostumeHoldsOnlyBeforeItsEnd) {
    for (int id = 1; id <= 99; ++id) wardrobe(id, 0, 0, 0);
    wardrobe(99, 100, 86400);
    data.huaAnFigureID = 99;
    // The end is the same 172800 as for a title, but here it is exclusive: the costume is gone at
    // that very second, and reading it clears the field.
    clock = 172799;
    EXPECT_EQ(userModel::getHuaAnFigureID(), 99);
    clock = 172800;
    EXPECT_EQ(userModel::getHuaAnFigureID(), 0);
    EXPECT_EQ(data.huaAnFigureID, 0);
}

TEST(ModelChecks, NickNameRefusalsInOrder) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"一二三四五六七八九", "长度不能超过8个字符！"},
        {"一二三四 五六七八九", "长度不能超过8个字符！"},  // length before spaces
        {"一二三四五六七八", std::nullopt},
        {"", "不能为空！"},
        {"a b", "不允许包含空格！"},
        {"a\u3000b", "不允许包含空格！"},
        {"a\\b", "不允许包含\\！"},
        {"a\"b", "不允许包含\"！"},
        {"a \\", "不允许包含空格！"},
        {"小明", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(userModel::checkNickName(text), want) << text;
    EXPECT_EQ(userModel::checkNickName("abcdef", 5), "长度不能超过5个字符！");
}

TEST(ModelChecks, ContentRefusals) {
    // Unlike a nickname, content may contain spaces; only text made up entirely of blanks counts
    // as empty.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"   ", "不能为空！"},   {"\u3000 \u3000", "不能为空！"}, {"", "不能为空！"},
        {"你 好", std::nullopt}, {"a\\", "不允许包含\\！"},       {"\"", "不允许包含\"！"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(userModel::checkContent(text), want) << text;
}

TEST(ModelChecks, BatchLimits) {
    struct Case {
        int kind;
        int64_t below, at;
    };
    // Each kind passes from its limit upwards, so the limit itself is included: kind 1 fails at 9
    // and passes at 10. The unknown kind 7 has no limit and passes even at 0.
    for (const auto& c :
         {Case{1, 9, 10}, Case{2, 1, 2}, Case{3, 4, 5}, Case{4, 2, 3}, Case{5, 3, 4}, Case{6, 4, 5}}) {
        EXPECT_FALSE(userModel::checkLimit(c.kind, c.below)) << c.kind;
        EXPECT_TRUE(userModel::checkLimit(c.kind, c.at)) << c.kind;
    }
    EXPECT_TRUE(userModel::checkLimit(7, 0));
}

// Records what setGuid asks of the save. resetUserData only counts and leaves guid alone, so a
// changed guid can only come from setStoredGuid.
class FakeSave : public userModel::UserSave {
  public:
    std::string guid;
    int resets = 0, writes = 0;
    std::string storedGuid() override { return guid; }
    void resetUserData() override { ++resets; }
    void setStoredGuid(const std::string& g) override { guid = g; }
    void write() override { ++writes; }
};

TEST_F(ModelTest, SetGuidResetsThePlayerBlockOnlyForAnotherGuid) {
    FakeSave save;
    // services keeps a plain pointer, so save has to outlive the setGuid calls below.
    userModel::services.save = &save;
    save.guid = "a";
    userModel::setGuid("a");
    EXPECT_EQ(save.resets, 0);
    EXPECT_EQ(data.guid, "a");
    userModel::setGuid("b");
    EXPECT_EQ(save.resets, 1);
    EXPECT_EQ(save.guid, "b");
    EXPECT_EQ(data.guid, "b");
    // Both calls write, even the one whose guid was already stored.
    EXPECT_EQ(save.writes, 2);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back(), "重置用户的存储数据");
}

TEST_F(ModelTest, InitUserDataBuildsLockedRecordsAndSkipsUnknownRows) {
    // Servant 1 lists only book 1 but gets a record for both rows of the books table. Its skill
    // pair [1,2] means skill 1 at level 2. The row without a servantID makes no record, and a row
    // without chat lines gets the default one.
    serverData::data["servants"] = json::parse(R"([
        {"servantID":1,"name":"甲","specialtyID":1,"servantType":6,"sort":3,"books":[[1,2]],"skills":[[1,2]],"halo":[]},
        {"servantID":2,"name":"乙","books":[],"skills":[]}, {"name":"no id"}])");
    serverData::data["books"] = json::parse(
        R"([{"bookID":1,"name":"书一","specialtyID":1,"star":1,"aptitude":5},{"bookID":2,"specialtyID":2,"aptitude":2}])");
    // A table with a gap: each record takes the row it was made from, not the row at its position.
    serverData::data["props"] =
        json::parse(R"([{"propID":1,"name":"物","status":-1},{"propID":2},{"propID":5,"name":"丸"}])");
    serverData::data["wife"] = json::parse(R"([{"wifeID":1,"name":"妻","favor":3,"skill":[]}])");
    userModel::initUserData();
    ASSERT_EQ(data.servants.size(), 2u);
    const auto& s = data.servants[1];
    EXPECT_EQ(s.isLock, 1);
    EXPECT_EQ(s.isUserServant, 1);
    EXPECT_EQ(s.name, "甲");
    ASSERT_EQ(s.books.size(), 2u);
    EXPECT_EQ(s.books[0].isUserServant, 1);
    EXPECT_EQ(s.books[0].aptitude, 5);
    EXPECT_EQ(s.books[1].bookID, 2);
    EXPECT_TRUE(s.skills.contains(1));
    EXPECT_EQ(s.skills.at(1).skillLV, 2);
    EXPECT_EQ(s.tChat, std::vector<std::string>{servantModel::kDefaultChat});
    EXPECT_EQ(data.props.size(), 3u);
    EXPECT_EQ(data.props[1].name, "物");
    EXPECT_EQ(data.props[5].name, "丸");
    EXPECT_EQ(data.props[1].number, 0);
    EXPECT_EQ(data.wives[1].favor, 3);
    EXPECT_EQ(data.wives[1].isLock, 1);
    // New servants are locked and new props have number 0, so neither counts as owned yet.
    EXPECT_TRUE(userModel::getExistServants().empty());
    EXPECT_TRUE(userModel::getExistProps().empty());
}

TEST_F(ModelTest, BagAndWardrobeLists) {
    // The bag takes any number other than 0, so −1 in prop 5 still shows, but status −3 stays out
    // even with 5. The wardrobe goes by status −2 alone and lists prop 3 although its number is 0.
    const std::tuple<int, int, int64_t> rows[] = {{1, -1, 2}, {2, 0, 0}, {3, -2, 0}, {4, -3, 5}, {5, 1, -1}};
    for (const auto& [id, status, number] : rows) {
        auto p = propModel::create();
        p.propID = id;
        p.status = status;
        p.number = number;
        data.props[id] = p;
    }
    std::vector<int> bag, cloth;
    for (auto* p : userModel::getExistProps()) bag.push_back(p->propID);
    for (auto* p : userModel::getClothProps()) cloth.push_back(p->propID);
    EXPECT_EQ(bag, (std::vector<int>{1, 5}));
    EXPECT_EQ(cloth, std::vector<int>{3});
}

TEST_F(ModelTest, UnlockWivesAndAcademyBookLevels) {
    for (int id : {1, 2, 3}) {
        auto w = wifeModel::create();
        w.wifeID = id;
        w.isLock = id == 1 ? 0 : 1;
        data.wives[id] = w;
    }
    // The list replaces the current state: wife 1 is locked again because she is not in it, and id
    // 9, without a record, is ignored.
    userModel::initUnlockWife({2, 9});
    EXPECT_EQ(data.wives[1].isLock, 1);
    EXPECT_EQ(data.wives[2].isLock, 0);

    serverData::data["academyLv"] = json::parse(R"([
        {"academyLv":1,"rewardFormat":[[7,3,0,1]]},{"academyLv":2,"rewardFormat":[[7,3,0,1],[7,4,0,1]]},
        {"academyLv":3,"rewardFormat":[[7,4,0,1]]},{"academyLv":4,"rewardFormat":[]}])");
    // Only rows below the given level count: at level 3, rows 1 and 2 give book 3 two levels and
    // book 4 one. The map is rebuilt on each call, so level 0 empties it.
    userModel::initHanlinAdd(3);
    EXPECT_EQ(data.tHanlinBookLVAdd, (std::map<int, int>{{3, 2}, {4, 1}}));
    userModel::initHanlinAdd(0);
    EXPECT_TRUE(data.tHanlinBookLVAdd.empty());
}

TEST_F(ModelTest, ResumeClockCheck) {
    bool inGame = false;
    std::vector<std::string> scenes;
    std::optional<int64_t> setTo;
    json sent;
    int64_t replyDt = 0;
    userModel::services.isInGame = [&] { return inGame; };
    userModel::services.gotoScene = [&](const std::string& s) { scenes.push_back(s); };
    userModel::services.setGameTime = [&](int64_t t) { setTo = t; };
    // The reply arrives inside the call itself, so each result can be checked right after
    // initServerTime().
    userModel::services.call = [&](const json& req, std::function<void(const json&)> onReply) {
        sent = req;
        onReply({{"stat", 1}, {"dt", replyDt}});
    };
    clock = 10000;
    userModel::initServerTime();
    EXPECT_TRUE(sent.is_null());  // not in the game: nothing sent

    inGame = true;
    // A server lead of 599 seconds over the clock's 10000 is simply taken over. From 600 on, the
    // player is sent to the route view and the time is left unset. A client that is ahead is set
    // back, here by 1000 seconds.
    replyDt = 10599;
    userModel::initServerTime();
    EXPECT_EQ(sent["cmd"], "010104");
    EXPECT_EQ(setTo, 10599);
    EXPECT_TRUE(scenes.empty());

    setTo.reset();
    replyDt = 10600;
    userModel::initServerTime();
    EXPECT_EQ(scenes, std::vector<std::string>{"default.routeView"});
    EXPECT_FALSE(setTo.has_value());

    replyDt = 9000;  // client ahead: set back
    userModel::initServerTime();
    EXPECT_EQ(setTo, 9000);
}

}  // namespace
