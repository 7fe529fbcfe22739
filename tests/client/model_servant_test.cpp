// Servant, servant-skill and book records: the attribute formula, halos, skills and books.
#include <gtest/gtest.h>

#include "model_fixture.h"

using modeltest::ModelTest;
using nlohmann::json;
using userModel::data;

namespace {

TEST_F(ModelTest, BaseValueByLevel) {
    const std::pair<int, int64_t> cases[] = {{1, 1000}, {2, 1040}, {10, 2080}};
    for (const auto& [lv, want] : cases) {
        // The servant is stored under ID 1 again on each turn, so no level or stored attribute
        // carries over from the case before.
        auto& s = addServant(1, lv, 100);
        auto parts = s.getAttr(1);
        EXPECT_EQ(parts.total, want) << lv;
        EXPECT_EQ(parts.levelAndBook, static_cast<double>(want));
        // getAttr also writes the total into the record, so s.force is current only after the
        // call.
        EXPECT_EQ(s.force, want);
        EXPECT_EQ(s.getAttr(2).total, 0);
    }
}

TEST_F(ModelTest, PillsCountIntoTheirAttribute) {
    auto& s = addServant(1, 1, 0);
    // Pairs are prop ID and count, looked up in the fixture's pill table: two of pill 9 give 2 ×
    // 1000 force, and one of pill 6 gives 500 brains.
    s.props = {{9, 2}, {6, 1}, {999, 4}};  // 999 is no pill
    auto force = s.getAttr(1);
    EXPECT_EQ(force.total, 2000);
    EXPECT_EQ(force.pills, 2000);
    EXPECT_EQ(force.levelAndBook, 0);
    EXPECT_EQ(s.getAttr(2).total, 500);
}

TEST_F(ModelTest, HonourPartByTypeAndSwitch) {
    // Type 6 earns an honour part from the number of type-6 servants owned. Each has a base force
    // of 1000, so the ratio of 0.6 for five adds 600.
    for (int id = 1; id <= 5; ++id) addServant(id, 1, 100, 6);
    auto& s = data.servants[1];
    EXPECT_EQ(s.getAttr(1).total, 1600);      // five type-6 servants: last ratio 0.6
    EXPECT_EQ(s.getAttr(3).honorAndHalo, 0);  // no political books, base 0
    data.servants.erase(5);
    data.servants.erase(4);
    EXPECT_EQ(s.getAttr(1).total, 1450);  // three: 0.45
    // With the switch off the honour part is gone and the plain base is left.
    data.isOpenServantHonor = 0;
    EXPECT_EQ(s.getAttr(1).total, 1000);
    data.isOpenServantHonor = 1;

    auto& seven = addServant(7, 1, 100, 7);
    // The second book gives the servant a brains base as well, so a missing brains bonus can be
    // told from a base of 0.
    seven.books.push_back(seven.books[0]);
    seven.books[1].specialtyID = 2;
    EXPECT_EQ(seven.getAttr(1).total, 1000);  // type 7 behind the gap at 4: none owned by the walk
    // The reference seven ends with this erase. Servant 4 below closes the gap, so the walk from
    // ID 1 now reaches a type-7 servant.
    data.servants.erase(7);
    auto& four = addServant(4, 1, 100, 7);
    four.books.push_back(four.books[0]);
    four.books[1].specialtyID = 2;
    EXPECT_EQ(four.getAttr(1).total, 1200);      // one type-7 servant: 0.2
    EXPECT_EQ(four.getAttr(2).honorAndHalo, 0);  // brains get no honour part

    // Servant 50 has type 0 and still gets 200 on a base of 1000, so the type alone does not
    // decide the honour part.
    auto& fifty = addServant(50, 1, 100);
    EXPECT_EQ(fifty.getAttr(1).total, 1200);
}

TEST_F(ModelTest, HaloAndWifeParts) {
    // Effects read as kind, list of attributes, form, an entry left at 0, and amount. Form 1 is
    // flat and form 2 a percentage. Halos are found by ID and then by level.
    serverData::data["servantHalo"] = json::parse(R"({
        "1":{"haloLVConfig":[{"effectFormat":[1,[1,3],1,0,50]},{"effectFormat":[1,[1,2,3,4],2,0,10]}]},
        "2":{"haloLVConfig":[{"effectFormat":[2,[1],1,0,99]}]}})");
    auto& s = addServant(1, 1, 100);
    // Of these three halos just the first counts: halo 2 has a different kind and halo 1 has no
    // level 9. It adds 50, giving 1050.
    s.halos = {{1, 1}, {2, 1}, {1, 9}};
    EXPECT_EQ(s.getAttr(1).total, 1000);  // halos switched off
    data.isOpenServantIntensify = 1;
    EXPECT_EQ(s.getAttr(1).total, 1050);
    EXPECT_EQ(s.getAttr(2).total, 0);
    // Level 2 adds 10 percent of 1000 to all four attributes, giving 1100.
    s.halos = {{1, 2}};
    EXPECT_EQ(s.getAttr(1).total, 1100);

