/*
 * Adjusts replies to what earlier requests did, with all state held in memory by one object.
 * Requests enter through apply, which lets failed replies through untouched, records a role
 * creation, and then branches on the command for fixture replies alone. Passwords are compared as
 * keyed hashes under a key made anew in the constructor, so a hash means nothing to another State.
 * Accounts and channel users draw guids from one counter and so do not collide.
 */
#include "devserver/State.h"

#include <sodium.h>

namespace devserver {
namespace {
std::string text(const nlohmann::json& request, const char* field) {
    auto it = request.find(field);
    if (it == request.end() || it->is_null()) return {};
    // A number and its text give the same string, 100001 and "100001" alike, so a guid finds its
    // role however the request carries it.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

nlohmann::json refusal(const char* msg) {
    return {{"stat", 0}, {"msg", msg}};
}

bool succeeded(const nlohmann::json& reply) {
    // value() throws on anything but an object, hence the type test first; a missing stat counts
    // as 0, a failure.
    return reply.is_object() && reply.value("stat", 0) == 1;
}
}  // namespace

// The login reply's base: position 2 the nickname, 3 the figure.
void State::nameRole(nlohmann::json& reply, const Role& role) {
    auto it = reply.find("base");
    if (it == reply.end() || !it->is_array() || it->size() < 3) return;
    // Null means the creation request gave no such value; the reply's own one then stays.
    if (!role.nickName.is_null()) (*it)[1] = role.nickName;
    if (!role.figureID.is_null()) (*it)[2] = role.figureID;
}

State::State() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    // Needs sodium_init first, since the key is drawn from the library's random source.
    crypto_generichash_keygen(hashKey_.data());
}

std::array<unsigned char, 32> State::hashPassword(const std::string& password) const {
    std::array<unsigned char, 32> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(password.data()),
                       password.size(), hashKey_.data(), hashKey_.size());
    return out;
}

State::Account& State::addAccount(const std::string& userName, const std::string& password) {
    Account& account = accounts_[userName];
    // A name already present is replaced and gets new numbers, which is why Register tests for it
    // before calling.
    account = Account{hashPassword(password), nextGuid_++, nextUcID_++};
    return account;
}

void State::seedAccounts(const nlohmann::json& accounts) {
    if (!accounts.is_array()) return;
    for (const auto& a : accounts) {
        if (a.is_object() && !text(a, "userName").empty())
            addAccount(text(a, "userName"), text(a, "passWord"));
    }
}

std::int64_t State::guidOfChannelUser(const std::string& uid) {
    // The counter's value is offered but used up only for a new uid: after one account at 100001,
    // a first channel user gets 100002 and keeps it on later calls.
    auto [it, added] = channelUsers_.try_emplace(uid, nextGuid_);
    if (added) ++nextGuid_;
    return it->second;
}

nlohmann::json State::apply(const std::string& cmd, const std::string& area, const nlohmann::json& request,
                            nlohmann::json reply, bool fromFixture) {
    if (!succeeded(reply)) return reply;
    const auto role = std::make_pair(area, text(request, "guid"));
    if (cmd == "010101") {
        Role& created = roles_[role];
        created =
            Role{request.value("nickName", nlohmann::json()), request.value("figureID", nlohmann::json())};
        if (fromFixture) nameRole(reply, created);
        return reply;
    }
    if (!fromFixture) return reply;

    if (cmd == "Register") {
        const std::string userName = text(request, "userName");
        if (userName.empty()) return refusal("账号不能为空");
        if (accounts_.contains(userName)) return refusal("该账号已被注册");
        const Account& account = addAccount(userName, text(request, "firstPwd"));
        reply["info"] = {account.guid, account.ucID};
    } else if (cmd == "Login") {
        auto it = accounts_.find(text(request, "userName"));
        if (it == accounts_.end()) return refusal("账号不存在");
        const auto hash = hashPassword(text(request, "passWord"));
        if (sodium_memcmp(hash.data(), it->second.passwordHash.data(), hash.size()) != 0)
            return refusal("密码错误");
        reply["info"] = {it->second.guid, it->second.ucID};
    } else if (cmd == "LoginVerify") {
        const std::string uid = text(request, "uid");
        if (uid.empty() || text(request, "token").empty()) return refusal("登录验证失败");
        reply["info"] = {guidOfChannelUser(uid), uid};
    } else if (cmd == "010100") {
        // Role check: info[1] is the role flag.
        if (roles_.contains(role) && reply.contains("info") && reply["info"].is_array() &&
            !reply["info"].empty())
            reply["info"][0] = 1;
    } else if (cmd == "010102") {
        if (auto it = roles_.find(role); it != roles_.end()) nameRole(reply, it->second);
    }
    return reply;
}

}  // namespace devserver
