#pragma once
// Replies by command code: fixture files, replaced at run time by tests.
//
// A fixture "<name>.json" holds one of:
//   a reply object                                   sent every time
//   [r1, r2, ...] or {"$replies": [r1, r2, ...]}     sent in turn; the last one repeats
//   {"$by": "field", "$cases": {"v": r, ...},        chosen by a request field (compared as text),
//    "$default": r}                                  "$default" when no case matches
// The forms nest: a case may itself be a list of replies in turn.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class Replies {
  public:
    // Reads every "*.json" of the folder; the file stem names the command. Returns the problems found
    // (unreadable or invalid files), each naming its file; the good files are kept.
    std::vector<std::string> load(const std::string& dir);

    void set(const std::string& cmd, nlohmann::json reply);
    void clear(const std::string& cmd);
    bool has(const std::string& cmd) const;
    // Whether a reply set at run time stands for the command.
    bool overrides(const std::string& cmd) const { return overrides_.contains(cmd); }

    struct Found {
        nlohmann::json reply;
        bool fromFixture;  // false: set at run time
    };
    // The next reply for the command and request; absent when nothing is known for it (no fixture, no
    // matching case and no default, an empty list).
    std::optional<Found> next(const std::string& cmd, const nlohmann::json& request);

  private:
    // Null when the node gives no reply for this request.
    nlohmann::json resolve(const nlohmann::json& node, const nlohmann::json& request,
                           const std::string& where);

    std::map<std::string, nlohmann::json> fixtures_;
    std::map<std::string, nlohmann::json> overrides_;
    std::map<std::string, std::size_t> turns_;  // position in each "$replies" list
};

}  // namespace devserver