    s.halos.clear();
    s.wifeForce = 34.9;
    s.wifeForceAdd = 20;
    auto parts = s.getAttr(1);
    // 1000 + 34.9 + 20 percent of 1000 is 1234.9. The total drops the fraction, while the wife
    // part keeps it.
    EXPECT_EQ(parts.total, 1234);  // 1234.9 stored whole
    EXPECT_EQ(s.force, 1234);
    EXPECT_DOUBLE_EQ(parts.wife, 234.9);
}

TEST_F(ModelTest, HaloTexts) {
    // Names come out in reverse list order, so [1,3] puts politics before force. All four together
    // become 全属性. An unknown form such as 3 leaves the amount out, and another kind or an empty
    // effect gives no text.
    const std::pair<json, std::string> cases[] = {
        {json::parse("[1,[1,3],1,0,50]"), "政治、武力属性增加50"},
        {json::parse("[1,[1,2,3,4],2,0,10]"), "全属性增加10%"},
        {json::parse("[1,[2],2,0,2.5]"), "智力属性增加2.5%"},
        {json::parse("[1,[4],3,0,2]"), "魅力属性"},
        {json::parse("[2,[1],1,0,5]"), ""},
        {json::parse("[]"), ""},
    };
    for (const auto& [effect, want] : cases)
        EXPECT_EQ(servantModel::getHaloTableToStr(effect), want) << effect;
}

