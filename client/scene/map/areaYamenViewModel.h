#pragma once
// The district court of a cross-server contest: the yamen's cases fought against players of the
// other district on the area-rank server, with the two districts' totals, the own district's
// place and the event's windows. The screen keeps one model for the run.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "scene/map/yamenTexts.h"
#include "scene/map/yamenViewModel.h"

namespace scene::map {

namespace areaYamen {

// [areaType, total score], in the order the server sent them.
using Totals = std::vector<std::pair<int64_t, int64_t>>;

// The leading district: the first row when its score is greater, else the second (a tie goes to
// the second). No winner without two rows.
std::optional<int64_t> winAreaType(const Totals& totals);
// The own district's place (1 or 2, the last place holding its score, so 2 on a tie); 0 when the
// own district is not in the totals.
int areaRank(const Totals& totals, int64_t own);

enum class Window { running, reward, over };
// Running before aEnd, the reward period from aEnd to iEnd (both included), then over.
Window windowAt(int64_t now, int64_t aEnd, int64_t iEnd);

// The hint box's lines: kind 1 the reward period (the leading district's number as the second
// piece of the second line), kind 2 a player who does not take part; nothing for other kinds.
std::vector<yamen::Pieces> noEntryHint(int kind, std::optional<int64_t> winPlat);

}  // namespace areaYamen

class areaYamenViewModel : public yamenViewModel {
  public:
    areaYamenViewModel();

    // The player's own district, taken once when the model is made.
    const int64_t areaType;
    struct AreaData {
        areaYamen::Totals aeraTotalInfo;
        int64_t enemyAreaType = 0;
        bool isActiveOver = false;
        bool isShowDetails = true;
        bool isFirstEnterYaMen = true;
    } area;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    // The totals from the first element of the reply's aInfo; a reply without it keeps them.
    void refreshData(const reply::Value& reply);

    std::optional<int64_t> getWinAreaType() const { return areaYamen::winAreaType(area.aeraTotalInfo); }
    int getAreaRank() const { return areaYamen::areaRank(area.aeraTotalInfo, areaType); }
    std::vector<yamen::Pieces> getNoEntryHint(int kind) const;
    // The event's time record (contest type 3); absent when the table lacks it.
    struct Times {
        int64_t aStart = 0, aEnd = 0, iEnd = 0;
    };
    static std::optional<Times> eventTimes();
    // "【N区】" of the other district, shown in front of an opponent's name.
    std::string districtLabel() const;

  protected:
    nlohmann::json command(std::string_view yamenCode) const override;
    bool namesNoticeRow() const override { return false; }
    void refreshData(std::string_view yamenCode, const reply::Value& reply) override;
};

}  // namespace scene::map
