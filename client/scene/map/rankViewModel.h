#pragma once
// The ranking hall's model: the three local rankings of the player's area ("120100"), the two
// cross-server rankings ("200100"), each list's daily worship flag, the target of a worship and
// the two worship commands ("120101", "200101"). Lists hold exactly the rows the server sent, in
// its order: a row's position is its rank.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/SceneModel.h"

namespace scene::map {

// What the worship popup shows: the worshipped figure, its speech and the gain.
struct WorshipShow {
    int64_t miracle = 0;       // above 0: the worship miracle was triggered (local only)
    int64_t worshipLevel = 0;  // row of the speech table "rank"
    int64_t officeLV = 1;
    int64_t figureID = 1;
    std::string name;
    int64_t honorID = 84;
    std::optional<int64_t> gold;  // ingots gained by a local worship
    std::optional<int64_t> exp;   // merit gained by a cross-server worship (wins over gold)
};

class rankViewModel : public SceneModel {
  public:
    // A rank as the server sends it: a number, or a text meaning "not ranked".
    struct Rank {
        std::optional<int64_t> number;
        std::string shown;  // what the own standing shows
    };
    struct LocalRow {
        std::string nickname;
        int64_t officeLV = 1;
        std::optional<int64_t> value;  // influence or intimacy
        std::string valueText;         // the campaign list's map detail identifier
        int64_t userID = 0;
        int64_t honorID = 84;
    };
    struct CrossPlayer {
        std::optional<int64_t> areaType;
        std::string nickname;
        int64_t influence = 0;
        std::optional<int64_t> userID;
    };
    struct CrossAlliance {
        std::optional<int64_t> areaType;
        std::string name;
        int64_t influence = 0;
        int64_t level = 1;
        std::optional<int64_t> allianceID;
        std::string leader;
        int64_t members = 0;
    };
    struct CrossRank {
        std::vector<CrossPlayer> fluence;
        std::vector<CrossAlliance> alliance;
        int64_t worship[2] = {0, 0};         // cross influence, cross alliance
        std::optional<Rank> ownRank;         // absent: not on the cross influence list
        std::optional<std::string> ownAllianceName;
        std::optional<Rank> ownAllianceRank;  // absent: no alliance on the cross list
    };
    struct Data {
        std::vector<LocalRow> influence, point, favor;
        Rank influenceRank{0, "0"}, pointRank{0, "0"}, favorRank{0, "0"};
        int64_t influenceWorship = 0, pointWorship = 0, favorWorship = 0;
        int64_t iGetGold = 0;
        int64_t miracle = 0;
        CrossRank crossRank;
    } data;

    // Draws a whole number 1..n; the client's generator unless a test hands its own.
    using Draw = std::function<int64_t(int64_t n)>;
    void setDraw(Draw draw) { draw_ = std::move(draw); }

    void reqLocalRank(std::function<void()> done);
    void reqCrossRank(std::function<void()> done);
    // Local rank types 1 influence, 2 campaign, 3 intimacy.
    void reqWorship(int rankType, std::function<void(const WorshipShow&)> done);
    // Cross rank types 4 influence, 5 alliance; iType is the flag's index (1 or 2).
    void reqCrossWorship(int rankType, int iType, std::function<void(const WorshipShow&)> done);

    // The drawn target of a local worship: never the player's own row; none on an empty list or
    // one holding only the player.
    std::optional<LocalRow> getWorship(int rankType) const;

    const std::vector<LocalRow>& localList(int rankType) const;
    const Rank& localRank(int rankType) const;
    int64_t localFlag(int rankType) const;

    // The speech of a worship level: two ideographic spaces and the row's content.
    static std::string speechOf(int64_t worshipLevel);
    // Row 5 of the miracle table's `multiple`.
    static int64_t worshipMultiple();
    // The gains the popup plays in turn: a miracle splits the gold in two when it reaches `multiple`.
    static std::vector<int64_t> goldGains(const WorshipShow& show);

  private:
    int64_t& flag(int rankType);
    int64_t draw(int64_t n) const;
    Draw draw_;
};

}  // namespace scene::map
