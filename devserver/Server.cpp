#include "devserver/Server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "devserver/Chat.h"
#include "devserver/Payment.h"
#include "devserver/Shop.h"
#include "devserver/Replies.h"
#include "devserver/State.h"
#include "engine/codec/Json.h"
#include "wire/Body.h"

namespace devserver {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr const char* kHost = "127.0.0.1";
constexpr const char* kTextType = "text/plain; charset=utf-8";

std::string dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json errorReply(const std::string& msg) {
    return {{"stat", 0}, {"msg", "devserver: " + msg}};
}

// Game seconds: since 2016-01-01 00:00 local time.
std::int64_t gameTimeNow() {
    std::tm start{};
    start.tm_year = 2016 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    return static_cast<std::int64_t>(std::difftime(std::time(nullptr), std::mktime(&start)));
}

// N of "${gameTime+N}" or -N of "${gameTime-N}" (at most nine digits), else absent.
std::optional<std::int64_t> gameTimeOffset(const std::string& s) {
    static const std::string kHead = "${gameTime";
    if (s.size() < kHead.size() + 3 || s.compare(0, kHead.size(), kHead) != 0 || s.back() != '}') return std::nullopt;
    const char sign = s[kHead.size()];
    const std::string digits = s.substr(kHead.size() + 1, s.size() - kHead.size() - 2);
    if ((sign != '+' && sign != '-') || digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::int64_t n = std::stoll(digits);
    return sign == '+' ? n : -n;
}

// Fills the fixture placeholders: "${base}" inside texts, and "${gameTime}" as a whole text.
void fillPlaceholders(json& j, const std::string& base, std::int64_t now) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "${gameTime}") {
            j = now;
            return;
        }
        // "${gameTime+N}" and "${gameTime-N}": a time that far from now, for running countdowns.
        if (auto offset = gameTimeOffset(s)) {
            j = now + *offset;
            return;
        }
        static const std::string kBase = "${base}";
        for (std::size_t at = s.find(kBase); at != std::string::npos; at = s.find(kBase, at + base.size()))
            s.replace(at, kBase.size(), base);
        j = std::move(s);
    } else if (j.is_structured()) {
        for (auto& item : j) fillPlaceholders(item, base, now);
    }
}

// Record files are read by people: secrets are masked there (tests read them in memory).
json masked(json j) {
    static const char* const kSecret[] = {"pwd", "passWord", "firstPwd", "secondPwd", "token", "session"};
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (std::find(std::begin(kSecret), std::end(kSecret), k) != std::end(kSecret))
                v = "***";
            else
                v = masked(v);
        }
    } else if (j.is_array()) {
        for (auto& v : j) v = masked(v);
    }
    return j;
}

std::string suffixOf(const std::string& cmd) {
    const auto at = cmd.find('_');
    return at == std::string::npos ? std::string() : cmd.substr(at + 1);
}

// Whether `cmd` is sent to this server at all; a misrouted command is answered with an error.
bool belongsOn(const std::string& server, const std::string& cmd) {
    const std::string suffix = suffixOf(cmd);
    if (server == "userCentre") return cmd == "Register" || cmd == "Login" || cmd == "LoginVerify";
    if (server == "chat") return suffix == "CT";
    if (server == "payment") return suffix == "R";
    if (server == "areaRank") return suffix == "RC";
    if (server == "game")
        return !cmd.empty() && suffix != "CT" && suffix != "R" && suffix != "RC" && cmd != "Register" &&
               cmd != "Login" && cmd != "LoginVerify";
    return true;
}

const char* serverLabel(const std::string& server) {
    if (server == "userCentre") return "user-centre";
    if (server == "areaRank") return "area-rank";
    return server.c_str();
}
}  // namespace

struct Server::Impl {
    explicit Impl(Options o) : options(std::move(o)) {}

    Options options;
    httplib::Server http;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    bool started = false;
    int port = 0;

    mutable std::mutex mutex;
    Replies replies;
    State state;
    Payment payment;
    Shop shop;
    Chat chat;
    std::vector<Received> log;
    std::ofstream record;

    std::string base() const { return "http://" + std::string(kHost) + ":" + std::to_string(port); }

    void keep(Received r) {
        if (record.is_open()) {
            json line = {{"server", r.server},
                         {"path", r.path},
                         {"cmd", r.cmd},
                         {"prefix", r.prefix},
                         {"request", masked(r.request)},
                         {"reply", masked(r.reply)}};
            record << dump(line) << '\n' << std::flush;
        }
        log.push_back(std::move(r));
    }

