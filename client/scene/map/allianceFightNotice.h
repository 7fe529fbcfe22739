#pragma once
// The playback's texts: the numbered notice line of each event the two fighters raise, the two
// closing lines, and the result panel's texts. The wording and colours are the game's, kept as
// players know them, including where they look odd (the closing lines' colours are the other
// way round from the fighters' lines; a win scores the opponent's level, a loss one's own).
#include <cstdint>
#include <optional>
#include <string>

#include "scene/map/allianceFightState.h"

namespace allianceFight {

// One fighter as its notice lines read it.
struct NoticeRole {
    int iType = 1;  // 1 left, 2 right
    std::string allianceName;
    int64_t positionID = 4;
    std::string nickName;
    std::string servantName;
    int64_t planID = 0;
    bool isAmbush = false;
    int64_t curBlood = 0;
    int64_t maxBlood = 0;
    int64_t comboNum = 0;
    int64_t maxComboNum = 5;
    bool isWin = false;
    int64_t allianceAdd = 0;  // the position bonus in percent
};

// "盟主" .. "成员" in notices; "盟   主" .. "成   员" in the rosters; "" outside 1..4.
std::string noticeTitle(int64_t positionID);
std::string rosterTitle(int64_t positionID);

// The text of a fighter's event ("enter", "preFight", "preOver", "over"), without its number;
// absent when the event writes no line.
std::optional<std::string> noticeText(const std::string& phase, const NoticeRole& self, const NoticeRole& enemy,
                                      const PlanConfig& plans);
// A fighter's line colour: "blue1" left, "yellow" right.
std::string noticeColor(int iType);

// The closing lines, loser first, each with its colour: the left alliance's "yellow", the
// right's "blue1".
struct ClosingLine {
    std::string text;
    std::string color;
};
std::array<ClosingLine, 2> closingLines(const std::string& loserName, int loserSide, const std::string& winnerName,
                                        int winnerSide);

// The two head lines, totals written with numlib::Y.
std::string headLine(int side, const std::string& allianceName, int64_t total);

// The result panel: won or lost, its main text, its score and whether its buttons show.
struct ResultTexts {
    bool won = false;
    std::string main;
    std::string name;   // the beaten alliance after "恭喜本轮盟战战胜 ", "" otherwise
    std::string score;  // "+N" or "-N"
    bool buttons = true;
};
ResultTexts resultTexts(const BattleState& state, bool won);

}  // namespace allianceFight
