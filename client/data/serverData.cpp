/*
 * Keeps the stored config tables in step with the server and maps them into `data`. While the
 * local version total differs from the server's, checkConfigsVersion picks the tables to ask for,
 * updateConfigs stores the rows that come back, and check compares again with the new total. The
 * rows live inside storageData::data, so the save must be loaded and the area chosen first. The
 * passes share gProgress and gFetchInArea, so one sync must end before another starts. Once the
 * totals agree, or repeated passes find nothing to fetch, loadAllConfig builds `data` and `done`
 * runs.
 */
#include "data/serverData.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/fixationConfig.h"
#include "data/runtimeData.h"
#include "data/storageData.h"
#include "hotModel/requireFix.h"
#include "tools/debugLine.h"
#include "util/intlib.h"
#include "util/numText.h"

namespace serverData {

nlohmann::json data = nlohmann::json::object();

namespace {
std::optional<nlohmann::json> gSchema;

// A stored or sent table id as text (ids are digit texts; tolerate numbers).
std::optional<std::string> idText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    return std::nullopt;
}

bool isConfigRow(const nlohmann::json& row) {
    return row.is_array() && row.size() >= 3 && idText(row[0]) && row[2].is_array();
}

int64_t rowVersion(const nlohmann::json& row) {
    if (!row.is_array() || row.size() < 2) return 0;
    return numText::toInt(row[1]).value_or(0);
}

// The key of an indexed record: the value's text form ("3" for 3).
std::optional<std::string> keyText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

// indexBy counts columns from 1, so callers subtract 1; a missing or smaller value means the table
// has no key column.
std::optional<std::size_t> indexPosition(const nlohmann::json& entry) {
    auto it = entry.find("indexBy");
    if (it == entry.end() || !it->is_number_integer() || it->get<int64_t>() < 1) return std::nullopt;
    return static_cast<std::size_t>(it->get<int64_t>());
}

// Without a chosen area the store of area 0 is used. Each step of a sync looks the store up again,
// so the area must stay the same until the sync ends.
nlohmann::json& areaStore() {
    nlohmann::json area =
        runtimeData::data.areaType ? nlohmann::json(*runtimeData::data.areaType) : nlohmann::json(0);
    return storageData::getAreaConfig(area)["server"];
}

nlohmann::json& commonStore() {
    auto& common = storageData::data["CommonConfig"];
    if (!common.is_object()) common = nlohmann::json::object();
    return common;
}

// Progress of one sync. A pass makes progress when it asks for fewer tables than the pass
// before it; asking again after passes without progress cannot change the outcome.
struct Progress {
    int stalled = 0;                       // passes in a row without progress
    std::optional<std::size_t> lastAsked;  // tables the last pass asked for
};
Progress gProgress;
// Passes that ask for 5, 5 and 5 tables set stalled to 0, 1 and 2, so the third is the last; 5, 2
// and 1 keep it at 0.
const int kStallLimit = 2;
// The tables of the current fetch list, and whether each belongs to the area store.
std::map<std::string, bool> gFetchInArea;

Fetch gFetch;
std::function<void(const std::string& cmd)> gDataFailure;

// One request of the sync; the handler sees the reply of a success only.
void fetch(const nlohmann::json& request, std::function<void(const nlohmann::json* reply)> onReply) {
    // Without a queue the sync stops here and its `done` is never called.
    if (!gFetch) {
        debugLine("config sync: no request queue wired; " + request.value("cmd", "") + " not sent");
        return;
    }
    gFetch(request, [onReply = std::move(onReply)](const nlohmann::json& reply) { onReply(&reply); });
}
}  // namespace

const nlohmann::json& schema() {
    if (!gSchema) {
        gSchema = nlohmann::json::object();
        for (const auto& name : requireFix::listModules("data.configSchema")) {
            const auto* part = requireFix::require(name);
            if (!part || !part->is_object()) continue;
            // Entries without a text name are left out, as loadAllConfig files each table under
            // that name.
            for (const auto& [id, entry] : part->items())
                if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
                    (*gSchema)[id] = entry;
        }
    }
    return *gSchema;
}

