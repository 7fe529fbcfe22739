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
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Server.h"
#include "engine/display/DisplayObject.h"

namespace harness {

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

  private:
    devserver::Server& server_;
    std::vector<std::string> set_;
};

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
    // soldier, exp, figureID, isHadAdultChild, map, tLockScene, lastGuideID, childs); the
    // unlock hints and the tutorial are initialised from it as the login mapping does.
    void loginAs(const nlohmann::json& player);

    // The client as the login road sets it up: every server is the local one (plain bodies),
    // the game's own channel on Android, the channel facade, its boxes and start-up reset.
    void onTheRoad();

    // The documents folder of this run.
    const std::string& docs() const { return docs_; }

  private:
    std::string docs_;
    std::unique_ptr<TestServer> server_;
};

}  // namespace harness
