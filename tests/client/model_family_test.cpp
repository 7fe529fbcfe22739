// Wife, child and prop records: skill bonuses, reply rows, ranks, sounds and pictures.
#include <gtest/gtest.h>

#include "model_fixture.h"

using modeltest::ModelTest;
using nlohmann::json;
using userModel::data;

namespace {

// Gives two servants for wives to strengthen: 1 is owned and 2 is locked. Both are level 1 with
// one force book of aptitude 100, which makes a base force of 1000.
class WifeTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        addServant(1, 1, 100);
        addServant(2, 1, 100, 0, false);
    }
    // Stores the wife under her ID, replacing an earlier one, and returns a reference to the
    // stored record. Later changes through it are therefore seen by initWifeAdd, which walks the
    // player's wives.
    wifeModel::Wife& addWife(int id, int64_t favor, std::vector<wifeModel::WifeSkill> skills,
                             bool owned = true) {
        auto w = wifeModel::create();
        w.wifeID = id;
        w.favor = favor;
        w.isLock = owned ? 0 : 1;
        w.skill = std::move(skills);
        return data.wives[id] = w;
    }
    // The effect list reads by position: kind, servant ID, attribute code, form (1 a flat amount,
    // 2 a percentage), an entry the tests leave at 0, and the amount per skill level.
    static wifeModel::WifeSkill skill(int64_t threshold, std::vector<double> effect, int lv) {
        wifeModel::WifeSkill s;
        s.favor = threshold;
        s.effectFormat = std::move(effect);
        s.lv = lv;
        return s;
    }
};

TEST_F(WifeTest, SkillCountsFromItsThreshold) {
    // Favor 99 is one short of the threshold of 100. At exactly 100 the skill counts and gives 10
    // per level at level 3, so 30.
    addWife(1, 99, {skill(100, {1, 1, 1, 1, 0, 10}, 3)});
    userModel::initWifeAdd();
    EXPECT_EQ(data.servants[1].wifeForce, 0);
    data.wives[1].setFavor(100);
    EXPECT_EQ(data.servants[1].wifeForce, 0);  // setFavor does not recompute
    userModel::initWifeAdd();
    EXPECT_EQ(data.servants[1].wifeForce, 30);
    userModel::initWifeAdd();  // rebuilt, never counted twice
    EXPECT_EQ(data.servants[1].wifeForce, 30);
}

TEST_F(WifeTest, AttributeCodesFormsAndIgnoredEffects) {
    // The first two skills count: code 5 gives 10 × 2 = 20 to all four attributes, and code 7 in
    // form 2 gives 5 percent to force and politics. The other six are ignored: wrong kind, servant
    // 0, codes 0 and 12 outside the range, a servant 9 who does not exist, and a list that is too
    // short.
    addWife(
        1, 100,
        {skill(0, {1, 1, 5, 1, 0, 10}, 2), skill(0, {1, 1, 7, 2, 0, 5}, 1), skill(0, {2, 1, 1, 1, 0, 99}, 1),
         skill(0, {1, 0, 1, 1, 0, 99}, 1), skill(0, {1, 1, 0, 1, 0, 99}, 1),
         skill(0, {1, 1, 12, 1, 0, 99}, 1), skill(0, {1, 9, 1, 1, 0, 99}, 1), skill(0, {1, 1}, 1)});
    addWife(2, 100, {skill(0, {1, 1, 1, 1, 0, 4}, 1), skill(0, {1, 2, 4, 1, 0, 6}, 1)});
    // A locked wife adds nothing, however large her effect. If she counted, wifeForce would be
    // over 1000.
    addWife(3, 100, {skill(0, {1, 1, 1, 1, 0, 1000}, 1)}, false);
    userModel::initWifeAdd();
    auto& s = data.servants[1];
    EXPECT_EQ(s.wifeForce, 24);  // 20 from code 5 and 4 from the second wife
    EXPECT_EQ(s.wifeBrains, 20);
    EXPECT_EQ(s.wifePolitical, 20);
    EXPECT_EQ(s.wifeCharm, 20);
    EXPECT_EQ(s.wifeForceAdd, 5);
    EXPECT_EQ(s.wifePoliticalAdd, 5);
    EXPECT_EQ(s.wifeBrainsAdd, 0);
    EXPECT_EQ(data.servants[2].wifeCharm, 6);  // stored on a locked servant too
    // Base 1000, plus the flat 24, plus 5 percent of the base, which is 50. The percentage is not
    // taken from the flat part.
    EXPECT_EQ(s.getAttr(1).total, 1000 + 24 + 50);
}