    json finish(json reply, const Received& r, bool fromFixture, const std::string& area) {
        reply = state.apply(r.cmd, area, r.request, std::move(reply), fromFixture);
        if (fromFixture) reply = payment.apply(r.cmd, r.request, std::move(reply), gameTimeNow());
        if (fromFixture) reply = shop.apply(r.cmd, r.request, std::move(reply), gameTimeNow());
        if (fromFixture) reply = chat.apply(r.cmd, r.request, std::move(reply), gameTimeNow());
        fillPlaceholders(reply, base(), gameTimeNow());
        return reply;
    }

    // A coded POST: route line, user centre, game, chat, payment, area rank.
    void command(const std::string& server, const httplib::Request& req, httplib::Response& res,
                 const std::string& fixedCmd, const std::string& area) {
        // Refused bodies are kept too (without a command), so a test or the record shows the attempt.
        auto refuse = [&](const std::string& why, std::string prefix) {
            const std::string text = "devserver: " + why;
            {
                std::lock_guard lock(mutex);
                keep(Received{server, req.path, "", std::move(prefix), nullptr, text});
            }
            res.status = 400;
            res.set_content(text, kTextType);
        };
        auto body = codec::decodeBody(req.body, options.wireKey);
        if (!body) return refuse("the body has no known prefix or does not decode with the server's key", "");
        auto request = codec::parseJson(body->text);
        if (request.is_discarded() || !request.is_object())
            return refuse("the payload is not a JSON object", std::string(codec::prefixOf(body->encoding)));

        Received r{server,  req.path, fixedCmd, std::string(codec::prefixOf(body->encoding)),
                   request, nullptr};
        if (r.cmd.empty() && request.contains("cmd"))
            r.cmd = request["cmd"].is_string() ? request["cmd"].get<std::string>() : request["cmd"].dump();

        json reply;
        {
            std::lock_guard lock(mutex);
            if (r.cmd.empty()) {
                reply = errorReply("request without cmd");
            } else if (!belongsOn(server, r.cmd)) {
                reply = errorReply("command " + r.cmd + " does not belong on the " + serverLabel(server) +
                                   " server");
            } else {
                // The route line may keep a reply per suffix ("Route-1"), else the common one.
                std::optional<Replies::Found> found;
                if (server == "route" && req.matches.size() > 1 && req.matches[1].length() > 0)
                    found = replies.next(r.cmd + req.matches[1].str(), request);
                if (!found) found = replies.next(r.cmd, request);
                reply = found ? finish(std::move(found->reply), r, found->fromFixture, area)
                              : errorReply("no reply for command " + r.cmd);
            }
            r.reply = reply;
            keep(r);
        }
        res.set_content(codec::encodePayload(dump(reply), body->encoding, options.wireKey), kTextType);
    }

    void hotUpdate(const httplib::Request& req, httplib::Response& res) {
        json request = {{"timever", req.get_param_value("timever")}};
        std::lock_guard lock(mutex);
        Received r{"hotUpdate", req.path, "HotUpdate", "", request, nullptr};
        auto found = replies.next(r.cmd, request);
        r.reply = found ? finish(std::move(found->reply), r, found->fromFixture, "")
                        : json{{"newVer", json::array()}};
        res.set_content(dump(r.reply), "application/json");
        keep(std::move(r));
    }

    void upload(const httplib::Request& req, httplib::Response& res) {
        json files = json::array();
        if (req.is_multipart_form_data()) {
            for (const auto& [field, file] : req.files)
                files.push_back({{"field", field},
                                 {"filename", file.filename},
                                 {"contentType", file.content_type},
                                 {"size", file.content.size()},
                                 {"content", file.content}});
        } else {
            files.push_back({{"field", ""},
                             {"filename", ""},
                             {"contentType", req.get_header_value("Content-Type")},
                             {"size", req.body.size()},
                             {"content", req.body}});
        }
        json request = {{"info", req.get_header_value("info")}, {"files", files}};
        std::lock_guard lock(mutex);
        keep(Received{"logUpload", req.path, "FileUpload", "", std::move(request), "ok"});
        res.set_content("ok", kTextType);
    }

