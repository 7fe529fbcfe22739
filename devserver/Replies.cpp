/*
 * Finds the reply for a command by walking a small tree of lists and cases stored as JSON. load
 * fills fixtures_, set and clear manage overrides_, and next picks one of the two books and hands
 * the stored node to resolve. resolve keeps each list's position in turns_, under a path that
 * starts with the command, so a call to next can change what the following call returns.
 */
#include "devserver/Replies.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/codec/Json.h"

namespace devserver {
namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> Replies::load(const std::string& dir) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.push_back("fixtures folder not found: " + dir);
        return problems;
    }
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // "_name.json" files hold server data (seed accounts), not replies.
        if (entry.path().filename().string().starts_with("_")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        auto parsed = codec::parseJson(text);
        if (parsed.is_discarded()) {
            problems.push_back("fixture is not valid JSON or nests deeper than " +
                               std::to_string(codec::kMaxJsonDepth) + " levels: " + entry.path().string());
            continue;
        }
        fixtures_[entry.path().stem().string()] = std::move(parsed);
    }
    return problems;
}

void Replies::set(const std::string& cmd, nlohmann::json reply) {
    overrides_[cmd] = std::move(reply);
    // The positions belong to the replaced lists, so dropping them starts the new reply at its
    // first turn. The slash keeps 0801 from also matching 080100/.
    std::erase_if(turns_, [&](const auto& t) { return t.first.starts_with(cmd + "/"); });
}

void Replies::clear(const std::string& cmd) {
    overrides_.erase(cmd);
    // Fixtures and overrides share these paths, so the fixture starts again from its first reply.
    std::erase_if(turns_, [&](const auto& t) { return t.first.starts_with(cmd + "/"); });
}

bool Replies::has(const std::string& cmd) const {
    return overrides_.contains(cmd) || fixtures_.contains(cmd);
}

std::optional<Replies::Found> Replies::next(const std::string& cmd, const nlohmann::json& request) {
    // An override hides the fixture completely: when it has no reply for this request, the result
    // is absent, not the fixture's.
    const bool fromFixture = !overrides_.contains(cmd);
    const auto& book = fromFixture ? fixtures_ : overrides_;
    auto it = book.find(cmd);
    if (it == book.end()) return std::nullopt;
    auto reply = resolve(it->second, request, cmd + "/");
    if (reply.is_null()) return std::nullopt;
    return Found{std::move(reply), fromFixture};
}

nlohmann::json Replies::resolve(const nlohmann::json& node, const nlohmann::json& request,
                                const std::string& where) {
    // A reply is an object, so a list here can only be replies in turn.
    const json* list = node.is_array() ? &node : nullptr;
    if (node.is_object())
        if (auto it = node.find("$replies"); it != node.end() && it->is_array()) list = &*it;
    if (list) {
        if (list->empty()) return nullptr;
        // The path separates nested lists: the second reply of the list at 080100/ is resolved
        // under 080100/1/ and counts its own turns there.
        std::size_t& turn = turns_[where];
        // With three replies, successive calls take positions 0, 1, 2, 2 and so on.
        const std::size_t pos = std::min(turn, list->size() - 1);
        ++turn;
        return resolve((*list)[pos], request, where + std::to_string(pos) + "/");
    }
    if (!node.is_object()) return node;
    if (auto by = node.find("$by"); by != node.end() && by->is_string()) {
        std::string value;
        // A field that is not text is compared by its JSON form, so the number 5 matches the case
        // named 5.
        if (request.is_object()) {
            if (auto field = request.find(by->get<std::string>()); field != request.end())
                value = field->is_string() ? field->get<std::string>() : field->dump();
        }
        if (auto cases = node.find("$cases"); cases != node.end() && cases->is_object()) {
            // A matching case is final: if it resolves to null, $default is not tried.
            if (auto hit = cases->find(value); hit != cases->end())
                return resolve(*hit, request, where + value + "/");
        }
        if (auto fallback = node.find("$default"); fallback != node.end())
            return resolve(*fallback, request, where + "$default/");
        return nullptr;
    }
    // An object without a $replies list or a textual $by is the reply itself.
    return node;
}

}  // namespace devserver