TEST_F(WifeTest, UnlockRecomputesAndLoginSkillLevels) {
    auto& w = addWife(1, 100, {skill(0, {1, 1, 1, 1, 0, 10}, 1), skill(0, {1, 1, 2, 1, 0, 10}, 1)}, false);
    // Pairs are skill position, counted from one, and level, in any order. Position 5 does not
    // exist and "x" is no pair, so both are passed over without stopping the rest.
    w.initSkill(json::parse("[[2,3],[5,9],[1,2],\"x\"]"));
    EXPECT_EQ(w.skill[0].lv, 2);
    EXPECT_EQ(w.skill[1].lv, 3);
    // Unlocking rebuilds the bonuses by itself, so no initWifeAdd call is needed: 10 × 2 for force
    // and 10 × 3 for brains.
    w.setUnLock();
    EXPECT_EQ(data.servants[1].wifeForce, 20);
    EXPECT_EQ(data.servants[1].wifeBrains, 30);
}

TEST_F(ModelTest, WifeFromConfiguration) {
    serverData::data["wife"] =
        json::parse(R"([{"wifeID":1,"name":"秀儿","favor":5,"info":"传","unLock":"寻访","sIdentity":"民女",
        "skill":[{"favor":10,"name":"技","effectFormat":[1,2,1,1,0,3],"maxLV":5,"skillID":7,"skillType":1}],"place":3,"charm":2}])");
    auto w = wifeModel::create();
    // Copies the configuration row into the record. What the row does not hold keeps its starting
    // value: skills begin at level 1 and the wife stays locked.
    w.setWifeID(1);
    EXPECT_EQ(w.name, "秀儿");
    EXPECT_EQ(w.favor, 5);
    EXPECT_EQ(w.charm, 2);
    EXPECT_EQ(w.place, 3);
    EXPECT_EQ(w.sIdentity, "民女");
    ASSERT_EQ(w.skill.size(), 1u);
    EXPECT_EQ(w.skill[0].lv, 1);
    EXPECT_EQ(w.skill[0].skillID, 7);
    EXPECT_EQ(w.skill[0].effectFormat.size(), 6u);
    EXPECT_EQ(w.isLock, 1);
    // The free function looks in the player's wives, where the local w was never stored. The
    // method reads the record itself.
    EXPECT_EQ(wifeModel::getWifeName(1), "");  // not in the player's collection yet
    EXPECT_EQ(w.getWifeName(), "秀儿");
    auto none = wifeModel::create();
    none.setWifeID(40);  // unknown wife
    EXPECT_EQ(none.name, "");
    // One code can stand for several attributes: 9 names brains and politics. 12 lies past the
    // last code and gives an empty label.
    EXPECT_EQ(wifeModel::attrCodeLabel(9), "智力、政治属性");
    EXPECT_EQ(wifeModel::attrCodeLabel(12), "");
}

TEST_F(ModelTest, WifeLinesAndSounds) {
    // The number of lines depends on the wife's ID, so these IDs check several list lengths, and
    // 27 checks that a list is never empty there.
    EXPECT_EQ(wifeModel::getAllSpeackText(1).size(), 6u);
    EXPECT_EQ(wifeModel::getAllSpeackText(8).size(), 4u);
    EXPECT_EQ(wifeModel::getAllSpeackText(17).size(), 3u);
    EXPECT_EQ(wifeModel::getAllSpeackText(18).size(), 1u);
    EXPECT_EQ(wifeModel::getSpaeckText(26), "老爷想妾身的时候，妾身也在想老爷。");
    EXPECT_FALSE(wifeModel::getAllSpeackText(27).empty());
    std::vector<std::string> played;
    // The sound service is replaced by a recorder, so the test sees the name of the effect. The
    // fixture's SetUp clears all services, so this does not reach the next test.
    userModel::services.playEffect = [&](const std::string& s) { played.push_back(s); };
    wifeModel::playSound(3);
    EXPECT_EQ(played, std::vector<std::string>{"wife3"});
}

