#include "support/harness/ClientHarness.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "data/clientData.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/net/Net.h"
#include "engine/scene/Composer.h"
#include "config/settings.h"
#include "gamelib/Screen.h"
#include "gamelib/gDebug.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "hotModel/hotMod.h"
#include "hotModel/requireFix.h"
#include "main/startup.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "sdks/nativeBridge.h"
#include "sdks/model/sdkui.h"
#include "sdks/nativeBridgeStub.h"
#include "scene/default/routeViewModel.h"
#include "sdks/sdk.h"
#include "support/TestEnv.h"
#include "tools/netModule.h"
#include "tools/timelib.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

// The loop's clock as the server's thread may read it: published at the start of every frame,
// so a request is answered at the time of the frame that sent it.
std::atomic<double> publishedLoopMs{0};
// Game time at loop time 0 of this harness's world (set when a harness starts).
std::atomic<std::int64_t> gameBase{kGameStart};

void publishLoopTime() {
    static const bool hooked = [] {
        engine::loop::addHook(engine::loop::Phase::Input, [] { publishedLoopMs = engine::loop::now(); });
        return true;
    }();
    (void)hooked;
    publishedLoopMs = engine::loop::now();
}

std::int64_t wholeSeconds(double ms) {
    return static_cast<std::int64_t>(std::floor(ms / 1000.0));
}

// One local server for the whole test run: stopping one waits out the keep-alive connections
// that the network layer pools, so it is never stopped. Its world starts afresh with each
// harness, its clock is the harness's game clock and its dice have a seed of their own.
devserver::Server& sharedServer() {
    static devserver::Server* server = [] {
        devserver::Options o{testsupport::sourceDir() + "/devserver/fixtures", codec::Key::random(), "", 0};
        o.seed = kSeed;
        o.clock = [] { return gameBase.load() + wholeSeconds(publishedLoopMs.load()); };
        auto* s = new devserver::Server(std::move(o));
        std::string error;
        if (!s->start(&error)) throw std::runtime_error("local server: " + error);
        return s;
    }();
    return *server;
}

}  // namespace

const nlohmann::json& serverTables() {
    static const nlohmann::json tables = sharedServer().tables();
    return tables;
}

TestServer::~TestServer() {
    for (const auto& cmd : set_) server_.clearReply(cmd);
}

void TestServer::reply(const std::string& cmd, nlohmann::json reply) {
    set_.push_back(cmd);
    server_.reply(cmd, std::move(reply));
}

nlohmann::json TestServer::ask(const std::string& cmd, nlohmann::json fields) {
    fields["cmd"] = cmd;
    fields["guid"] = userModel::data.guid;
    return server_.handle(ClientHarness::area(), fields);
}

void TestServer::clearReply(const std::string& cmd) {
    server_.clearReply(cmd);
}

std::string newPlayerScript(const std::string& name, const std::string& password) {
    return "wait 3200\n"
           "tap inputAccount\n"
           "type inputAccount " + name + "\n"
           "tap inputPassword\n"
           "type inputPassword " + password + "\n"
           "tap btnBottom\n"
           "wait 400\n"
           "tap consentPopup/btnOk\n"
           "wait 1500\n"
           "tap gRoute/btnEnter\n"
           "wait 1500\n"
           "tap gCreateBtn/btnRandomName\n"
           "wait 100\n"
           "tap btnCreate\n"
           "wait 2500\n";
}

nlohmann::json fixture(const std::string& path) {
    const fs::path full = fs::path(path).is_absolute()
                              ? fs::path(path)
                              : fs::path(testsupport::sourceDir()) / "tests/fixtures" / path;
    std::ifstream in(full);
    if (!in) throw std::runtime_error("no fixture " + full.string());
    return nlohmann::json::parse(in);
}

