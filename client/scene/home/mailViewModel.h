#pragma once
// The mail overlay's model: the mails the server holds, their order, the unread count and the
// read (or claim) request.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"

namespace scene::home {

struct Mail {
    int64_t mailID = 0;
    std::string title, content;
    userModel::AwardList awards;
    int64_t type = 0;
    int64_t read = 0;  // 0 unread, 1 read (claimed, for a mail with awards)
    int64_t time = 0;  // game time
};

class mailViewModel : public SceneModel {
  public:
    static constexpr bool isPop = true;
    struct Data {
        std::vector<Mail> mail;
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    // Unread first, then read, each newest first.
    std::vector<Mail> getMail() const;
    // Counts the unread mails into the player record and answers the count.
    int64_t getNoReadNum() const;
    // "080101": marks the mail read and applies its awards.
    void reqReadMail(int64_t mailID, std::function<void(const gNet::Reply&)> done);
    const Mail* find(int64_t mailID) const;

    // Reading a row of the enter reply; rows that are not lists or lack a number id are skipped.
    static std::optional<Mail> readMail(const nlohmann::json& row);
    // With the channel filter on, the span from the first "{" to the last "}" goes.
    static std::string filterContent(const std::string& content, bool filterOn);
    // The title as a slot shows it: cut at `units` width units with "..." when wider.
    static std::string shortTitle(const std::string& title, int units);
};

}  // namespace scene::home
