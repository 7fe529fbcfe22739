/*
 * Takes the place of the network and the user interface under the queue: the constructor installs
 * a poster and a front end whose lambdas write into this object. A request is decoded by its
 * six-character prefix, recorded, then matched by its cmd with a scripted answer, which is encoded
 * the same way. The callback is posted to the engine loop, so a test scripts its answers, sends,
 * and then pumps the virtual clock to see the result. Held commands collect their deliveries until
 * release.
 */
#include "support/transport_servers.h"

#include <gtest/gtest.h>

#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
#include "engine/display/DisplayObject.h"
#include "gamelib/gNet.h"
#include "sdks/nativeBridge.h"
#include "wire/Body.h"

namespace testsupport {
namespace {
// Gives an empty string for data that is not an object or has no string cmd, so such requests are
// scripted and looked up under the empty name.
std::string cmdOf(const nlohmann::json& data) {
    return data.is_object() && data.contains("cmd") && data["cmd"].is_string()
               ? data["cmd"].get<std::string>()
               : "";
}
}  // namespace

TransportServers::TransportServers() {
    engine::loop::useVirtualClock(true);
    netModule::setPoster(
        [this](const std::string& url, const std::string& body, netModule::Callback callback) {
            Received received{url, body, body.substr(0, 6), nullptr};
            // The min keeps substr from throwing on a body shorter than the prefix: 4 bytes give
            // an empty payload.
            std::string payload = body.substr(std::min<std::size_t>(6, body.size()));
            std::string text = payload;
            if (received.prefix == "shade=") text = nativeBridge::unaes(payload);
            if (received.prefix == "zsdat=") text = nativeBridge::ungzip(nativeBridge::unaes(payload));
            received.data = codec::parseJson(text);
            all_.push_back(received);
            // Read out before received is moved into answer.
            const auto cmd = cmdOf(received.data);
            answer(cmd, std::move(received), std::move(callback));
        });
    // The lambdas read the members at call time, so a test can change currentScene or gameTime
    // midway and the queue sees the new value.
    gNet::Frontend front;
    front.showDialog = [this](const std::vector<std::string>& lines, std::function<void()> onOk) {
        dialogs.push_back({lines, std::move(onOk)});
        return std::shared_ptr<engine::DisplayObject>();
    };
    front.showSpinner = [this] { spinner = true; };
    front.hideSpinner = [this] { spinner = false; };
    front.currentScene = [this] { return currentScene; };
    front.gotoScene = [this](const std::string& name) { scenes.push_back(name); };
    front.gameTime = [this] { return gameTime; };
    front.toast = [this](const std::string& text) { toasts.push_back(text); };
    front.dropRouteData = [this] { ++routeDrops; };
    gNet::setFrontend(std::move(front));
}

// The installed lambdas capture this, so they must be gone before the members are.
TransportServers::~TransportServers() {
    netModule::setPoster(nullptr);
    gNet::resetForTests();
}

void TransportServers::reply(const std::string& cmd, nlohmann::json reply) {
    answers_[cmd].push_back({false, false, std::move(reply), {}});
}
void TransportServers::replyRaw(const std::string& cmd, std::string rawBody) {
    answers_[cmd].push_back({false, true, nullptr, std::move(rawBody)});
}
void TransportServers::fail(const std::string& cmd) {
    answers_[cmd].push_back({true, false, nullptr, {}});
}
void TransportServers::hold(const std::string& cmd) {
    holding_[cmd] = true;
}

void TransportServers::release(const std::string& cmd) {
    holding_[cmd] = false;
    // Emptied before sending, so a second release does not deliver the same replies again. They go
    // out in request order.
    auto waiting = std::move(held_[cmd]);
    held_[cmd].clear();
    for (auto& send : waiting) send();
}

std::vector<TransportServers::Received> TransportServers::received(const std::string& cmd) const {
    std::vector<Received> out;
    for (const auto& r : all_)
        if (cmdOf(r.data) == cmd) out.push_back(r);
    return out;
}

// The handler is copied first because it may open another dialog, and growing dialogs would move
// the element it came from. The dialog stays in the list, so a second press runs it again.
void TransportServers::pressOk() {
    ASSERT_FALSE(dialogs.empty());
    auto onOk = dialogs.back().onOk;
    if (onOk) onOk();
}

void TransportServers::answer(const std::string& cmd, Received received, netModule::Callback callback) {
    auto& queue = answers_[cmd];
    // A command without a script fails. The front answer is dropped only when another follows:
    // with A and B queued, three requests get A, B, B.
    Answer answer = queue.empty() ? Answer{true, false, nullptr, {}} : queue.front();
    if (queue.size() > 1) queue.pop_front();
    netModule::Response response;
    if (!answer.fail) {
        response.isError = false;
        response.status = 200;
        if (answer.raw) {
            response.response = answer.body;
        } else {
            const auto text = answer.json.dump();
            if (received.prefix == "light=")
                response.response = text;
            else if (received.prefix == "shade=")
                response.response = nativeBridge::aes(text);
            else
                response.response = nativeBridge::aes(nativeBridge::gzip(text));
        }
    }
    // The answer is already fixed here, so a reply scripted while the command is on hold does not
    // alter requests already waiting.
    auto deliver = [callback = std::move(callback), response] {
        engine::loop::post([callback, response] { callback(response); });
    };
    if (holding_[cmd])
        held_[cmd].push_back(std::move(deliver));
    else
        deliver();
}

void pump(double ms) {
    engine::loop::advance(ms);
}

}  // namespace testsupport