ClientHarness::ClientHarness() {
    engine::backend::initHeadless();
    engine::loop::resetForTests();
    // Every harness starts on a whole second of the loop's clock, so that the game clock's seconds
    // turn at the same moments of a test whatever ran before it in the process (a repeat, a tour).
    engine::loop::setRealTime(std::ceil(engine::loop::now() / 1000.0) * 1000.0);
    // Failures are caught and logged as in the client: a test sees "error.txt", not a crash.
    gDebug::installGuard();
    screens::showLoadFailures();
    const auto base = fs::temp_directory_path() /
                      ("harness-" + std::to_string(::getpid()) + "-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(base / "docs");
    fs::create_directories(base / "tmp");
    docs_ = (base / "docs").string();
    engine::paths::setDocumentsDir(docs_);
    engine::paths::setTempDir((base / "tmp").string());
    engine::paths::setResourceRoot(testsupport::buildDir() + "/res");

    nativeBridge::install(nativeBridgeStub::make());
    hotMod::resetForTests();
    requireFix::unloadAll();
    serverData::resetForTests();
    storageData::resetForTests();
    runtimeData::data = runtimeData::Data{};
    clientData::init();
    modelTables::clientTables = &clientData::data;
    userModel::init();
    gNet::resetForTests();
    netModule::setPoster(nullptr);
    screens::freeKeptModels();
    gReq::resetForTests();
    gGuide::resetForTests();
    gHint::resetForTests();
    // The guide and hint layers stand above the scenes and below the request queue's layers.
    gGuide::group();
    gHint::group();

    // The game clock starts at kGameStart with this harness, as the client's clock does after
    // loginAs: both are the base plus the loop's whole seconds.
    publishLoopTime();
    gameBase = kGameStart - wholeSeconds(engine::loop::now());
    auto& shared = sharedServer();
    shared.resetWorld();
    shared.clearReceived();
    server_ = std::make_unique<TestServer>(shared);
    const auto url = shared.baseUrl();
    runtimeData::data.deviceID = "test-device";
    runtimeData::data.idfa = "test-idfa";
    runtimeData::data.routeData = {
        {"url", {{{"areaType", 12}, {"name", "测试区"}, {"ser_Url", url + "/game/12"}}}},
        {"other", {{"rec_Url", url + "/pay"}, {"chatUrl", url + "/chat"}}}};
    runtimeData::setAreaType(12);
}

ClientHarness::~ClientHarness() {
    // Let replies still on the wire land before the modules go.
    for (int i = 0; i < 200 && engine::net::activeCount() > 0; ++i) engine::net::waitForActivity(5);
    engine::loop::resetForTests();
    engine::loop::setGuard({});
    engine::composer::setFailureListener({});
    gNet::resetForTests();
    server_.reset();
    std::error_code ec;
    fs::remove_all(fs::path(docs_).parent_path(), ec);
}

void ClientHarness::onTheRoad() {
    config::Settings s;
    s.lineUrl = server().baseUrl() + "/Lines_KORVAST/lines";
    s.canPrint = 1;  // plain bodies: the shared server has its own key
    s.isOurSDK = 1;
    s.platform = "Android";
    config::setCurrent(s);
    sdk::resetForTests();
    sdkui::resetForTests();
    startup::resetForTests();
}

void ClientHarness::jumpClock(std::int64_t seconds) {
    gameBase += seconds;
    timelib::setCurTime(timelib::getCurTime() + seconds);
}

void ClientHarness::shareChanges() {
    if (shareAutomatically_ && !loginGuid_.empty() && userModel::data.guid == loginGuid_ && recordOf() != shared_)
        shareRecord();
}

void ClientHarness::advance(double ms) {
    // What the test set in the record by hand reaches the world before any request does:
    // requests go on the wire only from the next frame on.
    shareChanges();
    engine::loop::advanceWaiting(ms);
    publishedLoopMs = engine::loop::now();
}

engine::ObjectPtr ClientHarness::find(const std::string& path) const {
    return engine::stage()->findPath(path);
}

bool ClientHarness::isDrawn(const engine::ObjectPtr& node) {
    for (auto* n = node.get(); n; n = n->parent())
        if (!n->isVisible || n->alpha <= 0 || n->isDead()) return false;
    return node != nullptr;
}

bool ClientHarness::tap(const std::string& path) {
    auto node = find(path);
    if (!node || !engine::input::tapObject(node)) return false;
    advance(engine::loop::kFrameMs);
    return true;
}

namespace {
std::string shown(const engine::ObjectPtr& node) {
    if (auto t = engine::as<engine::Text>(node)) return t->text();
    if (auto* g = node ? node->asGroup() : nullptr)
        for (const auto& c : g->children())
            if (auto t = engine::as<engine::Text>(c)) return t->text();
    return {};
}
void walk(const engine::ObjectPtr& node, const std::function<void(const engine::ObjectPtr&)>& fn) {
    fn(node);
    if (auto* g = node->asGroup())
        for (const auto& c : g->children()) walk(c, fn);
}
}  // namespace

std::string ClientHarness::text(const std::string& path) const {
    return shown(find(path));
}

std::vector<std::string> ClientHarness::texts(const std::string& path) const {
    const auto cut = path.rfind('/');
    const engine::ObjectPtr root = cut == std::string::npos ? engine::stage() : find(path.substr(0, cut));
    const std::string last = cut == std::string::npos ? path : path.substr(cut + 1);
    std::vector<std::string> out;
    if (!root) return out;
    walk(root, [&](const engine::ObjectPtr& o) {
        if (o != root && o->name == last) out.push_back(shown(o));
    });
    return out;
}

std::vector<std::string> ClientHarness::allTexts() const {
    std::vector<std::string> out;
    walk(engine::stage(), [&](const engine::ObjectPtr& o) {
        if (auto t = engine::as<engine::Text>(o); t && !o->isDead()) out.push_back(t->text());
    });
    return out;
}

bool ClientHarness::shows(const std::string& text) const {
    for (const auto& t : allTexts())
        if (t.find(text) != std::string::npos) return true;
    return false;
}

void ClientHarness::loginAs(const nlohmann::json& given) {
    const nlohmann::json p = given.is_object() ? given : nlohmann::json::object();
    userModel::init();
    auto& d = userModel::data;
    d.guid = p.value("guid", std::string("G100001"));
    d.session = p.value("session", std::string("S1"));
    d.userID = p.value("userID", int64_t{100001});
    d.nickName = p.value("nickName", std::string("测试玩家"));
    d.figureID = p.value("figureID", 1);
    d.officeLV = p.value("officeLV", int64_t{1});
    d.vipLV = p.value("vipLV", int64_t{1});
    d.exp = p.value("exp", int64_t{0});
    d.gold = p.value("gold", int64_t{0});
    d.RMB = p.value("RMB", int64_t{0});
    d.money = p.value("money", int64_t{0});
    d.food = p.value("food", int64_t{0});
    d.soldier = p.value("soldier", int64_t{0});
    d.isHadAdultChild = p.value("isHadAdultChild", 0);
    if (p.contains("alliance")) {
        d.alliance.allianceID = p["alliance"].value("allianceID", int64_t{0});
        d.alliance.position = p["alliance"].value("position", 0);
    }
    if (p.contains("map") && p["map"].is_array() && p["map"].size() >= 4) {
        const auto& m = p["map"];
        d.map = userModel::MapPosition{m[0].is_string() ? m[0].get<std::string>() : m[0].dump(),
                                       m[1].get<int64_t>(), m[2].get<int64_t>(), m[3].get<int64_t>()};
    }
    // Held in locals: a range over items() of a temporary would outlive the temporary.
    const nlohmann::json locks = p.value("tLockScene", nlohmann::json::array());
    for (const auto& id : locks) d.tLockScene.push_back(id.get<int64_t>());
    const nlohmann::json props = p.value("props", nlohmann::json::object());
    for (const auto& [id, count] : props.items()) d.props[std::stoi(id)].number = count.get<int64_t>();
    shareRecord();
    loginGuid_ = d.guid;
    // As the road learns them from the server: its time and the login's switches.
    timelib::setCurTime(p.value("serverTime", server().gameTime()));
    scene::default_::mapLoginKeys(login_.value("keys", nlohmann::json::array()));
    gHint::init();
    gGuide::setHadDoneGuideID(p.value("lastGuideID", int64_t{-1}) < 0 ? gGuide::lastStepID()
                                                                      : p.value("lastGuideID", int64_t{0}));
}

void ClientHarness::shareRecord() {
    shared_ = recordOf();
    login_ = server().enter(area(), userModel::data.guid, shared_);
}

nlohmann::json ClientHarness::recordOf() {
    const auto& d = userModel::data;
    nlohmann::json record = {{"userID", d.userID},   {"nickName", d.nickName}, {"figureID", d.figureID},
                             {"officeLV", d.officeLV}, {"vipLV", d.vipLV},      {"exp", d.exp},
                             {"gold", d.gold},       {"RMB", d.RMB},           {"money", d.money},
                             {"food", d.food},       {"soldier", d.soldier}};
    nlohmann::json props = nlohmann::json::object();
    for (const auto& [id, item] : d.props)
        if (item.number != 0) props[std::to_string(id)] = item.number;
    record["props"] = props;
    if (d.alliance.allianceID != 0) record["alliance"] = {{"allianceID", d.alliance.allianceID}, {"position", d.alliance.position}};
    if (d.map) record["map"] = {d.map->mapDetailID, d.map->mapID, d.map->strongholdID, d.map->progress};
    // Servants and wives only once a login mapping or the test made some the role's own.
    auto pairs = [](const auto& list, auto id, auto value) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : list) out.push_back({id(e), value(e)});
        return out;
    };
    nlohmann::json servants = nlohmann::json::object();
    for (const auto& [id, s] : d.servants) {
        if (s.isLock != 0) continue;
        nlohmann::json skills = nlohmann::json::array();
        for (const auto& [skillID, skill] : s.skills) skills.push_back({skillID, skill.skillLV});
        // Without its experience: the login carries none, the world keeps its own.
        servants[std::to_string(id)] = {
            {"lv", s.lv},
            {"bookExp", s.bookExp},
            {"skillExp", s.skillExp},
            {"honorID", s.honorID},
            {"pills", pairs(s.props, [](const auto& p) { return p.propID; }, [](const auto& p) { return p.count; })},
            {"books", pairs(s.books, [](const auto& b) { return b.bookID; }, [](const auto& b) { return b.bookLV; })},
            {"skills", skills},
            {"halos", pairs(s.halos, [](const auto& h) { return h.haloID; }, [](const auto& h) { return h.haloLV; })}};
    }
    if (!servants.empty()) record["servants"] = servants;
    nlohmann::json wives = nlohmann::json::object();
    for (const auto& [id, w] : d.wives) {
        if (w.isLock != 0) continue;
        nlohmann::json skills = nlohmann::json::array();
        for (std::size_t k = 0; k < w.skill.size(); ++k) skills.push_back({k + 1, w.skill[k].lv});
        wives[std::to_string(id)] = {{"favor", w.favor}, {"charm", w.charm}, {"exp", w.exp}, {"skills", skills}};
    }
    if (!wives.empty()) record["wives"] = wives;
    return record;
}

void ClientHarness::pinReplies(std::initializer_list<const char*> cmds) {
    for (const char* cmd : cmds) server().reply(cmd, fixture(std::string("replies/") + cmd + ".json"));
}

nlohmann::json ClientHarness::roleLogin(const std::string& guid) {
    return server().enter(area(), guid, nlohmann::json::object());
}

}  // namespace harness
