/*
 * Sends the academy's requests, turns the positional lists of the replies into `data`, and works
 * out from that data and the config tables what the screens need. The callbacks of the room, level
 * and inquiry requests write `data` first and call `done` last, so `done` already reads the new
 * state. On a null reply these callbacks change nothing and `done` is not called. Reply fields are
 * read by position, counted from one, and a field that can't be read gets a fallback or leaves the
 * old value. The quarrel helpers form a chain of their own: a result code becomes an outcome, and
 * the outcome picks the dialogue.
 */
#include "scene/map/academyViewModel.h"

#include <algorithm>

#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"

namespace scene::map {

namespace {

using nlohmann::json;

// Levels (academy, office) far beyond any table, so that "the next one" is always a number.
constexpr int64_t kMaxLevel = 1000000;

// Four entries whatever the reply holds: the owner and the three desks; anything but a
// non-empty list is an empty desk.
academyViewModel::Members membersOf(const json& list) {
    academyViewModel::Members out{};
    const reply::Value rows(list);
    for (std::size_t i = 0; i < out.size() && i < rows.size(); ++i) {
        // The loop counts from zero and the reply from one, so entry 1 (the owner) lands in out[0]
        // and entries 2 to 4 in the desks.
        const reply::Value r = rows.at(static_cast<int64_t>(i) + 1);
        // Skipping leaves the slot unset and does not shift later entries. getDeskEmpty and
        // getTeamInfo rely on a member's index being its place in the room.
        if (r.size() == 0) continue;
        academyViewModel::Member m;
        // Only the `seat` field follows the reply; the slot in `out` is chosen by list position
        // even if the two differ.
        m.seat = r.num(1).value_or(static_cast<int64_t>(i));
        m.userID = r.num(2).value_or(0);
        m.nickName = r.text(3);
        m.figureID = r.num(4, reply::kTimes).value_or(1);
        m.officeLV = r.num(5, {0, kMaxLevel}).value_or(1);
        m.exp = r.num(6).value_or(0);
        m.honorID = r.num(7, reply::kTimes).value_or(0);
        m.hanlinExp = r.num(8).value_or(0);
        out[i] = m;
    }
    return out;
}

std::vector<academyViewModel::Notice> noticesOf(const json& list) {
    std::vector<academyViewModel::Notice> out;
    for (const reply::Value r : reply::Value(list)) {
        // Entries that aren't lists are dropped, and the rest keep the reply's order, which
        // getNoticeSort later turns round.
        if (!r.isList()) continue;
        out.push_back(
            {.kind = r.num(1).value_or(0), .actor = r.text(2), .other = r.text(3), .tail = r.text(4)});
    }
    return out;
}

std::vector<academyViewModel::Room> roomsOf(const json& list) {
    std::vector<academyViewModel::Room> out;
    for (const reply::Value r : reply::Value(list)) {
        auto id = r.num(1);
        // A room without an id can't be entered or joined, so it is left out instead of getting a
        // made-up id. The other fields have fallbacks.
        if (!r.isList() || !id) continue;
        out.push_back({.teamID = *id,
                       .officeLV = r.num(2, {0, kMaxLevel}).value_or(1),
                       .nickName = r.text(3),
                       .people = r.num(4, {1, academyViewModel::kDesks + 1}).value_or(1),
                       .endTime = r.num(5, reply::kTimes).value_or(0)});
    }
    return out;
}

// An absent code is no code the screens know, so it never reads as success.
constexpr int64_t kNoCode = -1;

}  // namespace

void academyViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void academyViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value info = reply::Value(*reply)["info"];
    auto& d = data;
    // The scalars are written one by one, only when present, so a partial reply keeps the earlier
    // values. The lists further down are replaced whole.
    if (auto v = info.num(1)) d.myRoomID = *v;
    if (auto v = info.num(2, {0, kMaxLevel})) d.academyLevel = *v;
    if (auto v = info.num(3)) d.academyExp = *v;
    if (auto v = info.num(4, reply::kTimes)) d.coolTime = *v;
    if (auto v = info.num(5)) d.timesLimit = *v;
    if (auto v = info.num(6, reply::kTimes)) d.roomTime = *v;
    // The settlement is replaced as a unit. Without a list here the previous one stays, its enemy
    // name included.
    if (const auto acc = info.at(7); acc.isList()) {
        d.accountInfo = {.state = acc.num(1).value_or(0),
                         .time = acc.num(2, reply::kTimes).value_or(0),
                         .award = acc.num(3).value_or(0),
                         .enemyName = acc.text(4)};
    }
    d.tRoomInfo = membersOf(reply::Value(*reply)["teamInfo"].json());
    d.roomList = roomsOf(reply::Value(*reply)["teamList"].json());
    d.tNotice = noticesOf(reply::Value(*reply)["teamNotice"].json());
    // Derived from myRoomID, so it must come after the first field is read. An id of 57 gives 1,
    // an id of 0 gives 0.
    d.isInRoom = d.myRoomID > 0 ? 1 : 0;
}

