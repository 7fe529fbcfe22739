// The alliance battle's duel chain runs inside the fight reply's handler, before the playback's
// first frame: the whole chain for two full rosters, every member holding an ambush (the most
// duels a roster can bring), and rosters of plan-8 streakers.
#include <benchmark/benchmark.h>

#include <string>

#include "wire/AllianceDuel.h"

namespace {

using namespace allianceDuel;

Rules rules() {
    Rules r;
    for (int64_t lv = 1; lv <= 10; ++lv) r.positionAdd[lv] = {{1, 10 + lv}, {2, 5 + lv}, {3, 2 + lv}, {4, lv}};
    r.plans[2] = planRuleOf(1, 10);
    r.plans[3] = planRuleOf(1, 20);
    r.plans[4] = planRuleOf(1, -20);
    r.plans[7] = planRuleOf(1, 50);
    r.plans[8] = planRuleOf(2, 5);
    return r;
}

// Fight values spread so that streaks of every length happen.
Team roster(int64_t members, int64_t salt, int64_t plan) {
    Team t{10, {}};
    for (int64_t i = 0; i < members; ++i) {
        const int64_t value = 100000 + (i * 7919 + salt * 104729) % 900000;
        const int64_t planID = plan >= 0 ? plan : (i % 8) + 1;
        t.members.push_back(Member{salt * 100000 + i, 1 + i % 4, "成员" + std::to_string(i), 1000 + i, value,
                                   Plan{planID, 0, 5000 + i, value / 2}});
    }
    return t;
}

void BM_allianceDuelChain(benchmark::State& state) {
    const auto r = rules();
    const auto left = roster(state.range(0), 1, state.range(1));
    const auto right = roster(state.range(0), 2, state.range(1));
    std::size_t duels = 0;
    for (auto _ : state) {
        auto outcome = calculateFightStream(left, right, r);
        duels = outcome.stream.size();
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["duels"] = static_cast<double>(duels);
}
// Plan -1: every plan in turn; 1: every member with an ambush; 8: every member a streaker.
BENCHMARK(BM_allianceDuelChain)->ArgsProduct({{50, 100, 500}, {-1, 1, 8}})->Unit(benchmark::kMicrosecond);

}  // namespace
