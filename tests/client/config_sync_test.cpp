/*
 * Runs the config sync against scripted replies and checks what is requested, stored and mapped.
 * The sync compares the server's total with the sum of the locally stored versions; when they
 * agree it loads the stored tables and calls the completion. Otherwise 020100 lists the versions,
 * 020101 fetches the tables that differ, and the totals are compared again. Rows are kept in an
 * area store and a common store, and loading maps both into serverData::data. Replies must be set
 * before sync() is called, because it runs the whole exchange before returning.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "hotModel/hotMod.h"
#include "hotModel/requireFix.h"
#include "model/userModel.h"
#include "support/transport_env.h"
#include "support/transport_servers.h"

using nlohmann::json;
using testsupport::pump;

// Area 12 is selected and given a route in SetUp, so the area store used here is the one the sync
// reads and writes.
class ConfigSync : public testsupport::TransportEnv {
  protected:
    void SetUp() override {
        TransportEnv::SetUp();
        userModel::init();
        runtimeData::data.routeData = {
            {"url", {{{"areaType", 12}, {"ser_Url", "http://127.0.0.1:1/game/12"}}}}};
        runtimeData::setAreaType(12);
        storageData::init();
    }
    // This and common() return references into the live storage, so a test can plant or erase a
    // stored table directly.
    json& area() { return storageData::getAreaConfig(12)["server"]; }
    json& common() { return storageData::data["CommonConfig"]; }
    // Builds a row in the stored form: table id, version, data rows. Without data it still counts
    // towards the total by its version.
    static json row(const std::string& id, int64_t version, json rows = json::array()) {
        return json::array({id, version, rows});
    }
    // Runs the sync to its end; answers how often the completion ran.
    int sync(json total) {
        int done = 0;
        serverData::checkConfigTotalVer(total, [&] { ++done; });
        // The requests and answers follow one another over several turns of the loop. The
        // completion writes to the local counter by reference, so the sync has to finish before
        // this returns.
        for (int i = 0; i < 20; ++i) pump();
        return done;
    }
    testsupport::TransportServers servers;
};

TEST_F(ConfigSync, equal_totals_send_nothing_and_load_the_stored_tables) {
    area()["9001"] = row("9001", 3, {{1, "九品"}});
    common()["9005"] = row("9005", 2, {{1, "武力"}});
    // The stored versions add up to 3 + 2 = 5, the server's total, so no list is requested.
    EXPECT_EQ(sync(5), 1);
    EXPECT_TRUE(servers.all().empty());
    EXPECT_EQ(serverData::data["office"][0]["name"], "九品");
    EXPECT_EQ(serverData::data["specialty"][0]["name"], "武力");
    // Built-in rows joined the common store and do not count towards the total.
    EXPECT_TRUE(common().contains("9006"));
    EXPECT_EQ(serverData::localTotal(), 5);
}

TEST_F(ConfigSync, fetches_changed_and_missing_tables_never_version_0_and_deletes_unlisted) {
    area()["9001"] = row("9001", 3, {{1, "旧"}});  // changed on the server
    area()["9002"] = row("9002", 4);               // unchanged
    area()["9003"] = row("9003", 1);               // no longer listed
    common()["9004"] = row("9004", 0, {{1, 10}});  // version 0: never fetched
    // Against what is stored, 9001 differs (3 against 5), 9008 is new and 9002 is equal. 9004 is
    // listed at 9 but held at version 0, and 9006 is listed at 0, so neither is requested.
    servers.reply("020100",
                  {{"stat", 1},
                   {"info_Area", json::array({json::array({"9001", 5}), json::array({"9002", 4}),
                                              json::array({"9008", 1})})},
                   {"info_Common", json::array({json::array({"9004", 9}), json::array({"9006", 0})})}});
    servers.reply("020101",
                  {{"stat", 1},
                   {"info", {row("9001", 5, {{1, "新"}}), row("9008", 1, {{1, 1, 3}}), row("9999", 1)}},
                   {"ver", 10}});
    // Before the sync the versions add up to 3 + 4 + 1 + 0 = 8, not 7. Afterwards they are 5 + 4 +
    // 1 + 0 = 10, which meets the reply's ver, so one fetch is enough.
    EXPECT_EQ(sync(7), 1);
    ASSERT_EQ(servers.received("020101").size(), 1u);
    EXPECT_EQ(servers.received("020101")[0].data["action"], json({"9001", "9008"}));
    EXPECT_FALSE(area().contains("9003"));
    EXPECT_FALSE(area().contains("9999"));  // not asked for
    EXPECT_EQ(area()["9001"][1], 5);
    EXPECT_EQ(serverData::data["office"][0]["name"], "新");
    // The version 0 table was not fetched, yet its stored rows are still loaded.
    EXPECT_EQ(serverData::data["servantLV"][0]["exp"], 10);
    EXPECT_EQ(servers.received("020100").size(), 1u);  // the second check found equal totals
}

TEST_F(ConfigSync, the_area_store_wins_and_later_ids_as_texts_win_a_shared_name) {
    area()["9001"] = row("9001", 1, {{1, "区"}});
    common()["9001"] = row("9001", 1, {{1, "共"}});
    // Both stores hold 9001 under the same name, and the area's row must be the one left after
    // loading.
    serverData::loadAllConfig();
    EXPECT_EQ(serverData::data["office"][0]["name"], "区");

    // A patched schema where "10001" and "9001" share a name: "9001" sorts later as a text.
    hotMod::tPackageContentCache["data.configSchema.base"] = json{
        {"9001", {{"name", "office"}, {"fields", {"officeLV", "name"}}}},
        {"10001",
         {{"name", "office"}, {"fields", {"officeLV", "name"}}}}}.dump();
    // The schema was already loaded by the call above, so it has to be dropped before the patched
    // one can take effect.
    requireFix::unloadAll();
    serverData::resetForTests();
    common()["10001"] = row("10001", 1, {{1, "十"}});
    serverData::loadAllConfig();
    EXPECT_EQ(serverData::data["office"][0]["name"], "区");
    // With 9001 gone from both stores, 10001 is the one stored table left with the name office.
    area().erase("9001");
    common().erase("9001");
    serverData::loadAllConfig();
    EXPECT_EQ(serverData::data["office"][0]["name"], "十");  // absent ids are skipped
}

TEST_F(ConfigSync, vip_is_indexed_by_level_whatever_the_row_position) {
    area()["9011"] = row("9011", 1, {{3, 300}, {1, 100}, {2, 200}});
    serverData::loadAllConfig();
    EXPECT_EQ(serverData::data["vip"]["3"]["minRMB"], 300);
    // The mapped tables share nothing with the stored rows.
    serverData::data["vip"]["3"]["minRMB"] = 0;
    // Index 2 is the list of data rows, 0 its first row {3, 300}, and 1 the value 300. It must
    // survive the change made to the mapped copy.
    EXPECT_EQ(area()["9011"][2][0][1], 300);
}

TEST_F(ConfigSync, totals_that_never_meet_stop_after_one_more_empty_pass) {
    area()["9001"] = row("9001", 3);
    servers.reply("020100", {{"stat", 1},
                             {"info_Area", json::array({json::array({"9001", 3})})},
                             {"info_Common", json::array()}});
    servers.reply("020101", {{"stat", 1}, {"info", json::array()}, {"ver_n", 99}, {"ver", 3}});
    // The local total stays at 3. The reply's ver says 3 as well, but a second fetch is expected,
    // so it is the 99 in ver_n that is compared. No listed table is outstanding, so the sync gives
    // up on the total and still completes.
    EXPECT_EQ(sync(99), 1);
    EXPECT_EQ(servers.received("020101").size(), 2u);
    // 9001 is stored at the listed version, so the request goes out with an empty list of tables.
    EXPECT_EQ(servers.received("020101")[0].data["action"], json::array());
    EXPECT_TRUE(serverData::data.contains("office"));
}

TEST_F(ConfigSync, versions_at_the_ends_of_the_range_add_up_without_overflowing) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    servers.reply("020100", {{"stat", 1},
                             {"info_Area", json::array({json::array({"9001", most}), json::array({"9002", most})})},
                             {"info_Common", json::array()}});
    servers.reply("020101", {{"stat", 1}, {"info", json::array({row("9001", most), row("9002", most)})}, {"ver", most}});
    // The sum stops at the end of the range, and meets a server that says the same.
    EXPECT_EQ(sync(most), 1);
    // Adding the two largest values would overflow a signed 64-bit integer, so the sum is held at
    // the maximum instead.
    EXPECT_EQ(serverData::localTotal(), most);
    area()["9003"] = row("9003", std::numeric_limits<int64_t>::min());
    area()["9004"] = row("9004", std::numeric_limits<int64_t>::min());
    // Two of the lowest values now join the two highest. Only the upper bound is checked, not an
    // exact sum.
    EXPECT_LE(serverData::localTotal(), most);
}

TEST_F(ConfigSync, a_listed_table_that_never_arrives_ends_with_the_data_failure_after_the_bound) {
    servers.reply("020100", {{"stat", 1},
                             {"info_Area", json::array({json::array({"9001", 3}), json::array({"9002", 2})})},
                             {"info_Common", json::array()}});
    // The server sends 9001 but never 9002, and keeps its total.
    servers.reply("020101", {{"stat", 1}, {"info", {row("9001", 3, {{1, "九品"}})}}, {"ver", 5}});
    // After the first pass 9001 is stored, giving a total of 3 against 5. Unlike totals that
    // merely disagree, a listed table is still missing here, so the completion must not run.
    EXPECT_EQ(sync(5), 0);
    const auto fetches = servers.received("020101");
    // The second pass still made progress (it asked for less); two more without any end it.
    ASSERT_EQ(fetches.size(), 4u);
    EXPECT_EQ(fetches[0].data["action"], json({"9001", "9002"}));
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(fetches[k].data["action"], json({"9002"}));
    ASSERT_EQ(servers.dialogs.size(), 1u);
    EXPECT_EQ(servers.dialogs[0].lines, std::vector<std::string>{"数据异常!"});
    // The failure has to release the waiting spinner as well as show the dialog; confirming the
    // dialog then leads back to the route view.
    EXPECT_FALSE(servers.spinner);
    servers.pressOk();
    EXPECT_EQ(servers.scenes, std::vector<std::string>{"default.routeView"});
    // A new sync starts with a fresh bound and goes through once the server sends the table.
    servers.reply("020101", {{"stat", 1}, {"info", {row("9002", 2, {{1, "门客"}})}}, {"ver", 5}});
    // The version list set above still applies. The 3 kept from 9001 and the 2 that now arrive for
    // 9002 make 5, so the sync completes.
    EXPECT_EQ(sync(5), 1);
}

TEST_F(ConfigSync, a_refusal_ends_the_sync_without_the_completion) {
    area()["9001"] = row("9001", 3);
    servers.reply("020100", {{"stat", 0}, {"msg", "no"}});
    // The totals differ, 3 against 4, so the list is requested and refused with stat 0. The player
    // sees one dialog and the completion never runs.
    EXPECT_EQ(sync(4), 0);
    EXPECT_EQ(servers.dialogs.size(), 1u);
}
