/*
 * Turns duel records and codes into the lines and picture paths that the yamen screens show. The
 * sentence builders return Pieces, runs of text each with a colour that is left empty for plain
 * text, and joined flattens such a list into one string. Nothing here keeps state, so the calls
 * need no order. Codes outside the known ranges give an empty string, a default verb or no path,
 * which callers have to allow for.
 */
#include "scene/map/yamenTexts.h"

#include "gamelib/gFunc.h"
#include "model/servantModel.h"
#include "util/numlib.h"

namespace scene::map::yamen {

namespace {

// The range is tested before the id is narrowed to int. An id outside it gives an empty name, and
// the sentence around it is still built.
std::string servantName(int64_t id) {
    if (id < 1 || id > INT32_MAX) return "";
    return servantModel::getName(static_cast<int>(id));
}

}  // namespace

std::string joined(const Pieces& pieces) {
    std::string out;
    for (const auto& p : pieces) out += p.text;
    return out;
}

Pieces noticeText(const Notice& row, bool list) {
    const bool hunt = row.fightType == kHunt;
    std::string lead = "属下门客" + servantName(row.servantID) + " ";
    if (row.all == 0) {
        lead += hunt ? "追杀 " : "击败 ";
    } else {
        lead += hunt ? "追杀全歼 " : "全歼 ";
    }
    Pieces out{{lead, ""}, {row.beatenName + " ", "green"}};
    std::string count = numlib::toText(row.beaten) + (list ? "名门客" : " 名门客");
    if (hunt) count += list ? "，扣分翻倍！" : "扣分翻倍！";
    out.push_back({count, ""});
    // Only the list form mentions a streak, and only from 3 kills on.
    if (list && row.streak > 2) out.push_back({"完成了" + numlib::toText(row.streak) + "连杀！", "red"});
    return out;
}

std::string attackVerb(int64_t fightType) {
    switch (fightType) {
        case kRevenge:
            return "复仇";
        case kChallenge:
            return "挑战";
        case kHunt:
            return "追杀";
        default:
            return "挑衅";
    }
}

Pieces defenceAccount(const Defence& row) {
    const std::string lead = "属下门客 " + servantName(row.servantID) + " 前来" + attackVerb(row.fightType);
    // Tested before the servant id, so a full defeat is reported as one even when the row names no
    // servant.
    if (row.all == 1) return {{lead + "，全歼了我方", ""}, {numlib::toText(row.beaten), "green"}, {"名门客", ""}};
    if (row.servantID <= 0) return {{lead + "，被我方数落而回", ""}};
    return {{lead + "，战胜了我方", ""}, {numlib::toText(row.beaten), "green"}, {"名门客", ""}};
}

Pieces defenceScore(const Defence& row) {
    // No change counts as a gain and reads +0 in green.
    if (row.change >= 0) return {{"对战信息：衙门分数 +" + numlib::toText(row.change), "green"}};
    // The magnitude of the most negative score has no positive twin; it stays as the server wrote it.
    const std::string magnitude = row.change == INT64_MIN ? numlib::toText(row.change).substr(1) : numlib::toText(-row.change);
    Pieces out{{"对战信息：衙门分数 -" + magnitude, "red"}};
    if (row.fightType == kHunt) out.push_back({"(损失双倍分数)", "red"});
    return out;
}

Verdict verdict(int64_t curHP, int64_t deadServantNum, const std::string& enemyName) {
    const Piece name{enemyName, "green"};
    // Hit points left decide first, so a win is reported as a win whatever the number of beaten
    // servants.
    if (curHP > 0) return {{{"属下凭借三寸不烂之舌将 ", ""}, name, {" 其下门客说的哑口无言！", ""}}, "1.先生大才，实在大快人心！"};
    if (deadServantNum > 0) return {{{"属下虽无法全歼 ", ""}, name, {" 所有门客，但也挫败其一二门客！", ""}}, "1.辛苦了！"};
    return {{{"万万没想到 ", ""}, name, {" 其下门客如此强悍，小人实在愧对大人，请大人恕罪！", ""}}, "1.要你何用！"};
}

std::string buffGrade(int64_t level) {
    switch (level) {
        case 1:
            return "初级";
        case 2:
            return "中级";
        case 3:
            return "高级";
        default:
            return "";
    }
}

std::string buffName(int64_t type) {
    switch (type) {
        case 1:
            return "攻击加成";
        case 2:
            return "技能加成";
        case 3:
            return "血量加成";
        default:
            return "";
    }
}

std::string hpPercent(int64_t cur, int64_t max) {
    // Avoids dividing by zero. Otherwise 300 of 1200 gives 25.
    if (max <= 0) return "0";
    return numlib::toText(numlib::numPointTwo(static_cast<double>(cur) / static_cast<double>(max) * 100));
}

std::optional<std::string> cardBgPath(int64_t honorLevel) {
    if (honorLevel < 1 || honorLevel > 8) return std::nullopt;
    return "assets/image/servant/cardBg/" + numlib::toText(honorLevel) + ".png";
}

std::optional<std::string> buffIconPath(int64_t type, int64_t level) {
    if (type < 1 || type > 3 || level < 1 || level > 3) return std::nullopt;
    return "assets/image/props/yamen_skill/" + numlib::toText(type) + "_" + numlib::toText(level) + ".png";
}

std::optional<std::string> huntTitlePath(int64_t honor) {
    // Titles exist here for 62 to 68 and 192 to 197, both ends included; other honours have no
    // picture.
    if (!((honor >= 62 && honor <= 68) || (honor >= 192 && honor <= 197))) return std::nullopt;
    return "assets/image/user/palace/title/" + numlib::toText(honor) + ".png";
}

// Returns either a number with an empty message or no number with the message to show. The own id
// gets its own message, and text that does not yield a number is reported as an unknown player.
HuntInput checkHuntInput(const std::string& typed, int64_t ownUserID) {
    const auto number = gFunc::checkedNumber(typed);
    if (number && *number == ownUserID) return {std::nullopt, "追杀对象不能为自己"};
    if (!number) return {std::nullopt, "玩家编号不存在"};
    return {number, ""};
}

}  // namespace scene::map::yamen
