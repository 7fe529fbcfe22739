// The play test: one run of the real client against the local server as a new player plays it.
// The road (account, area, role, story) into the hub, then through every built screen doing what a
// player does: claiming mail and missions, buying in the shop and recharging, collecting and
// answering affairs, levelling a servant, using items, meeting a wife, training a child, fighting
// the campaign, visiting the city, studying in the college. At the end the player's record on the
// client is the world's, and the world's ledger accounts for every change since the role was made.
// A planted double award is caught by the same checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/Module.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "main/startup.h"
#include "model/userModel.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"

using nlohmann::json;

namespace {

// What a role holds, client or world, by name: resources, levels, items and servants.
using Holdings = std::map<std::string, std::int64_t>;

Holdings clientHoldings() {
    const auto& d = userModel::data;
    Holdings h = {{"gold", d.gold},       {"money", d.money}, {"food", d.food},  {"soldier", d.soldier},
                  {"exp", d.exp},         {"officeLV", d.officeLV}, {"vipLV", d.vipLV}, {"RMB", d.RMB}};
    for (const auto& [id, p] : d.props)
        if (p.number != 0) h["item " + std::to_string(id)] = p.number;
    for (const auto& [id, s] : d.servants)
        if (s.isLock == 0) h["servant " + std::to_string(id) + " lv"] = s.lv;
    for (const auto& [id, w] : d.wives)
        if (w.isLock == 0) h["wife " + std::to_string(id) + " favour"] = w.favor;
    return h;
}

Holdings worldHoldings(const json& p) {
    Holdings h = {{"gold", p["gold"]},   {"money", p["money"]},     {"food", p["food"]},   {"soldier", p["soldier"]},
                  {"exp", p["exp"]},     {"officeLV", p["officeLV"]}, {"vipLV", p["vipLV"]}, {"RMB", p["RMB"]}};
    for (const auto& item : p["items"])
        if (item[1].get<std::int64_t>() != 0) h["item " + item[0].dump()] = item[1];
    for (const auto& [id, s] : p["servants"].items()) h["servant " + id + " lv"] = s["lv"];
    for (const auto& [id, w] : p["wives"].items()) h["wife " + id + " favour"] = w["favor"];
    return h;
}

// Every name whose two values differ, with both.
std::vector<std::string> differences(const Holdings& client, const Holdings& world) {
    std::vector<std::string> out;
    auto value = [](const Holdings& h, const std::string& k) {
        auto it = h.find(k);
        return it == h.end() ? std::int64_t{0} : it->second;
    };
    std::map<std::string, bool> names;
    for (const auto& [k, v] : client) names[k] = true;
    for (const auto& [k, v] : world) names[k] = true;
    for (const auto& [k, _] : names)
        if (value(client, k) != value(world, k))
            out.push_back(k + ": client " + std::to_string(value(client, k)) + ", world " + std::to_string(value(world, k)));
    return out;
}

// What the ledger says changed, by the names of the holdings it reaches.
Holdings ledgerSums(const json& ledger) {
    static const std::map<std::int64_t, std::string> base = {
        {1, "soldier"}, {2, "money"}, {3, "food"}, {4, "gold"}, {5, "exp"}, {6, "officeLV"}};
    Holdings sums;
    for (const auto& line : ledger) {
        const std::int64_t kind = line[1], id = line[2], amount = line[4];
        if (kind == 1 && base.contains(id)) sums[base.at(id)] += amount;
        if (kind == 2) sums["item " + std::to_string(id)] += amount;
    }
    return sums;
}

// Names whose change from `start` to `end` the ledger does not account for (resources and items).
std::vector<std::string> unaccounted(const json& start, const json& end, const json& ledger) {
    const Holdings a = worldHoldings(start), b = worldHoldings(end), sums = ledgerSums(ledger);
    std::vector<std::string> out;
    std::map<std::string, bool> names;
    for (const auto& h : {a, b, sums})
        for (const auto& [k, v] : h)
            if (k.starts_with("item ") || k == "gold" || k == "money" || k == "food" || k == "soldier" || k == "exp")
                names[k] = true;
    auto value = [](const Holdings& h, const std::string& k) {
        auto it = h.find(k);
        return it == h.end() ? std::int64_t{0} : it->second;
    };
    for (const auto& [k, _] : names) {
        // Resources never fall below 0: a cost beyond what was held took what there was.
        const std::int64_t expected = value(a, k) + value(sums, k);
        if (value(b, k) != expected)
            out.push_back(k + ": " + std::to_string(value(a, k)) + " + ledger " + std::to_string(value(sums, k)) +
                          " != " + std::to_string(value(b, k)));
    }
    return out;
}

class Play : public ::testing::Test {
  protected:
    void SetUp() override { app.onTheRoad(); }
    void TearDown() override {
        app.server().world().afterHandler({});
        tour::leaveTheRoad();
    }
    std::string current() const { return engine::composer::getSceneName("current"); }
    std::string overlay() const { return engine::composer::getSceneName("overlay"); }
    bool until(const std::function<bool()>& done, double ms = 6000) {
        for (double t = 0; t < ms && !done(); t += 50) app.advance(50);
        return done();
    }
    // The stat of the last reply to a command, or -99 when none came.
    int lastStat(const std::string& cmd) {
        int stat = -99;
        for (const auto& r : app.server().requests())
            if (r.cmd == cmd && r.reply.is_object()) stat = r.reply.value("stat", -98);
        return stat;
    }