// Shared by the replies about a single room. It replaces desks and notices only, so the rooms list
// stays as the last enter reply left it.
void academyViewModel::mapRoom(const gNet::Reply& reply) {
    data.tRoomInfo = membersOf(reply::Value(reply)["teamInfo"].json());
    data.tNotice = noticesOf(reply::Value(reply)["teamNotice"].json());
}

// Looking into a room is not joining it: myRoomID and isInRoom stay as they were until a desk is
// taken.
void academyViewModel::reqEnterRoom(int64_t teamID, Done done) {
    auto req = request("210101");
    req["teamID"] = teamID;
    gNet::call({.data = req, .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    if (auto v = reply::Value(*reply)["info"].num(1, reply::kTimes)) data.roomTime = *v;
                    mapRoom(*reply);
                    if (done) done(*reply);
                })});
}

void academyViewModel::reqSitDown(int64_t teamID, int deskIndex, Done done) {
    auto req = request("210102");
    req["teamID"] = teamID;
    req["seatID"] = deskIndex;
    gNet::call({.data = req, .ackFunc = bind([this, teamID, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    // Code 0 means seated. With a plain 0 as the fallback, a missing code would
                    // put the player in the room.
                    data.sitState = reply::Value(*reply)["info"].num(2).value_or(kNoCode);
                    if (data.sitState == 0) {
                        data.myRoomID = teamID;
                        data.isInRoom = 1;
                    }
                    // Runs on a refusal too, so the desks show what the reply says even when the
                    // seat was not won.
                    mapRoom(*reply);
                    if (done) done(*reply);
                })});
}

void academyViewModel::reqRobSit(int64_t teamID, int deskIndex, int64_t userID, Done done) {
    auto req = request("210103");
    req["teamID"] = teamID;
    req["seatID"] = deskIndex;
    req["userID"] = userID;
    gNet::call({.data = req, .ackFunc = bind([this, teamID, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    const reply::Value info = reply::Value(*reply)["info"];
                    data.sitSuccess = info.num(1).value_or(kNoCode);
                    data.sitState = info.num(3).value_or(kNoCode);
                    if (auto v = info.num(4, reply::kTimes)) data.robCoolTime = *v;
                    // Both codes must agree: state 0 together with success 1 or 3. Any other pair,
                    // such as state 0 with success 2, leaves the player's own room unchanged.
                    if (data.sitState == 0 && (data.sitSuccess == 1 || data.sitSuccess == 3)) {
                        data.isInRoom = 1;
                        data.myRoomID = teamID;
                    }
                    mapRoom(*reply);
                    if (done) done(*reply);
                })});
}

void academyViewModel::reqCreateRoom(Done done, int costPropID) {
    // Everything that touches this model is kept in `finish`, made with bind. The ack below
    // captures only the prop id and `finish`, because it belongs to the run and not to this model.
    auto finish = bind([this, done](const gNet::Reply& reply) {
        const reply::Value info = reply::Value(reply)["info"];
        if (auto v = info.num(1, reply::kTimes)) data.roomTime = *v;
        // Only state and award are taken over; the time and enemy name of the stored settlement
        // are not touched.
        if (const auto acc = info.at(2); acc.isList()) {
            data.accountInfo.state = acc.num(1).value_or(0);
            data.accountInfo.award = acc.num(3).value_or(0);
        }
        mapRoom(reply);
        // The creator needs no quarrel for a place, so the codes a seat request would bring are
        // set here by hand.
        data.sitSuccess = 1;
        data.isInRoom = 1;
        if (done) done(reply);
    });
    gNet::call({.data = request("210104"),
                .ackFunc =
                    [costPropID, finish](const gNet::Reply* reply) {
                        // Returning here also keeps the token: without a reply nothing is
                        // deducted.
                        if (!reply) return;
                        // The token is spent whatever screen is shown when the reply comes.
                        auto it = userModel::data.props.find(costPropID);
                        // The check on the number stops the local count from going below zero, and
                        // a prop the player doesn't hold is not added.
                        if (it != userModel::data.props.end() && it->second.number > 0) --it->second.number;
                        finish(*reply);
                    },
                .owner = life::Owner::run()});
}