// With indexBy 1 and fields ["id", "name"], the rows [[3, "a"]] become {"3": {"id": 3, "name":
// "a"}}; without indexBy the records form an array in row order. Cells beyond the fields are
// dropped, and fields beyond a short row are left out of its record.
nlohmann::json mapKeyValue(const nlohmann::json& entry, const nlohmann::json& rows) {
    const auto index = indexPosition(entry);
    nlohmann::json mapped = index ? nlohmann::json::object() : nlohmann::json::array();
    if (!rows.is_array()) return mapped;
    const auto& fields =
        entry.contains("fields") && entry["fields"].is_array() ? entry["fields"] : nlohmann::json::array();
    for (const auto& row : rows) {
        if (!row.is_array()) continue;
        nlohmann::json record = nlohmann::json::object();
        for (std::size_t i = 0; i < fields.size() && i < row.size(); ++i) {
            const auto& column = fields[i];
            if (column.is_string()) {
                record[column.get<std::string>()] = row[i];
            } else if (column.is_object() && column.contains("name") && column["name"].is_string()) {
                // A column given as an object describes a nested table: an array cell is mapped by
                // the column's own fields and indexBy, while another cell is copied as it is.
                record[column["name"].get<std::string>()] =
                    row[i].is_array() ? mapKeyValue(column, row[i]) : row[i];
            }
        }
        if (index) {
            // A row too short to hold the key column, or whose key is neither text nor number, is
            // skipped; with equal keys the last row wins.
            if (*index > row.size()) continue;
            if (auto key = keyText(row[*index - 1])) mapped[*key] = std::move(record);
        } else {
            mapped.push_back(std::move(record));
        }
    }
    return mapped;
}

// The schema entry decides the shape: fields give records, indexBy alone keeps whole rows under
// their keys, and with neither the rows are returned as sent. Thus indexBy 2 turns [[7, "a"]] into
// {"a": [7, "a"]}.
nlohmann::json mapConfig(const nlohmann::json& configRow) {
    if (!isConfigRow(configRow)) return nullptr;
    const auto& entries = schema();
    auto it = entries.find(*idText(configRow[0]));
    if (it == entries.end()) return nullptr;
    const auto& entry = *it;
    const auto& rows = configRow[2];
    if (entry.contains("fields")) return mapKeyValue(entry, rows);
    if (auto index = indexPosition(entry)) {
        nlohmann::json mapped = nlohmann::json::object();
        for (const auto& row : rows)
            if (row.is_array() && *index <= row.size())
                if (auto key = keyText(row[*index - 1])) mapped[*key] = row;
        return mapped;
    }
    return rows;
}

void loadAllConfig() {
    // Starting empty drops tables that are no longer stored; references into the old tables become
    // invalid.
    data = nlohmann::json::object();
    const auto& area = areaStore();
    const auto& common = commonStore();
    // The schema is a JSON object, so its ids come sorted as texts: "10001" before "9001".
    for (const auto& [id, entry] : schema().items()) {
        const nlohmann::json* row = area.contains(id)     ? &area[id]
                                    : common.contains(id) ? &common[id]
                                                          : nullptr;
        if (!row || !isConfigRow(*row)) continue;
        // If two ids share a name, the later in that order wins: "9001" over "10001".
        data[entry["name"].get<std::string>()] = mapConfig(*row);
    }
}

int64_t localTotal() {
    // Versions come from the server: a sum past the range stops at its end.
    int64_t total = 0;
    for (const auto& [id, row] : areaStore().items()) total = intlib::satAdd(total, rowVersion(row));
    // Area versions 3 and 4 and a common version 5 give 12; a built-in id in the common store adds
    // nothing.
    const auto& builtin = fixationConfig::data();
    for (const auto& [id, row] : commonStore().items())
        if (!builtin.contains(id)) total = intlib::satAdd(total, rowVersion(row));
    return total;
}

