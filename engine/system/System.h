#pragma once
// System services: platform and device information, application events, memory warnings,
// opening an external address, leaving the application and the clipboard.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::system {

// Headless (the default until the window backend starts): no window; external addresses
// are recorded instead of opened, the clipboard lives in memory and audio is timed on the
// loop clock.
void setHeadless(bool on);
bool isHeadless();

// A frame has been put on the screen (the window's first present): libraries only later frames
// need start loading after it.
void noteFrameShown();
bool frameShown();
// Any thread: whether this process has drawn a frame yet (on the window or offscreen).
bool anyFrameDrawn();
// A frame has been drawn, on the screen or off it (a headless start's first look).
void noteFrameDrawn();
// Work a first start need not do before its first frame (writing new files): it runs at the
// input of the frame after one has been drawn, at once after that. What still waits runs when
// the loop is reset or shut down, so nothing asked for is lost. Main thread only.
void afterFirstFrame(std::function<void()> work);
// Runs that work now (something is about to read the files it writes).
void finishAfterFirstFrame();

// The platform name: the one start-up set when it set one ("Android", "iPhone OS"), else the host's.
std::string platformName();
std::string platformVersion();
std::string deviceModel();
// A random identifier made on first use and kept in the documents folder ("device.id"),
// so it is the same on every later call and run.
std::string deviceId();
// Whether the client runs as in the development simulator (off until start-up turns it on).
bool isSimulator();
// Start-up's settings of the two above; absent: the host's name.
void setPlatform(std::optional<std::string> name);
void setSimulator(bool on);

enum class AppEvent { Start, Suspend, Resume, Exit };
using ListenerId = std::uint64_t;

ListenerId addAppListener(std::function<void(AppEvent)> fn);
void removeAppListener(ListenerId id);
// Called by the backend (and tests) with "start", "suspend", "resume" or "exit"; listeners
// run at once, in the order they were added. An unknown name is logged and ignored.
void emitAppEvent(std::string_view name);
void emitAppEvent(AppEvent event);

ListenerId addMemoryWarningListener(std::function<void()> fn);
void removeMemoryWarningListener(ListenerId id);
void emitMemoryWarning();

// Opens an http or https address in the desktop's browser (xdg-open, given the address as
// one argument; no shell). Any other address is refused. Headless: recorded, not opened.
bool openURL(const std::string& url);
// Addresses recorded in headless mode, oldest first.
const std::vector<std::string>& openedURLs();

// Asks the application to leave; the backend honours it at the end of the frame.
void requestExit();
bool exitRequested();
// Called once on the request (the window backend sets it).
void setExitHandler(std::function<void()> fn);

// SDL's clipboard while the video subsystem runs, else one in memory.
void setClipboardText(const std::string& text);
std::string clipboardText();
void clearClipboard();

}  // namespace engine::system
