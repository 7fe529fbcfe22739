// The voyage's panels: the one-key chooser of the last city of a run, and the ranking.
#include "gamelib/gUI.h"
#include "model/userModel.h"
#include "scene/map/ladderPanels.h"
#include "scene/map/tradeView.h"
#include "scene/map/tradeViewModel.h"

namespace scene::map {

namespace {

const ladder::Art kArt{.inner = "assets/image/scene/trade/other/inner.png",
                       .bubble = "assets/image/scene/trade/other/bubble.png"};

}  // namespace

// Opened after the prices have been fetched; with no price list, or an empty one, nothing opens.
// The chooser gets the current city as its first and the length of the list as its count, for
// example 21 and 5.
void tradeView::createOneKeyView(std::function<void()> refresh) {
    const auto& d = m()->data;
    if (!d.oneKeyData || d.oneKeyData->empty()) return;
    ladder::openChooser({.parent = view().get(), .owner = owner(), .name = "tradeOneKey", .title = "一键通商",
                         .ask = "请选择需要推到的据点：", .unit = "银两", .goText = "通商", .art = kArt,
                         .first = d.curMap, .count = static_cast<int64_t>(d.oneKeyData->size()),
                         .held = [] { return userModel::data.money; },
                         .cost = owned([this](int64_t city) { return m()->oneKeyCost(city); }),
                         .refused = owned([this] { return refused(); }),
                         .go = owned([this, refresh](int64_t city, std::function<void()> close) {
                             m()->reqOneKeyFight(city, owned([this, refresh, close](int64_t advanced) {
                                 // The award is read after the reply has come. The city name stays
                                 // empty because the line for type 3 does not use it, and refresh
                                 // redraws the map once the result is closed.
                                 createTradeResult(3, advanced, "", m()->data.awardWin, refresh);
                                 close();
                             }));
                         })});
}

// r is the server's ranking reply, handed on whole; rowsKey names the list of rows in it.
void tradeView::createTradeRank(const nlohmann::json& r) {
    ladder::openRank({.parent = view().get(), .owner = owner(), .name = "tradeRank", .title = "通商排行",
                      .scoreHead = "通商分数", .rowsKey = "tradeRank", .art = kArt,
                      .medal = "assets/image/other/rank", .badge = "assets/image/other/rank4.png",
                      .listWidth = 610, .listHeight = 710},
                     r);
}

}  // namespace scene::map