TEST_F(ModelTest, ChildRowOfTwentyPositions) {
    auto c = childModel::create();
    // Fields are read by position. Places 9 to 12 are the four attributes, 10 + 20 + 30 + 40 =
    // 100, and place 20 holds the status with its details. Status 2 is a marriage request: time,
    // user ID and name.
    c.initData(json::parse(R"([3,"小宝",2,1,4,3,12,50,10,20,30,40,0,2,3,999,1,0,77,[2,[500,88,"王五"]]])"));
    EXPECT_EQ(c.childID, 3);
    EXPECT_EQ(c.nickName, "小宝");
    EXPECT_EQ(c.imageID, 2);
    EXPECT_EQ(c.sex, 1);
    EXPECT_EQ(c.mommy, 4);
    EXPECT_EQ(c.talentLV, 3);
    EXPECT_EQ(c.lv, 12);
    EXPECT_EQ(c.exp, 50);
    EXPECT_EQ(c.getTotalAttr(), 100);
    EXPECT_EQ(c.identityID, 2);
    EXPECT_EQ(c.trainTimes, 3);
    EXPECT_EQ(c.trainTime, 999);
    EXPECT_EQ(c.isAdult, 1);
    EXPECT_EQ(c.requestID, 77);
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(c.requestTime, 500);
    EXPECT_EQ(c.requestUserID, 88);
    EXPECT_EQ(c.requestName, "王五");
    EXPECT_EQ(c.getMaxLV(), 30);
    EXPECT_FALSE(c.getIsMarriage());

    // Status 3 carries no request, so the details are not read and the earlier request fields
    // survive.
    c.initData(json::parse(R"([3,"小宝",2,1,4,3,12,50,10,20,30,40,0,2,3,999,1,0,77,[3,[1,2,"x"]]])"));
    EXPECT_EQ(c.status, 3);
    EXPECT_EQ(c.requestTime, 500);  // left as it was
    EXPECT_EQ(c.requestName, "王五");

    // A request with a time alone is accepted; the reader must not insist on the user and name.
    c.initData(json::parse(R"([3,"小宝",2,1,4,3,12,50,10,20,30,40,0,2,3,999,1,0,77,[1,[600]]])"));
    EXPECT_EQ(c.requestTime, 600);
}

TEST_F(ModelTest, SpouseRowOfThirteenPositions) {
    auto c = childModel::create();
    // Status 5 means married, and the details are the spouse's own row of thirteen places. The
    // four attributes in it add up to 11 + 12 + 13 + 14 = 50. The ninth place goes to the child's
    // requestName, not to the spouse.
    c.initData(json::parse(
        R"([1,"甲",1,1,1,1,10,0,1,1,1,1,0,3,0,0,1,0,0,[5,[9,"乙",4,11,12,13,14,8000,"亲家",6,20,1,2]]])"));
    EXPECT_TRUE(c.getIsMarriage());
    EXPECT_EQ(c.family.childID, 9);
    EXPECT_EQ(c.family.nickName, "乙");
    EXPECT_EQ(c.family.identityID, 4);
    EXPECT_EQ(c.family.getTotalAttr(), 50);
    EXPECT_EQ(c.family.marriageTime, 8000);
    EXPECT_EQ(c.requestName, "亲家");
    EXPECT_EQ(c.family.imageID, 6);
    EXPECT_EQ(c.family.lv, 20);
    EXPECT_EQ(c.family.isAdult, 1);
    EXPECT_EQ(c.family.sex, 2);

    // An empty spouse row clears the family record, so nothing of the spouse read above remains.
    c.initData(json::parse(R"([1,"甲",1,1,1,1,10,0,1,1,1,1,0,3,0,0,1,0,0,[6,[]]])"));
    EXPECT_EQ(c.status, 6);
    EXPECT_EQ(c.family.getTotalAttr(), 0);
    EXPECT_EQ(c.family.childID, 0);
    // The same holds when the details are absent altogether.
    c.initData(json::parse(R"([1,"甲",1,1,1,1,10,0,1,1,1,1,0,3,0,0,1,0,0,[5]])"));
    EXPECT_EQ(c.family.childID, 0);
    c.initData(json::parse(R"({"bad":1})"));  // not a row: unchanged
    EXPECT_EQ(c.childID, 1);
}

TEST_F(ModelTest, ChildRanksLevelsAndMother) {
    serverData::data["childIdentity"] =
        json::parse(R"([{"identityID":1,"min":0,"max":99},{"identityID":2,"min":100,"max":199}])");
    serverData::data["childExp"] = json::parse(R"([{"exp":10},{"exp":20}])");
    auto c = childModel::create();
    // The rank follows the attribute total. Force alone makes it 100 here, the lower edge of the
    // second span, so spans include their ends.
    c.force = 100;
    c.calIdentityID();
    EXPECT_EQ(c.identityID, 2);
    // The test rows hold no names, so the name comes from a list built into the code. It ends at
    // 7, and 8 gives no value.
    EXPECT_EQ(c.getIdentityName(), "秀才");
    EXPECT_EQ((*c.getIdentityConfig())["min"], 100);
    c.force = 500;
    c.calIdentityID();
    EXPECT_EQ(c.identityID, 2);  // above every span: unchanged
    EXPECT_EQ(childModel::getIdentityName(7), "状元");
    EXPECT_EQ(childModel::getIdentityName(8), std::nullopt);
    // Levels count from one, so level 2 reads the second row. Past the last row there is no cost,
    // which differs from a cost of 0.
    EXPECT_EQ(c.getNeedExp(2), 20);
    EXPECT_EQ(c.getNeedExp(3), std::nullopt);
    EXPECT_EQ(c.getMommy(), nullptr);
    c.mommy = 1;
    data.wives[1] = wifeModel::create();
    // The pointer leads to the stored wife, not to a copy, so changes made through it reach the
    // player record.
    EXPECT_EQ(c.getMommy(), &data.wives[1]);
}

