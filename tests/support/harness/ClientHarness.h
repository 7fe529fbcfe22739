#pragma once
// The client as a player meets it, for scene tests: the headless engine over the build's
// resource folder, a fresh documents folder, the local server in process on 127.0.0.1 with the
// client pointed at it, and every process-wide module of the client reset.
//
//   ClientHarness app;
//   app.server().reply("080100", json);
//   app.loginAs(fixture("login/basic_player.json"));
//   gFunc::gotoScene("home.mailView");
//   app.advance(500);
//   EXPECT_EQ(app.text("gMail/txtCount"), "...");
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Server.h"
#include "engine/display/DisplayObject.h"

namespace harness {

// Where the game clock of every harness starts: the road's game time (seconds since 2016-01-01)
// of 2026-12-31 10:00 in the tests' zone (UTC), well clear of the day's end. The local server's
// clock and the client's read the same from the harness's start.
inline constexpr std::int64_t kGameStart = 347104800;
// The seed of the local server's dice in tests.
inline constexpr std::uint64_t kSeed = 20261231;

// The local server as the tests see it. Replies set through it last for one test only.
class TestServer {
  public:
    explicit TestServer(devserver::Server& server) : server_(server) {}
    ~TestServer();
    void reply(const std::string& cmd, nlohmann::json reply);
    void clearReply(const std::string& cmd);
    std::vector<nlohmann::json> received(const std::string& cmd) const { return server_.received(cmd); }
    std::vector<devserver::Received> requests() const { return server_.requests(); }
    // Forgets the requests received so far (a long walk that reads none of them).
    void clearReceived() { server_.clearReceived(); }
    std::string baseUrl() const { return server_.baseUrl(); }
    std::int64_t gameTime() const { return server_.gameTime(); }
    nlohmann::json enter(const std::string& area, const std::string& guid, const nlohmann::json& record) {
        return server_.enter(area, guid, record);
    }
    // The role's state in the world and what it was given and charged (devserver::Server).
    nlohmann::json player(const std::string& area, const std::string& guid) const { return server_.player(area, guid); }
    nlohmann::json ledger(const std::string& area, const std::string& guid) const { return server_.ledger(area, guid); }
    nlohmann::json tables() const { return server_.tables(); }
    // What the world answers the logged-in role's command now (devserver::Server::handle).
    nlohmann::json ask(const std::string& cmd, nlohmann::json fields = nlohmann::json::object());
    devserver::Server& world() { return server_; }

  private:
    devserver::Server& server_;
    std::vector<std::string> set_;
};

// Every configuration table of the local server, as "020101" sends them all.
const nlohmann::json& serverTables();

// The script steps of a new player's road from the launch screen: an account registered with this
// name and password, consent, the area's enter button, a role with a random name; the story follows.
std::string newPlayerScript(const std::string& name, const std::string& password);

// A fixture file under tests/fixtures/ (or an absolute path), parsed.
nlohmann::json fixture(const std::string& path);

class ClientHarness {
  public:
    ClientHarness();
    ~ClientHarness();
    ClientHarness(const ClientHarness&) = delete;
    ClientHarness& operator=(const ClientHarness&) = delete;

    TestServer& server() { return *server_; }

    // Runs the virtual clock in whole frames, as the client's loop does (engine::loop::advanceWaiting):
    // before each frame, while a request is on the wire, the clock waits for its reply, which
    // that frame's Network phase delivers inside the guard. So every exchange takes one frame
    // of game time, and a wait shorter than what is left of a frame runs none.
    void advance(double ms);

    // The node at a stage path ("gMail/row1"), or null.
    engine::ObjectPtr find(const std::string& path) const;
    // The node at that path is drawn: alive, and it and every group above it visible and not
    // wholly transparent.
    bool drawn(const std::string& path) const { return isDrawn(find(path)); }
    static bool isDrawn(const engine::ObjectPtr& node);
    // Taps the centre of the node (touch down, up and a tap) and runs the frame. False when
    // there is no such node.
    bool tap(const std::string& path);
    // What the node shows ("" when it is no text); texts: every node of the path's last name
    // under the path's parent, depth first.
    std::string text(const std::string& path) const;
    std::vector<std::string> texts(const std::string& path) const;
    // Every text shown on the stage, depth first (dialogs, toasts).
    std::vector<std::string> allTexts() const;
    bool shows(const std::string& text) const;

    // Puts a logged-in player in place without the login road. The fixture holds the record's
    // fields by name (guid, session, userID, nickName, officeLV, vipLV, gold, RMB, money, food,
    // soldier, exp, figureID, isHadAdultChild, map, tLockScene, props, serverTime, lastGuideID);
    // the local server's world takes the same record (shareRecord), and the client learns the
    // game time and the login's switches from it as the road does. The unlock hints and the
    // tutorial are initialised from it as the login mapping does.
    void loginAs(const nlohmann::json& player);
    // Gives the local server's role what the client's record holds now (its numbers, items,
    // servants, wives and campaign position). advance() does it whenever the record changed since,
    // so what a test sets in the record by hand is in the world too before the next request;
    // shareAutomatically(false) leaves the world alone (the play test: the world is the truth).
    void shareRecord();
    void shareAutomatically(bool on) { shareAutomatically_ = on; }
    // What advance() does first: shares the record when it changed (the benchmarks do it
    // outside the frames they time, as it is the harness's work, not the client's).
    void shareChanges();
    // The role login reply ("010102") of a role of this world, made from the seed when new.
    nlohmann::json roleLogin(const std::string& guid);
    // Answers these commands from tests/fixtures/replies/<cmd>.json for this test instead of the
    // world: for client tests written around one reply each (a birth, a miracle, a given count).
    void pinReplies(std::initializer_list<const char*> cmds);
    // The area every harness plays in.
    static std::string area() { return "12"; }

    // The client as the login road sets it up: every server is the local one (plain bodies),
    // the game's own channel on Android, the channel facade, its boxes and start-up reset.
    void onTheRoad();

    // Moves the game clock of the client and of the local server together by `seconds`, as if
    // that much time had passed between two frames (a test waiting for a time of day, a banquet
    // running out); the loop's own clock and its timers do not run meanwhile.
    void jumpClock(std::int64_t seconds);

    // The documents folder of this run.
    const std::string& docs() const { return docs_; }

  private:
    std::string docs_;
    std::unique_ptr<TestServer> server_;
    static nlohmann::json recordOf();

    nlohmann::json login_;
    nlohmann::json shared_;  // the record as the world last took it
    bool shareAutomatically_ = true;
    // The role loginAs put in place; a road's record, or another guid's, comes from the world instead.
    std::string loginGuid_;
};

}  // namespace harness
