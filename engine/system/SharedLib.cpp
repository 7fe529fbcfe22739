#include "engine/system/SharedLib.h"

#include <dlfcn.h>
#include <sched.h>

#include <thread>

namespace engine::system {

SharedLib::SharedLib(std::string soname, std::function<bool(SharedLib&)> bind)
    : soname_(std::move(soname)), bind_(std::move(bind)) {}

void SharedLib::start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_) return;
        started_ = true;
    }
    // Detached: a library still opening when the program ends holds nothing of ours.
    std::thread([this] {
        // Below the main thread: on a busy or single core the first frames go first; a caller
        // that waits for the library lends it the time it waits.
        sched_param idle{};
        sched_setscheduler(0, SCHED_IDLE, &idle);
        load();
    }).detach();
}

// Most of a library's opening is the loader looking up its dependencies' symbols, each lookup
// going first through every library the client itself started with (some seventy); bound
// deep, a chain looks in its own libraries first, which halves the time it takes. The
// address sanitizer's interposed functions refuse deep binding.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_SHARED_DEEP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_SHARED_DEEP 0
#endif
#endif
#ifndef ENGINE_SHARED_DEEP
#define ENGINE_SHARED_DEEP RTLD_DEEPBIND
#endif

void SharedLib::load() {
    std::string why;
    void* handle = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL | ENGINE_SHARED_DEEP);
    if (!handle) {
        const char* e = dlerror();
        why = "cannot open " + soname_ + ": " + (e ? e : "unknown error");
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handle_ = handle;
    }
    bool bound = handle && (!bind_ || bind_(*this));
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle && !bound && error_.empty()) error_ = soname_ + ": a function is missing";
    if (!handle) error_ = why;
    ok_ = bound;
    ready_ = true;
    done_.notify_all();
}

bool SharedLib::ready() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_;
}

bool SharedLib::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!started_) {
        // Needed now and not started: opened on this thread, at its own priority.
        started_ = true;
        lock.unlock();
        load();
        lock.lock();
    }
    done_.wait(lock, [this] { return ready_; });
    return ok_;
}

bool SharedLib::ok() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_ && ok_;
}

std::string SharedLib::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void* SharedLib::symbol(const char* name) {
    void* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handle = handle_;
    }
    void* found = handle ? dlsym(handle, name) : nullptr;
    if (!found) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (error_.empty()) error_ = soname_ + ": no function " + name;
    }
    return found;
}

}  // namespace engine::system
