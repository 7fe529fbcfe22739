/*
 * Replaces the global state that the record code reads with small known values before a test, and
 * puts defaults back afterwards. The player record, services and configuration are reset first,
 * then the client tables are built and the global table pointer is turned to them. Time and log
 * lines go through members of the fixture, so a test can set the clock and read what was logged.
 * Derived fixtures must call this SetUp before their own and this TearDown after it.
 */
#pragma once
// A clean player record, configuration store and client tables for each record test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "model/modelTables.h"
#include "model/userModel.h"

namespace modeltest {

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        userModel::init();
        userModel::services = {};
        // Both services capture this fixture, so they must be replaced before it is destroyed;
        // TearDown does that. The clock is read at each call, so a test moves time by assigning to
        // it.
        userModel::services.now = [this] { return clock; };
        userModel::services.log = [this](const std::string& line) { logLines.push_back(line); };
        // Must come before buildClientTables, which writes the specialty names into this same
        // object.
        serverData::data = nlohmann::json::object();
        buildClientTables();
        savedTables = modelTables::clientTables;
        modelTables::clientTables = &client;
    }

    void TearDown() override {
        // The pointer leads into a member of this fixture and would dangle if it were not put
        // back.
        modelTables::clientTables = savedTables;
        userModel::services = userModel::clientServices();
        serverData::data = nlohmann::json::object();
        userModel::init();
    }

    // A servant in the player's collection with books of the given specialty values.
    servantModel::Servant& addServant(int id, int lv, int64_t forceBook, int type = 0, bool owned = true) {
        // Stores a copy and returns a reference to it, so tests can go on changing the servant in
        // the player record. An existing servant with the same ID is replaced.
        auto s = servantModel::create();
        s.servantID = id;
        s.servantType = type;
        s.lv = lv;
        s.isLock = owned ? 0 : 1;
        s.isUserServant = 1;
        // With a single force book, the other three attributes have a base of 0, which makes stray
        // bonuses easy to spot.
        bookModel::Book b;
        b.specialtyID = 1;
        b.aptitude = forceBook;
        b.servantID = id;
        s.books.push_back(b);
        return userModel::data.servants[id] = s;
    }

    int64_t clock = 0;
    std::vector<std::string> logLines;
    nlohmann::json client;
    const nlohmann::json* savedTables = nullptr;

  private:
    void buildClientTables() {
        struct Pill {
            int propID;
            const char* name;
            int value, specialtyID, formatNum;
        };
        // Specialties run from 1 to 4 in the same order as the names set below, so 武力 is 1.
        const Pill pills[] = {
            {5, "武力丸", 500, 1, 1},     {6, "智力丸", 500, 2, 2},     {7, "政治丸", 500, 3, 3},
            {8, "魅力丸", 500, 4, 4},     {9, "武力丹", 1000, 1, 5},    {10, "智力丹", 1000, 2, 6},
            {11, "政治丹", 1000, 3, 7},   {12, "魅力丹", 1000, 4, 8},   {49, "武力散", 100, 1, 13},
            {50, "智力散", 100, 2, 14},   {51, "政治散", 100, 3, 15},   {52, "魅力散", 100, 4, 16},
            {110, "武力果", 5000, 1, 18}, {111, "智力果", 5000, 2, 19}, {112, "政治果", 5000, 3, 20},
            {113, "魅力果", 5000, 4, 21}};
        client = {
            {"servantProps", nlohmann::json::object()},
            {"servantPropsIndex", nlohmann::json::object()},
            {"baseAttr", {{"1", {{"name", "士兵"}}}, {"2", {{"name", "银两"}}}, {"4", {{"name", "元宝"}}}}},
            {"book", {{"upRatio", {{"1", 80}, {"2", 60}}}}}};
        for (const auto& p : pills) {
            nlohmann::json row = {{"propID", p.propID},
                                  {"name", p.name},
                                  {"value", p.value},
                                  {"specialtyID", p.specialtyID},
                                  {"formatNum", p.formatNum}};
            // The same row is entered under two keys, by prop ID and by formatNum: 武力丹 is found as
            // "9" here and as "5" in the index.
            client["servantProps"][std::to_string(p.propID)] = row;
            client["servantPropsIndex"][std::to_string(p.formatNum)] = row;
        }
        serverData::data["specialty"] = nlohmann::json::array({{{"specialtyID", 1}, {"name", "武力"}},
                                                               {{"specialtyID", 2}, {"name", "智力"}},
                                                               {{"specialtyID", 3}, {"name", "政治"}},
                                                               {{"specialtyID", 4}, {"name", "魅力"}}});
    }
};

}  // namespace modeltest
