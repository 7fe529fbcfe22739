#pragma once
// The one door between the game and the phone channel: chooses and initialises the channel,
// keeps the route data, starts logins, turns product indexes into payments and passes role
// reports and funnel events to the native SDK.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdks/channel/baseChannel.h"

namespace sdk {

// What the facade uses of the screens and the platform. Empty members take defaults (the
// shared dialogs and toast, the SDK spinner, the engine's alert, scene manager and exit).
struct Frontend {
    // A text dialog: showType 1 OK and Cancel, 2 OK alone.
    std::function<void(const std::vector<std::string>& lines, int showType, std::function<void()> onOk,
                       std::function<void()> onCancel)>
        dialog;
    std::function<void(const std::string& text)> toast;
    // The native alert; the callback gets the pressed button's index (1-based).
    std::function<void(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                       std::function<void(int index)>)>
        alert;
    std::function<void()> exitApp;
    std::function<std::string()> currentScene;  // full scene name
    std::function<void(const std::string& name, nlohmann::json params)> gotoScene;
    std::function<void()> showLoading, hideLoading;  // the SDK spinner
    std::function<void()> hideQueueLoading;          // the request queue's spinner
};
void setFrontend(Frontend frontend);
Frontend& frontend();

struct State {
    int channel = 200;
    int testPayMode = 0;
    int testNetMode = 0;
    int isOurSDK = 0;
    bool _isFirstGetRoute = true;
    std::function<void()> _fistGetRouteFunc;
    nlohmann::json _routeData;  // null: none cached
    std::string _userCenterUrl;
    bool isPayFaile = false;
    std::function<void()> _sdkInitComplete;
    std::function<void(const nlohmann::json& reply)> _sdkLoginComplete;
    std::function<void()> _logoutComplete;
    std::function<bool(double version)> _checkVersion;
};
extern State state;

struct InitOptions {
    int testNet = 0, testPay = 0, isOurSDK = 0;
};
void init(const InitOptions& options);
void setSdkInitComplete(std::function<void()> fn);
void setCheckVersion(std::function<bool(double)> fn);
void setFistGetRouteFunc(std::function<void()> fn);
void setSdkLoginComplete(std::function<void(const nlohmann::json&)> fn);
void setLogoutComplete(std::function<void()> fn);
void setTestPayMode(int v);
void setTestNetMode(int v);

// The cached route data (same call), or a fresh fetch with the version check.
void _requestRouteData(std::function<void(const nlohmann::json& routeData)> callback);

// After 300 ms: the login scene when another scene is current, else the channel's login.
void login(std::optional<bool> isAutoLogin = std::nullopt);
void logout();
bool isSupportLogout();
void _setUID(const std::string& uid);
std::string getUID();

int64_t getChannel();
int64_t getGameID();
std::string getSubAppID();

const std::vector<Product>& getProductList();
void payByIndex(int index, const std::string& orderID, std::function<void(const PayResult&)> done);
void pay(const PayRecord& record);
std::string getChURL();

// The whitelisted funnel codes; others are dropped.
inline constexpr int kFunnelCodes[] = {150, 154, 300, 302, 304, 310, 312, 314};
void submitExtraData(int code);
// The role report's 19 values, as they would be sent now.
nlohmann::json extraDataValues(int code);
void submitOlExtraEvent(const nlohmann::json& code, const std::string& message = "");
nlohmann::json getRunProgress();
nlohmann::json getLastProgress();

std::string getGameUpdataURL();
void goStore();
bool isCanShowUserCenter();

// The chosen channel (null before init).
Channel* channel();
// The back key's release; true when consumed (every back release is).
bool onBackKey(const std::string& keyName, const std::string& phase);

// Forgets the channel, the callbacks and the listeners (tests).
void resetForTests();

}  // namespace sdk
