/*
 * Keeps application-level state in one State object that most functions here reach through
 * state(): listeners, the exit request, an in-memory clipboard, the cached device identifier and
 * work waiting for a drawn frame. The emit functions call the registered listeners on the spot,
 * while the note functions only set flags that a loop hook reads later. The headless flag decides
 * whether addresses and clipboard text go to the desktop or into State. A loop reset first runs
 * the waiting work, then replaces everything in State except the headless flag and the platform
 * and simulator settings.
 */
#include "engine/system/System.h"

#include <SDL.h>
#include <atomic>
#include <sodium.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/fs/Fs.h"
#include "engine/net/Net.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

extern char** environ;

namespace engine::system {
namespace {

constexpr const char* kDeviceIdFile = "device.id";

template <typename Fn>
struct ListenerList {
    std::vector<std::pair<ListenerId, Fn>> items;

    // Listeners added or removed while dispatching take effect from the next dispatch; each
    // runs through the loop's guard on its own.
    template <typename... Args>
    void dispatch(std::string_view what, Args&&... args) {
        // The copy keeps the closures alive and the iteration valid while listeners change the
        // list, so one removed by an earlier listener still gets this event.
        const auto copy = items;
        for (const auto& [id, fn] : copy) loop::guarded(what, [&] { fn(args...); });
    }
    void remove(ListenerId id) {
        auto dropped = std::move(items);  // a closure's destructor may call back in
        items.clear();
        // Kept entries move back in their old order; the removed one dies with dropped on return,
        // when the list is complete again. An unknown id changes nothing.
        for (auto& item : dropped)
            if (item.first != id) items.push_back(std::move(item));
    }
};

struct State {
    bool headless = true;  // until a window backend says otherwise
    // Start-up's settings: they outlast a reset, as the settings file does.
    std::optional<std::string> platform;
    bool simulator = false;
    // Shared by both listener lists. Ids start at 1, so 0 is not handed out.
    ListenerId nextId = 1;
    ListenerList<std::function<void(AppEvent)>> appListeners;
    ListenerList<std::function<void()>> memoryListeners;
    std::vector<std::string> opened;
    bool exitRequested = false;
    std::function<void()> exitHandler;
    std::string clipboard;
    std::string deviceIdDir;  // documents folder the cached identifier belongs to
    std::string deviceId;
    bool frameDrawn = false;  // a new run (a test) starts before its first frame
    std::vector<std::function<void()>> afterFrame;
    // Zero means that no hook is installed.
    loop::HookId afterFrameHook = 0;
};

// Detaches the hook and empties the queue before running anything, so work that itself calls
// afterFirstFrame() meets a consistent state: it runs at once if a frame has been drawn, else it
// is queued under a new hook.
void runAfterFrame(State& s) {
    if (s.afterFrameHook) loop::removeHook(s.afterFrameHook);
    s.afterFrameHook = 0;
    auto work = std::move(s.afterFrame);
    s.afterFrame.clear();
    for (auto& w : work) w();
}

void reset(State& s) {
    // Must come before the swap, which would discard the queue.
    runAfterFrame(s);
    State fresh;
    fresh.headless = s.headless;
    fresh.platform = s.platform;
    fresh.simulator = s.simulator;
    std::swap(s, fresh);  // the old listeners go once the state is whole again
}

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    // The static initialiser adds the reset hook once, on the first call; the comma expression
    // only gives it a value to store.
    static const bool registered = (loop::addResetHook([] { reset(s); }), true);
    (void)registered;
    return s;
}

utsname hostInfo() {
    // Zeroed, so the fields read as empty strings if uname() fails.
    utsname u{};
    ::uname(&u);
    return u;
}

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// Checks the layout only: dashes at offsets 8, 13, 18 and 23, hex digits of either case elsewhere.
// The version and variant digits may be anything.
bool isValidId(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // isxdigit() is undefined for negative values, hence the cast for bytes above 127.
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

// A version-4 UUID text from 16 random bytes.
std::string newId() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof(bytes));
    // The high half of byte 6 becomes the version, 4: 0xa7 turns into 0x47.
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    // The top two bits of byte 8 become binary 10, the variant: 0xff turns into 0xbf.
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    // 32 digits plus the terminating zero.
    char hex[33];
    sodium_bin2hex(hex, sizeof(hex), bytes, sizeof(bytes));
    const std::string h(hex);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20);
}

// Text stored while this is false stays in State; it is not carried over to SDL when this turns
// true.
bool hasClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && !state().headless;
}

}  // namespace

void setHeadless(bool on) {
    state().headless = on;
}
bool isHeadless() {
    return state().headless;
}

namespace {
std::atomic<bool> gFrameShown{false};
std::atomic<bool> gAnyFrameDrawn{false};  // never reset: the process's start is over
}
void noteFrameShown() {
    gFrameShown = true;
    noteFrameDrawn();
}
void noteFrameDrawn() {
    state().frameDrawn = true;
    // Relaxed order publishes nothing else: a thread that reads true may not assume it also sees
    // other data written before.
    gAnyFrameDrawn.store(true, std::memory_order_relaxed);
}
bool anyFrameDrawn() {
    return gAnyFrameDrawn.load(std::memory_order_relaxed);
}
bool frameShown() {
    return gFrameShown;
}

