// Chat: the world channel of every area, the alliance channel of each alliance and the
// cross-server channel, grown by every send and kept for the whole world. A channel is seeded, the
// first time anyone reads it, from content/chat.json with its rows dated back from that moment, so
// every area has players talking. Fetches answer the rows after the paging key (or a page before
// it); sends append a row dated by the client's clock (the envelope's cTime); the game server's
// cross-server send ("170101") spends a horn; "0005_CT" and "120102" answer a player's card, of a
// role of this world or of the seeded players.
#include <cstdio>
#include <ctime>

#include "devserver/Attributes.h"
#include "devserver/Module.h"

namespace devserver {
namespace {

using Rows = json;  // a list of rows, oldest first

std::string stamp(std::int64_t gameTime) {
    const std::time_t t = static_cast<std::time_t>(epochOfGameTime(gameTime));
    std::tm local{};
    localtime_r(&t, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &local);
    return out;
}

std::string timeAt(const json& row, std::size_t timePos) {
    return text(at(row, timePos));
}

const json& card(const Call& c, std::int64_t userID) {
    return field(field(c.content("chat"), "players"), std::to_string(userID).c_str());
}

// A seeded player's name and VIP level, for the rows the content lists by user id.
json nameOf(const Call& c, std::int64_t userID) {
    return at(card(c, userID), 2).is_string() ? at(card(c, userID), 2) : json("");
}
std::int64_t vipOf(const Call& c, std::int64_t userID) {
    return whole(at(card(c, userID), 4));
}

json& channels(Call& c) {
    return c.world.shared("chat");
}

Rows& world(Call& c, const std::string& area) {
    json& list = channels(c)["world"][area];
    if (!list.is_array()) {
        list = json::array();
        for (const auto& r : listOf(field(c.content("chat"), "world"))) {
            const std::int64_t id = whole(at(r, 1));
            list.push_back({id, nameOf(c, id), whole(json(area)), at(r, 2), stamp(c.now - whole(at(r, 3))), vipOf(c, id),
                            whole(at(r, 4))});
        }
    }
    return list;
}

Rows& cross(Call& c) {
    json& list = channels(c)["cross"];
    if (!list.is_array()) {
        list = json::array();
        for (const auto& r : listOf(field(c.content("chat"), "cross"))) {
            const std::int64_t id = whole(at(r, 1));
            list.push_back({id, nameOf(c, id), whole(at(r, 2)), at(r, 3), stamp(c.now - whole(at(r, 4))), vipOf(c, id)});
        }
    }
    return list;
}

Rows& alliance(Call& c, std::int64_t allianceID) {
    const std::string id = std::to_string(allianceID);
    json& list = channels(c)["alliance"][id];
    if (!list.is_array()) {
        list = json::array();
        const json& seed = field(field(c.content("chat"), "alliance"), id.c_str());
        for (const auto& r : listOf(seed)) {
            const std::int64_t user = whole(at(r, 1));
            list.push_back({whole(json(c.player.area)), allianceID, user, nameOf(c, user), at(r, 2),
                            stamp(c.now - whole(at(r, 3))), vipOf(c, user), whole(at(r, 4)), whole(at(r, 5))});
        }
    }
    return list;
}

std::size_t pageSize(const Call& c) {
    return static_cast<std::size_t>(std::max<std::int64_t>(1, whole(field(c.content("chat"), "pageSize"), 20)));
}

// Rows after the key (msgType 0; the latest page for an empty key) or the page before it (1).
// Send times are zero-padded texts, so they order as texts.
json page(const Call& c, const Rows& list, std::size_t timePos, const std::string& key, std::int64_t msgType) {
    const std::size_t size = pageSize(c);
    json out = json::array();
    if (key.empty()) {
        for (std::size_t i = list.size() > size ? list.size() - size : 0; i < list.size(); ++i) out.push_back(list[i]);
        return out;
    }
    if (msgType == 1) {
        std::size_t end = 0;
        while (end < list.size() && timeAt(list[end], timePos) < key) ++end;
        for (std::size_t i = end > size ? end - size : 0; i < end; ++i) out.push_back(list[i]);
        return out;
    }
    for (const auto& row : list)
        if (timeAt(row, timePos) > key) out.push_back(row);
    return out;
}

// Appends a row whose send time never goes back within its channel.
void post(Call& c, Rows& list, json row, std::size_t timePos) {
    std::int64_t t = c.num("cTime", c.now);
    if (!list.empty()) {
        const std::string last = timeAt(list.back(), timePos);
        while (stamp(t) <= last && t < c.now + kDay) ++t;
    }
    row[timePos - 1] = stamp(t);
    list.push_back(std::move(row));
    c.world.saveShared();
}

json config(const Call& c) {
    const json& v = field(c.content("chat"), "config");
    return v.is_array() ? v : json::array({5000, 5000, 0, 0});
}

std::string area(const Call& c) {
    return std::to_string(c.num("areaType"));
}

json newest(const Rows& list) {
    return list.empty() ? json::array() : list.back();
}

json enterWorld(Call& c) {
    return ok({{"sessionState", 1}, {"config", config(c)}, {"info", newest(world(c, area(c)))}});
}

json enterCross(Call& c) {
    return ok({{"sessionState", 1}, {"info", newest(cross(c))}});
}

json fetch(Call& c) {
    Rows& list = c.num("chatType") == 1 ? cross(c) : world(c, area(c));
    return ok({{"sessionState", 1}, {"config", config(c)}, {"info", page(c, list, 5, c.str("loadTime"), c.num("msgType"))}});
}

json fetchCross(Call& c) {
    return ok({{"sessionState", 1}, {"config", config(c)}, {"info", page(c, cross(c), 5, c.str("loadTime"), c.num("msgType"))}});
}

json send(Call& c) {
    const bool toCross = c.num("chatType") == 1;
    Rows& list = toCross ? cross(c) : world(c, area(c));
    json row = {c.num("userID"), field(c.request, "nickName"), c.num("areaType"), field(c.request, "msgContext"), "",
                c.num("vipLv"),  c.num("honorID")};
    if (toCross) row.erase(6);
    post(c, list, std::move(row), 5);
    return ok({{"sessionState", 1}, {"info", page(c, list, 5, c.str("loadTime"), 0)}});
}

json allianceChat(Call& c) {
    const std::int64_t id = c.num("allianceID");
    if (id <= 0) return ok({{"sessionState", 0}});
    Rows& list = alliance(c, id);
    if (c.cmd == "0006_CT") {
        json row = {c.num("areaType"), id, c.num("userID"), field(c.request, "nickName"), field(c.request, "msgContent"),
                    "", c.num("vipLV"), c.num("honorID"), c.num("job", 4)};
        post(c, list, std::move(row), 6);
        return ok({{"sessionState", 1}, {"info", page(c, list, 6, c.str("loadTime"), 0)}});
    }
    return ok({{"sessionState", 1}, {"config", config(c)}, {"info", page(c, list, 6, c.str("loadTime"), c.num("msgType"))}});
}

json horn(Call& c) {
    // The cross-server horn (item 129) is the role's own, as the chat bar counts it.
    if (c.pay({{2, 129, 0, 1}})) return refused("道具不足！");
    json row = {c.num("userID"), field(c.request, "nickName"), c.num("areaType"), field(c.request, "msgContent"), "",
                c.num("vipLv")};
    post(c, cross(c), std::move(row), 5);
    return ok({{"info", page(c, cross(c), 5, c.str("loadTime"), 0)}});
}

json report(Call& c) {
    json& reports = channels(c)["reports"];
    if (!reports.is_array()) reports = json::array();
    reports.push_back({c.player.userID, c.num("userID"), c.str("sendTime")});
    c.world.saveShared();
    return ok();
}

json playerInfo(Call& c) {
    const std::int64_t userID = c.num("userID");
    if (const Player* p = c.world.findByUserID(userID)) return ok({{"info", cardOf(*p, c.world)}});
    if (const json& seeded = card(c, userID); seeded.is_array()) return ok({{"info", seeded}});
    return refused("玩家不存在");
}

const Module chat{"chat",
                  {{"0003_CT", enterWorld},
                   {"0011_CT", enterCross},
                   {"0002_CT", fetch},
                   {"0010_CT", fetchCross},
                   {"0001_CT", send},
                   {"0006_CT", allianceChat},
                   {"0007_CT", allianceChat},
                   {"170101", horn},
                   {"0004_CT", report},
                   {"0005_CT", playerInfo},
                   {"120102", playerInfo}}};

}  // namespace
}  // namespace devserver
