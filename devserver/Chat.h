#pragma once
// The chat side of the local server: the world channel of each area, the alliance channel of each
// alliance and the cross-server channel, seeded from "_chat.json" and grown by every send. Fetches
// answer the rows after the paging key (or a page before it), sends append a row dated by the
// client's clock (the envelope's cTime, so that the virtual clock of tests agrees), the game
// server's cross-server send spends a horn, and "0005_CT" answers a player's information.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class Chat {
  public:
    // {"config": [chatTime, addChatTime, chatOffice, areaChatOffice], "pageSize": n,
    //  "startHorns": n, "players": {"userID": [15-field player information]},
    //  "world": {"areaType": [world rows]}, "alliance": {"allianceID": [alliance rows]},
    //  "cross": [cross-server rows]}; rows oldest first, as the client reads them.
    void load(const nlohmann::json& seed);

    // The reply for a successful fixture reply of a chat command or of "170101"; others pass through.
    nlohmann::json apply(const std::string& cmd, const nlohmann::json& request, nlohmann::json reply,
                         std::int64_t gameTime);

  private:
    using Rows = std::vector<nlohmann::json>;
    // Rows after the key (msgType 0; the latest page for an empty key) or the page before it (1).
    Rows page(const Rows& rows, int timePos, const std::string& key, int msgType) const;
    // Appends a row whose send time (at timePos) never goes back within its channel.
    void post(Rows& rows, nlohmann::json row, int timePos, const nlohmann::json& request, std::int64_t gameTime);

    nlohmann::json config_ = nlohmann::json::array({5000, 5000, 0, 0});
    std::size_t pageSize_ = 20;
    std::int64_t startHorns_ = 0;
    std::map<std::string, nlohmann::json> players_;
    std::map<std::string, Rows> world_;     // by areaType
    std::map<std::string, Rows> alliance_;  // by allianceID
    Rows cross_;
    std::map<std::string, std::int64_t> hornsSpent_;  // by userID
    std::set<std::string> reports_;                   // userID + send time
};

}  // namespace devserver