    void routes() {
        auto post = [this](const std::string& pattern, const std::string& server,
                           const std::string& fixedCmd) {
            http.Post(pattern, [this, server, fixedCmd](const httplib::Request& req, httplib::Response& res) {
                const std::string area =
                    server == "game" && req.matches.size() > 1 ? req.matches[1].str() : "";
                command(server, req, res, fixedCmd, area);
            });
        };
        post(std::string(kRoutePath) + R"((-1|-10)?\.aspx)", "route", "Route");
        post(std::string(kUserCentrePath), "userCentre", "");
        post(std::string(kGamePath) + R"((\d+))", "game", "");
        post(std::string(kChatPath), "chat", "");
        post(std::string(kPaymentPath), "payment", "");
        post(std::string(kAreaRankPath), "areaRank", "");
        http.Get(std::string(kHotUpdatePath),
                 [this](const httplib::Request& req, httplib::Response& res) { hotUpdate(req, res); });
        http.Post(std::string(kUploadPath),
                  [this](const httplib::Request& req, httplib::Response& res) { upload(req, res); });
        http.Get(std::string(kNoticePath), [this](const httplib::Request&, httplib::Response& res) {
            std::ifstream in(fs::path(options.fixturesDir) / "notice.html", std::ios::binary);
            if (!in) {
                res.status = 404;
                return;
            }
            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "text/html; charset=utf-8");
        });
        const fs::path files = fs::path(options.fixturesDir) / "files";
        std::error_code ec;
        if (fs::is_directory(files, ec)) http.set_mount_point(std::string(kFilesPath), files.string());
        http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (res.body.empty())
                res.set_content("devserver: nothing at " + req.method + " " + req.path, kTextType);
        });
    }
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() {
    stop();
}

bool Server::start(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    Impl& d = *impl_;
    // The HTTP server cannot be started again once stopped; a test makes a new Server instead.
    if (d.started) return fail("a server starts once");
    d.started = true;

    auto problems = d.replies.load(d.options.fixturesDir);
    if (!problems.empty()) {
        std::string all;
        for (const auto& p : problems) all += (all.empty() ? "" : "\n") + p;
        return fail(all);
    }
    auto serverData = [&](const char* name) {
        std::ifstream in(fs::path(d.options.fixturesDir) / name, std::ios::binary);
        return in ? codec::parseJson(std::string(std::istreambuf_iterator<char>(in), {})) : json();
    };
    if (auto seeds = serverData("_accounts.json"); !seeds.is_null()) d.state.seedAccounts(seeds);
    if (auto pricing = serverData("_payment.json"); !pricing.is_null()) d.payment.load(pricing);
    d.shop.load(serverData("020101.json"), serverData("_shop.json"));
    if (auto chatSeed = serverData("_chat.json"); !chatSeed.is_null()) d.chat.load(chatSeed);

    if (!d.options.recordFile.empty()) {
        d.record.open(d.options.recordFile, std::ios::trunc);
        if (!d.record) return fail("cannot write the record file " + d.options.recordFile);
    }

    d.routes();
    if (d.options.port == 0) {
        d.port = d.http.bind_to_any_port(kHost);
        if (d.port <= 0) return fail("no free port on 127.0.0.1");
    } else {
        if (!d.http.bind_to_port(kHost, d.options.port))
            return fail("cannot bind 127.0.0.1:" + std::to_string(d.options.port));
        d.port = d.options.port;
    }
    // The socket listens already, so requests made right after start() wait in its backlog.
    d.listenEnded = false;
    d.thread = std::thread([&d] {
        d.http.listen_after_bind();
        d.listenEnded = true;
    });
    return true;
}

void Server::stop() {
    Impl& d = *impl_;
    if (!d.thread.joinable()) return;
    // stop() only reaches a loop that runs; a thread that has not entered it yet would miss it.
    while (!d.http.is_running() && !d.listenEnded) std::this_thread::yield();
    d.http.stop();
    d.thread.join();
}

int Server::port() const {
    return impl_->port;
}
std::string Server::baseUrl() const {
    return impl_->base();
}
std::string Server::lineUrl() const {
    return impl_->base() + std::string(kRoutePath);
}

void Server::reply(const std::string& cmd, json reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies.set(cmd, std::move(reply));
}

void Server::clearReply(const std::string& cmd) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies.clear(cmd);
}

std::vector<json> Server::received(const std::string& cmd) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<json> out;
    for (const auto& r : impl_->log)
        if (r.cmd == cmd) out.push_back(r.request);
    return out;
}

std::vector<Received> Server::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

void Server::clearReceived() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

}  // namespace devserver
