/*
 * Joins the game to its channel: start-up, route data, login, payment and reports pass through
 * here. init creates the channel object, and calls go to it or to the current native bridge, with
 * a fallback where the channel or an operation is absent. Route data is kept in state once
 * received, and the review flag and service addresses are read from there. A new uid travels from
 * _setUID to the channel and then, through shareChannel, to gReq. Dialogs, toasts and scene
 * changes go through frontend(), whose functions can be replaced.
 */
#include "sdks/sdk.h"

#include <algorithm>

#include "data/runtimeData.h"
#include "engine/codec/Json.h"
#include "engine/input/Runtime.h"
#include "engine/scene/Composer.h"
#include "engine/system/System.h"
#include "engine/widget/Alert.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "model/userModel.h"
#include "sdks/channelConfig.h"
#include "sdks/model/netMod.h"
#include "sdks/nativeBridge.h"
#include "sdks/tools.h"
#include "tools/timelib.h"
#include "util/numText.h"

using nlohmann::json;

namespace sdk {

State state;

namespace {

// Members may be empty here; frontend() fills them, so use that instead of reading this directly.
Frontend gFront;
std::unique_ptr<Channel> gChannel;
// Zero means not registered, which is what init tests before adding a listener.
engine::system::ListenerId gAppListener = 0;
engine::ListenerId gKeyListener = 0;

// In each row the last number is ten times the one before it, as in 60 and 600. payByIndex selects
// by position, not by id; in this table the two agree.
const std::vector<Product> kProducts = {
    {1, "60元宝", 60, 600},       {2, "300元宝", 300, 3000},    {3, "680元宝", 680, 6800},
    {4, "1980元宝", 1980, 19800}, {5, "3280元宝", 3280, 32800}, {6, "6480元宝", 6480, 64800},
    {7, "月卡", 280, 2800},       {8, "年卡", 2880, 28800},
};

// A missing operation, unreadable text or JSON that is not an object all give an empty object, so
// callers can look up keys without checking the type.
json parseProgress(const std::function<std::string()>& op) {
    if (!op) return json::object();
    json parsed = codec::parseJson(op());
    return parsed.is_object() ? parsed : json::object();
}

}  // namespace

// ---- Frontend defaults ----

void setFrontend(Frontend f) {
    // Replaces the whole set; members left empty get their defaults at the next frontend() call.
    gFront = std::move(f);
}

// Fills only the empty members and does so on every call, so a caller of setFrontend may replace
// just a few functions, and the returned ones can be called without a test.
Frontend& frontend() {
    if (!gFront.dialog)
        gFront.dialog = [](const std::vector<std::string>& lines, int showType, std::function<void()> ok,
                           std::function<void()> cancel) {
            gUI::showTextOption({.texts = lines,
                                 .okListener = std::move(ok),
                                 .cancelListener = std::move(cancel),
                                 .showType = showType});
        };
    if (!gFront.toast) gFront.toast = [](const std::string& text) { gUI::toast(text); };
    if (!gFront.alert)
        gFront.alert = [](const std::string& title, const std::string& message,
                          std::vector<std::string> buttons, std::function<void(int)> done) {
            engine::widget::showAlert(title, message, std::move(buttons),
                                      [done](const engine::widget::AlertEvent& e) {
                                          if (done) done(e.index);
                                      });
        };
    if (!gFront.exitApp) gFront.exitApp = [] { engine::system::requestExit(); };
    if (!gFront.currentScene) gFront.currentScene = [] { return engine::composer::getSceneName("current"); };
    if (!gFront.gotoScene)
        gFront.gotoScene = [](const std::string& name, json params) {
            gFunc::SceneOptions options;
            options.params.values = std::move(params);
            gFunc::gotoScene(name, std::move(options));
        };
    if (!gFront.showLoading) gFront.showLoading = [] { tools::showLoading(); };
    if (!gFront.hideLoading) gFront.hideLoading = [] { tools::hideLoading(); };
    if (!gFront.hideQueueLoading) gFront.hideQueueLoading = [] { gNet::hideLoading(); };
    return gFront;
}

// ---- Base channel ----

const std::vector<Product>& Channel::productList() const {
    return kProducts;
}
void Channel::showBuoy() {
    gDebug::print({name(), " showBuoy"});
}
void Channel::hideBuoy() {
    gDebug::print({name(), " hideBuoy"});
}
void Channel::appExit() {
    gDebug::print({name(), " appExit"});
}
void Channel::init(std::optional<json>) {
    gDebug::print({name(), " init"});
}
void Channel::checkAccount(const std::string&, const std::string&) {}
void Channel::login(bool) {
    gDebug::print({name(), " login"});
}
// The base channel takes no payment and completes at once. Its empty order text does not matter to
// payByIndex, which answers with the client's own order ID.
void Channel::pay(const PayRecord& record) {
    if (record.onComplete) record.onComplete("");
}

// ---- Set up ----

void init(const InitOptions& o) {
    state.testNetMode = o.testNet;
    state.testPayMode = o.testPay;
    state.isOurSDK = o.isOurSDK;
    // Registered once even if init runs again. The listener reads gChannel at each event, so it
    // follows a channel that was replaced.
    if (!gAppListener)
        gAppListener = engine::system::addAppListener([](engine::system::AppEvent e) {
            if (!gChannel) return;
            if (e == engine::system::AppEvent::Suspend) gChannel->appSuspend();
            if (e == engine::system::AppEvent::Resume) gChannel->appResume();
        });
    // Only Android gets the key listener; onBackKey's result becomes the listener's answer.
    if (!gKeyListener && engine::system::platformName() == "Android")
        gKeyListener =
            engine::runtime::addKeyListener([](engine::Event& e) { return onBackKey(e.keyName, e.phase); });
    // The uid lives in the channel object, so replacing the channel drops the uid the old one
    // held.
    gChannel = channelConfig::getChannelMod();
    std::optional<json> review;
    // The review flag stays 0 unless the route data holds one, so a real value needs the route
    // data before init. The tests go from the outside in because [] would add a missing key or
    // throw on a wrong type.
    json flag = 0;
    if (state._routeData.is_object() && state._routeData.contains("other") &&
        state._routeData["other"].is_object() && state._routeData["other"].contains("isReview"))
        flag = state._routeData["other"]["isReview"];
    review = flag;
    gChannel->init(review);
}

void setSdkInitComplete(std::function<void()> fn) {
    state._sdkInitComplete = std::move(fn);
}
void setCheckVersion(std::function<bool(double)> fn) {
    state._checkVersion = std::move(fn);
}
void setFistGetRouteFunc(std::function<void()> fn) {
    state._fistGetRouteFunc = std::move(fn);
}
void setSdkLoginComplete(std::function<void(const json&)> fn) {
    state._sdkLoginComplete = std::move(fn);
}
void setLogoutComplete(std::function<void()> fn) {
    // The callback is stored either way, but the channel is told here only if init has already
    // created it.
    state._logoutComplete = std::move(fn);
    if (gChannel) gChannel->setSdkLogout();
}
void setTestPayMode(int v) {
    state.testPayMode = v;
}
void setTestNetMode(int v) {
    state.testNetMode = v;
}

// ---- Route data ----

void _requestRouteData(std::function<void(const json&)> callback) {
    // Route data already held answers at once, with no request and no funnel events.
    if (!state._routeData.is_null()) {
        if (callback) callback(state._routeData);
        return;
    }
    const std::string url = channelConfig::getRouteUrl(state.channel);
    submitOlExtraEvent(300);
    // A failed request does not call back, so event 302 and everything below belong to a decoded
    // reply.
    netMod::callRoute(url, [callback](const json& reply) {
        submitOlExtraEvent(302);
        state._routeData = reply;
        // The reply is const, and [] on a const object requires the key to exist, hence the
        // contains test first.
        const json& other = reply.is_object() && reply.contains("other") ? reply["other"] : json();
        if (other.is_object() && other.contains("ucUrl") && other["ucUrl"].is_string())
            state._userCenterUrl = other["ucUrl"].get<std::string>();
        if (!state._checkVersion) {
            gDebug::print("no version check set: every version passes");
            state._checkVersion = [](double) { return true; };
        }
        // A version that is missing or does not convert to a number counts as 0.
        const double version =
            other.is_object() ? numText::toNumber(other.value("ver", json())).value_or(0) : 0;
        // A refused version ends here: neither the callback nor the first-route function runs.
        if (!state._checkVersion(version)) return;
        if (callback) callback(state._routeData);
        // Runs after the callback, and only for the first accepted route reply.
        if (state._isFirstGetRoute) {
            if (state._fistGetRouteFunc) state._fistGetRouteFunc();
            state._isFirstGetRoute = false;
        }
    });
}

// ---- Account ----

void login(std::optional<bool> isAutoLogin) {
    const bool flag = isAutoLogin.value_or(false);
    // The scene is read when the delayed call runs, so a change of scene in the meantime counts.
    // Away from the login view the flag travels as a scene parameter; in it the channel logs in
    // directly.
    timelib::after(300, life::Owner::run(), [flag] {
        if (frontend().currentScene() != "scene.default.loginView") {
            frontend().gotoScene("default.loginView", json{{"isAutoLogin", flag}});
        } else if (gChannel) {
            gChannel->login(flag);
        }
    });
}

void logout() {
    if (auto& op = nativeBridge::current().logout) op();
}

bool isSupportLogout() {
    // A bridge without this operation counts as not supporting logout.
    auto& op = nativeBridge::current().isSupportLogout;
    return op ? op() : false;
}

void _setUID(const std::string& uid) {
    // Without a channel the uid is not kept. shareChannel follows so that gReq receives the new
    // value.
    if (gChannel) gChannel->uid = uid;
    shareChannel();
}

void shareChannel() {
    // The record is built anew on each call, so a later change reaches gReq only through another
    // call. The numeric identifiers are passed as text.
    gReq::Channel c;
    for (const auto& p : getProductList())
        c.products.push_back({std::to_string(p.id), p.productName, p.gold, p.price});
    c.channelID = std::to_string(getChannel());
    c.uid = getUID();
    c.gameID = std::to_string(getGameID());
    c.subAppID = getSubAppID();
    gReq::setChannel(std::move(c));
}

std::string getUID() {
    return gChannel ? gChannel->uid : "";
}

int64_t getChannel() {
    auto& op = nativeBridge::current().getChannelID;
    return op ? op() : 0;
}
int64_t getGameID() {
    auto& op = nativeBridge::current().getGameID;
    return op ? op() : 0;
}
std::string getSubAppID() {
    auto& op = nativeBridge::current().getSubAppID;
    return op ? op() : "";
}

// ---- Payment ----

const std::vector<Product>& getProductList() {
    // Before init there is no channel, and the built-in table answers.
    return gChannel ? gChannel->productList() : kProducts;
}

void payByIndex(int index, const std::string& orderID, std::function<void(const PayResult&)> done) {
    const auto& list = getProductList();
    // Positions start at 1: with the built-in table, 7 reads list[6], the 2800 product, while 0
    // and 9 are refused. On a refusal done is not called.
    if (index < 1 || index > static_cast<int>(list.size())) {
        gDebug::print({"payByIndex: no product at ", index});
        return;
    }
    const Product& product = list[index - 1];
    const json area = runtimeData::getAreaConfig(runtimeData::data.areaType);
    // JSON null when no area is chosen; the extension, zoneID and serverID all carry this value.
    const json areaType = runtimeData::data.areaType ? json(*runtimeData::data.areaType) : json();
    PayRecord r;
    r.productID = product.id;
    r.productName = product.productName;
    r.productDesc = product.productName;
    r.price = product.price;
    r.extension = {{"areaType", areaType},
                   {"userID", userModel::data.userID},
                   {"deviceID", runtimeData::data.deviceID},
                   {"cVer", runtimeData::data.ver},
                   {"idfa", runtimeData::data.idfa},
                   {"gameID", getGameID()},
                   {"subAppID", getSubAppID()},
                   {"orderID", orderID}};
    r.uid = getUID();
    r.roleID = userModel::data.userID;
    r.zoneID = areaType;
    r.serverID = areaType;
    r.roleName = userModel::data.nickName;
    r.roleLevel = userModel::data.officeLV;
    r.serverName = area.is_object() && area.contains("name") && area["name"].is_string()
                       ? area["name"].get<std::string>()
                       : "";
    // Whatever the channel calls its order, the server verifies the client's own.
    r.onComplete = [orderID, done](const std::string&) {
        if (done) done(PayResult{{orderID}});
    };
    pay(r);
}

void pay(const PayRecord& record) {
    // The extension must be a JSON object, since value() throws on other types. payByIndex always
    // builds one.
    gDebug::print({"pay product ", record.productID, " order ", record.extension.value("orderID", "")});
    // Without a channel nothing is paid and onComplete does not run.
    if (gChannel) gChannel->pay(record);
}

std::string getChURL() {
    // Falls back to "DEFAULT" when any level is missing or the value is not a string.
    const json& r = state._routeData;
    if (r.is_object() && r.contains("other") && r["other"].is_object() && r["other"].contains("chUrl") &&
        r["other"]["chUrl"].is_string())
        return r["other"]["chUrl"].get<std::string>();
    return "DEFAULT";
}

// ---- Reports ----

json extraDataValues(int code) {
    const json area = runtimeData::getAreaConfig(runtimeData::data.areaType);
    const json areaType = runtimeData::data.areaType ? json(*runtimeData::data.areaType) : json();
    const json name = area.is_object() && area.contains("name") ? area["name"] : json("");
    const auto& d = userModel::data;
    // The receiver gets these by position, so keep all 19 in place. The area and its name appear
    // twice, and code is the tenth. A figureID of 999 gives "男" and 1000 gives "女"; an empty
    // alliance name becomes "无".
    return json::array({getUID(), d.userID, d.nickName, d.officeLV, runtimeData::data.appName, areaType, name,
                        areaType, name, code, d.roleCreateTime.value_or(0), d.figureID >= 1000 ? "女" : "男",
                        userModel::getInfluence(), d.vipLV, 1, "元宝", d.gold, d.alliance.allianceID,
                        d.alliance.allianceName.empty() ? "无" : d.alliance.allianceName});
}

void submitExtraData(int code) {
    // On iOS codes 4, 10 and 11 are not reported; elsewhere they go out like the others.
    if (runtimeData::isIOS() && (code == 4 || code == 10 || code == 11)) return;
    if (!runtimeData::data.isInGame) return;
    const json values = extraDataValues(code);
    gDebug::print({"submitExtraData ", values});
    if (auto& op = nativeBridge::current().submitExtraData) op(values);
}

void submitOlExtraEvent(const json& code, const std::string& message) {
    auto& op = nativeBridge::current().submitOlExtraEvent;
    // The code arrives as JSON, so one that is not an integer is dropped here, and an integer
    // outside kFunnelCodes is dropped below. Neither leaves a log line.
    if (!op || !code.is_number_integer()) return;
    const int c = code.get<int>();
    if (std::find(std::begin(kFunnelCodes), std::end(kFunnelCodes), c) == std::end(kFunnelCodes)) return;
    gDebug::print({"iType:", c, " msg:", message});
    op(std::to_string(c), message);
}

json getRunProgress() {
    return parseProgress(nativeBridge::current().getRunProgress);
}
json getLastProgress() {
    return parseProgress(nativeBridge::current().getLastProgress);
}

// ---- Other services ----

std::string getGameUpdataURL() {
    const json& r = state._routeData;
    if (r.is_object() && r.contains("other") && r["other"].is_object() && r["other"].contains("updateUrl") &&
        r["other"]["updateUrl"].is_string())
        return r["other"]["updateUrl"].get<std::string>();
    return "";
}

void goStore() {
    if (auto& op = nativeBridge::current().goStore) op();
}

bool isCanShowUserCenter() {
    auto& b = nativeBridge::current();
    // Without showUserCenter there is nothing to open. If only the query is missing, the user
    // centre counts as available.
    if (!b.showUserCenter) return false;
    return b.isCanShowUserCenter ? b.isCanShowUserCenter() : true;
}

Channel* channel() {
    // gChannel keeps ownership. The pointer is null before init and dies when init replaces the
    // channel, so do not hold on to it.
    return gChannel.get();
}

bool onBackKey(const std::string& keyName, const std::string& phase) {
    if (keyName != "back") return false;
    if (phase != "up") return false;
    const std::string scene = frontend().currentScene();
    // On these two scenes, or while isPayFaile is set, the key does not reach appExit. The release
    // is still reported as handled, whereas the press before it is not.
    if (scene != "scene.home.rechargeView" && scene != "scene.active.activeView" && !state.isPayFaile &&
        gChannel)
        gChannel->appExit();
    return true;
}

void resetForTests() {
    gChannel.reset();
    state = State{};
    gFront = Frontend{};
    // The identifiers are needed for removal and are zeroed afterwards, so that the next init
    // registers both listeners again.
    if (gAppListener) engine::system::removeAppListener(gAppListener);
    if (gKeyListener) engine::runtime::removeKeyListener(gKeyListener);
    gAppListener = 0;
    gKeyListener = 0;
}

}  // namespace sdk
