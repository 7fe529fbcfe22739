// Configuration mapping after login: a reply of some 3,300 rows over nine tables mapped by the
// project's schema, the rebuild of every named table, and the sync when the totals agree (the
// usual start: nothing is fetched, everything is mapped).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "engine/core/Paths.h"
#include "hotModel/requireFix.h"
#include "sdks/nativeBridge.h"
#include "sdks/nativeBridgeStub.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int64_t kArea = 12;

// Rows for a schema entry: numbers, names as Chinese texts, nested columns as lists of rows.
json rowsFor(const json& entry, int count, int nested = 3) {
    json rows = json::array();
    const auto& fields = entry["fields"];
    for (int i = 0; i < count; ++i) {
        json row = json::array();
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const auto& column = fields[f];
            if (column.is_object()) {
                row.push_back(rowsFor(column, nested, 0));
            } else if (column.get<std::string>().find("name") != std::string::npos ||
                       column.get<std::string>().find("Name") != std::string::npos) {
                row.push_back("名称" + std::to_string(i));
            } else {
                row.push_back(i + 1 + static_cast<int>(f) * 7);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

struct Fixture {
    json reply = json::array();  // config rows, as the fetch reply's "info" holds them
    std::size_t rows = 0;
    int64_t total = 0;
    fs::path docs = fs::temp_directory_path() / ("config_bench_" + std::to_string(::getpid()));

    Fixture() {
        const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
        fs::create_directories(docs);
        engine::paths::setResourceRoot(source.string());
        engine::paths::setDocumentsDir(docs.string());
        nativeBridge::install(nativeBridgeStub::make());
        requireFix::unloadAll();
        serverData::resetForTests();
        storageData::resetForTests();
        storageData::init();
        runtimeData::data.routeData = {
            {"url", {{{"areaType", kArea}, {"ser_Url", "http://127.0.0.1:1/game"}}}}};
        runtimeData::setAreaType(kArea);

        // Table id -> rows: the big lists of a live server, two indexed tables, a nested one.
        const std::vector<std::pair<const char*, int>> tables = {{"9001", 40},  {"9002", 300},  {"9003", 600},
                                                                 {"9004", 400}, {"9008", 1200}, {"9009", 500},
                                                                 {"9011", 16},  {"9013", 100},  {"9014", 50}};
        const auto& schema = serverData::schema();
        int version = 1;
        for (const auto& [id, count] : tables) {
            reply.push_back(json::array({id, version, rowsFor(schema[id], count)}));
            total += version++;
            rows += static_cast<std::size_t>(count);
        }
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(docs, ec);
    }

    // The reply's rows in the area store, as the sync leaves them.
    void store() const {
        auto& area = storageData::getAreaConfig(kArea)["server"];
        for (const auto& row : reply) area[row[0].get<std::string>()] = row;
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void BM_MapConfigReply(benchmark::State& state) {
    const auto& f = fixture();
    for (auto _ : state)
        for (const auto& row : f.reply) benchmark::DoNotOptimize(serverData::mapConfig(row));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.rows));
}
BENCHMARK(BM_MapConfigReply)->Unit(benchmark::kMillisecond);

void BM_LoadAllConfig(benchmark::State& state) {
    const auto& f = fixture();
    f.store();
    for (auto _ : state) {
        serverData::loadAllConfig();
        benchmark::DoNotOptimize(serverData::data);
    }
    if (serverData::data["mapStronghold"].size() != 1200) state.SkipWithError("the tables were not mapped");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.rows));
}
BENCHMARK(BM_LoadAllConfig)->Unit(benchmark::kMillisecond);

// Equal totals: the built-in rows join the common store, the totals are compared and every
// table is mapped; no request is sent.
void BM_SyncEqualTotals(benchmark::State& state) {
    const auto& f = fixture();
    f.store();
    int done = 0;
    for (auto _ : state) serverData::checkConfigTotalVer(f.total, [&done] { ++done; });
    if (done != static_cast<int>(state.iterations())) state.SkipWithError("the totals did not agree");
}
BENCHMARK(BM_SyncEqualTotals)->Unit(benchmark::kMillisecond);

}  // namespace
