/*
 * Turns the state of a fight into the texts the playback shows, without touching the screen or
 * changing that state. A fighter's event name selects its sentence in noticeText, which reads both
 * fighters because one plan reports the opponent's strength; nullopt means the event writes no
 * line. The head lines, closing lines and result texts are built from alliance names, levels and
 * member counts. Line numbers are added later by the playback.
 */
#include "scene/map/allianceFightNotice.h"

#include "util/numlib.h"

namespace allianceFight {

namespace {

std::string n(int64_t v) { return std::to_string(v); }

// A plan missing from the configuration gives an empty name, and the sentence is built without it.
std::string planName(const PlanConfig& plans, int64_t planID) {
    const auto* e = plans.find(planID);
    return e ? e->name : std::string();
}

// What the entering fighter's plan did, or its blood.
std::string planPart(const NoticeRole& self, const NoticeRole& enemy, const PlanConfig& plans) {
    // Having no plan, or a plan whose value is 0, leads to the plain strength line.
    const int64_t v = self.planID > 0 ? plans.value(self.planID) : 0;
    if (v == 0) return "战斗力：" + n(self.maxBlood);
    const auto p = planName(plans, self.planID);
    // This plan's percentage applies to the opponent, so the remaining strength shown is the
    // enemy's current blood and not the fighter's own.
    if (self.planID == 4) return "使用" + p + "锦囊，对方战斗力" + n(v) + "%！剩余战斗力：" + n(enemy.curBlood);
    return "使用" + p + "锦囊，战斗力提升" + n(v) + "%！战斗力：" + n(self.maxBlood);
}

}  // namespace

std::string noticeTitle(int64_t positionID) {
    static const char* titles[] = {"盟主", "副盟主", "精英", "成员"};
    // The range test protects the array access, as position 1 reads index 0 and position 4 reads
    // index 3.
    return positionID >= 1 && positionID <= 4 ? titles[positionID - 1] : "";
}

std::string rosterTitle(int64_t positionID) {
    static const char* titles[] = {"盟   主", "副盟主", "精   英", "成   员"};
    return positionID >= 1 && positionID <= 4 ? titles[positionID - 1] : "";
}

std::optional<std::string> noticeText(const std::string& phase, const NoticeRole& self, const NoticeRole& enemy,
                                      const PlanConfig& plans) {
    const auto a = "【" + self.allianceName + "】";
    if (phase == "enter") {
        const auto t = noticeTitle(self.positionID);
        auto head = a + t + " " + self.nickName + "派遣 " + self.servantName + "出战，";
        // The bonus is mentioned only when there is one.
        if (self.allianceAdd != 0) head += t + "加成 " + n(self.allianceAdd) + "%！";
        return head + planPart(self, enemy, plans);
    }
    if (phase == "preFight") {
        if (self.planID != 1 || !self.isAmbush) return std::nullopt;
        return a + self.nickName + "\n使用" + planName(plans, 1) + "锦囊，派出 " + self.servantName +
               "继续战斗，战斗力：" + n(self.maxBlood);
    }
    if (phase == "preOver") {
        if (!self.isWin) return std::nullopt;
        return "大人" + self.nickName + "成功击败大人" + enemy.nickName + "，剩余战斗力：" + n(self.curBlood) + "，获得" +
               n(self.comboNum) + "连胜";
    }
    if (phase == "over") {
        // The first matching case wins. A fighter with no blood left is reported as beaten even on
        // plan 7 or with a full streak, and the remaining strength is named only when nothing else
        // applies.
        if (self.curBlood <= 0) return a + self.nickName + "遗憾退场！";
        if (self.planID == 7) return a + self.nickName + "死士爆发功成身退而去！";
        if (self.comboNum >= self.maxComboNum)
            return a + self.nickName + "完成" + n(self.maxComboNum) + "连胜！凯旋归去！";
        return a + self.nickName + "剩余战斗力：" + n(self.curBlood);
    }
    return std::nullopt;
}

std::string noticeColor(int iType) { return iType == 1 ? "blue1" : "yellow"; }

std::array<ClosingLine, 2> closingLines(const std::string& loserName, int loserSide, const std::string& winnerName,
                                        int winnerSide) {
    auto color = [](int side) { return side == 1 ? std::string("yellow") : std::string("blue1"); };
    return {ClosingLine{"联盟【" + loserName + "】再无可上场门客！遗憾告败！", color(loserSide)},
            ClosingLine{"联盟【" + winnerName + "】所向披靡，取得本次盟战胜利！", color(winnerSide)}};
}

std::string headLine(int side, const std::string& allianceName, int64_t total) {
    return "联盟【" + allianceName + "】进入战场！总战斗力：" + numlib::Y(total) +
           (side == 1 ? "，来势汹汹！" : "，毫不逊色！");
}

ResultTexts resultTexts(const BattleState& s, bool won) {
    const auto& left = s.tFightList[0];
    const auto& right = s.tFightList[1];
    const bool noOpponent = right.allianceID == kNoOpponent;
    // The size is made signed to compare with the signed minimum; compared as unsigned, a negative
    // minimum would turn into a huge number.
    const bool leftShort = static_cast<int64_t>(left.members.size()) < s.minJoinPerNum;
    const bool rightShort = static_cast<int64_t>(right.members.size()) < s.minJoinPerNum;
    ResultTexts r;
    r.won = won;
    if (won) {
        r.main = "恭喜本轮盟战战胜 ";
        r.name = right.name;
        r.score = "+" + n(noOpponent ? left.lv : right.lv);
    } else {
        r.main = leftShort ? "我方参战人数不足，本轮盟战失败！" : "本轮盟战失败，请大人再接再厉！";
        r.score = "-" + n(left.lv);
    }
    // A replay and a ranking are offered only when both sides had an opponent and enough members,
    // as no duels are played otherwise.
    r.buttons = !(noOpponent || leftShort || rightShort);
    // This comes last because it replaces the main text chosen above. The name is cleared since
    // the panel joins it to the main text, while the score set above stays.
    if (noOpponent) {
        r.main = "无联盟敢来应战，本轮盟战不战而胜！";
        r.name.clear();
    }
    return r;
}

}  // namespace allianceFight
