/*
 * Sends two kinds of POST and turns the answer into a JSON object for the caller or a message for
 * the player. callRoute asks a given address for the route data and offers a retry after a network
 * failure; call sends a command to the user centre address held in sdk::state and demands a stat
 * of 1. Both dump their JSON into a form field chosen by nativeBridge::isLight, show the spinner
 * before posting and hide it first thing in the answer, so no early return leaves it up.
 */
#include "sdks/model/netMod.h"

#include "data/runtimeData.h"
#include "engine/codec/Json.h"
#include "engine/net/Net.h"
#include "engine/system/System.h"
#include "gamelib/gDebug.h"
#include "sdks/nativeBridge.h"
#include "sdks/sdk.h"
#include "tools/netModule.h"

using nlohmann::json;

namespace netMod {

namespace {

void post(const std::string& url, const std::string& body,
          std::function<void(const engine::net::Event&)> done) {
    engine::net::Options options;
    options.body = body;
    engine::net::request(url, "POST", std::move(done), std::move(options));
}

}  // namespace

json routeRequest() {
    return {{"gameID", sdk::getGameID()},
            {"channelID", sdk::getChannel()},
            {"subAppID", sdk::getSubAppID()},
            {"cVer", runtimeData::data.ver}};
}

json userCenterFields(json fields) {
    // The common fields are set over the caller's own, so a "gameID" already in fields is
    // replaced.
    fields["deviceID"] = engine::system::deviceId();
    fields["channelID"] = sdk::getChannel();
    fields["gameID"] = sdk::getGameID();
    fields["subAppID"] = sdk::getSubAppID();
    fields["idfa"] = runtimeData::data.idfa;
    fields["cVer"] = runtimeData::data.ver;
    fields["deviceType"] = runtimeData::data.deviceType;
    fields["deviceOS"] = runtimeData::data.deviceOS;
    return fields;
}

void callRoute(const std::string& url, std::function<void(const json&)> callback) {
    sdk::frontend().showLoading();
    const std::string text = routeRequest().dump();
    std::string body;
    // Compression comes before encryption because encrypted bytes hardly shrink; the reply is
    // undone in the reverse order.
    if (nativeBridge::isLight())
        body = "light=" + text;
    else
        body = (runtimeData::isIOS() ? "shade=" : "zsdat=") + nativeBridge::aes(nativeBridge::gzip(text));
    netModule::printTip("Route");
    gDebug::print({url, " ", text});
    post(url, body, [url, callback](const engine::net::Event& e) {
        sdk::frontend().hideLoading();
        netModule::printTip("Route", 2);
        if (!engine::net::succeeded(e)) {
            sdk::submitOlExtraEvent(304, "网络连接错误");
            // A retry builds a new request with the same address and callback, and declining ends
            // the game. The data failures below only show a toast: the callback doesn't run and
            // nothing here repeats the request.
            sdk::frontend().dialog(
                {"网络连接错误,是否重新连接？"}, 1, [url, callback] { callRoute(url, callback); },
                [] { sdk::frontend().exitApp(); });
            return;
        }
        if (e.response.empty()) {
            sdk::submitOlExtraEvent(304, "数据异常！");
            sdk::frontend().toast("数据异常！");
            return;
        }
        std::string text = e.response;
        if (!nativeBridge::isLight()) {
            // An empty decode keeps the raw response, so a reply that came as plain JSON still
            // parses.
            const std::string decoded = nativeBridge::ungzip(nativeBridge::unaes(e.response));
            if (!decoded.empty()) text = decoded;
        }
        json reply = codec::parseJson(text);
        if (reply.is_discarded() || !reply.is_object()) {
            sdk::submitOlExtraEvent(304, "数据错误！");
            sdk::frontend().toast("数据错误！");
            return;
        }
        if (callback) callback(reply);
    });
}

void call(Request request) {
    // Without a given owner, the screen shown when the request starts becomes the owner. Only the
    // two listeners are tied to it; hiding the spinner and showing the failure dialog are not.
    const life::Owner owner = request.owner ? *request.owner : life::shownScreen();
    if (request.listener) request.listener = life::bind(owner, std::move(request.listener));
    if (request.errListener) request.errListener = life::bind(owner, std::move(request.errListener));
    sdk::frontend().showLoading();
    // data has to be a JSON object here, since value() throws on other types.
    const std::string cmd = request.data.value("cmd", "");
    const std::string text = request.data.dump();
    const std::string body = nativeBridge::isLight() ? "light=" + text : "shade=" + nativeBridge::aes(text);
    // The body carries a password or a channel token: only the command and the address are printed.
    netModule::printTip(cmd);
    gDebug::print(sdk::state._userCenterUrl);
    // errListener waits until the dialog is confirmed. It gets a null json after a network or
    // parse failure and the full reply when stat isn't 1, so it must cope with both.
    auto failed = [errListener = request.errListener](const std::string& message, const json& reply) {
        sdk::frontend().dialog({message}, 2,
                               [errListener, reply] {
                                   if (errListener) errListener(reply);
                               },
                               {});
    };
    post(sdk::state._userCenterUrl, body,
         [cmd, failed, listener = std::move(request.listener)](const engine::net::Event& e) {
             sdk::frontend().hideLoading();
             netModule::printTip(cmd, 2);
             if (!engine::net::succeeded(e)) return failed("网络连接错误！", json());
             const std::string text = nativeBridge::unaes(e.response);
             if (text.empty()) return failed("数据异常！", json());
             json reply = codec::parseJson(text);
             if (reply.is_discarded() || !reply.is_object()) return failed("数据错误！", json());
             gDebug::print(reply);
             // A missing stat reads as null, and the string "1" doesn't equal the number 1, so
             // both count as failure. A msg that isn't a string is shown as its JSON text, and a
             // missing one as "".
             if (reply.value("stat", json()) != 1) {
                 const json& msg = reply.value("msg", json(""));
                 return failed(msg.is_string() ? msg.get<std::string>() : msg.dump(), reply);
             }
             if (listener) listener(reply);
         });
}

}  // namespace netMod
