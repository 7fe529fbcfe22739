#pragma once
// The ranking popup the timed events share: a framed box with its title, a header row, one
// 70-point row per ranked name (the first three in red, yellow and green, with medals) and the
// player's own name, rank and value beneath.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "gamelib/gUI_dialog.h"
#include "model/reply.h"
#include "tools/life.h"

namespace activeRankPopup {

struct Options {
    engine::Group* parent = nullptr;
    life::Owner owner;
    std::string title;          // the title art
    double maskAlpha = 0.7;
    std::string nameHeading;    // "玩家昵称" / "联盟昵称"
    std::string valueHeading;   // the measure's name
    nlohmann::json rows;        // [name, (not read), value] in rank order
    std::function<std::string(const reply::Value& value)> valueText;
    std::string myName, myRank, myValue;  // the footer's three lines, written out
    std::function<void()> onClose{};
};
std::shared_ptr<gUI::Dialog> open(const Options& o);

}  // namespace activeRankPopup
