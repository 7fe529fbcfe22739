/*
 * Runs an HTTP server on the loopback address that plays several game servers at once. A coded
 * POST is decoded, checked against the server it was sent to, answered, filled with placeholders,
 * logged and sent back in the encoding it came in. answer() picks the source of a reply: one set
 * by a test, a module's handler working on a role, or a stored reply. HTTP threads and public
 * methods share the state in Impl, and its mutex is held while a request is answered and logged.
 * start() loads and binds before it spawns the listening thread, which stop() joins.
 */
#include "devserver/Server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "devserver/Module.h"
#include "devserver/Replies.h"
#include "devserver/World.h"
#include "engine/codec/Json.h"
#include "wire/Body.h"

namespace devserver {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr const char* kHost = "127.0.0.1";
constexpr const char* kTextType = "text/plain; charset=utf-8";

// Gives one line without indentation, which the record file relies on. Text that is not valid
// UTF-8 gets replacement characters; the default handler would throw instead.
std::string dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json errorReply(const std::string& msg) {
    return {{"stat", 0}, {"msg", "devserver: " + msg}};
}

// Fills the reply placeholders: "${base}" inside texts, and the game-time texts (devserver/World.h).
void fillPlaceholders(json& j, const std::string& base, std::int64_t now) {
    fillTimes(j, now);
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        static const std::string kBase = "${base}";
        bool changed = false;
        // The search goes on behind the inserted address, so inserted text is never scanned again.
        for (std::size_t at = s.find(kBase); at != std::string::npos; at = s.find(kBase, at + base.size())) {
            s.replace(at, kBase.size(), base);
            changed = true;
        }
        if (changed) j = std::move(s);
    } else if (j.is_structured()) {
        for (auto& item : j) fillPlaceholders(item, base, now);
    }
}

// Record files are read by people: secrets are masked there (tests read them in memory).
json masked(json j) {
    static const char* const kSecret[] = {"pwd", "passWord", "firstPwd", "secondPwd", "token", "session"};
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            // The key alone decides: a secret that holds an object or array is masked whole,
            // without a descent into it.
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

// The suffix starts after the first underscore: "Talk_CT" gives "CT", "A_B_R" gives "B_R", and a
// command without an underscore gives an empty text.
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
    // The game server takes what the other servers do not claim, so a plain code such as "010102"
    // belongs here while "Rank_RC" does not.
    if (server == "game")
        return !cmd.empty() && suffix != "CT" && suffix != "R" && suffix != "RC" && cmd != "Register" &&
               cmd != "Login" && cmd != "LoginVerify";
    // The route line ends up here, as its command is fixed by the path and not chosen by the
    // client.
    return true;
}

const char* serverLabel(const std::string& server) {
    if (server == "userCentre") return "user-centre";
    if (server == "areaRank") return "area-rank";
    // This points into the argument, so the result must be used while `server` lives.
    return server.c_str();
}
}  // namespace

