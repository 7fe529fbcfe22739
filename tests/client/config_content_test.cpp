// The game's content: the built-in chapters, the client tables and the local server's tables hold
// together, position by position, as the screens that read them expect.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "data/clientData.h"
#include "data/fixationConfig.h"
#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "support/harness/ClientHarness.h"
#include "support/TestEnv.h"
#include "support/transport_env.h"

using nlohmann::json;

namespace {

// Each test starts with the client tables initialised and the local server's rows mapped under
// their schema names, so that ids found in one can be looked up in the other. The checks lean on
// one convention: ids start at 1, and the row with id k stands at index k - 1.
class Content : public testsupport::TransportEnv {
  protected:
    void SetUp() override {
        TransportEnv::SetUp();
        clientData::init();
        const json& reply = harness::serverTables();
        for (const auto& row : reply["info"]) {
            // A row's first value is its table id, and the schema entry under that id gives the
            // name the tests use. mapConfig gets the whole row because it needs the same id to
            // find the field names.
            const auto& entry = serverData::schema()[row[0].get<std::string>()];
            server[entry["name"].get<std::string>()] = serverData::mapConfig(row);
        }
    }
    // An unknown name is not an error here: operator[] adds it as null. Its size is then 0, so
    // has() answers false for whatever id is asked.
    const json& table(const std::string& name) { return server[name]; }
    // This checks the range and not the row itself. With 60 servants, ids 1 to 60 pass while 0 and
    // 61 fail. That is enough for the list tables, whose row k is shown to carry id k by the first
    // test; for a keyed table the size would prove nothing about ids.
    bool has(const std::string& name, int64_t id) {
        const auto& t = table(name);
        return id >= 1 && id <= static_cast<int64_t>(t.size());
    }
    json server = json::object();  // the local server's tables, mapped
};

// The other tests turn an id into an index by taking 1 away, so a gap, a repeated id or a
// reordered row in one of these tables would make them read the wrong row. The exact row counts
// also catch rows lost at the end, which the position check alone would miss.
TEST_F(Content, the_local_servers_list_tables_hold_row_k_at_position_k) {
    struct Case {
        const char* table;
        const char* key;
        std::size_t rows;
    } cases[] = {{"office", "officeLV", 18}, {"servants", "servantID", 60},   {"books", "bookID", 40},
                 {"servantLV", "lv", 400},   {"specialty", "specialtyID", 4}, {"props", "propID", 213},
                 {"wife", "wifeID", 26}};
    for (const auto& c : cases) {
        const auto& t = table(c.table);
        ASSERT_TRUE(t.is_array()) << c.table;
        EXPECT_EQ(t.size(), c.rows) << c.table;
        for (std::size_t k = 1; k <= t.size(); ++k) EXPECT_EQ(t[k - 1][c.key], k) << c.table << " row " << k;
    }
    EXPECT_EQ(table("office")[0]["name"], "从九品");
    EXPECT_EQ(table("office")[17]["name"], "正一品");
    // The vip table is keyed by level, from 0.
    for (int lv = 0; lv <= 9; ++lv) EXPECT_EQ(table("vip")[std::to_string(lv)]["vipLV"], lv);
    // The servant items of the client tables are these items of the server's.
    for (const auto& [id, pill] : clientData::data["servantProps"].items())
        EXPECT_EQ(table("props")[std::stoi(id) - 1]["name"], pill["name"]) << id;
    // The lookup by id - 1 goes through a const reference and is not bounds-checked, so an id
    // added here must lie within the 213 rows expected above.
    for (int id : {71, 72, 99, 115, 129, 184})
        EXPECT_FALSE(table("props")[id - 1]["name"].get<std::string>().empty());
    // Every servant's books and every wife skill's servant exist.
    for (const auto& s : table("servants"))
        for (const auto& group : s["books"])
            for (const auto& book : group) EXPECT_TRUE(has("books", book.get<int64_t>())) << s["name"];
    // The servant's id is the second value of a skill's effectFormat.
    for (const auto& w : table("wife"))
        for (const auto& skill : w["skill"])
            EXPECT_TRUE(has("servants", skill["effectFormat"][1].get<int64_t>()));
}

TEST_F(Content, the_built_in_campaign_has_every_chapter_in_order) {
    // The built-in chapters are stored as a raw config row, so they go through the same mapping as
    // the server's tables before their fields can be read by name.
    const auto chapters = serverData::mapConfig(fixationConfig::data()["9006"]);
    ASSERT_EQ(chapters.size(), 80u);  // the last unlock waits for chapter 80
    // Both carry over from chapter to chapter: prestige is the previous chapter's value, and
    // prisoners counts the numbered bosses so far. Starting from 0 makes the first chapter's
    // prestige positive.
    int64_t prestige = 0, prisoners = 0;
    for (std::size_t k = 1; k <= chapters.size(); ++k) {
        const auto& c = chapters[k - 1];
        EXPECT_EQ(c["mapID"], k);
        for (const char* text : {"name", "bossName", "bossScript", "bossSynopsis", "title"})
            EXPECT_FALSE(c[text].get<std::string>().empty()) << k << " " << text;
        EXPECT_GE(c["imageID"].get<int>(), 1);
        EXPECT_LE(c["imageID"].get<int>(), 11);
        // The bounds are those of the office table, which has 18 rows.
        EXPECT_GE(c["bossOfficeLV"].get<int>(), 1);
        EXPECT_LE(c["bossOfficeLV"].get<int>(), 18);
        // The rise must be strict, so two chapters with equal prestige fail.
        EXPECT_GT(c["prestige"].get<int64_t>(), prestige) << k;
        prestige = c["prestige"].get<int64_t>();
        // Caught bosses are numbered in chapter order; the prison opens with chapter 2.
        if (c["prisonerID"] != 0) {
            // A chapter with prisonerID 0 does not move the counter. The ids 0, 1, 0, 2 therefore
            // pass, while 0, 1, 0, 3 fail at the last one.
            EXPECT_EQ(c["prisonerID"], ++prisoners) << k;
        }
    }
    EXPECT_NE(chapters[1]["prisonerID"], 0);
}

TEST_F(Content, stronghold_dialogues_speak_with_the_cast) {
    const auto& story = clientData::data["passStory"];
    const auto& cast = story["roleIndex"];
    ASSERT_EQ(cast.size(), 53u);
    EXPECT_EQ(cast[0], (json{{"roleType", 0}, {"roleID", 0}, {"name", ""}}));
    EXPECT_EQ(cast[1]["name"], "我");
    std::set<int> types;
    for (const auto& role : cast) {
        const int type = role["roleType"];
        types.insert(type);
        // What roleID refers to depends on roleType: for 2 it is a servant's id, for 4 a wife's
        // id, whose name must also match the wife table. Roles of other types are not looked up.
        if (type == 2) {
            EXPECT_TRUE(has("servants", role["roleID"].get<int64_t>())) << role;
        } else if (type == 4) {
            EXPECT_EQ(table("wife")[role["roleID"].get<int>() - 1]["name"], role["name"]);
        }
    }
    // Comparing whole sets works both ways: each type from 0 to 6 is used by some role, and no
    // role has a type outside them.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    const auto& chapters = story["passText"];
    ASSERT_GE(chapters.size(), 10u);
    for (const auto& strongholds : chapters) {
        ASSERT_EQ(strongholds.size(), 6u);  // every stronghold of a told chapter has its lines
        for (const auto& lines : strongholds) {
            ASSERT_FALSE(lines.empty());
            for (const auto& line : lines) {
                EXPECT_GE(line["roleIndex"].get<int>(), 1);
                EXPECT_LE(line["roleIndex"].get<int>(), 53);
                EXPECT_FALSE(line["content"].get<std::string>().empty());
            }
        }
    }
}

TEST_F(Content, shortcuts_lead_to_screens_navigation_knows) {
    const auto& known = screens::gameScreenNames();
    const std::set<std::string> names(known.begin(), known.end());
    // The set drops repeats, so equal sizes mean that no screen name is listed twice.
    EXPECT_EQ(names.size(), known.size());
    // Every screen a build registers is one of the game's.
    for (const auto& scene : engine::composer::registeredScenes()) {
        const auto name = screens::screenName(scene);
        // Registered scenes whose names start with none of these folders are passed over.
        for (const char* folder : {"default.", "home.", "map.", "active."})
            if (name.starts_with(folder)) {
                EXPECT_TRUE(names.contains(name)) << name;
            }
    }
    const auto& shortcuts = clientData::data["gotoScene"];
    ASSERT_TRUE(shortcuts.contains("10") && shortcuts.contains("24"));  // the activity shops' shortcuts
    for (const auto& [id, row] : shortcuts.items()) {
        const auto address = row["address"].get<std::string>();
        // An address may be one that find() resolves or a full name from the list; either is
        // enough.
        EXPECT_TRUE(screens::find(address) || names.contains(address)) << id << " " << address;
    }
}

TEST_F(Content, visits_items_and_books_name_what_the_tables_hold) {
    // The const reference matters: looking up a missing key cannot quietly add an empty entry to
    // the shared client tables.
    const auto& data = clientData::data;
    const auto& wives = table("wife");
    // One meeting story for every wife, at her own place; at least one story of every other kind.
    const auto& met = data["findType"]["1"];
    ASSERT_EQ(met.size(), wives.size());
    for (const auto& row : met) {
        // Despite its key, name holds a wife's id as a number, so 7 reads wives[6].
        const auto& wife = wives[row["name"].get<int>() - 1];
        EXPECT_EQ(row["place"], wife["place"]);
        EXPECT_FALSE(row["bMarry"].get<std::string>().empty());
        EXPECT_FALSE(row["aMarry"].get<std::string>().empty());
    }
    for (const char* kind : {"2", "3", "4"}) EXPECT_FALSE(data["findType"][kind].empty()) << kind;
    for (int place = 1; place <= 12; ++place) {
        const auto& people = data["findIntro"][std::to_string(place)];
        EXPECT_FALSE(people.empty()) << place;
        for (const auto& person : people)
            if (person["wifeID"] != 0) {
                // A wifeID of 0 marks someone who is not a wife. Anyone else must be listed under
                // the place her own row in the wife table gives.
                EXPECT_EQ(wives[person["wifeID"].get<int>() - 1]["place"], place);
            }
    }
    // The keys are item ids written as text and the values must be real booleans, since
    // get<bool>() throws on a number.
    for (const auto& [id, on] : data["needShowServantListProp"].items()) {
        EXPECT_TRUE(on.get<bool>());
        EXPECT_TRUE(has("props", std::stoi(id))) << id;
    }
    for (const char* id : {"27", "28", "5", "110"})
        EXPECT_TRUE(data["needShowServantListProp"].contains(id)) << id;
    for (const auto& [item, servant] : data["getServantProp"].items()) {
        EXPECT_TRUE(has("props", std::stoi(item)));
        EXPECT_TRUE(has("servants", servant.get<int64_t>()));
    }
    // Only the first value of each list is checked as an item id.
    for (const auto& [specialty, items] : data["book"]["strongProps"].items())
        EXPECT_TRUE(has("props", items[0].get<int64_t>())) << specialty;
}

}  // namespace