TEST_F(ModelTest, ServantFromConfiguration) {
    serverData::data["servants"] = json::parse(R"([{"servantID":1,"name":"甲","specialtyID":2,"servantType":6,
        "sort":4,"books":[[1],[2]],"skills":[[1,3],[2,1]],"halo":[5]}])");
    serverData::data["books"] = json::parse(R"([{"bookID":1,"specialtyID":1,"aptitude":3,"star":1},
        {"bookID":2,"specialtyID":1,"aptitude":4,"star":1}])");
    serverData::data["servantHaloBase"] = json::parse(R"({"5":{"lv":2}})");
    serverData::data["servantChat"] = json::parse(R"([{"content":["一","二"]}])");
    serverData::data["servantSkill"] =
        json::parse(R"([{"skillID":1,"name":"暴击","initial":25,"expList":[0,10,20]},
        {"skillID":2,"initial":10,"expList":[0]}])");
    serverData::data["servantHonor"] = json::parse(R"([{"maxServantLV":100,"maxBookLV":2}])");
    serverData::data["bookExp"] = json::parse(R"([{"exp":15}])");

    auto s = servantModel::create();
    // Has to be set before setServantID, which enters the servant as a holder of its books just
    // when it is not locked.
    s.isLock = 0;
    s.setServantID(1);
    EXPECT_EQ(s.name, "甲");
    EXPECT_EQ(s.halos.size(), 1u);
    EXPECT_EQ(s.halos[0].haloLV, 2);
    // The rows give book IDs without levels, so both books start at level 1. Their aptitudes add
    // up to 3 + 4 = 7.
    EXPECT_EQ(s.getBriefBooks(), (std::vector<std::array<int, 2>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(s.getBookAttr(1), 7);
    EXPECT_EQ(s.getBookTotalAttr(), 7);
    EXPECT_EQ(s.tChat, (std::vector<std::string>{"一", "二"}));
    EXPECT_EQ(data.bookServants[1].at(1), "甲");
    EXPECT_EQ(s.getMaxLv(), 100);
    EXPECT_EQ(s.getSoldier(), 5000);
    // Skill 1 at level 3 gives 25 × 3 / 100 = 0.75, and skill 2 at level 1 gives 10 / 100 = 0.1.
    EXPECT_DOUBLE_EQ(s.getCritRatio(), 0.75);
    EXPECT_DOUBLE_EQ(s.getCritAdd(), 0.1);
    EXPECT_TRUE(s.getIsHadHonorAdd());
    // Fight value and name are looked up in the player record, so the servant has to be stored
    // first. This is a copy, and the checks below change the stored one, not s.
    data.servants[1] = s;
    EXPECT_EQ(servantModel::getFightValue(1), 5000 * 7 + 80);  // force 70 plus honour 0.15 × 70, cut
    EXPECT_EQ(servantModel::getFightValue(9), 0);
    EXPECT_EQ(servantModel::getName(1), "甲");
    EXPECT_EQ(servantModel::getName(2), "");

    // Skills: cost of the next level and the servant's pool.
    auto& skill = data.servants[1].skills.at(1);
    EXPECT_EQ(skill.getUpNeedExp(), std::nullopt);  // level 3 of 3
    EXPECT_FALSE(skill.getIsCanUpByExp());
    skill.skillLV = 1;
    // The cost of the next level is the entry after the current one in expList: from level 1 that
    // is 10.
    EXPECT_EQ(skill.getUpNeedExp(), 10);
    EXPECT_FALSE(skill.getIsCanUpByExp());
    data.servants[1].skillExp = 10;
    // A pool exactly equal to the cost is enough.
    EXPECT_TRUE(skill.getIsCanUpByExp());
    // 25 × 4 / 100 = 1: the given level is used instead of the skill's own.
    EXPECT_DOUBLE_EQ(skill.getValue(4), 1);

    // Books: the rank's level cap and the grade's cost.
    auto& book = data.servants[1].books[0];
    EXPECT_EQ(book.getBookUpNeedExp(), 15);
    EXPECT_FALSE(book.getIsCanUpByExp());
    data.servants[1].bookExp = 15;
    EXPECT_TRUE(book.getIsCanUpByExp());
    // The cap is the rank's maxBookLV of 2. At the cap there is no cost, so having enough
    // experience no longer matters.
    book.bookLV = 2;
    EXPECT_EQ(book.getBookUpNeedExp(), std::nullopt);
    EXPECT_FALSE(book.getIsCanUpByExp());
}

TEST_F(ModelTest, LockedServantsAreNotEnteredAsBookHolders) {
    serverData::data["books"] = json::parse(R"([{"bookID":1}])");
    auto s = servantModel::create();
    s.servantID = 3;
    s.initBooks({{1, 1}});
    EXPECT_TRUE(data.bookServants[1].empty());
    s.isLock = 0;
    s.name = "丙";
    s.initBooks({{1, 1}});
    // Reading the books again replaces them: the holder is entered once and the level is the newer
    // 4.
    s.initBooks({{1, 4}});
    EXPECT_EQ(data.bookServants[1].size(), 1u);
    EXPECT_EQ(s.books[0].bookLV, 4);
}

TEST_F(ModelTest, SkillNeedsBothIdentifiers) {
    EXPECT_THROW(servantSkillModel::create(std::nullopt, 1), std::invalid_argument);
    // EXPECT_THROW discards the exception, so the message is checked by catching it here. The
    // second argument is the servant ID.
    try {
        servantSkillModel::create(1, std::nullopt);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "门客ID为空，技能初始化错误！");
    }
    auto s = servantSkillModel::create(4, 2);  // no configuration row
    EXPECT_EQ(s.skillLV, 1);
    EXPECT_EQ(s.servantID, 2);
}