void afterFirstFrame(std::function<void()> work) {
    auto& s = state();
    // The queue must be empty too: while older work waits, new work joins the end, which keeps the
    // order of requests.
    if (s.frameDrawn && s.afterFrame.empty()) {
        work();
        return;
    }
    s.afterFrame.push_back(std::move(work));
    // One hook serves the whole queue until runAfterFrame() removes it.
    if (s.afterFrameHook) return;
    s.afterFrameHook = loop::addHook(loop::Phase::Input, [] {
        if (state().frameDrawn) runAfterFrame(state());
    });
}

void finishAfterFirstFrame() {
    runAfterFrame(state());
}

std::string platformName() {
    if (const auto& p = state().platform) return *p;
    return hostInfo().sysname;
}

std::string platformVersion() {
    return hostInfo().release;
}

// Linux gives the product name in this file; when it is unreadable or blank, the answer is the
// machine architecture, such as x86_64.
std::string deviceModel() {
    if (auto product = fs::readFile("/sys/devices/virtual/dmi/id/product_name")) {
        std::string name = trim(*product);
        if (!name.empty()) return name;
    }
    return hostInfo().machine;
}

std::string deviceId() {
    auto& s = state();
    const std::string& dir = paths::documentsDir();
    // The cache holds for one documents folder; after a change of folder the identifier is looked
    // up again there.
    if (!s.deviceId.empty() && s.deviceIdDir == dir) return s.deviceId;
    const std::string path = paths::document(kDeviceIdFile);
    std::string id;
    if (auto text = fs::readFile(path)) id = trim(*text);
    // A missing file leaves id empty, which fails this check just as damaged text does.
    if (!isValidId(id)) {
        if (sodium_init() < 0) log::warn("system", "random source unavailable");
        id = newId();
        // Kept durably, but after the first frame: nothing sends it before then.
        afterFirstFrame([path, id] {
            if (!fs::writeFileAtomic(path, id + "\n"))
                log::warn("system", "cannot keep the device identifier in " + path);
        });
    }
    // Cached without waiting for the write, so later calls agree while the file is still queued.
    s.deviceIdDir = dir;
    s.deviceId = id;
    return id;
}

bool isSimulator() {
    return state().simulator;
}

void setPlatform(std::optional<std::string> name) {
    state().platform = std::move(name);
}

void setSimulator(bool on) {
    state().simulator = on;
}

ListenerId addAppListener(std::function<void(AppEvent)> fn) {
    auto& s = state();
    const ListenerId id = s.nextId++;
    s.appListeners.items.emplace_back(id, std::move(fn));
    return id;
}

void removeAppListener(ListenerId id) {
    state().appListeners.remove(id);
}

void emitAppEvent(AppEvent event) {
    state().appListeners.dispatch("app listener", event);
}

void emitAppEvent(std::string_view name) {
    static const std::pair<std::string_view, AppEvent> kNames[] = {{"start", AppEvent::Start},
                                                                   {"suspend", AppEvent::Suspend},
                                                                   {"resume", AppEvent::Resume},
                                                                   {"exit", AppEvent::Exit}};
    // The match is exact, case included: "Suspend" counts as unknown.
    for (const auto& [n, e] : kNames)
        if (n == name) return emitAppEvent(e);
    log::warn("system", "unknown application event " + std::string(name));
}

ListenerId addMemoryWarningListener(std::function<void()> fn) {
    auto& s = state();
    const ListenerId id = s.nextId++;
    s.memoryListeners.items.emplace_back(id, std::move(fn));
    return id;
}

void removeMemoryWarningListener(ListenerId id) {
    state().memoryListeners.remove(id);
}

void emitMemoryWarning() {
    // Happens even when no listener is registered.
    render::releaseRetainedImages();
    state().memoryListeners.dispatch("memory warning listener");
}

bool openURL(const std::string& url) {
    // An empty result means refusal; from here on only the normalised text is used, never the
    // caller's.
    const std::string address = net::normalWebAddress(url);
    if (address.empty()) {
        log::warn("system", "refused to open an address that is not http or https");
        return false;
    }
    auto& s = state();
    if (s.headless) {
        s.opened.push_back(address);
        return true;
    }
    std::string program = "xdg-open";
    // The list must end in null, and the strings need to last only until the spawn call returns,
    // as the child has its own copy.
    std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH and returns an error number instead of setting errno. Zero says that the
    // helper started, not that a page opened.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        log::warn("system", "cannot start xdg-open");
        return false;
    }
    // Reap the helper so it leaves no zombie; it returns as soon as the browser is asked.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

const std::vector<std::string>& openedURLs() {
    return state().opened;
}

void requestExit() {
    auto& s = state();
    if (s.exitRequested) return;
    // Set before the call, so a handler that requests the exit again does not recurse.
    s.exitRequested = true;
    if (s.exitHandler) s.exitHandler();
}

bool exitRequested() {
    return state().exitRequested;
}
// A handler set after the request is not called for it; exitRequested() still reports it.
void setExitHandler(std::function<void()> fn) {
    state().exitHandler = std::move(fn);
}

void setClipboardText(const std::string& text) {
    if (hasClipboard()) {
        SDL_SetClipboardText(text.c_str());
        return;
    }
    state().clipboard = text;
}

std::string clipboardText() {
    if (hasClipboard()) {
        // SDL allocates this text, so it is copied and then released with SDL_free(), which
        // accepts null.
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    return state().clipboard;
}

void clearClipboard() {
    setClipboardText("");
}

}  // namespace engine::system
