#pragma once
// Stand-in servers behind the transport's POST for queue and transport tests: they answer per
// command code, in the encoding of the request, and record every raw body they received.
// Replies arrive on a later frame, as from the network. Also records what the queue showed.
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/netModule.h"

namespace testsupport {

class TransportServers {
  public:
    struct Received {
        std::string url, body, prefix;
        nlohmann::json data;  // the decoded request
    };
    struct Dialog {
        std::vector<std::string> lines;
        std::function<void()> onOk;
    };

    TransportServers();
    ~TransportServers();

    // Queues replies for a command; the last one keeps answering.
    void reply(const std::string& cmd, nlohmann::json reply);
    void replyRaw(const std::string& cmd, std::string rawBody);
    void fail(const std::string& cmd);  // no HTTP reply
    // Holds the replies of a command until release().
    void hold(const std::string& cmd);
    void release(const std::string& cmd);

    std::vector<Received> received(const std::string& cmd) const;
    const std::vector<Received>& all() const { return all_; }

    // What the queue showed.
    std::vector<Dialog> dialogs;
    std::vector<std::string> scenes;  // gotoScene names
    std::vector<std::string> toasts;
    std::string currentScene = "scene.home.homeView";
    bool spinner = false;
    int routeDrops = 0;
    int64_t gameTime = 1000;

    // Presses OK on the last dialog.
    void pressOk();

  private:
    struct Answer {
        bool fail = false;
        bool raw = false;
        nlohmann::json json;
        std::string body;
    };
    void answer(const std::string& cmd, Received received, netModule::Callback callback);
    std::map<std::string, std::deque<Answer>> answers_;
    std::map<std::string, std::vector<std::function<void()>>> held_;
    std::map<std::string, bool> holding_;
    std::vector<Received> all_;
};

// Advances the virtual clock far enough for replies and the queue's short timers.
void pump(double ms = 50);

}  // namespace testsupport
