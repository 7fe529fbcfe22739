#pragma once
// The two exchanges before the player has an area: the route-line request and the user-centre
// requests ("Register", "Login", "LoginVerify"). They go straight to their servers, behind the
// SDK spinner, not through the request queue.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "tools/life.h"

namespace netMod {

struct Request {
    nlohmann::json data;                                             // cmd and fields
    std::function<void(const nlohmann::json& reply)> listener;       // stat 1
    std::function<void(const nlohmann::json& reply)> errListener{};  // after the failure dialog
    // Whom the reply serves, as for the request queue: absent, the screen shown when it is made.
    std::optional<life::Owner> owner{};
};

// Posts the route request (gameID, channelID, subAppID, cVer) and hands the decoded route
// data to the callback; failures report funnel event 304 and never call back.
void callRoute(const std::string& url, std::function<void(const nlohmann::json& routeData)> callback);

// Posts a user-centre request to the facade's user-centre address.
void call(Request request);

// The device and channel fields every user-centre command carries, added to `fields`.
nlohmann::json userCenterFields(nlohmann::json fields);

// The route request's body fields.
nlohmann::json routeRequest();

}  // namespace netMod
