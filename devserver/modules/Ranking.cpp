/*
 * Merges the area's roles with the content's regulars, sorts them by score and walks the result
 * once, taking the caller's place and the first rows to show.
 */
#include "devserver/modules/Ranking.h"

#include <algorithm>

namespace devserver {

Ranking rankBy(Call& c, const std::string& module, const json& regulars, std::size_t shown) {
    struct Row {
        std::string name;
        std::int64_t score;
        bool me;
    };
    std::vector<Row> rows;
    for (Player* p : c.world.players()) {
        if (p->area != c.player.area || !p->hasRole) continue;
        const std::int64_t score = whole(field(p->module(module), "score"));
        if (score > 0 || p == &c.player) rows.push_back({text(p->nickName), score, p == &c.player});
    }
    for (const auto& r : listOf(regulars)) rows.push_back({text(at(r, 1)), whole(at(r, 2)), false});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    Ranking out{"未上榜", json::array()};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // The place counts from 1 and is found beyond the shown rows too. A caller with score 0 is
        // listed but stays unplaced.
        if (rows[k].me && rows[k].score > 0) out.place = static_cast<std::int64_t>(k) + 1;
        if (k < shown) out.rows.push_back({rows[k].name, 0, rows[k].score});
    }
    return out;
}

}  // namespace devserver