void academyViewModel::reqReserch(Done done) {
    auto finish = bind([this, done](const gNet::Reply& reply, int64_t level, std::optional<int64_t> exp) {
        data.academyLevel = level;
        if (exp) data.academyExp = *exp;
        if (done) done(reply);
    });
    // Copied now because the ack has no access to this model. If the reply lacks a level, say with
    // 3 before, both the servants' bonus and academyLevel are set from 3.
    const int64_t before = data.academyLevel;
    gNet::call({.data = request("210105"),
                .ackFunc =
                    [finish, before](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        const int64_t level = info.num(1, {0, kMaxLevel}).value_or(before);
                        // The servants' book bonus follows the level for the whole login.
                        userModel::initHanlinAdd(level);
                        finish(*reply, level, info.num(2));
                    },
                .owner = life::Owner::run()});
}

void academyViewModel::reqInquire(const std::string& userID, Done done) {
    auto req = request("210106");
    req["userID"] = userID;
    gNet::call({.data = req, .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    const reply::Value info = reply::Value(*reply)["info"];
                    // Cleared before the info is looked at, so an empty answer leaves no inquiry
                    // and the previous search can't be shown as the new result.
                    data.inquireInfo.reset();
                    if (info.size() > 0) {
                        data.inquireInfo = Inquiry{.state = info.num(1).value_or(0),
                                                   .teamID = info.num(2).value_or(0),
                                                   .nickName = info.text(3),
                                                   .officeLV = info.num(4, {0, kMaxLevel}).value_or(1),
                                                   .people = info.num(5, {0, kDesks + 1}).value_or(1),
                                                   .rate = info.num(6).value_or(0),
                                                   .endTime = info.num(7, reply::kTimes).value_or(0)};
                    }
                    if (done) done(*reply);
                })});
}

bool academyViewModel::getIsOpen() const {
    // Office level 6 is still shut out; 7 is the first that gets in.
    return userModel::data.officeLV > 6;
}

std::vector<academyViewModel::Book> academyViewModel::getBookInfo() const {
    std::vector<Book> out;
    for (const auto* row : modelTables::cfgRows("academyLv")) {
        const auto* reward = modelTables::field(row, "rewardFormat");
        // The book id is the second number of the first reward entry.
        const auto bookID = reply::Value(reward).at(1).num(2);
        // Without a book id the row is still listed, with a null book, so the field readers below
        // must cope with null.
        const auto* book = bookID ? modelTables::cfgRow("books", *bookID) : nullptr;
        // The fallback level is the row's position, since `out` has not grown yet: the third row
        // without an academyLv becomes level 3.
        out.push_back({.bookID = bookID.value_or(0),
                       .academyLv = modelTables::intField(row, "academyLv").value_or(static_cast<int64_t>(out.size()) + 1),
                       .academyExp = modelTables::intField(row, "academyExp").value_or(0),
                       .name = modelTables::textField(book, "name"),
                       .specialtyID = modelTables::intField(book, "specialtyID").value_or(1)});
    }
    return out;
}

bool academyViewModel::getIsBookUpgrade() const {
    const auto rows = modelTables::cfgRows("academyLv");
    // At the last level there is no next row to read. With 10 rows, level 10 stops here, and so
    // does a negative level.
    if (data.academyLevel < 0 || data.academyLevel >= static_cast<int64_t>(rows.size())) return false;
    // Rows count from zero and levels from one, so the current level is the index of the next one:
    // level 2 reads rows[2], the third row. Equal experience is enough to upgrade.
    const auto need = modelTables::intField(rows[static_cast<std::size_t>(data.academyLevel)], "academyExp");
    return need && *need <= data.academyExp;
}

