#pragma once
// The little the local server remembers between requests: registered accounts and created roles
// (with the nickname and figure chosen for them).
// Fixture replies are rewritten by it (refusals, account identifiers, the role flag); replies set at run
// time are sent as they stand, though a successful role creation among them is still remembered.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace devserver {

class State {
  public:
    State();

    // Accounts known from the start: a list of {"userName", "passWord"}.
    void seedAccounts(const nlohmann::json& accounts);

    // The reply to send for `reply` of `cmd`; `area` is the game server's area ("" elsewhere).
    // `fromFixture` false: only remembers, never rewrites.
    nlohmann::json apply(const std::string& cmd, const std::string& area, const nlohmann::json& request,
                         nlohmann::json reply, bool fromFixture);

  private:
    struct Account {
        std::array<unsigned char, 32> passwordHash;  // keyed hash, so no password is held in clear
        std::int64_t guid;
        std::int64_t ucID;
    };

    std::array<unsigned char, 32> hashPassword(const std::string& password) const;
    Account& addAccount(const std::string& userName, const std::string& password);
    std::int64_t guidOfChannelUser(const std::string& uid);

    // The role chosen at creation: what the role's login replies name it.
    struct Role {
        nlohmann::json nickName;
        nlohmann::json figureID;
    };
    static void nameRole(nlohmann::json& reply, const Role& role);

    std::array<unsigned char, 32> hashKey_{};
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::int64_t> channelUsers_;
    std::map<std::pair<std::string, std::string>, Role> roles_;  // (area, guid)
    std::int64_t nextGuid_ = 100001;
    std::int64_t nextUcID_ = 500001;
};

}  // namespace devserver
