/*
 * Drives the player's session through the operations of the native bridge, each of which may be
 * absent and is tested before use. Login takes the account and session from the SDK's JSON answer,
 * records the account as uid, then has the user centre verify the pair before the login-complete
 * hook runs. Payment and exit hand callbacks to the bridge, and hooks and flags in sdk::state
 * carry the outcome to the rest of the game.
 */
#include "sdks/channel/sdkChannel.h"

#include <memory>

#include "data/runtimeData.h"
#include "engine/codec/Json.h"
#include "sdks/channel/defaultChannel.h"
#include "sdks/model/netMod.h"
#include "sdks/nativeBridge.h"
#include "sdks/sdk.h"
#include "tools/timelib.h"
#include "util/numText.h"

using nlohmann::json;

namespace sdkChannel {

void onSDKInitComplete(int code) {
    auto* ch = sdk::channel();
    if (code == 1) {
        // The route reply is stored before the hook runs, so whatever the hook starts already
        // finds it in runtimeData.
        sdk::_requestRouteData([](const json& routeData) {
            runtimeData::data.routeData = routeData;
            if (sdk::state._sdkInitComplete) sdk::state._sdkInitComplete();
        });
        return;
    }
    sdk::frontend().dialog(
        {"SDK初始化失败，是否重新连接？"}, 1,
        [ch] {
            if (ch) ch->init(std::nullopt);
        },
        [] { defaultChannel::releaseOrEnd(); });
}

void SdkChannel::init(std::optional<json> review) {
    // The flag is 0 when review is empty or holds no readable integer; the retry after a failed
    // init passes an empty review and so sends 0.
    const int flag = review ? static_cast<int>(numText::toInt(*review).value_or(0)) : 0;
    if (auto& op = nativeBridge::current().sdkInit) op(flag);
}

void SdkChannel::login(bool) {
    auto& op = nativeBridge::current().sdkLogin;
    if (!op) return;
    op(life::bind(life_.owner(), [this](const std::string& text) {
        const json result = codec::parseJson(text);
        // Reads result[outer]["a"] as text, so {"user":{"a":123}} gives "123". A missing or
        // differently typed value gives "", and so does an answer that isn't a JSON object.
        auto field = [&](const char* outer) -> std::string {
            if (!result.is_object() || !result.contains(outer) || !result[outer].is_object()) return "";
            const json& a = result[outer].value("a", json());
            return a.is_string() ? a.get<std::string>() : (a.is_number() ? a.dump() : "");
        };
        const std::string account = field("user");
        sdk::_setUID(account);
        checkAccount(account, field("session"));
    }));
}

void SdkChannel::checkAccount(const std::string& account, const std::string& token) {
    netMod::call(
        {.data = netMod::userCenterFields({{"cmd", "LoginVerify"}, {"uid", account}, {"token", token}}),
         .listener =
             [](const json& reply) {
                 if (sdk::state._sdkLoginComplete) sdk::state._sdkLoginComplete(reply);
             },
         .errListener = [](const json&) { sdk::login(); }});
}

void SdkChannel::setSdkLogout() {
    if (auto& op = nativeBridge::current().setSdkLogout)
        op([] {
            if (sdk::state._logoutComplete) sdk::state._logoutComplete();
        });
}

void SdkChannel::appExit() {
    // The report goes out first because releaseOrEnd may end the application.
    auto leave = [] {
        sdk::submitExtraData(4);
        defaultChannel::releaseOrEnd();
    };
    auto own = [leave] { defaultChannel::confirmExit(leave); };
    if (auto& exit = nativeBridge::current().sdkExit) {
        exit(own, leave);
        return;
    }
    own();
}

void SdkChannel::pay(const sdk::PayRecord& record) {
    const bool ios = runtimeData::isIOS();
    // With testPayMode 1 off iOS, a record priced 600 goes out as 1; on iOS the record's price
    // stands.
    const int64_t price = sdk::state.testPayMode == 1 && !ios ? 1 : record.price;
    // extension travels as JSON text inside the order, so an empty one arrives as the string "{}".
    const json order = {{"productID", record.productID},
                        {"productName", record.productName},
                        {"productDesc", record.productDesc},
                        {"price", price},
                        {"extension", record.extension.dump()},
                        {"chUrl", sdk::getChURL()},
                        {"uid", record.uid},
                        {"roleID", record.roleID},
                        {"zoneID", record.zoneID},
                        {"serverID", record.serverID},
                        {"roleName", record.roleName},
                        {"roleLevel", record.roleLevel},
                        {"serverName", record.serverName}};
    auto& op = nativeBridge::current().pay;
    // Leaves before showLoading, as no answer would come to take the spinner down.
    if (!op) return;
    sdk::frontend().showLoading();
    // Shared by the timer and the payment callback, which both outlive this call. The timeout
    // clears the spinners and nothing else: a success reported after 12 seconds still reaches
    // onComplete.
    auto answered = std::make_shared<bool>(false);
    auto hideAll = [] {
        sdk::frontend().hideLoading();
        sdk::frontend().hideQueueLoading();
    };
    if (!ios)
        timelib::after(kPayTimeoutMs, life::Owner::run(), [answered, hideAll] {
            if (!*answered) hideAll();
        });
    auto onComplete = record.onComplete;
    op(order, [answered, hideAll, onComplete](int isSuccess, const std::string& orderID) {
        *answered = true;
        hideAll();
        if (isSuccess == 1) {
            if (onComplete) onComplete(orderID);
            return;
        }
        // The flag falls when the alert is answered or after kPayFailResetMs, whichever comes
        // first, so an unanswered alert can't keep it set.
        sdk::state.isPayFaile = true;
        sdk::frontend().alert("支付", "支付失败！！", {"OK"}, [](int) { sdk::state.isPayFaile = false; });
        timelib::after(kPayFailResetMs, life::Owner::run(), [] { sdk::state.isPayFaile = false; });
    });
}

}  // namespace sdkChannel
