/*
 * Runs the game on its own accounts: init and login both fetch the route data before they go on,
 * and leaving passes through a confirmation box that the native SDK channel shares.
 */
#include "sdks/channel/defaultChannel.h"

#include "sdks/model/sdkui.h"
#include "sdks/nativeBridge.h"
#include "sdks/sdk.h"

namespace defaultChannel {

void confirmExit(std::function<void()> onConfirm) {
    sdk::frontend().alert("提示", "确定退出游戏吗?", {"确定", "取消"}, [onConfirm](int index) {
        // Button indices count from 1, so 1 is "确定"; any other answer leaves the game running.
        if (index == 1 && onConfirm) onConfirm();
    });
}

void releaseOrEnd() {
    if (auto& release = nativeBridge::current().sdkRelease) {
        release();
        return;
    }
    sdk::frontend().exitApp();
}

void DefaultChannel::init(std::optional<nlohmann::json>) {
    sdk::_requestRouteData([](const nlohmann::json&) {
        if (sdk::state._sdkInitComplete) sdk::state._sdkInitComplete();
    });
}

void DefaultChannel::login(bool isAutoLogin) {
    sdk::_requestRouteData([isAutoLogin](const nlohmann::json&) { sdkui::showView(isAutoLogin); });
}

void DefaultChannel::pay(const sdk::PayRecord& record) {
    // onComplete runs inside this call, before pay returns, so the caller must have its own state
    // ready first.
    if (record.onComplete) record.onComplete("");
}

void DefaultChannel::appExit() {
    // Own accounts: no exit report, the role simply stops.
    confirmExit([] {
        if (auto& release = nativeBridge::current().sdkRelease) release();
        sdk::frontend().exitApp();
    });
}

}  // namespace defaultChannel
