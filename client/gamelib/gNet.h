#pragma once
// The request queue: the one door through which game, chat, payment and area-rank commands
// reach their servers. Queued requests go one at a time, in order, behind the shared spinner;
// requests with data.isAsyn 1 bypass the queue, the spinner and the dialogs.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace gNet {

// A decoded server reply (an object with `stat`, `msg` and the command's payload).
using Reply = nlohmann::json;

struct Request {
    nlohmann::json data = nlohmann::json::object();  // cmd and the command's fields
    std::function<void(const Reply* reply)> ackFunc{};  // nullptr reply when isSend is false
    std::function<void(const Reply& reply)> errFunc{};  // optional, from the error dialog's OK
    bool isSend = true;     // false: nothing is sent, ackFunc runs after 10 ms
    bool isLoading = true;  // false: no spinner for this queued request
};

void call(Request request);

// The shared spinner in the loading layer; whoever hides it hides it for all.
void showLoading();
void hideLoading();
bool isLoadingShown();

// Uploads a documents file ("output.txt" when empty) to the log-upload server.
void upload(const std::string& filename = "", std::function<void()> onComplete = {});

// The queue's error dialog: message lines split at "#", OK leads by the carried reply.
void showError(const std::string& message, const std::string& cmd, std::function<void(const Reply&)> callback,
               const Reply& reply);

// Decodes a reply body: unaes, ungzip, JSON. Null when it is not a JSON object (fuzzed).
Reply decodeReply(const std::string& body);

// Number of queued entries (idle: 0).
std::size_t queueSize();

// Empties the queue and forgets the layers (tests).
void resetForTests();

}  // namespace gNet
