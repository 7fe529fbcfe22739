#pragma once
// Configuration tables sent by the server (and the built-in rows), mapped into named tables.
// A config row is [table id (digit text), version (0: built-in), rows]; the schema maps the
// positional rows of each table to named records.
#include <nlohmann/json.hpp>

#include <functional>

namespace serverData {

// Named tables, as the configuration schema maps them (e.g. data["servants"]).
extern nlohmann::json data;

// The schema: table id -> {name, fields?, indexBy?}, gathered from the data modules
// "data.configSchema.*" (later modules add tables; a later file wins for the same id).
const nlohmann::json& schema();

// Sends one command of the sync and hands over the reply of a success. Start-up wires the
// request queue (startup::wire); the sync's replies belong to the run. A sync whose tables never
// arrive reports a data failure of the command through `reportDataFailure`.
using Fetch = std::function<void(const nlohmann::json& request,
                                 std::function<void(const nlohmann::json& reply)> onReply)>;
void setFetch(Fetch fetch, std::function<void(const std::string& cmd)> reportDataFailure);

// Brings the stores up to the server's total, builds `data`, then calls `done`.
void checkConfigTotalVer(const nlohmann::json& serverTotal, std::function<void()> done);
// The two request steps of the sync ("020100" version list, "020101" fetch).
void checkConfigsVersion(std::function<void()> done);
void updateConfigs(const nlohmann::json& action, std::function<void()> done);

// Rebuilds `data` from the area store and the common store.
void loadAllConfig();
// The mapped form of one config row by the schema entry of its id (null without one).
nlohmann::json mapConfig(const nlohmann::json& configRow);
// Maps positional rows by a schema entry with `fields` (nested columns recursively).
nlohmann::json mapKeyValue(const nlohmann::json& entry, const nlohmann::json& rows);

// The local total: area-store versions plus common-store versions of non-built-in tables.
int64_t localTotal();

// Forgets the schema and the tables (tests, and after the patch store changed modules).
void resetForTests();

}  // namespace serverData