std::uint64_t seedOf(const Options& o) {
    if (o.seed != 0) return o.seed;
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The area a request plays in: the game server's path, else the request's own, else where its
// guid last played.
std::string areaOf(const std::string& pathArea, const json& request, const World& world) {
    if (!pathArea.empty()) return pathArea;
    const std::int64_t area = whole(field(request, "areaType"), 0);
    // An areaType of 0 or less counts as absent, and the guid decides.
    if (area > 0) return std::to_string(area);
    return world.areaOf(text(field(request, "guid")));
}

struct Server::Impl {
    explicit Impl(Options o)
        : options(std::move(o)), world({options.fixturesDir, options.dataDir, seedOf(options), options.clock}) {}

    // Must stay declared before `world`: members are initialised in declaration order, and the
    // world's initialiser reads these options after `o` has been moved from.
    Options options;
    httplib::Server http;
    std::thread thread;
    // Set by the listening thread and read by stop() without the mutex, hence atomic.
    std::atomic<bool> listenEnded{false};
    bool started = false;
    // Stays 0 until start() has bound the socket. It is written before the listening thread
    // exists, so request handlers see the final value.
    int port = 0;

    // Not recursive: keep() and answer() expect the caller to hold it, and an afterHandler hook
    // that called a locking Server method would wait for itself.
    mutable std::mutex mutex;
    Replies replies;
    World world;
    std::function<void(Call&, json&)> afterHandler;
    std::vector<Received> log;
    std::ofstream record;

    std::string base() const { return "http://" + std::string(kHost) + ":" + std::to_string(port); }

    // The log takes the request unmasked, the record file a masked copy. Each line is flushed, so
    // the file can be read while the server runs.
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

    // The reply of a command: one set by a test as it stands, else its module's, else its fixture's.
    json answer(const std::string& server, const std::string& cmd, const std::string& variant,
                const json& request, const std::string& pathArea) {
        // A variant is looked up as command plus suffix, so "Route" with "-1" asks for "Route-1".
        // An override under either name keeps the module from running.
        const bool overridden = replies.overrides(cmd) || (!variant.empty() && replies.overrides(cmd + variant));
        if (!overridden)
            if (const Handler* handler = handlerOf(cmd)) {
                // The payment server hears the role's user id instead of its guid.
                std::string guid = text(field(request, "guid"));
                // Settled first for requests that carry a guid. A role found by its user id below
                // brings its own area, which replaces this one.
                std::string area = areaOf(pathArea, request, world);
                if (guid.empty())
                    if (const Player* byUser = world.findByUserID(whole(field(request, "userID"), -1))) {
                        guid = byUser->guid;
                        area = byUser->area;
                    }
                // Requests without a role (the user centre, the route) play on a new role kept nowhere.
                Player scratch = world.seedRole(area, "");
                // Binds to the world's own role or to the scratch one, without a copy. What a
                // handler changes on the scratch role is gone when this call returns.
                Player& player = guid.empty() ? scratch : world.player(area, guid);
                // A payment carries no sign of where the player is, so only requests to the game
                // server mark the role as seen in an area.
                if (!guid.empty() && server == "game") world.seen(area, guid);
                Call call(cmd, request, player, world, server);
                json reply;
                try {
                    reply = (*handler)(call);
                } catch (const std::exception& e) {
                    // A module met a request it cannot read: the client hears why, the server goes on.
                    return errorReply("command " + cmd + " failed: " + e.what());
                }
                // The hook runs after the handler and can still change the reply. A handler that
                // threw has returned above, so neither the hook nor the save is reached.
                if (afterHandler) afterHandler(call, reply);
                if (!guid.empty()) world.save(player);
                return reply;
            }
        std::optional<Replies::Found> found;
        // The reply for the suffix wins over the common one. With an empty variant both names
        // would be equal, so the first lookup is skipped.
        if (!variant.empty()) found = replies.next(cmd + variant, request);
        if (!found) found = replies.next(cmd, request);
        if (!found) return errorReply("no reply for command " + cmd);
        // A role created by a reply a test set is still a role of the world.
        if (cmd == "010101" && !found->fromFixture && found->reply.is_object() &&
            whole(field(found->reply, "stat")) == 1 && !text(field(request, "guid")).empty()) {
            // No module ran for this command, so the role is set up here from the request: the
            // nickname if it is a string, and the figure if given, else the one the role has.
            Player& p = world.player(areaOf(pathArea, request, world), text(field(request, "guid")));
            p.hasRole = true;
            if (field(request, "nickName").is_string()) p.nickName = request["nickName"];
            p.figureID = whole(field(request, "figureID"), p.figureID);
            world.save(p);
        }
        // The explicit move is needed, as a member of a local object is not moved by a plain
        // return.
        return std::move(found->reply);
    }

    // A coded POST: route line, user centre, game, chat, payment, area rank.
    void command(const std::string& server, const httplib::Request& req, httplib::Response& res,
                 const std::string& fixedCmd, const std::string& area) {
        // Refused bodies are kept too (without a command), so a test or the record shows the attempt.
        auto refuse = [&](const std::string& why, std::string prefix) {
            const std::string text = "devserver: " + why;
            {
                // The lock covers only the bookkeeping; the response belongs to this request
                // alone.
                std::lock_guard lock(mutex);
                keep(Received{server, req.path, "", std::move(prefix), nullptr, text});
            }
            res.status = 400;
            res.set_content(text, kTextType);
        };
        // Besides the text this yields the encoding of the body, which is used again to encode the
        // reply.
        auto body = codec::decodeBody(req.body, options.wireKey);
        if (!body) return refuse("the body has no known prefix or does not decode with the server's key", "");
        auto request = codec::parseJson(body->text);
        if (request.is_discarded() || !request.is_object())
            return refuse("the payload is not a JSON object", std::string(codec::prefixOf(body->encoding)));

        // A fixed command, as on the route line, takes precedence over a "cmd" in the payload.
        Received r{server,  req.path, fixedCmd, std::string(codec::prefixOf(body->encoding)),
                   request, nullptr};
        // A "cmd" that is not a string is kept as its JSON text: the number 20101 becomes "20101",
        // which is not the command "020101".
        if (r.cmd.empty() && request.contains("cmd"))
            r.cmd = request["cmd"].is_string() ? request["cmd"].get<std::string>() : request["cmd"].dump();

        json reply;
        {
            // One lock spans answering and logging, so the log holds the requests in the order in
            // which they acted on the world.
            std::lock_guard lock(mutex);
            if (r.cmd.empty()) {
                // From here on errors travel as coded replies with stat 0, unlike the plain 400 of
                // refuse(), because the encoding is known by now.
                reply = errorReply("request without cmd");
            } else if (!belongsOn(server, r.cmd)) {
                reply = errorReply("command " + r.cmd + " does not belong on the " + serverLabel(server) +
                                   " server");
            } else {
                // The route line may keep a reply per suffix ("Route-1"), else the common one.
                const std::string variant = server == "route" && req.matches.size() > 1 ? req.matches[1].str() : "";
                reply = answer(server, r.cmd, variant, request, area);
                fillPlaceholders(reply, base(), world.now());
            }
            // Logged after the placeholders are filled and before encoding, so a test reads the
            // JSON that the client decodes.
            r.reply = reply;
            keep(r);
        }
        res.set_content(codec::encodePayload(dump(reply), body->encoding, options.wireKey), kTextType);
    }

    // This GET has no coded body and no module: the reply comes straight from the stored ones.
    // Without one, an empty "newVer" list is sent.
    void hotUpdate(const httplib::Request& req, httplib::Response& res) {
        json request = {{"timever", req.get_param_value("timever")}};
        std::lock_guard lock(mutex);
        Received r{"hotUpdate", req.path, "HotUpdate", "", request, nullptr};
        auto found = replies.next(r.cmd, request);
        r.reply = found ? std::move(found->reply) : json{{"newVer", json::array()}};
        fillPlaceholders(r.reply, base(), world.now());
        // Must come before keep(), which takes `r` over.
        res.set_content(dump(r.reply), "application/json");
        keep(std::move(r));
    }

    // Both kinds of upload are logged in one shape, a list of files with the same five fields. A
    // body that is not multipart becomes a single file without field or file name.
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
        // The log keeps the content byte for byte, while the record file gets replacement
        // characters for bytes that are not UTF-8.
        keep(Received{"logUpload", req.path, "FileUpload", "", std::move(request), "ok"});
        res.set_content("ok", kTextType);
    }

    // Called once by start(), before the socket listens, so no request can meet a half-filled
    // routing table.
    void routes() {
        auto post = [this](const std::string& pattern, const std::string& server,
                           const std::string& fixedCmd) {
            // Server name and command are captured by value, because the handler outlives this
            // call of `post`.
            http.Post(pattern, [this, server, fixedCmd](const httplib::Request& req, httplib::Response& res) {
                // The first group of the pattern means the area only for the game server:
                // "/game/12" gives "12". On the route line it is the suffix, which command() reads
                // itself.
                const std::string area =
                    server == "game" && req.matches.size() > 1 ? req.matches[1].str() : "";
                command(server, req, res, fixedCmd, area);
            });
        };
        // The path must match as a whole, so "lines-10.aspx" yields the suffix "-10" although "-1"
        // is tried first. Plain "lines.aspx" leaves the group empty.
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
            // Opened for each request, so an edited notice shows without a restart.
            std::ifstream in(fs::path(options.fixturesDir) / "notice.html", std::ios::binary);
            if (!in) {
                res.status = 404;
                return;
            }
            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "text/html; charset=utf-8");
        });
        const fs::path files = fs::path(options.fixturesDir) / "files";
        std::error_code ec;
        // The folder is optional; the error code overload keeps a missing one from throwing.
        if (fs::is_directory(files, ec)) http.set_mount_point(std::string(kFilesPath), files.string());
        // Runs for error statuses. The check keeps the reason that refuse() has set, while the
        // bare 404 of the notice gets this text.
        http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (res.body.empty())
                res.set_content("devserver: nothing at " + req.method + " " + req.path, kTextType);
        });
    }
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Destroying a thread that is still joinable ends the program, so it is joined first.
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
    // Set before anything can fail, so a failed start uses the server up as well.
    d.started = true;

    auto problems = d.replies.load(d.options.fixturesDir);
    auto worldProblems = d.world.load();
    // Problems of fixtures and world are gathered and reported together, one per line, so they can
    // be mended in one go.
    problems.insert(problems.end(), worldProblems.begin(), worldProblems.end());
    if (!problems.empty()) {
        std::string all;
        for (const auto& p : problems) all += (all.empty() ? "" : "\n") + p;
        return fail(all);
    }

    if (!d.options.recordFile.empty()) {
        // Each start empties the file and begins a new record.
        d.record.open(d.options.recordFile, std::ios::trunc);
        if (!d.record) return fail("cannot write the record file " + d.options.recordFile);
    }

    d.routes();
    // With port 0 the system picks the port, and the number it chose is what port() and the base
    // address report.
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
    // The thread holds a reference to Impl, which is valid because the destructor joins before
    // Impl is freed.
    d.thread = std::thread([&d] {
        d.http.listen_after_bind();
        d.listenEnded = true;
    });
    return true;
}