namespace {
void check(const nlohmann::json& serverTotal, std::function<void()> done) {
    auto& common = commonStore();
    // Adds built-in rows the store lacks, also those checkConfigsVersion removed as unlisted, so
    // that loadAllConfig finds them.
    for (const auto& [id, row] : fixationConfig::data().items())
        if (!common.contains(id) && isConfigRow(row)) common[id] = row;
    const auto local = localTotal();
    const auto server = numText::toInt(serverTotal);
    debugLine("config total: local " + std::to_string(local) + ", server " + serverTotal.dump());
    if (server && *server == local) {
        loadAllConfig();
        if (done) done();
        return;
    }
    if (gProgress.stalled >= kStallLimit) {
        if (gProgress.lastAsked == 0) {
            // Every listed table is held at its listed version; only the totals disagree.
            debugLine("config totals still differ after fetching nothing; going on with the stored tables");
            loadAllConfig();
            if (done) done();
            return;
        }
        // Listed tables never arrive: the login cannot go on with tables missing.
        debugLine("config tables asked for again and again never arrived");
        // `done` is not called on this way out; the failure report is the only signal.
        if (gDataFailure)
            gDataFailure("020101");
        else
            debugLine("config sync: no failure report wired");
        return;
    }
    checkConfigsVersion(std::move(done));
}
}  // namespace

void checkConfigTotalVer(const nlohmann::json& serverTotal, std::function<void()> done) {
    gProgress = Progress{};
    check(serverTotal, std::move(done));
}

void setFetch(Fetch fetch, std::function<void(const std::string& cmd)> reportDataFailure) {
    gFetch = std::move(fetch);
    gDataFailure = std::move(reportDataFailure);
}

void checkConfigsVersion(std::function<void()> done) {
    fetch({{"cmd", "020100"}}, [done](const nlohmann::json* reply) {
        nlohmann::json action = nlohmann::json::array();
        gFetchInArea.clear();
        auto select = [&](const char* listName, nlohmann::json& store, bool inArea) {
            std::map<std::string, bool> listed;
            if (reply && reply->contains(listName) && (*reply)[listName].is_array()) {
                for (const auto& item : (*reply)[listName]) {
                    if (!item.is_array() || item.empty()) continue;
                    auto id = idText(item[0]);
                    if (!id) continue;
                    listed[*id] = true;
                    auto version = item.size() > 1 ? numText::toInt(item[1]) : std::nullopt;
                    auto stored = store.find(*id);
                    // A stored version 3 is asked for again when 4 is listed and kept when 3 is; a
                    // stored version 0 is kept whatever is listed. An item without a version
                    // counts as listed at 0.
                    bool fetch = stored == store.end() ||
                                 (rowVersion(*stored) != version.value_or(0) && rowVersion(*stored) != 0);
                    if (fetch) {
                        // An id wanted for both stores is asked for once; the common list is gone
                        // through second, so its row then goes to the common store.
                        if (!gFetchInArea.contains(*id)) action.push_back(*id);
                        gFetchInArea[*id] = inArea;
                    }
                }
            }
            // Stored tables the server no longer lists are removed, since their versions would
            // keep the local total from matching.
            for (auto it = store.begin(); it != store.end();) {
                if (!listed.contains(it.key()))
                    it = store.erase(it);
                else
                    ++it;
            }
        };
        select("info_Area", areaStore(), true);
        select("info_Common", commonStore(), false);
        updateConfigs(action, done);
    });
}

void updateConfigs(const nlohmann::json& action, std::function<void()> done) {
    const std::size_t asked = action.is_array() ? action.size() : 0;
    if (asked == 0 || (gProgress.lastAsked && asked >= *gProgress.lastAsked))
        ++gProgress.stalled;
    else
        gProgress.stalled = 0;
    gProgress.lastAsked = asked;
    // An empty list is still sent: the reply brings the total that check compares next.
    fetch({{"cmd", "020101"}, {"action", action}}, [done](const nlohmann::json* reply) {
        if (!reply) return;
        if (reply->contains("info") && (*reply)["info"].is_array()) {
            for (const auto& row : (*reply)["info"]) {
                if (!isConfigRow(row)) continue;
                auto id = *idText(row[0]);
                auto asked = gFetchInArea.find(id);
                // Rows that were not asked for are ignored; for the others the recorded flag names
                // the store.
                if (asked == gFetchInArea.end()) continue;
                (asked->second ? areaStore() : commonStore())[id] = row;
            }
        }
        nlohmann::json total =
            reply->contains("ver_n") ? (*reply)["ver_n"] : reply->value("ver", nlohmann::json());
        check(total, done);
    });
}

// The request wiring and the rows in the save stay, so loadAllConfig can rebuild `data`
// afterwards.
void resetForTests() {
    data = nlohmann::json::object();
    gSchema.reset();
    gFetchInArea.clear();
    gProgress = Progress{};
}

}  // namespace serverData
