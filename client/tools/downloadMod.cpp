/*
 * Runs file downloads one after another. addDownloadTask files a task under its address and queues
 * that address, startNext takes the front one and starts its transfer, and onEvent passes the
 * events to the listeners and starts the next transfer after the end. They share one Queue without
 * a lock, so calls and network events must come on the same thread.
 */
#include "tools/downloadMod.h"

#include <deque>
#include <map>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/fs/Fs.h"
#include "engine/net/Net.h"
#include "gamelib/gDebug.h"

namespace downloadMod {
namespace {

struct Task {
    std::vector<Listener> tCallBack;
    std::string filePath;
    bool isProgress = false;
};

// An address leaves waiting when its transfer starts but stays in tasks until the transfer ends,
// so later requests can still join it.
struct Queue {
    std::map<std::string, Task> tasks;  // by address
    std::deque<std::string> waiting;
    std::string running;  // address of the transfer under way, "" when idle
    engine::net::RequestId request = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

Event toEvent(const engine::net::Event& e, const std::string& url, const std::string& filePath) {
    Event out;
    out.phase = e.phase;
    out.isError = e.isError;
    out.status = e.status;
    out.bytesTransferred = e.bytesTransferred;
    out.bytesEstimated = e.bytesEstimated;
    out.url = url;
    out.filePath = filePath;
    return out;
}

void startNext();

void onEvent(const std::string& url, const engine::net::Event& e) {
    auto& q = queue();
    auto it = q.tasks.find(url);
    // An event whose task is already gone, as after a reset, is ignored.
    if (it == q.tasks.end()) return;
    if (e.phase == "began") return;
    if (e.phase == "progress") {
        if (!it->second.isProgress) return;
        const Event ev = toEvent(e, url, it->second.filePath);
        const auto listeners = it->second.tCallBack;  // a listener may add tasks
        for (const auto& l : listeners) l(ev);
        return;
    }
    // Ended, well or not: the task goes first, so that a listener asking for the same address
    // again makes a new task instead of joining this finished one.
    Task task = std::move(it->second);
    q.tasks.erase(it);
    // Cleared before the listeners run, so a listener that adds a task sets off the front of the
    // queue at once. The startNext at the end then finds a transfer running and does nothing.
    q.running.clear();
    q.request = 0;
    if (e.isError)
        gDebug::print({"download failed", url, static_cast<std::int64_t>(e.status), e.errorMessage});
    const Event ev = toEvent(e, url, task.filePath);
    for (const auto& l : task.tCallBack) l(ev);
    startNext();
}

// Does nothing while a transfer runs, so it may be called after any change to the queue. Setting
// running ends the loop; an address without a task is skipped.
void startNext() {
    auto& q = queue();
    while (q.running.empty() && !q.waiting.empty()) {
        const std::string url = q.waiting.front();
        q.waiting.pop_front();
        auto it = q.tasks.find(url);
        if (it == q.tasks.end()) continue;
        q.running = url;
        engine::net::Options opts;
        opts.progress = it->second.isProgress;
        opts.timeoutMs = engine::net::kDefaultTransferTimeoutMs;
        // The callback holds the address, not the task, and onEvent looks the task up each time,
        // so listeners that joined during the transfer are heard as well.
        q.request = engine::net::download(
            url, engine::paths::document(it->second.filePath),
            [url](const engine::net::Event& e) { onEvent(url, e); }, opts);
    }
}

// Answers through the loop, so the listener never runs inside the addDownloadTask call that was
// given it. No task is filed, and the same address can be asked for again.
void refuse(const std::string& url, const std::string& filePath, Listener listener) {
    gDebug::print({"download refused", url, filePath});
    engine::loop::post([url, filePath, listener = std::move(listener)] {
        Event ev;
        ev.phase = "ended";
        ev.isError = true;
        ev.url = url;
        ev.filePath = filePath;
        if (listener) listener(ev);
    });
}

}  // namespace

void addDownloadTask(const std::string& url, const std::string& filePath, Listener listener,
                     bool isProgress) {
    if (engine::net::normalWebAddress(url).empty() || !engine::fs::isSafeRelative(filePath)) {
        refuse(url, filePath, std::move(listener));
        return;
    }
    auto& q = queue();
    auto it = q.tasks.find(url);
    if (it != q.tasks.end()) {
        // Empty listeners are left out here and below, which is why onEvent can call its list
        // without checking.
        if (listener) it->second.tCallBack.push_back(std::move(listener));
        return;
    }
    const std::string parent = engine::fs::parentOf(filePath);
    if (!parent.empty()) engine::fs::makeDirs(engine::paths::document(parent));
    Task task;
    if (listener) task.tCallBack.push_back(std::move(listener));
    task.filePath = filePath;
    task.isProgress = isProgress;
    // The task must be filed before startNext runs, because an address without one is dropped from
    // the queue.
    q.tasks.emplace(url, std::move(task));
    q.waiting.push_back(url);
    startNext();
}

std::size_t taskCount() {
    return queue().tasks.size();
}

bool isBusy() {
    return !queue().running.empty();
}

void resetForTests() {
    auto& q = queue();
    // Cancelled first, because replacing the queue loses the request id.
    if (q.request) engine::net::cancel(q.request);
    q = Queue{};
}

}  // namespace downloadMod