// Does nothing when no thread was started or it has been joined, so it can be called again. The
// wait also ends on listenEnded, else a listen that failed at once would keep it spinning forever.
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
// Leaves out the suffix and ".aspx", which the client appends.
std::string Server::lineUrl() const {
    return impl_->base() + std::string(kRoutePath);
}

// While it is set, the command's module does not run. Placeholders in it are still filled when it
// is sent.
void Server::reply(const std::string& cmd, json reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies.set(cmd, std::move(reply));
}

void Server::clearReply(const std::string& cmd) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies.clear(cmd);
}

// Returns copies made under the lock, so later requests do not disturb them. An empty `cmd` finds
// refused bodies, as null, and requests that named no command.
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

// Empties the log in memory; lines already in the record file stay.
void Server::clearReceived() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

// Skips decoding, the check of the right server and the log, but the module really runs: what it
// does to the role is saved as for a posted request.
json Server::handle(const std::string& area, const json& request) {
    std::lock_guard lock(impl_->mutex);
    json reply = impl_->answer("game", text(field(request, "cmd")), "", request, area);
    fillPlaceholders(reply, impl_->base(), impl_->world.now());
    return reply;
}

std::int64_t Server::gameTime() const {
    return impl_->world.now();
}

// Replies set by tests, the log and the hook are left as they are.
void Server::resetWorld() {
    std::lock_guard lock(impl_->mutex);
    impl_->world.reset();
}