TEST_F(ModelTest, AddChildSharesTheRecord) {
    auto w = wifeModel::create();
    auto c = std::make_shared<childModel::Child>();
    c->childID = 1;
    // The wife's list and the player's children hold the same shared record, so the level set
    // afterwards shows up in data.childs. A null child is ignored.
    w.addChild(c);
    c->lv = 9;
    ASSERT_EQ(w.childs.size(), 1u);
    EXPECT_EQ(data.childs.at(1)->lv, 9);
    w.addChild(nullptr);
    EXPECT_EQ(w.childs.size(), 1u);
}

TEST_F(ModelTest, ChildSoundsAndLines) {
    std::vector<std::string> played;
    userModel::services.playEffect = [&](const std::string& s) { played.push_back(s); };
    // From level 5 the sound is the ID modulo 20 plus 1: 40 gives child1 and 19 gives child20.
    // Below level 5 it is child0 whatever the ID.
    for (auto [id, lv] : {std::pair{40, 5}, {19, 5}, {3, 4}}) {
        auto c = std::make_shared<childModel::Child>();
        c->childID = id;
        c->lv = lv;
        data.childs[id] = c;
        childModel::playSound(id);
    }
    childModel::playSound(77);  // not the player's child
    EXPECT_EQ(played, (std::vector<std::string>{"child1", "child20", "child0"}));
    // The lines repeat after twenty IDs like the sounds.
    EXPECT_EQ(childModel::spaeckText(20), childModel::spaeckText(40));
    EXPECT_EQ(childModel::spaeckText(0), "爹爹～抱抱～");
}

// Needs no fixture, because childBodyPath works from its arguments alone and does not touch the
// player record.
TEST(ModelChildPictures, ByAgeNameAndRank) {
    childModel::Record r;
    r.lv = 4;
    r.nickName = "名";
    EXPECT_EQ(childModel::childBodyPath({}, &r), "assets/image/wives/child/baby/1.png");
    // A child without a name keeps the baby picture even at level 9. Both a name and level 5 are
    // needed for the next picture, which is chosen by sex and imageID.
    r.lv = 9;
    r.nickName.clear();
    EXPECT_EQ(childModel::childBodyPath({}, &r), "assets/image/wives/child/baby/1.png");
    r.nickName = "名";
    r.lv = 5;
    r.sex = 1;
    r.imageID = 3;
    EXPECT_EQ(childModel::childBodyPath({}, &r), "assets/image/wives/child/minor/boy/3.png");
    childModel::BodyOptions other;
    other.sex = 2;
    // An identity selects the adult picture, with no record needed; sex 2 gives the girl folder.
    other.identityID = 7;
    EXPECT_EQ(childModel::childBodyPath(other), "assets/image/wives/child/adult/girl/7.png");
}

TEST_F(ModelTest, PropIdentityComesFromItsRow) {
    serverData::data["props"] = json::parse(R"([{"propID":1},{"propID":2,"name":"丹","sort":4,"effect":"效",
        "status":-2,"isExpired":1,"expiredSeconds":60,"propUrl":"http://127.0.0.1/i.png","propVer":5}])");
    auto p = propModel::create();
    p.propID = 7;
    p.number = 5;
    p.sort = 9;
    // Puts the prop back to ID 1 with a count of 0, whatever it was before.
    propModel::reset(p);
    EXPECT_EQ(p.propID, 1);
    EXPECT_EQ(p.number, 0);
    EXPECT_EQ(p.sort, 9);  // only the five identity fields reset
    p.number = 5;
    // Setting the ID clears the count as well as loading the row, so a count has to be assigned
    // after the ID.
    p.setPropID(2);
    EXPECT_EQ(p.number, 0);
    EXPECT_EQ(p.name, "丹");
    EXPECT_EQ(p.status, -2);
    EXPECT_EQ(p.expiredSeconds, 60);
    EXPECT_EQ(p.propVer, 5);
    // The name and effect lookups go by ID, so the prop is stored first. ID 3 is in neither the
    // player's props nor the table and gives an empty text.
    data.props[2] = p;
    EXPECT_EQ(propModel::getPropName(2), "丹");
    EXPECT_EQ(propModel::getPropEffect(2), "效");
    EXPECT_EQ(propModel::getPropName(3), "");
    EXPECT_EQ(propModel::getPropFormat(53), (userModel::AwardEntry{2, 53, 0, 1}));
}

}  // namespace
