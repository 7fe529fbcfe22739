/*
 * Keeps the chat channels in memory and answers chat commands from them. load() seeds the
 * channels, and apply() picks one by command and request, adds a row through post() when the
 * command is a send, and cuts the answer with page(). Paging compares send times as text, so it
 * relies on rows staying oldest first, which post() keeps up by dating each new row after the last
 * one. World and cross-server rows hold their time at position 5, alliance rows at position 6.
 */
#include "devserver/Chat.h"

#include <cstdio>
#include <ctime>

namespace devserver {

namespace {

using json = nlohmann::json;

// Numbers become their digits, so an id sent as 7 or as "7" finds the same map entry.
std::string text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

std::int64_t integer(const json& v, std::int64_t fallback = 0) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // At most 18 digits, so stoll cannot overflow. Signs, spaces and decimals in a text lead
        // to the fallback.
        if (!s.empty() && s.size() < 19 && s.find_first_not_of("0123456789") == std::string::npos)
            return std::stoll(s);
    }
    return fallback;
}

bool succeeded(const json& reply) {
    return reply.is_object() && reply.value("stat", 0) == 1;
}

// The start of 2016 in local time, from which game clocks count seconds. The month stays 0, which
// is January, and tm_isdst of -1 lets mktime work out daylight saving.
std::time_t gameBase() {
    std::tm start{};
    start.tm_year = 2016 - 1900;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    return std::mktime(&start);
}

// Uses local time, as gameBase() and parseStamp() do, so a stamp can be read back as the same
// moment.
std::string stamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &local);
    return out;
}

// Epoch seconds of a "Y-m-d H:M:S" text; -1 when it is none.
std::time_t parseStamp(const std::string& s) {
    std::tm t{};
    if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec) != 6)
        return -1;
    // A tm counts years from 1900 and months from 0.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// timePos counts from 1. A row too short to have a time gives an empty text, which sorts before
// any real key.
std::string timeAt(const json& row, int timePos) {
    return row.is_array() && static_cast<int>(row.size()) >= timePos ? text(row[timePos - 1]) : std::string();
}

json rows(const std::vector<json>& list) {
    return json(list);
}

}  // namespace

void Chat::load(const json& seed) {
    if (!seed.is_object()) return;
    if (seed.contains("config") && seed["config"].is_array()) config_ = seed["config"];
    // At least 1, since a page size of 0 would leave every page empty.
    pageSize_ = static_cast<std::size_t>(std::max<std::int64_t>(1, integer(seed.value("pageSize", json(20)), 20)));
    startHorns_ = integer(seed.value("startHorns", json(0)));
    // Held in locals: a range over items() of a temporary would outlive the temporary.
    const json players = seed.value("players", json::object());
    const json world = seed.value("world", json::object());
    const json alliance = seed.value("alliance", json::object());
    const json cross = seed.value("cross", json::array());
    for (const auto& [id, info] : players.items()) players_[id] = info;
    for (const auto& [area, list] : world.items())
        for (const auto& row : list) world_[area].push_back(row);
    for (const auto& [id, list] : alliance.items())
        for (const auto& row : list) alliance_[id].push_back(row);
    for (const auto& row : cross) cross_.push_back(row);
}

Chat::Rows Chat::page(const Rows& list, int timePos, const std::string& key, int msgType) const {
    Rows out;
    if (key.empty()) {
        // With 50 rows and a page size of 20, this starts at index 30.
        const std::size_t from = list.size() > pageSize_ ? list.size() - pageSize_ : 0;
        out.assign(list.begin() + static_cast<std::ptrdiff_t>(from), list.end());
        return out;
    }
    // Send times are zero-padded "Y-m-d H:M:S" texts, so they order as texts.
    if (msgType == 1) {
        // Stops at the first row that is not older than the key, then steps back one page: if 30
        // rows are older, indexes 10 to 29 are returned.
        std::size_t end = 0;
        while (end < list.size() && timeAt(list[end], timePos) < key) ++end;
        const std::size_t from = end > pageSize_ ? end - pageSize_ : 0;
        out.assign(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(end));
        return out;
    }
    // Sends everything newer than the key, with no page limit. A row dated exactly at the key is
    // left out, as the client already has it.
    for (const auto& row : list)
        if (timeAt(row, timePos) > key) out.push_back(row);
    return out;
}

