#pragma once
// The contest interface: the panels the contest list and the cross-server yamen share (details,
// rank view, award view, result banner, contest chat), all read from one bound contest model. The
// binding holds the model for as long as any of them may need it, past the list's own scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gamelib/gUI_chat.h"
#include "gamelib/gUI_dialog.h"
#include "scene/active/multiListRankViewModel.h"
#include "ui/module/group.h"

namespace scene::active::multiUI {

void init(std::shared_ptr<multiListRankViewModel> model);
// The bound model; null before the first init.
const std::shared_ptr<multiListRankViewModel>& model();

// The details panel, a full-screen group the caller inserts. mode 1: the player takes part.
// areaRank: the place of the player's district (1 won or leads). onClose runs after it closed.
std::shared_ptr<ui::Group> createActiveDetails(int64_t type, int64_t mode, int64_t areaRank,
                                               std::function<void()> onClose = {});
std::shared_ptr<ui::Group> createRankView(int64_t type);
std::shared_ptr<ui::Group> createAwardView(int64_t type);

// Two districts' totals [areaType, total].
using AreaTotal = std::pair<int64_t, int64_t>;
struct ResultOptions {
    std::vector<AreaTotal> data;
    bool isEnd = false;
    bool isPlay = false;
};
// Left and right after the swap that puts the bound model's district on the left, and which side
// won (true: the left; ties go to the right).
struct Sides {
    AreaTotal left{}, right{};
    bool leftWins = false;
};
Sides sidesOf(const std::vector<AreaTotal>& data, int64_t ownArea);
std::shared_ptr<ui::Group> createResultAnimation(const ResultOptions& options);

// The award popup: a list with its caption (kind 1 district: value 1 won, 2 lost; kind 2 personal:
// value the rank shown). An empty list shows nothing.
void showAwardPopup(engine::Group* parent, const nlohmann::json& list, int kind, const std::string& value);

// The contest chat's bar in g (the panel opens in g too); cType is the tab it opens on (1).
struct ChatOptions {
    engine::Group* g = nullptr;
    int cType = 1;
    int64_t activeType = contest::kYamenContest;
};
std::shared_ptr<gUI::ChatGroup> chatSystem(const ChatOptions& options);

// A layer `name` opened on the stage (its caller moves it where it shows): a dimming mask over the
// screen and the group `panelName` at the screen's centre above it.
std::shared_ptr<gUI::Dialog> centred(const std::string& name, double maskAlpha, const std::string& panelName);
// The same layer's stand-in while no model is bound: an empty group, no mask.
std::shared_ptr<ui::Group> emptyLayer(const std::string& name);

// Shared texts.
std::string platString(std::optional<int64_t> areaType);

}  // namespace scene::active::multiUI