TEST_F(ModelTest, RandomChatNeverRepeatsWithANeighbour) {
    // Draws count from one. The first two fall on the default list, whose single line may repeat.
    std::vector<int> draws{1, 1, 1, 2, 2};
    size_t k = 0;
    // The fixture does not reset this hook. It captures local variables by reference, so it has to
    // be restored before the test ends.
    const auto saved = servantModel::randomDraw;
    servantModel::randomDraw = [&](int) { return draws[k++]; };
    auto s = servantModel::create();
    EXPECT_EQ(s.getRandomChat(), servantModel::kDefaultChat);
    EXPECT_EQ(s.getRandomChat(), servantModel::kDefaultChat);
    s.tChat = {"a", "b"};
    // Forgets the last draw from the old list. Otherwise the next draw of 1 would count as a
    // repeat.
    s._lastRandomIndex = 0;
    EXPECT_EQ(s.getRandomChat(), "a");
    EXPECT_EQ(s.getRandomChat(), "b");  // 2 after 1
    EXPECT_EQ(s.getRandomChat(), "a");  // drew 2 again: the one before
    // All five draws are used up by now, so an empty list has to return before drawing another.
    s.tChat.clear();
    EXPECT_EQ(s.getRandomChat(), "");
    servantModel::randomDraw = saved;
}

TEST_F(ModelTest, HaloButtonVisibility) {
    auto s = servantModel::create();
    EXPECT_FALSE(s.getIsHadHonorAdd());
    // A type passed in is judged instead of the servant's own: 4 has no honour part and 6 has one.
    EXPECT_FALSE(s.getIsHadHonorAdd(4));
    EXPECT_TRUE(s.getIsHadHonorAdd(6));
    // The ID alone is enough here; the type has not been changed.
    s.servantID = 51;
    EXPECT_TRUE(s.getIsHadHonorAdd());
}

TEST_F(ModelTest, BookAttributesWithAcademyLevels) {
    bookModel::Book b;
    b.bookID = 3;
    b.aptitude = 5;
    b.bookLV = 3;
    b.specialtyID = 2;
    // Two academy levels for book 3. They count for the player's own servants, so 5 × 3 = 15
    // becomes 5 × (3 + 2) = 25.
    data.tHanlinBookLVAdd[3] = 2;
    EXPECT_EQ(b.getAttr(), 15);  // another player's servant
    b.isUserServant = 1;
    EXPECT_EQ(b.getAttr(), 25);
    // A level passed in replaces the book's own, and the academy levels are still added: 5 × (10 +
    // 2) = 60.
    EXPECT_EQ(b.getAttr(10), 60);
    EXPECT_EQ(b.getBookEffectInfo(), "智力资质+25");
    // Aptitudes keep their fractions, as the attribute formula does.
    b.aptitude = 2.5;
    EXPECT_DOUBLE_EQ(b.getAttr(), 12.5);
    EXPECT_EQ(b.getBookEffectInfo(), "智力资质+12.5");
    b.aptitude = 5;
    // Book 4 has no academy entry, which counts as 0 added levels.
    b.bookID = 4;
    EXPECT_EQ(b.getHanlinBookLV(), 0);
    // The ratios come from the fixture's client tables, which hold entries for 1 and 2; 5 has none
    // and gives no value.
    EXPECT_EQ(bookModel::getBookUpRatio(2), 60);
    EXPECT_EQ(bookModel::getBookUpRatio(5), std::nullopt);
    EXPECT_EQ(b.getBookUpNeedExp(), std::nullopt);  // no owning servant record
}

}  // namespace