int64_t academyViewModel::getMinuteAward(int64_t officeLV) {
    // An office level without a table entry earns 0.
    return modelTables::intField(modelTables::cfgRow("academyBase", officeLV), "academyExp").value_or(0);
}

std::pair<std::optional<academyViewModel::Member>, std::array<std::optional<academyViewModel::Member>, 3>>
academyViewModel::getTeamInfo(const Members& members) {
    return {members[0], {members[1], members[2], members[3]}};
}

std::array<int, 3> academyViewModel::getDeskEmpty(const std::array<std::optional<Member>, kDesks>& desks) {
    std::array<int, kDesks> flags{0, 0, 0};
    // The flag marks empty desks, not taken ones: with only the middle desk occupied the result is
    // {1, 0, 1}.
    for (std::size_t i = 0; i < desks.size(); ++i) flags[i] = desks[i] ? 0 : 1;
    return flags;
}

std::vector<academyViewModel::Notice> academyViewModel::getNoticeSort() const {
    return {data.tNotice.rbegin(), data.tNotice.rend()};
}

std::optional<int> academyViewModel::getVictorydefeat(int64_t result, const Member& m) {
    // Outcomes are the cases of getDialogue: 1 is a win against the same office, 2 a win against
    // any other office, 3 a defeat. Other results have no outcome.
    if (result == 1) return m.officeLV == userModel::data.officeLV ? 1 : 2;
    if (result == 2) return 3;
    return std::nullopt;
}

std::vector<academyViewModel::Line> academyViewModel::getDialogue(int outcome, const Member& m) {
    const std::string me = userModel::data.nickName;
    const std::string office = userModel::getOfficeName(userModel::data.officeLV);
    const auto say = [](const std::string& who, const std::string& speech) {
        return who + "：" + "“" + speech + "”";
    };
    std::array<std::string, 4> speech;
    switch (outcome) {
        case 1:
            speech = {"本官乃当朝" + office + "，此席本官要了！", "巧了，本官也是" + office + "，凭什么让你？",
                      "本官政绩" + std::to_string(userModel::data.exp) + "，远在你之上，还不速速让开！",
                      "哼，今日算你厉害，咱们走着瞧！"};
            break;
        case 2:
            speech = {"本官乃当朝" + office + "，闲杂人等速速让路！", "你竟敢仗势欺人，我定要参你一本！",
                      "本官就是官，你去参便是！", "官大一级压死人，下官告退……"};
            break;
        case 3:
            speech = {"此席本官看上了，你给我让开！", "大胆！竟敢辱骂朝廷命官！", "这……下官一时糊涂，大人恕罪……",
                      "还不快滚！"};
            break;
        default:
            // An unknown outcome gives no lines at all, not even the closing one.
            return {};
    }
    std::vector<Line> lines;
    for (std::size_t i = 0; i < speech.size(); ++i) {
        // Speeches 0 and 2 are the player's and 1 and 3 the opponent's, so new texts must keep
        // this turn order.
        const bool mine = i % 2 == 0;
        lines.push_back({say(mine ? me : m.nickName, speech[i]), mine ? "blue1" : "red"});
    }
    // Each outcome ends with a fifth line naming the winner in the winner's colour. For outcome 3
    // that is the opponent, in red.
    const bool won = outcome != 3;
    lines.push_back({(won ? me : m.nickName) + "官斗胜利", won ? "blue1" : "red"});
    return lines;
}

std::array<std::pair<double, double>, 6> academyViewModel::getMapDeskPos() {
    // Two columns, at x 190 and 560, with rows 280 apart, listed left to right and then down.
    return {{{190, 250}, {560, 250}, {190, 530}, {560, 530}, {190, 810}, {560, 810}}};
}

int64_t academyViewModel::getMapNum(int64_t rooms) {
    if (rooms <= 6) return 1;
    // The first six rooms fill one strip, and each further pair, or a single left over, adds
    // another: 7 and 8 rooms give 2, 9 gives 3.
    return (rooms - 6 + 1) / 2 + 1;
}

bool academyViewModel::isCheck(std::string_view text) {
    return gFunc::isCheck(text);
}

int64_t academyViewModel::tokenCount() {
    // Looked up with find, so asking for the count never adds an entry to the props.
    auto it = userModel::data.props.find(kTokenProp);
    return it == userModel::data.props.end() ? 0 : it->second.number;
}


}  // namespace scene::map