// The row must already have a slot at timePos, which is overwritten with the send time. Without a
// usable cTime the server's gameTime is taken.
void Chat::post(Rows& list, json row, int timePos, const json& request, std::int64_t gameTime) {
    const std::int64_t clientTime = integer(request.value("cTime", json()), gameTime);
    std::time_t t = gameBase() + static_cast<std::time_t>(clientTime);
    if (!list.empty()) {
        const std::time_t last = parseStamp(timeAt(list.back(), timePos));
        // Two rows with the same second would hide the later one from a client paging by the
        // first. If the last row is 10:00:05 and the clock says 10:00:03, the new row gets
        // 10:00:06.
        if (last >= 0 && t <= last) t = last + 1;
    }
    row[timePos - 1] = stamp(t);
    list.push_back(std::move(row));
}

json Chat::apply(const std::string& cmd, const json& request, json reply, std::int64_t gameTime) {
    if (!succeeded(reply) || !request.is_object()) return reply;
    const std::string area = text(request.value("areaType", json()));
    const std::string userID = text(request.value("userID", json()));
    const std::string key = text(request.value("loadTime", json()));
    const int msgType = static_cast<int>(integer(request.value("msgType", json(0))));
    // Gives the single latest row itself, not a list holding it, or an empty list when the channel
    // has none.
    auto newest = [](const Rows& list) { return list.empty() ? json::array() : list.back(); };

    if (cmd == "0003_CT") {
        reply["config"] = config_;
        reply["info"] = newest(world_[area]);
    } else if (cmd == "0011_CT") {
        reply["info"] = newest(cross_);
    } else if (cmd == "0002_CT") {
        const bool cross = integer(request.value("chatType", json(0))) == 1;
        reply["config"] = config_;
        reply["info"] = rows(page(cross ? cross_ : world_[area], 5, key, msgType));
    } else if (cmd == "0010_CT") {
        reply["config"] = config_;
        reply["info"] = rows(page(cross_, 5, key, msgType));
    } else if (cmd == "0007_CT" || cmd == "0006_CT") {
        const std::int64_t allianceID = integer(request.value("allianceID", json(0)));
        reply["sessionState"] = allianceID > 0 ? 1 : 0;
        // Without an alliance the reply carries only the state 0, and no channel is created.
        if (allianceID <= 0) return reply;
        Rows& list = alliance_[std::to_string(allianceID)];
        if (cmd == "0006_CT") {
            // The empty text is the sixth field, where post() writes the time.
            json row = {integer(request.value("areaType", json(0))),
                        allianceID,
                        integer(request.value("userID", json(0))),
                        request.value("nickName", json("")),
                        request.value("msgContent", json("")),
                        "",
                        integer(request.value("vipLV", json(0))),
                        integer(request.value("honorID", json(0))),
                        integer(request.value("job", json(4)))};
            post(list, std::move(row), 6, request, gameTime);
            // Message type 0 is forced, so the sender gets the new row along with whatever else
            // arrived since its key.
            reply["info"] = rows(page(list, 6, key, 0));
        } else {
            reply["config"] = config_;
            reply["info"] = rows(page(list, 6, key, msgType));
        }
    } else if (cmd == "0001_CT") {
        const bool cross = integer(request.value("chatType", json(0))) == 1;
        Rows& list = cross ? cross_ : world_[area];
        json row = {integer(request.value("userID", json(0))),
                    request.value("nickName", json("")),
                    integer(request.value("areaType", json(0))),
                    request.value("msgContext", json("")),
                    "",
                    integer(request.value("vipLv", json(0))),
                    integer(request.value("honorID", json(0)))};
        // Cross-server rows have six fields, as the "170101" ones do, so the honour field is
        // dropped.
        if (cross) row.erase(6);
        post(list, std::move(row), 5, request, gameTime);
        reply["info"] = rows(page(list, 5, key, 0));
    } else if (cmd == "170101") {
        auto& spent = hornsSpent_[userID];
        // Horns are counted per user against one shared starting number, and a refused send
        // neither spends one nor adds a row.
        if (spent >= startHorns_) return {{"stat", 0}, {"msg", "道具不足！"}};
        ++spent;
        json row = {integer(request.value("userID", json(0))),
                    request.value("nickName", json("")),
                    integer(request.value("areaType", json(0))),
                    request.value("msgContent", json("")),
                    "",
                    integer(request.value("vipLv", json(0)))};
        post(cross_, std::move(row), 5, request, gameTime);
        reply["info"] = rows(page(cross_, 5, key, 0));
    } else if (cmd == "0004_CT") {
        // Reporting the same message twice leaves one entry, and the fixture reply goes back
        // unchanged.
        reports_.insert(userID + text(request.value("sendTime", json(""))));
    } else if (cmd == "0005_CT") {
        auto it = players_.find(userID);
        // Replaces the whole reply, so no fixture data reaches the client for an unknown player.
        if (it == players_.end()) return {{"stat", 0}, {"msg", "玩家不存在"}};
        reply["info"] = it->second;
    }
    return reply;
}

}  // namespace devserver
