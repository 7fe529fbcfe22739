#pragma once
// The yamen's worded texts and the pictures named by server values: notices, defence accounts,
// verdicts, buff names. Pieces carry a colour name ("" for the text's own colour).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/gUI_labels.h"
#include "scene/map/yamenViewModel.h"

namespace scene::map::yamen {

using Piece = gUI::Segment;
using Pieces = std::vector<Piece>;

// The whole text of the pieces, colours aside.
std::string joined(const Pieces& pieces);

// A notice as the board's strip shows it, or as its list does (with the streak in red).
Pieces noticeText(const Notice& row, bool list);
// "...名门客" and who beat whom in a defence record.
Pieces defenceAccount(const Defence& row);
// The score line of a defence record.
Pieces defenceScore(const Defence& row);
std::string attackVerb(int64_t fightType);

struct Verdict {
    Pieces text;
    std::string button;
};
Verdict verdict(int64_t curHP, int64_t deadServantNum, const std::string& enemyName);

std::string buffGrade(int64_t level);  // "初级", "中级", "高级"
std::string buffName(int64_t type);    // "攻击加成", "技能加成", "血量加成"
// cur / max x 100 cut (not rounded) to two decimals, as text without "%"; "0" for no maximum.
std::string hpPercent(int64_t cur, int64_t max);

// Pictures from server values, only for whole numbers in their known ranges.
std::optional<std::string> cardBgPath(int64_t honorLevel);
std::optional<std::string> buffIconPath(int64_t type, int64_t level);
std::optional<std::string> huntTitlePath(int64_t honor);

// The hunt's lookup: the typed number, or why it is refused.
struct HuntInput {
    std::optional<int64_t> number;
    std::string refusal;  // the toast when refused
};
HuntInput checkHuntInput(const std::string& typed, int64_t ownUserID);

}  // namespace scene::map::yamen