json Server::enter(const std::string& area, const std::string& guid, const json& record) {
    std::lock_guard lock(impl_->mutex);
    World& world = impl_->world;
    Player& p = world.player(area, guid);
    world.seen(area, guid);
    p.hasRole = true;
    // The present value is the default, so a record with only "gold" changes the gold and leaves
    // the other numbers alone.
    auto number = [&](const char* name, std::int64_t& into) { into = whole(field(record, name), into); };
    number("userID", p.userID);
    number("figureID", p.figureID);
    number("officeLV", p.officeLV);
    number("vipLV", p.vipLV);
    number("exp", p.exp);
    number("gold", p.gold);
    number("RMB", p.rmb);
    number("money", p.money);
    number("food", p.food);
    number("soldier", p.soldier);
    if (field(record, "nickName").is_string()) p.nickName = record["nickName"];
    if (const json& a = field(record, "alliance"); a.is_object()) {
        p.allianceID = whole(field(a, "allianceID"), p.allianceID);
        if (!field(a, "position").is_null()) p.module("alliance")["position"] = whole(field(a, "position"));
    }
    // Object keys are text, so each is wrapped as JSON for whole() to read the item id. Counts are
    // set, not added, and items the record does not name keep theirs.
    if (const json& props = field(record, "props"); props.is_object())
        for (const auto& [id, count] : props.items()) p.items[whole(json(id))].count = whole(count);
    if (const json& map = field(record, "map"); map.is_array()) p.module("campaign")["map"] = map;
    // Servants and wives as the saved form holds them, in place of the role's.
    if (const json& list = field(record, "servants"); list.is_object()) {
        // Loads a player that has nothing but this list, to reuse the reader of the saved form.
        auto given = Player::load({{"servants", list}}).servants;
        // A record without a servant's experience keeps the world's (the login carries none).
        for (auto& [id, s] : given)
            if (auto held = p.servants.find(id); held != p.servants.end() && !field(list[std::to_string(id)], "exp").is_number())
                s.exp = held->second.exp;
        // The list replaces the old one: a servant the record leaves out is gone.
        p.servants = std::move(given);
    }
    if (const json& list = field(record, "wives"); list.is_object()) p.wives = Player::load({{"wives", list}}).wives;
    // A module's part as a test puts it in place (merged over what the role holds).
    if (const json& parts = field(record, "modules"); parts.is_object())
        for (const auto& [name, part] : parts.items())
            if (part.is_object()) p.module(name).merge_patch(part);
    json reply = errorReply("no role login");
    if (const Handler* login = handlerOf("010102")) {
        // The login handler is called directly, so neither a reply set by a test nor the
        // afterHandler hook takes part.
        const json request = {{"cmd", "010102"}, {"guid", guid}};
        Call call("010102", request, p, world, "game");
        reply = (*login)(call);
    }
    // Saved after the login, so that what the handler changed on the role is kept too.
    world.save(p);
    fillPlaceholders(reply, impl_->base(), world.now());
    return reply;
}

// Looks the role up with find(), so asking for an unknown one answers null.
json Server::player(const std::string& area, const std::string& guid) const {
    std::lock_guard lock(impl_->mutex);
    const Player* p = impl_->world.find(area, guid);
    return p ? p->save() : json();
}

json Server::ledger(const std::string& area, const std::string& guid) const {
    std::lock_guard lock(impl_->mutex);
    json out = json::array();
    // Without such a role the answer is an empty array, not null.
    if (const Player* p = impl_->world.find(area, guid))
        for (const auto& line : impl_->world.ledger(*p))
            out.push_back({line.cmd, line.entry[0], line.entry[1], line.entry[2], line.entry[3]});
    return out;
}

json Server::seed(const std::string& area, const std::string& guid) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->world.seedRole(area, guid).save();
}

json Server::tables() const {
    json all = impl_->world.config().tablesReply(nullptr);
    fillPlaceholders(all, impl_->base(), impl_->world.now());
    return all;
}

void Server::afterHandler(std::function<void(Call&, json&)> hook) {
    std::lock_guard lock(impl_->mutex);
    impl_->afterHandler = std::move(hook);
}

}  // namespace devserver