    // The road of a new player into the hub; the role's area and guid, and the world's role as made.
    void road() {
        startup::run();
        const std::string name = "play" + std::to_string(::getpid() % 100000);
        const auto walked = engine::driver::runScriptText(harness::newPlayerScript(name, "abc123"));
        ASSERT_TRUE(walked.ok) << walked.message;
        for (const auto& r : app.server().requests())
            if (r.cmd == "010101") area = r.path.substr(r.path.rfind('/') + 1);
        ASSERT_FALSE(area.empty());
        guid = userModel::data.guid;
        start = app.server().player(area, guid);
        ASSERT_TRUE(start.is_object());
        // The story, then the hub; the tutorial and the unlock hints are walked by their own tests.
        ASSERT_TRUE(until([&] { return current() == "scene.default.storyView"; }));
        gGuide::setHadDoneGuideID(gGuide::lastStepID());
        userModel::data.tLockScene.clear();
        for (std::int64_t id = 1; id <= 11; ++id) userModel::data.tLockScene.push_back(id);
        gHint::init();
        ASSERT_TRUE(engine::driver::runScriptText("wait 3000\ntap storyTouch\nwait 3000\ntap btnSkip\nwait 1000\n").ok);
        ASSERT_TRUE(until([&] { return current() == "scene.home.homeView"; })) << current();
    }

    void open(const std::string& screen, double settle = 600) {
        gFunc::gotoScene(screen);
        app.advance(settle);
    }
    void tapped(const std::string& path, double settle = 400) {
        EXPECT_TRUE(app.tap(path)) << path;
        app.advance(settle);
    }
    void back() {
        engine::composer::hideOverlay();
        gFunc::gotoScene("home.homeView");
        app.advance(600);
    }

