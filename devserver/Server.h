#pragma once
// The local server: every server the client talks to, on one port of 127.0.0.1, answering from its
// world (devserver/World.h) through the game modules (devserver/Module.h), and from fixtures for
// what no module answers. Used by the devserver program and, in process, by tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/codec/Cipher.h"

namespace devserver {

// Paths of the servers. The route data that the fixtures serve points every address back here
// ("${base}" in a fixture text is this server's base address).
inline constexpr std::string_view kRoutePath =
    "/Lines_KORVAST/lines";  // client adds "", "-1" or "-10", ".aspx"
inline constexpr std::string_view kUserCentrePath = "/uc";
inline constexpr std::string_view kGamePath = "/game/";  // followed by the area's identifier
inline constexpr std::string_view kChatPath = "/chat";
inline constexpr std::string_view kPaymentPath = "/pay";
inline constexpr std::string_view kAreaRankPath = "/rank";
inline constexpr std::string_view kHotUpdatePath = "/hotupdate";  // GET ?timever=...
inline constexpr std::string_view kUploadPath = "/FileUpload.aspx";
inline constexpr std::string_view kNoticePath = "/notice";
inline constexpr std::string_view kFilesPath = "/files";  // the fixtures' "files" folder

struct Options {
    std::string fixturesDir;
    codec::Key wireKey;
    std::string recordFile;  // JSON lines of every request; empty: none
    int port = 0;            // 0: a free port
    std::string dataDir;     // where the world is saved; empty: kept in memory only
    std::uint64_t seed = 0;  // the dice; 0: drawn from the time of the start
    // Game time (seconds since 2016-01-01 00:00 local time); empty: the real clock.
    std::function<std::int64_t()> clock = {};
};

class Call;

// One request as the server understood it.
struct Received {
    std::string
        server;  // "route", "userCentre", "game", "chat", "payment", "areaRank", "hotUpdate", "logUpload"
    std::string path;
    std::string cmd;     // the command code; "Route", "HotUpdate", "FileUpload"; "" for a refused body
    std::string prefix;  // body prefix ("light=", "shade=", "zsdat="); empty for GET and uploads
    nlohmann::json request;
    nlohmann::json reply;
};

class Server {
  public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the fixtures and starts serving on 127.0.0.1. False, with the reason in `error`, when a fixture
    // is broken or the port cannot be bound. A server starts once.
    bool start(std::string* error = nullptr);
    void stop();

    int port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"
    std::string lineUrl() const;  // the route-line base address, for the client's `lineUrl` setting

    // Replaces the fixture of `cmd` until cleared; any fixture form is accepted. Sent as it stands.
    void reply(const std::string& cmd, nlohmann::json reply);
    void clearReply(const std::string& cmd);

    // Decoded request objects received for `cmd`, oldest first.
    std::vector<nlohmann::json> received(const std::string& cmd) const;
    std::vector<Received> requests() const;
    void clearReceived();

    // ---- The world, for tests and the play test ----
    // The reply a game server of `area` gives `request` now, as if posted (not kept among the
    // requests): a test's starting point for a reply it varies.
    nlohmann::json handle(const std::string& area, const nlohmann::json& request);
    std::int64_t gameTime() const;
    // Forgets every account and role: the next request meets a new world (tables and content stay).
    void resetWorld();
    // Puts a role in place as a login would leave it, taking the given record fields (userID,
    // nickName, figureID, officeLV, vipLV, exp, gold, RMB, money, food, soldier, props {id: count},
    // map [id, map, stronghold, progress], servants and wives in the saved form, modules {name:
    // part} merged over the role's) over the seed, and answers its role login reply.
    nlohmann::json enter(const std::string& area, const std::string& guid, const nlohmann::json& record);
    // The role's saved state, or null when there is none.
    nlohmann::json player(const std::string& area, const std::string& guid) const;
    // What the role was given and charged, oldest first: [cmd, kind, id, sub, amount] (costs negative).
    nlohmann::json ledger(const std::string& area, const std::string& guid) const;
    // What a new role starts with, in the saved form.
    nlohmann::json seed(const std::string& area, const std::string& guid) const;
    // Every configuration table, as "020101" sends them all.
    nlohmann::json tables() const;
    // Runs after every module reply, inside the server's lock (tests plant faults with it).
    void afterHandler(std::function<void(Call&, nlohmann::json& reply)> hook);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
