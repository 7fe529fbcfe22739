/*
 * Decides what the alliance screens show and allow, without sending requests or keeping state.
 * Callers pass in levels, positions, times or raw records, and the functions combine them with the
 * config tables to return rights, labels, entries or messages. Checks return an optional text: an
 * empty optional means the action may go on, otherwise the text says why not. Record readers such
 * as pushMessage and tickerText turn positional lists into display data, and shownRecords relies
 * on tickerText to decide which records count.
 */
#include "scene/map/allianceRules.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "gamelib/gFunc.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "util/intlib.h"
#include "util/numlib.h"

namespace scene::map::allianceRules {

namespace {

using nlohmann::json;

// Positions come from the client table, while levels, bosses and builds are looked up with cfgRow.
const json* positionRow(int64_t position) {
    return modelTables::clientRow("alliancePosition", position);
}

// A right is a boolean, or a number other than 0.
bool flag(const json* limit, std::string_view name) {
    // A right missing from the row counts as not granted, and so does a value that is neither a
    // boolean nor readable as a number.
    const json* v = modelTables::field(limit, name);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    return modelTables::asInt(v).value_or(0) != 0;
}

// Looks for the full-width space U+3000 as well as the ASCII one, since Chinese input methods
// commonly produce it.
bool hasSpace(std::string_view text) {
    return text.find(' ') != std::string_view::npos || text.find("\u3000") != std::string_view::npos;
}

const json* levelRow(int64_t lv) {
    return modelTables::cfgRow("alliance", lv);
}

Piece name(std::string t) {
    return {std::move(t), Tone::name};
}
Piece green(std::string t) {
    return {std::move(t), Tone::green};
}

std::string awardText(const json* format) {
    return format ? gFunc::getAwardToStr(userModel::toAwardList(*format)) : std::string();
}

// The boss table's row of a boss level (the level the records carry), else the row at that
// position.
const json* bossRowOfLevel(int64_t bossLV) {
    // Matching on `bossLV` first matters when levels and row keys differ; the lookup by key is
    // only the fallback for a level no row names.
    for (const auto* row : modelTables::cfgRows("allianceBoss"))
        if (modelTables::intField(row, "bossLV") == bossLV) return row;
    return modelTables::cfgRow("allianceBoss", bossLV);
}

}  // namespace

// ---- Positions ----

Rights rightsOf(int64_t position) {
    // A position without a row or without a `limit` gets a default Rights.
    const json* limit = modelTables::field(positionRow(position), "limit");
    if (!limit) return {};
    return {.isOpenBossGold = flag(limit, "isOpenBossGold"),
            .isOpenBossWealth = flag(limit, "isOpenBossWealth"),
            .isChangeInfo = flag(limit, "isChangeInfo"),
            .isAllianceClose = flag(limit, "isAllianceClose"),
            .isAlliancePsw = flag(limit, "isAlliancePsw"),
            .isAllianceQuit = flag(limit, "isAllianceQuit")};
}

std::string positionName(int64_t position) {
    return modelTables::textField(positionRow(position), "position");
}

std::string paddedPositionName(int64_t position) {
    return modelTables::textField(positionRow(position), "ewPosition");
}

// ---- Form checks ----

std::optional<std::string> fieldError(std::string_view t, Field kind) {
    const int length = common::ulen(t);
    switch (kind) {
        case Field::qq:
            if (length > 15) return "QQ格式过长！";
            if (!gFunc::isStringMatch(t, gFunc::CharClass::Digits)) return "QQ格式错误！";
            break;
        case Field::vx:
            if (length > 15) return "VX格式过长！";
            break;
        case Field::password:
            // The empty case is tested before the length so that it gets its own message; a length
            // of 0 would otherwise be reported as a wrong length.
            if (t.empty()) return "密码不能为空!";
            if (length < 6 || length > 15) return "密码长度错误！";
            if (!gFunc::isStringMatch(t, gFunc::CharClass::AlphaNum)) return "密码格式错误！";
            break;
        case Field::declaration:
            if (length > 40) return "对外宣言超过40个字符！";
            break;
        case Field::notice:
            if (length > 40) return "对内公告超过40个字符！";
            break;
        case Field::name:
            // Both an empty name and one longer than 8 give the same message.
            if (t.empty() || length > 8) return "联盟名称长度错误！";
            break;
    }
    return std::nullopt;
}

// The labels are matched to the fields by index, so callers must pass the fields in the order of
// the chosen list. Extra fields are ignored and missing ones are not checked. The first offending
// field stops the search.
std::optional<std::string> forbiddenCharacter(const std::vector<std::string>& fields, Form form) {
    static const std::vector<std::string> kCreate = {"联盟名称", "VX", "QQ", "密码", "对外宣言"};
    static const std::vector<std::string> kInfo = {"盟主VX", "联盟Q群", "对内公告", "对外宣言"};
    const auto& labels = form == Form::create ? kCreate : kInfo;
    for (std::size_t i = 0; i < labels.size() && i < fields.size(); ++i) {
        const std::string_view t = fields[i];
        if (hasSpace(t)) return labels[i] + "不允许包含空格！";
        if (t.find('\\') != std::string_view::npos) return labels[i] + "不允许包含\\！";
        if (t.find('"') != std::string_view::npos) return labels[i] + "不允许包含\"！";
    }
    return std::nullopt;
}

// Expects the order VX, QQ, notice, declaration, the same as `kInfo` above. A missing field is
// checked as an empty string. Spaces and other forbidden characters are not looked for here.
std::optional<std::string> infoFieldsError(const std::vector<std::string>& fields) {
    static constexpr Field kKinds[] = {Field::vx, Field::qq, Field::notice, Field::declaration};
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (auto e = fieldError(i < fields.size() ? fields[i] : std::string(), kKinds[i])) return e;
    return std::nullopt;
}

// The order of the checks decides which message the player sees: forbidden characters, then the
// cost, then the format of each field. Gold equal to the cost is enough.
std::optional<std::string> createFormError(const std::vector<std::string>& fields, int64_t gold, int64_t createCost) {
    if (auto e = forbiddenCharacter(fields, Form::create)) return e;
    if (gold < createCost) return "费用不足";
    // Must stay in the order of `kCreate`, because both lists index the same `fields`. A missing
    // name or password is treated as empty and so refused.
    static constexpr Field kKinds[] = {Field::name, Field::vx, Field::qq, Field::password, Field::declaration};
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (auto e = fieldError(i < fields.size() ? fields[i] : std::string(), kKinds[i])) return e;
    return std::nullopt;
}

// Turns typed text into an ID, or gives a message in its place. Surrounding blanks are trimmed, so
// " 007 " becomes 7, while "000" is reduced to "0" and refused further down as an alliance that
// does not exist.
TypedID typedAllianceID(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    // Only digits pass, so a sign or a decimal point is refused here and the loop below can
    // subtract '0' without further checks.
    if (t.empty() || !gFunc::isStringMatch(t, gFunc::CharClass::Digits)) return {std::nullopt, "请输入大于0的数字"};
    while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
    int64_t v = 0;
    for (char c : t) {
        v = v * 10 + (c - '0');
        // Checked after each digit rather than at the end, so a long run of digits stops at the
        // limit before the multiplication could overflow.
        if (v >= numlib::MaxInt) return {std::nullopt, "联盟不存在"};
    }
    if (v <= 0) return {std::nullopt, "联盟不存在"};
    return {v, ""};
}

// ---- Joining ----

int64_t exitCanEnterTime(int64_t exitTime, int64_t coolTime) {
    // The saturating sum keeps extreme times from wrapping round to a moment in the past, which
    // would lift the waiting time.
    return intlib::satAdd(exitTime, coolTime);
}

std::optional<std::string> rejoinRefusal(int64_t now, int64_t exitTime, int64_t coolTime) {
    // The end of the waiting time is already allowed: leaving at 1000 with a cooldown of 3600
    // refuses at 4599 and permits at 4600. The message names the whole cooldown, not the time
    // left.
    if (now >= exitCanEnterTime(exitTime, coolTime)) return std::nullopt;
    return "退出联盟后" + timelib::parseToCn(static_cast<double>(coolTime)) + "无法加入联盟";
}

// ---- Levels ----

int64_t topLevel() {
    // The number of rows serves as the highest level, which holds as long as the table numbers its
    // levels from 1 without gaps.
    return static_cast<int64_t>(modelTables::cfgRows("alliance").size());
}

LevelCaps capsOf(int64_t lv) {
    const json* row = levelRow(lv);
    return {modelTables::intField(row, "maxNum").value_or(0), modelTables::intField(row, "deputyNum").value_or(0),
            modelTables::intField(row, "eliteNum").value_or(0)};
}

std::optional<int64_t> nextLevelExp(int64_t lv) {
    // The experience needed to leave a level is stored in the row of the next one, so the top
    // level has no value. A next row without `exp` also gives none.
    if (lv >= topLevel()) return std::nullopt;
    return modelTables::intField(levelRow(lv + 1), "exp");
}

// For 50 of 200 the text is "50/200" and the fill 0.25. Experience beyond the need still shows its
// real number, but the bar stops at 1.
ExpBar expBar(int64_t lv, int64_t exp) {
    const auto need = nextLevelExp(lv);
    if (!need) return {"MAX", 1};
    // A need of 0 or less counts as full, which avoids dividing by zero.
    const double fill = *need > 0 ? std::clamp(static_cast<double>(exp) / static_cast<double>(*need), 0.0, 1.0) : 1;
    return {std::to_string(exp) + "/" + std::to_string(*need), fill};
}

// ---- Grid and menu ----

std::vector<GridEntry> gridEntries(const GridState& s) {
    // The order of the pushes is the order of the returned entries. Only management and battle are
    // conditional, so the positions of the others shift with them.
    std::vector<GridEntry> out;
    // The applications badge is held between 0 and 99, so 150 pending applications show as 99.
    if (s.rights.isChangeInfo)
        out.push_back({.entry = Entry::management, .badge = std::clamp<int64_t>(s.enterNum, 0, 99)});
    out.push_back({.entry = Entry::build, .highlight = s.buildID == 0});
    out.push_back({.entry = Entry::members});
    out.push_back({.entry = Entry::exchange});
    out.push_back({.entry = Entry::boss, .highlight = s.isOpenBoss == 1});
    // A battle that is switched off leaves no entry, while an alliance below the opening level
    // still gets one, marked grey.
    if (s.isOpenAllianceFight != 0)
        out.push_back({.entry = Entry::battle,
                       .highlight = s.isHintAllianceFight == 0,
                       .grey = s.lv < s.allianceFightOpenLv});
    out.push_back({.entry = Entry::ranking});
    return out;
}

// Leaders and deputies get a menu; other positions get an empty one. Transfer appears only while
// its switch is on.
std::vector<MenuEntry> menuEntries(int64_t position, int isOpenAllianceAssign) {
    if (position == kDeputy) return {MenuEntry::info, MenuEntry::applications};
    if (position != kLeader) return {};
    if (isOpenAllianceAssign != 0)
        return {MenuEntry::info, MenuEntry::applications, MenuEntry::transfer, MenuEntry::dissolve};
    return {MenuEntry::info, MenuEntry::applications, MenuEntry::dissolve};
}

// ---- Members and positions ----

std::vector<PositionChoice> positionChoices(int64_t own, int64_t member, int64_t deputies, int64_t elites,
                                            const LevelCaps& caps) {
    std::vector<PositionChoice> out;
    // Only the leader may appoint a deputy, so others do not see that choice at all.
    if (own == kLeader)
        out.push_back({kDeputy, "副盟主(" + std::to_string(deputies) + "/" + std::to_string(caps.deputyNum) + ")",
                       deputies < caps.deputyNum});
    // A choice is open only while the count is below its cap: 3 elites with a cap of 4 reads
    // "精英(3/4)" and can be picked, 4 of 4 cannot.
    out.push_back({kElite, "精英(" + std::to_string(elites) + "/" + std::to_string(caps.eliteNum) + ")",
                   elites < caps.eliteNum});
    out.push_back({kMember, "成员"});
    for (auto& c : out)
        if (c.position == member) {
            // The member's present position is marked and disabled even when there is room, since
            // choosing it would change nothing.
            c.enabled = false;
            c.current = true;
        }
    return out;
}

// A smaller number is a higher rank, so one can only hand out positions numbered above one's own;
// equal rank is refused.
std::optional<std::string> appointRefusal(int64_t position, int64_t own, std::optional<int64_t> need,
                                          int64_t memberContributionAll) {
    if (position <= own) return "您没有此权限";
    // A contribution equal to `need` is accepted, although the message asks for more than it. An
    // empty `need` sets no requirement.
    if (need && *need > memberContributionAll) return "被变更者个人贡献需大于" + std::to_string(*need);
    return std::nullopt;
}

// Uses the same ranking as appointRefusal: members of equal or higher rank cannot be expelled.
std::optional<std::string> expelRefusal(int64_t member, int64_t own) {
    if (member <= own) return "您没有此权限";
    return std::nullopt;
}

// ---- Push messages ----

std::optional<Push> pushMessage(const json& myMsg) {
    const reply::Value msg(myMsg);
    if (!msg.isList() || msg.size() == 0) return std::nullopt;
    Push p;
    p.type = msg.num(1).value_or(0);
    const reply::Value params = msg.at(2);
    switch (p.type) {
        case 1: p.text = "大人已加入联盟！"; break;
        case 2: p.text = "大人已被 " + params.text(1) + " 逐出联盟！"; break;
        case 3: p.text = "大人被任命为 " + positionName(params.num(1).value_or(0)) + " 请重进联盟!"; break;
        case 4: p.text = params.text(2) + " 已被 " + params.text(1) + " 解散！"; break;
        case 6: p.text = "大人被任命为 " + positionName(params.num(1).value_or(0)); break;
        default: break;
    }
    // Type 5 alone asks for no dialog and carries no text.
    p.dialog = p.type != 5;
    // Types 1 to 4 set `leaves`, while type 6 shares the wording of type 3 but not its request to
    // enter the alliance again, so it leaves the flag off.
    p.leaves = p.type >= 1 && p.type <= 4;
    return p;
}

// ---- Ticker ----

std::optional<TickerText> tickerText(const json& record) {
    const reply::Value r(record);
    // The type stays optional instead of defaulting to 0, because 0 is a real type and a broken
    // record would otherwise read as the alliance's founding.
    const auto type = r.isList() ? r.num(1) : std::nullopt;
    if (!type) return std::nullopt;
    const reply::Value p = r.at(2);
    const auto number = [&](int64_t k) { return p.num(k).value_or(0); };
    // The speaker is a role label followed by the name at parameter 1; leader actions pass their
    // own label. Which parameters hold other names differs from type to type.
    const auto player = [&](const char* role = "大人：") { return std::vector<Piece>{{role}, name(p.text(1))}; };
    const std::vector<Piece> system = {{"系统公告", Tone::system}};
    TickerText t;
    switch (*type) {
        case 0: t = {player(), {{"创建了联盟"}}}; break;
        case 1: {
            const json* build = modelTables::cfgRow("allianceBuild", number(2));
            t = {player(),
                 {{"进行了" + modelTables::textField(build, "buildName") + "，获得 " +
                   awardText(modelTables::field(build, "rewardFormat"))}}};
            break;
        }
        case 2: t = {player(), {{"加入了联盟"}}}; break;
        case 3: t = {player(), {{"退出了联盟"}}}; break;
        case 4: t = {player("盟主："), {{"把大人 "}, green(p.text(3)), {" 逐出了联盟。"}}}; break;
        case 5:
            t = {player(),
                 {{"被 " + positionName(number(4))}, green(p.text(3)), {" 任命为 " + positionName(number(2))}}};
            break;
        case 6: t = {player("盟主："), {{"更改了联盟公告，请注意查看！"}}}; break;
        case 7: {
            const int64_t level = number(3);
            const json* boss = bossRowOfLevel(level);
            // The second parameter chooses the currency, and with it both the table column for the
            // cost and the word in the text.
            const bool wealth = number(2) == 1;
            const int64_t cost = modelTables::intField(boss, wealth ? "wealth" : "gold").value_or(0);
            t = {player(),
                 {green("花费 " + std::to_string(cost) + (wealth ? "联盟财富" : "元宝") + " 开启了" +
                        std::to_string(level) + "级副本，各位大人快快前往抵御BOSS！")}};
            break;
        }
        case 8: {
            // The record holds a single award, but awardText takes a list, so it is wrapped in an
            // array. Without an award the array stays empty.
            json entry = json::array();
            if (p.at(3)) entry.push_back(p.at(3).json());
            t = {player(), {green("击杀了" + p.text(2) + "级BOSS，奖励 " + awardText(&entry))}};
            break;
        }
        case 9: t = {system, {{p.text(1) + "级BOSS在与各位大人苦战后，逃离了战场！"}}}; break;
        case 10: t = {player("盟主："), {{"将联盟名称改为 "}, {p.text(3)}}}; break;
        case 11: t = {player("盟主："), {{std::string(p.text(2) == "0" ? "关闭" : "开启") + "了自由加入！"}}}; break;
        case 12: t = {system, {{"恭喜诸位大人，联盟等级已升至 " + p.text(1) + " 级"}}}; break;
        case 14: t = {player(), {{"把盟主之位转让给 "}, green(p.text(2)), {" 恭喜新盟主上任 "}}}; break;
        case 15:
            t = {system, {{"由于 "}, green(p.text(1)), {" 超过15天未上线 ，"}, green(p.text(2)), {" 成为新盟主"}}};
            break;
        // An unlisted type gives no text, which is also what makes shownRecords drop it.
        default: return std::nullopt;
    }
    return t;
}

// Runs the full text conversion as its filter, so a type newly handled in tickerText appears here
// without further changes. The kept records stay in their original order and form.
std::vector<json> shownRecords(const json& records) {
    std::vector<json> out;
    if (!records.is_array()) return out;
    for (const auto& r : records)
        if (tickerText(r)) out.push_back(r);
    return out;
}

std::string loginAgo(int64_t now, int64_t lastLogin) {
    // Both times are converted before the subtraction, so extreme values cannot overflow an
    // integer.
    return timelib::allianceParseToCn(static_cast<double>(now) - static_cast<double>(lastLogin)) + "前";
}

BattlePlace battlePlace(const json& rank) {
    const reply::Value pair = reply::Value(rank).at(2);
    const auto place = pair.num(1);
    // Without a place both texts say there is none and the flag is false; a place without a fight
    // value is still shown, with the value taken as 0.
    if (!place) return {"暂无名次", "暂无名次", false};
    return {std::to_string(*place), numlib::Y(pair.real(2).value_or(0)), true};
}

}  // namespace scene::map::allianceRules
