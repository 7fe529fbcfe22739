#pragma once
// What the daily ladders share (the expedition's waves, the voyage's cities): the slots of a
// step's possible drops, the chooser of the last step of a one-key run with its cost against
// what the player holds, and the ranking of the feature's scores with the player's own line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "gamelib/gUI_icons.h"
#include "model/awardEntry.h"
#include "tools/life.h"

namespace engine {
class Group;
}
namespace gUI {
class Dialog;
}

namespace scene::map::ladder {

// Slot k of a step's drops, named "slot<k>": the entry's icon at `scale` over a looping glow
// ("effLight"), or an empty frame without one.
std::shared_ptr<gUI::IconGroup> dropSlot(engine::Group* parent, int k, const std::optional<userModel::AwardEntry>& entry,
                                         double scale);

struct Art {
    std::string inner;   // the dark plate behind the texts
    std::string bubble;  // the marker over the slider's knob
};

struct ChooserOptions {
    engine::Group* parent = nullptr;
    life::Owner owner;
    std::string name, title, ask;  // "tradeOneKey", "一键通商", "请选择需要推到的据点："
    std::string unit;              // what is paid: "银两", "士兵"
    std::string goText;            // the trade button's label
    Art art;
    int64_t first = 1, count = 1;                   // steps first .. first + count - 1
    std::function<int64_t()> held;                  // what the player holds now
    std::function<std::optional<int64_t>(int64_t)> cost;  // the run's cost up to a step
    std::function<bool()> refused;                  // the day's end: shows its notice
    // Sends the run to the chosen step; `close` removes the chooser once the reply is in.
    std::function<void(int64_t chosen, std::function<void()> close)> go;
};
void openChooser(const ChooserOptions& options);

struct RankOptions {
    engine::Group* parent = nullptr;
    life::Owner owner;
    std::string name, title, scoreHead;  // "tradeRank", "通商排行", "通商分数"
    std::string rowsKey;                 // the reply's rows: [nickname, -, score]
    Art art;
    std::string medal;  // the top three's medal, followed by 1 to 3 and ".png"
    std::string badge;  // the plain badge from the fourth on
    double listWidth = 620, listHeight = 750;
};
void openRank(const RankOptions& options, const nlohmann::json& reply);

}  // namespace scene::map::ladder
