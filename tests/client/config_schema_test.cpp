/*
 * Turns raw config rows into tables and checks the shape of the result. mapConfig takes a row of
 * table id, version and data rows, finds the id in the schema, and gives back a list, an object
 * keyed by one column, or the data unchanged. The built-in rows must have that same form, and the
 * client tables take wife texts from the mapped server data. The schema and the data live in
 * process-wide state, so a test that patches the schema must reset what was already loaded before
 * mapping again.
 */
#include <gtest/gtest.h>

#include "data/clientData.h"
#include "data/fixationConfig.h"
#include "data/serverData.h"
#include "hotModel/hotMod.h"
#include "hotModel/requireFix.h"
#include "support/transport_env.h"

using nlohmann::json;

class ConfigMapping : public testsupport::TransportEnv {};

TEST_F(ConfigMapping, schema_holds_the_base_entries_with_their_index_columns) {
    const auto& schema = serverData::schema();
    for (int id = 9001; id <= 9015; ++id) EXPECT_TRUE(schema.contains(std::to_string(id))) << id;
    EXPECT_EQ(schema["9011"]["name"], "vip");
    // indexBy counts columns from 1, so this is the first column, vipLV. A table without indexBy
    // stays a list in row order.
    EXPECT_EQ(schema["9011"]["indexBy"], 1);
    EXPECT_EQ(schema["9013"]["indexBy"], 1);
    EXPECT_FALSE(schema["9001"].contains("indexBy"));
}

TEST_F(ConfigMapping, maps_lists_indexed_records_nested_columns_and_absent_trailing_values) {
    // vip indexed by vipLV whatever the row position; a later row with the same key wins.
    auto vip = serverData::mapConfig(json::array({"9011", 3, {{2, 10}, {3, 30, 300}, {1, 5}, {3, 31}}}));
    EXPECT_EQ(vip["3"]["minRMB"], 31);
    EXPECT_EQ(vip["2"]["vipLV"], 2);
    // The row {2, 10} stops before this field, so the key is left out instead of being set to
    // null.
    EXPECT_FALSE(vip["2"].contains("minGold"));

    auto office = serverData::mapConfig(json::array({"9001", 1, {{1, "九品"}, {2, "八品", 100}}}));
    ASSERT_TRUE(office.is_array());
    EXPECT_EQ(office[1]["name"], "八品");
    EXPECT_EQ(office[1]["exp"], 100);

    // The map table names imageID twice; position 8 wins.
    auto map = serverData::mapConfig(json::array({"9006", 0, {{1, "第一章", 11, 4, "b", "s", "y", 88}}}));
    EXPECT_EQ(map[0]["imageID"], 88);

    // The skill column holds rows of its own, which are mapped with their own field names: in the
    // one skill here the fourth value, 10, becomes maxLV and the fifth, 3, becomes skillID.
    auto wife = serverData::mapConfig(
        json::array({"9014", 2, {{7, "婉儿", 0, "info", 0, "郡主", {{5, "技能", {1, 2}, 10, 3, 1}}, 2, 9}}}));
    EXPECT_EQ(wife[0]["skill"][0]["maxLV"], 10);
    EXPECT_EQ(wife[0]["skill"][0]["skillID"], 3);
    EXPECT_EQ(wife[0]["charm"], 9);
}

TEST_F(ConfigMapping, tables_without_fields_map_by_index_or_pass_rows_through) {
    hotMod::tPackageContentCache["data.configSchema.base"] =
        json{{"9101", {{"name", "byIndex"}, {"indexBy", 2}}}, {"9102", {{"name", "raw"}}}}.dump();
    // Both resets come after the cache is written, so that the next mapConfig reads the patched
    // schema and not the one already loaded.
    requireFix::unloadAll();
    serverData::resetForTests();
    // With indexBy 2 the second column gives the key, so {1, "a"} is stored under "a". The text
    // among the rows is skipped.
    EXPECT_EQ(serverData::mapConfig(json::array({"9101", 1, {{1, "a"}, {2, "b"}, "not a row"}})),
              (json{{"a", {1, "a"}}, {"b", {2, "b"}}}));
    EXPECT_EQ(serverData::mapConfig(json::array({"9102", 1, {{1, 2}, {3}}})), json({{1, 2}, {3}}));
    // Unknown tables and malformed config rows map to nothing rather than crashing.
    EXPECT_TRUE(serverData::mapConfig(json::array({"9999", 1, {{1}}})).is_null());
    EXPECT_TRUE(serverData::mapConfig(json::array({"9102", 1})).is_null());
    EXPECT_TRUE(serverData::mapConfig(json("9102")).is_null());
}

TEST_F(ConfigMapping, built_in_rows_are_version_zero_config_rows) {
    const auto& rows = fixationConfig::data();
    ASSERT_TRUE(rows.contains("9006"));
    for (const auto& [id, row] : rows.items()) {
        // The shape is asserted first because the next checks read the row by position.
        ASSERT_TRUE(row.is_array() && row.size() == 3) << id;
        EXPECT_EQ(row[0], id);
        EXPECT_EQ(row[1], 0);
    }
}

TEST_F(ConfigMapping, client_tables_index_servant_items_and_copy_wife_texts) {
    clientData::init();
    const auto& data = clientData::data;
    EXPECT_EQ(data["servantPropsIndex"]["5"]["propID"], 9);
    EXPECT_EQ(data["servantPropsIndex"]["5"]["name"], "武力丹");
    EXPECT_EQ(data["servantProps"].size(), 16u);
    EXPECT_FALSE(data["alliancePosition"]["1"]["limit"]["isAllianceQuit"]);
    EXPECT_TRUE(data["alliancePosition"]["4"]["limit"]["isAllianceQuit"]);
    EXPECT_EQ(data["sceneUnlockConfig"].size(), 11u);
    EXPECT_EQ(data["sceneUnlockConfig"][8]["condition"]["cNum"], 80);
    // Entry id - 1 is the number of lines expected for rule set id, so set "1" has 4 and set "10"
    // has 12.
    const std::vector<std::size_t> ruleRows = {4, 2, 2, 5, 5, 3, 2, 1, 2, 12};
    for (std::size_t id = 1; id <= ruleRows.size(); ++id)
        EXPECT_EQ(data["systemRules"][std::to_string(id)].size(), ruleRows[id - 1]) << id;
    EXPECT_TRUE(data["passStory"].contains("roleIndex"));

    // Three people cover the cases of the copy: wife 7 has a row in the server data, 0 is no wife,
    // and wife 8 has no row. Both tables must be in place before initData runs, as it does the
    // copying.
    clientData::data["findIntro"] = {{"1",
                                      {{{"wifeID", 7}, {"intro", "old"}, {"ID", "x"}},
                                       {{"wifeID", 0}, {"intro", "keep"}},
                                       {{"wifeID", 8}, {"intro", "missing"}}}}};
    serverData::data["wife"] = json::array({{{"wifeID", 7}, {"info", "新介绍"}, {"sIdentity", "郡主"}}});
    clientData::initData();
    const auto& people = clientData::data["findIntro"]["1"];
    EXPECT_EQ(people[0]["intro"], "新介绍");
    // ID is overwritten with the wife's sIdentity, not with a number.
    EXPECT_EQ(people[0]["ID"], "郡主");
    EXPECT_EQ(people[1]["intro"], "keep");
    EXPECT_EQ(people[2]["intro"], "missing");
}
