#pragma once
// The request queue: the one door through which game, chat, payment and area-rank commands
// reach their servers. Queued requests go one at a time, in order, behind the shared spinner;
// requests with data.isAsyn 1 bypass the queue, the spinner and the dialogs.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/life.h"

namespace engine {
class DisplayObject;
class Group;
class Image;
}  // namespace engine

namespace gNet {

// A decoded server reply (an object with `stat`, `msg` and the command's payload).
using Reply = nlohmann::json;

struct Request {
    nlohmann::json data = nlohmann::json::object();     // cmd and the command's fields
    std::function<void(const Reply* reply)> ackFunc{};  // nullptr reply when isSend is false
    std::function<void(const Reply& reply)> errFunc{};  // optional, from the error dialog's OK
    // Optional: runs once, as soon as a request ends without its reply handler (refused,
    // not delivered, unreadable, or dropped with the queue), the queue's dialog showing. Lets
    // the caller undo what it held while waiting (a locked list, a paused poll).
    std::function<void()> onFail{};
    bool isSend = true;                                 // false: nothing is sent, ackFunc runs after 10 ms
    bool isLoading = true;                              // false: no spinner for this queued request
    // Whom the reply serves; once it is gone the reply reaches neither handler (the queue still
    // hides its spinner and moves on). Absent: the screen shown when the request is made (the
    // overlay while one is shown), or the run when there is no screen yet.
    std::optional<life::Owner> owner{};
};

void call(Request request);

// The two layers above every scene: the error dialog's and the spinner's. Start-up gives them
// (`_MainGroup.alertGroup`, `_MainGroup.loadingGroup`); until then the queue keeps its own on the stage.
void setLayers(std::shared_ptr<engine::Group> alertGroup, std::shared_ptr<engine::Group> loadingGroup);
engine::Group& alertGroup();
engine::Group& loadingGroup();

// The shared spinner in the loading layer; whoever hides it hides it for all. Answers its group.
std::shared_ptr<engine::Group> showLoading();
void hideLoading();
bool isLoadingShown();
// The turning busy image (also a small marker on other screens).
std::shared_ptr<engine::Image> createLoading(engine::Group* parent = nullptr);

// Uploads a documents file ("output.txt" when empty) to the log-upload server.
void upload(const std::string& filename = "", std::function<void()> onComplete = {});

// The queue's error dialog: message lines split at "#", OK leads by the carried reply.
void showError(const std::string& message, const std::string& cmd, std::function<void(const Reply&)> callback,
               const Reply& reply);

// The failure of a reply that cannot be used: the queue is emptied and "数据异常!" shown; its OK
// leads back to the area list. Also for data that a command's handler finds unusable.
void reportDataFailure(const std::string& cmd);

// Decodes a reply body: unaes, ungzip, JSON. Null when it is not a JSON object, nests deeper
// than the parse allows or does not fit in memory (fuzzed).
Reply decodeReply(const std::string& body);

// What the queue uses of the screens: the alert and loading layers, scene navigation, the game
// clock and toasts. Start-up wires the shared interface in; tests may install their own.
struct Frontend {
    // The one-button dialog of these lines (the shared text dialog, showType 2); the queue puts
    // what it answers into the alert layer, replacing the previous one.
    std::function<std::shared_ptr<engine::DisplayObject>(const std::vector<std::string>& lines,
                                                         std::function<void()> onOk)>
        showDialog;
    std::function<void()> showSpinner, hideSpinner;          // empty: the queue's own spinner
    std::function<std::string()> currentScene;               // full scene name
    std::function<void(const std::string& name)> gotoScene;  // "default.routeView", "default.loginView"
    std::function<int64_t()> gameTime;                       // current game time in seconds
    std::function<void(const std::string& text)> toast;
    std::function<void()> dropRouteData;  // the SDK facade's cached route data
    // Uploads a documents file with one header; the callback gets the HTTP status (0: none).
    // Empty: the engine network, to the log-upload host of the settings.
    std::function<void(const std::string& path, const std::string& info, std::function<void(int status)>)>
        uploadFile;
};
void setFrontend(Frontend frontend);
Frontend& frontend();

// Number of queued entries (idle: 0).
std::size_t queueSize();

// Empties the queue and forgets the layers (tests).
void resetForTests();

}  // namespace gNet
