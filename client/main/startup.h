#pragma once
// The client's start-up sequence, run once the engine is up: module initialisation in a fixed
// order, the build switches, the layers above every scene, the launch screen, the version
// check and the channel SDK's initialisation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Group;
class Text;
class Image;
}  // namespace engine
namespace gUI {
struct TextOption;
}
namespace ui {
class Group;
}

namespace startup {

// The code version the patch store starts from.
inline constexpr const char* kCodeVersion = "201703141528";

// Content size and halves.
inline constexpr double _W = 750, _H = 1334, _MW = 375, _MH = 667;

// The top-level group above every scene: the error dialog's layer below the spinner's.
struct MainGroup {
    std::shared_ptr<engine::Group> group, alertGroup, loadingGroup;
};
MainGroup& _MainGroup();

// The launch screen while the channel initialises.
struct Launch {
    std::shared_ptr<engine::Group> group, loading;
    std::shared_ptr<engine::Image> image, bar, marker;
    std::shared_ptr<engine::Text> dots;
    std::uint64_t dotsTimer = 0;
    bool completed = false;
};
Launch& launch();

// What start-up uses of the screens; empty members take the defaults (the shared text dialog,
// the scene manager, the native bridge's download, the system browser and exit).
struct Frontend {
    std::function<std::shared_ptr<ui::Group>(const gUI::TextOption&)> dialog;
    std::function<void(const std::string& name, bool isAutoLogin, bool noGetRoute)> openLogin;
    std::function<void(const std::string& url)> openURL;
    std::function<void()> exitApp;
};
void setFrontend(Frontend frontend);

void run();
// Opens the HTTP library on a thread of its own once the first frame is drawn (first thing in a
// process: before the loop runs).
void preloadLibraries();

// The steps, reachable one by one for tests.
void initModules();
void applyBuildSwitches();
void createMainGroup();
void showLaunch();
// The init-complete callback: acts on its first call only.
void onSdkInitComplete();
// The version check: true when the client is not older than `version`.
bool checkVersion(double version);
// Texts of the launch dots, in order.
std::string dotsText(int step);

void resetForTests();

}  // namespace startup
