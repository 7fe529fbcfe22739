#pragma once
// The download queue: HTTP(S) GET into the documents directory, one transfer at a time, and
// everyone who asks for the same address shares one transfer. Waiting tasks start first in,
// first out.
#include <cstdint>
#include <functional>
#include <string>

namespace downloadMod {

// A download event as listeners see it: "progress" (only for tasks that asked for it) and
// "ended". A failed transfer ends with isError set and no file written; the task is gone then,
// so asking again later retries.
struct Event {
    std::string phase;
    bool isError = false;
    long status = 0;
    std::int64_t bytesTransferred = 0;
    std::int64_t bytesEstimated = 0;
    std::string url;
    std::string filePath;  // as the task's first request gave it
};
using Listener = std::function<void(const Event&)>;

// filePath is relative to the documents directory; its missing folders are made first. An
// address that is not http(s) or a path that would leave the documents directory is refused:
// the listener hears a failed "ended" on the next frame. Joining a task of the same address
// adds the listener; the first request's path and progress flag stay.
void addDownloadTask(const std::string& url, const std::string& filePath, Listener listener,
                     bool isProgress = false);

// Tasks known (running and waiting), and whether one transfers now.
std::size_t taskCount();
bool isBusy();

// Drops every task without a word (tests).
void resetForTests();

}  // namespace downloadMod
