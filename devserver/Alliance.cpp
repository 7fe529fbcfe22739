/*
 * Answers the alliance commands of the devserver: picks a handler by the command code, reads the
 * request fields, calls State and builds the JSON reply. A Refusal returned by State replaces the
 * reply under construction with stat 0 and a msg. Accepted replies leave through finish, which
 * adds the caller's current alliance data and a waiting message. The order matters: roll the
 * state, run the action, read the state for the reply, then finish.
 */
#include "devserver/Alliance.h"

#include <algorithm>

namespace devserver::alliance {

namespace {

using json = nlohmann::json;

// A request field as a number: a JSON number or a text of digits; 0 otherwise.
std::int64_t number(const json& request, const char* name) {
    const auto it = request.find(name);
    if (it == request.end()) return 0;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) return static_cast<std::int64_t>(it->get<double>());
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        // Text counts only when it is 1 to 18 digits, which fit int64, so stoll cannot throw: "12"
        // gives 12, while "-5" and " 12" give 0.
        if (!s.empty() && s.size() < 19 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoll(s);
    }
    return 0;
}

std::string text(const json& request, const char* name) {
    const auto it = request.find(name);
    return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json ok() {
    return {{"stat", 1}};
}

json refused(const std::string& why) {
    return {{"stat", 0}, {"msg", why}};
}

}  // namespace

Commands::Commands(State& state, json warRank) : state_(state), warRank_(std::move(warRank)) {
    // Command 180800 loops over this list and sends it as it is, so anything but an array becomes
    // an empty one.
    if (!warRank_.is_array()) warRank_ = json::array();
}

// Fills the block of fields shared by 180000, 180100, 180101, 180103 and 180207. Call it after the
// action, since it reads the state as it stands.
void Commands::enterStyle(json& reply, std::int64_t userID) const {
    reply["info"] = state_.info(userID);
    reply["base"] = state_.base(userID);
    reply["exchange"] = state_.exchange(userID);
    reply["notice"] = state_.notice(state_.allianceOf(userID));
}

// Adds the fields common to accepted replies. The alliance is looked up here and not passed in,
// because the command may just have changed it, as joining or quitting does.
json Commands::finish(json reply, std::int64_t userID, bool onEnter) {
    // A refusal goes out bare, and since takePush is not reached, no push message is taken for it.
    if (reply.value("stat", 0) != 1) return reply;
    const std::int64_t id = state_.allianceOf(userID);
    reply["uBase"] = {id, state_.positionOf(userID)};
    reply["aBase"] = state_.aBase(id);
    if (auto msg = state_.takePush(userID, onEnter)) reply["myMsg"] = *msg;
    return reply;
}

std::optional<json> Commands::answer(const std::string& cmd, const json& request, std::int64_t userID,
                                     std::int64_t now) {
    // Absent means the command is not handled here, as for "170100" or "180900"; an unknown code
    // such as "180700" is handled and gets the refusal at the end.
    if (cmd.size() != 6 || cmd.compare(0, 2, "18") != 0 || cmd.compare(0, 4, "1809") == 0) return std::nullopt;
    if (!request.is_object()) return refused("请求无效");
    // Must come before the handlers, so that actions and replies both work on the rolled state.
    state_.roll(now);
    // Ends a command: a refusal discards the prepared reply, so handlers may fill it without
    // testing the refusal first.
    const auto done = [&](Refusal refusal, json reply = ok()) {
        return finish(refusal ? refused(*refusal) : std::move(reply), userID, false);
    };
    // The State call is the argument, so it has finished before the notice is read and its effect
    // can show there.
    const auto withNotice = [&](Refusal refusal) {
        json reply = ok();
        reply["notice"] = state_.notice(state_.allianceOf(userID));
        return done(std::move(refusal), std::move(reply));
    };
    // Same order as withNotice, with the larger enterStyle block for the commands that create,
    // join or apply to an alliance.
    const auto enter = [&](Refusal refusal) {
        json reply = ok();
        enterStyle(reply, userID);
        return done(std::move(refusal), std::move(reply));
    };

    if (cmd == "180000") {
        json reply = ok();
        enterStyle(reply, userID);
        if (auto assign = state_.takeAssign(userID)) reply["isAssign"] = *assign;
        // Entering is the one command that passes onEnter as true; done passes false.
        return finish(std::move(reply), userID, true);
    }
    if (cmd == "180100")
        return enter(state_.create(userID,
                                   {text(request, "name"), text(request, "VX"), text(request, "qq"), text(request, "pwd"),
                                    text(request, "declaration"), number(request, "isRandom") != 0},
                                   now));
    if (cmd == "180101") {
        std::int64_t joined = 0;
        return enter(state_.randomJoin(userID, now, joined));
    }
    if (cmd == "180102") {
        const std::int64_t id = number(request, "allianceID");
        json reply = ok();
        reply["alliance"] = state_.aBase(id);
        reply["request"] = {state_.hasApplied(userID, id) ? 1 : 0};
        return done(std::nullopt, std::move(reply));
    }
    if (cmd == "180103") return enter(state_.apply(userID, number(request, "allianceID"), now));
    if (cmd == "180104") return withNotice(state_.build(userID, number(request, "buildID"), now));
    if (cmd == "180105") {
        json reply = ok();
        reply["noticeAll"] = state_.notice(state_.allianceOf(userID));
        return done(std::nullopt, std::move(reply));
    }
    if (cmd == "180200") {
        json reply = ok(), rows;
        auto refusal = state_.applications(userID, rows);
        reply["request"] = rows;
        return done(std::move(refusal), std::move(reply));
    }
    if (cmd == "180201")
        return withNotice(state_.answer(userID, number(request, "requestUserID"),
                                        static_cast<int>(number(request, "opType")), now));
    if (cmd == "180202") return withNotice(state_.toggleRandom(userID, now));
    if (cmd == "180203")
        return withNotice(state_.changeInfo(
            userID, {text(request, "VX"), text(request, "qq"), text(request, "notice"), text(request, "declaration")},
            now));
    if (cmd == "180204") return withNotice(state_.rename(userID, text(request, "name"), now));
    if (cmd == "180205" || cmd == "180303") {
        auto refusal = cmd == "180205" ? state_.dissolve(userID, text(request, "pwd"), now) : state_.quit(userID, now);
        json reply = ok();
        // Read after the action, so a successful dissolve or quit is already reflected in it.
        reply["base"] = state_.base(userID);
        return done(std::move(refusal), std::move(reply));
    }
    if (cmd == "180206") {
        json reply = ok(), admins, attach;
        auto refusal = state_.transferList(userID, now, admins, attach);
        reply["admins"] = admins;
        reply["attach"] = attach;
        return done(std::move(refusal), std::move(reply));
    }
    if (cmd == "180207") {
        json reply = ok(), assignState;
        auto refusal = state_.transfer(userID, number(request, "goalUserID"), text(request, "pwd"), now, assignState);
        enterStyle(reply, userID);
        reply["assignState"] = assignState;
        return done(std::move(refusal), std::move(reply));
    }
    if (cmd == "180208" || cmd == "180209") {
        json reply = ok();
        // Whatever the password call returns goes into pwdMsg, and stat stays 1.
        reply["pwdMsg"] = cmd == "180208" ? state_.verifyPassword(userID, text(request, "pwd"))
                                          : state_.resetPassword(userID, text(request, "pwd"));
        return done(std::nullopt, std::move(reply));
    }
    if (cmd == "180300") {
        json reply = ok(), rows;
        auto refusal = state_.members(userID, rows);
        reply["member"] = rows;
        return done(std::move(refusal), std::move(reply));
    }
    if (cmd == "180301")
        return withNotice(state_.appoint(userID, number(request, "goalUserID"),
                                         static_cast<int>(number(request, "position")), now));
    if (cmd == "180302") return withNotice(state_.expel(userID, number(request, "goalUserID"), now));
    if (cmd == "180400") return done(state_.exchangeItem(userID, number(request, "exchangeID"), now));
    if (cmd == "180500") {
        json reply = ok();
        reply["boss"] = state_.bossRows(userID);
        reply["servant"] = state_.servantUses(userID);
        return done(std::nullopt, std::move(reply));
    }
    if (cmd == "180501")
        return withNotice(
            state_.openBoss(userID, number(request, "bossLV"), static_cast<int>(number(request, "openType")), now));
    // Shared by the commands from 180502 to 180505; a missing bossLV gives 0.
    const std::int64_t position = number(request, "bossLV");
    if (cmd == "180502" || cmd == "180505") {
        json reply = ok(), row, my;
        Refusal refusal;
        // 180505 fights first and then falls into the same boss report as 180502, so the row and
        // notices are read after the fight.
        if (cmd == "180505") {
            refusal = state_.fight(userID, position, number(request, "servantID"), now, my);
            reply["my"] = my;
            reply["notice"] = state_.notice(state_.allianceOf(userID));
        }
        // Skipped after a refused fight, because the result of bossRow would overwrite that
        // refusal and the reply could go out with stat 1.
        if (!refusal) refusal = state_.bossRow(userID, position, row);
        reply["boss"] = row;
        reply["firstNotice"] = state_.bossNotices(userID, position);
        return done(std::move(refusal), std::move(reply));
    }
    if (cmd == "180503") {
        json reply = ok(), rows;
        auto refusal = state_.bossDamage(userID, position, rows);
        reply["damage"] = rows;
        return done(std::move(refusal), std::move(reply));
    }
    if (cmd == "180504") {
        json reply = ok();
        reply["bossNotice"] = state_.bossNotices(userID, position);
        return done(std::nullopt, std::move(reply));
    }
    if (cmd == "180800") {
        const std::int64_t own = state_.allianceOf(userID);
        json reply = ok(), battle = json::array();
        const std::string name = own ? state_.aBase(own)[1].get<std::string>() : std::string();
        // Finds the user's alliance by name in element 1 of the rows; a match at index 2 gives
        // battle as place 3 plus element 3 of that row. Non-array rows and rows of fewer than four
        // elements are passed over. With no alliance or no match, battle stays an empty array.
        for (std::size_t i = 0; i < warRank_.size(); ++i)
            if (name.size() && warRank_[i].is_array() && warRank_[i].size() > 3 && warRank_[i][1] == name)
                battle = {i + 1, warRank_[i][3]};
        reply["alliance"] = state_.ranking();
        reply["rank"] = {own ? state_.placeOf(own) : 0, battle};
        reply["warRank"] = warRank_;
        reply["request"] = state_.applied(userID);
        return done(std::nullopt, std::move(reply));
    }
    if (cmd == "180801") {
        std::int64_t id = number(request, "allianceID");
        // A missing or unreadable allianceID reads as 0 and means the user's own alliance.
        if (id == 0) id = state_.allianceOf(userID);
        json reply = ok(), alliance, members;
        state_.detail(id, alliance, members);
        reply["alliance"] = alliance;
        reply["member"] = members;
        return done(std::nullopt, std::move(reply));
    }
    return refused("devserver: no such alliance command " + cmd);
}

// Works outside answer: neither roll nor finish runs here, so the reply has only stat, plus msg on
// refusal.
json Commands::restore(const json& request, std::int64_t userID) {
    if (auto refusal = state_.restore(userID, number(request, "servantID"))) return refused(*refusal);
    return ok();
}

}  // namespace devserver::alliance
