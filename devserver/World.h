#pragma once
// The local server's world: accounts, one player state per role, the configuration tables, the
// game's content, the clock and the dice. With a data folder every change is saved there (one
// file per role, written whole and renamed into place), so a restart continues the same world.
//
// Fixtures describe content and what a new role starts with, never replies frozen in time:
//   fixtures/config/<tableId>.json   the configuration tables (devserver/Config.h)
//   fixtures/seed/role.json          a new role's numbers, items, servants, wives and switches
//   fixtures/seed/<module>.json      a new role's part of that module (mails, missions, ...)
//   fixtures/content/<name>.json     content the modules read (chat players, visit places, ...)
// Texts "${gameTime}", "${gameTime+N}" and "${gameTime-N}" in a seed become times when the role
// is made (fillTimes), so a new role's counters and countdowns run from its own start.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Config.h"
#include "devserver/Player.h"
#include "devserver/Random.h"

namespace devserver {

// One award or cost applied to a role, in the order applied (a cost has a negative amount).
struct LedgerLine {
    std::int64_t time = 0;
    std::string cmd;
    Award entry{};
};

struct WorldOptions {
    std::string fixturesDir;
    std::string dataDir;                        // empty: nothing is saved
    std::uint64_t seed = 1;                     // the dice
    std::function<std::int64_t()> clock = {};  // game time; empty: the real one
};

class World {
  public:
    explicit World(WorldOptions options);

    // Reads the configuration, seeds, content and the saved world; the problems found.
    std::vector<std::string> load();
    // Forgets every account and role (and removes what was saved of them); tables and content stay.
    void reset();

    std::int64_t now() const;
    Random& random() { return random_; }
    const Config& config() const { return config_; }
    // fixtures/content/<name>.json, or null when there is none.
    const nlohmann::json& content(const std::string& name) const;
    const std::string& fixturesDir() const { return options_.fixturesDir; }

    // ---- Accounts of the user centre ----
    struct Account {
        std::int64_t guid = 0, ucID = 0;
    };
    // A refusal text, or the new account.
    std::optional<Account> registerAccount(const std::string& userName, const std::string& password,
                                           std::string* refusal);
    std::optional<Account> login(const std::string& userName, const std::string& password,
                                 std::string* refusal);
    // The guid kept for a channel's user id.
    std::int64_t guidOfChannelUser(const std::string& uid);

    // ---- Roles ----
    // The role of that guid in that area, made from the seed when new.
    Player& player(const std::string& area, const std::string& guid);
    Player* find(const std::string& area, const std::string& guid);
    Player* findByUserID(std::int64_t userID);
    std::vector<Player*> players();
    // The area a guid was last seen in ("" when never).
    std::string areaOf(const std::string& guid) const;
    void seen(const std::string& area, const std::string& guid);

    // The item a servant pill code stands for (0 when the code names no pill).
    std::int64_t pillItem(std::int64_t code) const;
    // A servant as the role gains it: its books, skills and halos from its row.
    Servant newServant(std::int64_t id) const;
    // Applies entries to the role and writes them in its ledger (costs negated by the caller).
    void apply(Player& p, const Awards& entries, const std::string& cmd);
    const std::vector<LedgerLine>& ledger(const Player& p) const;
    // What a new role starts with (a role made now, never stored).
    Player seedRole(const std::string& area, const std::string& guid) const;

    // State of the whole world rather than of one role (chat channels), by name; an object.
    nlohmann::json& shared(const std::string& name);

    // Saves the role (and the accounts) when the world has a data folder.
    void save(const Player& p);
    void saveAccounts();
    void saveShared();

  private:
    struct Stored {
        std::string hash;  // crypto_pwhash_str of the password
        Account account;
    };
    static std::string key(const std::string& area, const std::string& guid) { return area + "/" + guid; }
    std::string playerFile(const std::string& k) const;
    void seedAccounts();

    WorldOptions options_;
    Config config_;
    Random random_;
    std::map<std::string, nlohmann::json> content_;
    nlohmann::json roleSeed_ = nlohmann::json::object();
    std::map<std::string, nlohmann::json> moduleSeeds_;
    std::map<std::int64_t, std::int64_t> pills_;

    std::map<std::string, Stored> accounts_;
    std::map<std::string, std::int64_t> channelUsers_;
    std::map<std::string, std::unique_ptr<Player>> players_;
    std::map<std::string, std::string> lastArea_;
    std::map<std::string, std::vector<LedgerLine>> ledgers_;
    nlohmann::json shared_ = nlohmann::json::object();
    std::int64_t nextGuid_ = 100001, nextUcID_ = 500001, nextUserID_ = 90017;
};

// Replaces "${gameTime}", "${gameTime+N}" and "${gameTime-N}" texts (N up to nine digits) by times;
// with "|text" before the brace ("${gameTime-60|text}") by the time's digits as a text.
void fillTimes(nlohmann::json& j, std::int64_t now);

}  // namespace devserver