    // The walk through the built screens, as a player plays them.
    void walk() {
        // Mail: the compensation's ingots and items, once.
        open("home.mailView");
        ASSERT_EQ(overlay(), "scene.home.mailView");
        tapped("mailBox/list/slot2/btn");
        tapped("mailDetail/box/btnGet/btn", 1200);
        EXPECT_EQ(lastStat("080101"), 1);
        back();
        // The daily missions: a reached one.
        open("home.missionView", 800);
        for (int row = 1; row <= 8 && lastStat("070101") != 1; ++row)
            if (app.drawn("list/row" + std::to_string(row) + "/btnGet")) tapped("list/row" + std::to_string(row) + "/btnGet", 1500);
        EXPECT_EQ(lastStat("070101"), 1);
        back();
        // The shop: an item for ingots.
        open("home.shopView");
        tapped("row3/btn", 600);
        EXPECT_EQ(lastStat("090101"), 1);
        back();
        // Recharge: the 300-ingot pack, doubled the first time.
        open("home.rechargeView");
        tapped("tile2", 2500);
        EXPECT_EQ(lastStat("990100"), 1);
        // The new VIP level's popup, closed by a tap beside it.
        ASSERT_TRUE(engine::driver::runScriptText("tap 375 30\nwait 500\n").ok);
        back();
        // Producing and affairs.
        open("home.producingView");
        tapped("row1/btnCollect", 800);
        EXPECT_EQ(lastStat("030201"), 1);
        back();
        open("home.affairsView");
        tapped("gAnswer/answer1/btn", 1200);
        EXPECT_EQ(lastStat("030301"), 1);
        back();
        // A servant levelled with silver.
        open("home.servantView", 800);
        tapped("servantGrid/card1", 400);
        tapped("gCenter/btnGet", 5000);  // the levels count up one by one
        EXPECT_EQ(lastStat("040101"), 1);
        back();
        // The bag: a silver note used.
        open("home.propsView", 600);
        tapped("grid/cell1/btn", 200);
        tapped("gDetailContent/btnUse/btn", 400);
        if (app.find("countDialog")) tapped("countDialog/btnUse", 800);
        EXPECT_EQ(lastStat("050100"), 1);
        back();
        // A wife met.
        open("home.wifeView", 800);
        tapped("wifeList/row1", 400);
        tapped("detail/gButton/gButton1/btn", 300);
        tapped("gOk", 2500);
        EXPECT_EQ(lastStat("060101"), 1);
        back();
        // A child trained.
        open("home.childView", 800);
        tapped("card/btnAction", 1500);
        EXPECT_EQ(lastStat("150102"), 1);
        back();
        // The campaign's first stronghold.
        open("map.fightView", 800);
        tapped("gMap/pin1", 400);
        for (int i = 0; i < 8 && app.find("passStory"); ++i) tapped("passStory/storyMask", 100);
        app.advance(800);  // the stronghold's panel comes in
        tapped("gRole/btnStart", 1500);
        EXPECT_EQ(lastStat("100101"), 1);
        // A visit in the city.
        open("map.findView", 1200);
        tapped("btnVisit", 3500);
        EXPECT_EQ(lastStat("160101"), 1);
        // The college: a seat whose study has ended.
        open("map.collegeView", 800);
        tapped("seat2/imgBody", 1500);
        // The hub, the profile and the map, looked at.
        open("home.homeView", 1000);
        open("home.userView", 600);
        open("map.mapView", 600);
    }

    harness::ClientHarness app;
    std::string area, guid;
    json start;
};

TEST_F(Play, a_new_player_plays_every_screen_and_the_client_holds_what_the_world_holds) {
    road();
    walk();
    const json end = app.server().player(area, guid);
    EXPECT_EQ(differences(clientHoldings(), worldHoldings(end)), std::vector<std::string>{});
    const json ledger = app.server().ledger(area, guid);
    EXPECT_EQ(unaccounted(start, end, ledger), std::vector<std::string>{});
    // Every step that gives or takes is in the ledger.
    std::set<std::string> steps;
    for (const auto& line : ledger) steps.insert(line[0].get<std::string>());
    for (const char* cmd : {"080101", "070101", "090101", "990100", "030201", "030301", "040101", "050100", "060101", "100101"})
        EXPECT_TRUE(steps.contains(cmd)) << cmd;
    EXPECT_NE(end["gold"], start["gold"]);
    // What the role claimed stays claimed: a second claim of the mail is refused.
    EXPECT_EQ(app.server().world().handle(area, {{"cmd", "080101"}, {"guid", guid}, {"mailID", 301}})["stat"], 0);
}

TEST_F(Play, a_planted_double_award_is_caught) {
    road();
    // The world gives the mail's awards twice, as a faulty module would; the client hears once.
    app.server().world().afterHandler([](devserver::Call& c, json& reply) {
        if (c.cmd == "080101" && reply.value("stat", 0) == 1) c.give({{1, 4, 0, 100}});
    });
    open("home.mailView");
    tapped("mailBox/list/slot2/btn");
    tapped("mailDetail/box/btnGet/btn", 1200);
    ASSERT_EQ(lastStat("080101"), 1);
    const auto found = differences(clientHoldings(), worldHoldings(app.server().player(area, guid)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].starts_with("gold:")) << found[0];
    // A change the ledger never heard of is caught by the ledger.
    app.server().world().afterHandler([](devserver::Call& c, json&) {
        if (c.cmd == "080100") c.player.gold += 7;
    });
    open("home.mailView");
    const json end = app.server().player(area, guid);
    const auto gaps = unaccounted(start, end, app.server().ledger(area, guid));
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_TRUE(gaps[0].starts_with("gold:")) << gaps[0];
}

}  // namespace
