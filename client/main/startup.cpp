/*
 * Brings the client from a started engine to the login scene. run() initialises the modules,
 * applies the build switches, stacks the top layers, shows the launch screen, then gives the
 * channel SDK two callbacks before starting it: one fades the launch screen out and opens login,
 * the other compares versions and may put up a download dialog. The steps share gMain, gLaunch and
 * gFront, so the launch screen has to exist before the SDK reports back. The version dialog,
 * login, browser and exit go through front(), whose members setFrontend() can replace.
 */
#include "main/startup.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "config/settings.h"
#include "data/clientData.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "engine/core/Loop.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/net/Net.h"
#include "engine/scene/Composer.h"
#include "engine/system/System.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFileCache.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "gamelib/gImgCache.h"
#include "gamelib/gMusic.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "hotModel/hotMod.h"
#include "main/wiring.h"
#include "model/userModel.h"
#include "sdks/nativeBridge.h"
#include "sdks/nativeBridgeStub.h"
#include "sdks/sdk.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/ui.h"

namespace startup {

namespace {

MainGroup gMain;
Launch gLaunch;
Frontend gFront;
// Set on the first run() and left set by resetForTests(), so a second run() in the same process
// does not register the app and memory listeners twice.
bool gListening = false;

// One cycle of the dots has four steps, so it takes 4 * 300 = 1200 ms.
constexpr double kDotsMs = 300;
constexpr double kMarkerMs = 5000;
// Equals the 1200 ms delay plus the 300 ms fade in onSdkInitComplete(), so login opens as the
// launch screen reaches alpha 0. Change these numbers together.
constexpr double kLoginDelayMs = 1500;

// Empty members are filled at each use rather than once, so a Frontend that sets just one callback
// still gets defaults for the rest.
Frontend& front() {
    if (!gFront.dialog) gFront.dialog = [](const gUI::TextOption& o) { return gUI::showTextOption(o); };
    if (!gFront.openLogin)
        gFront.openLogin = [](const std::string& name, bool isAutoLogin, bool noGetRoute) {
            // Scenes are registered under a "scene." prefix: "default.loginView" goes to
            // "scene.default.loginView". An unregistered name is logged and the current scene
            // stays.
            engine::composer::GotoOptions options;
            options.params.values = {{"isAutoLogin", isAutoLogin}, {"noGetRoute", noGetRoute}};
            if (!engine::composer::gotoScene("scene." + name, std::move(options)))
                gDebug::print({"scene not registered: ", name});
        };
    if (!gFront.openURL) gFront.openURL = [](const std::string& url) { engine::system::openURL(url); };
    if (!gFront.exitApp) gFront.exitApp = [] { engine::system::requestExit(); };
    return gFront;
}

// gMain and gLaunch hold shared pointers, which stay non-null after a group has left the display,
// so a null check alone does not tell whether it can still be used.
bool alive(const std::shared_ptr<engine::Group>& g) {
    return g && !g->isDead();
}

void banner() {
    gDebug::print("==================== client start ====================");
}

}  // namespace

MainGroup& _MainGroup() {
    return gMain;
}

Launch& launch() {
    return gLaunch;
}

// Replaces the whole set: a member left empty here drops the earlier callback and falls back to
// the default at the next front() call.
void setFrontend(Frontend frontend) {
    gFront = std::move(frontend);
}

// Steps 0 to 3 give no dot up to three, and step 4 starts again with none. The step must not be
// negative: the remainder would turn into a huge string length.
std::string dotsText(int step) {
    return "Loading" + std::string(static_cast<std::size_t>(step % 4), '.');
}

// The order matters. The hooks of wire() come first, the native bridge before the patch store, and
// the saved data before the runtime data built from it. The sound switch is applied near the end
// because it needs both the music module and runtimeData.
void initModules() {
    wire();
    const auto& s = config::current();
    // The native module belongs to the application and exists before any script: the patch store
    // decrypts through it. The light one stands in where plain mode asks for no codec.
    if (s.canPrint == 1 || s.wireKey.empty())
        nativeBridge::install(nativeBridgeStub::make());
    else
        nativeBridge::install(nativeBridge::makeNative(s.wireKey));
    // Then the patch store: every data module read from here on may come from a patch.
    hotMod::init(kCodeVersion);
    fix::install();
    gMusic::init();
    gDebug::init();
    gDebug::Frontend debugFront;
    debugFront.askQuestion = [](const std::vector<std::string>& lines, std::function<void()> ok) {
        gUI::showTextOption({.texts = lines, .okListener = std::move(ok)});
    };
    gDebug::setFrontend(std::move(debugFront));
    screens::showLoadFailures();
    gFileCache::init();
    timelib::init();
    storageData::init();
    clientData::init();
    // Built afresh so that it takes the sound switch and the last area from the save.
    runtimeData::init(runtimeData::platformDevice("android"));
    userModel::init();
    userModel::services = userModel::clientServices();
    userModel::bindClock();
    gMusic::applySoundSwitch(runtimeData::data.soundOpen);
}

// Must follow initModules(): it reads runtimeData and changes the bridge installed there, so a
// bridge installed later would lose these settings.
void applyBuildSwitches() {
    nativeBridge::applyCodecSwitches(runtimeData::isIOS(), runtimeData::data.canPrint == 1);
    // The scene manager recycles scenes on every change by design; the status bar does not exist here.
    if (runtimeData::data.isOurSDK == 1) {
        // With our own SDK the two identifiers are fixed, 0 for the game and 200 for the channel,
        // in place of what the installed bridge would answer.
        nativeBridge::current().getGameID = [] { return int64_t{0}; };
        nativeBridge::current().getChannelID = [] { return int64_t{200}; };
    }
}

void createMainGroup() {
    gMain.group = engine::display::newGroup();
    gMain.group->name = "_MainGroup";
    // Creation order is stacking order: the alert layer is made first, so the spinner made after
    // it draws above an error dialog. Both must exist before gNet::setLayers() receives them.
    gMain.alertGroup = engine::display::newGroup(gMain.group.get());
    gMain.alertGroup->name = "alertGroup";
    gMain.loadingGroup = engine::display::newGroup(gMain.group.get());
    gMain.loadingGroup->name = "loadingGroup";
    gNet::setLayers(gMain.alertGroup, gMain.loadingGroup);
    // Sheet images made without a parent go here, not onto the bare stage.
    gUI::setMainGroup(gMain.group);
}

void showLaunch() {
    // Starting from an empty Launch also clears `completed`, so the init-complete callback works
    // again for a new launch screen.
    gLaunch = Launch{};
    auto group = engine::display::newGroup();
    group->name = "launch";
    gLaunch.group = group;
    gLaunch.image = fix::newImageRect(group.get(), "launch.jpg", _W, _H);
    if (gLaunch.image) {
        gLaunch.image->x = _MW;
        gLaunch.image->y = _MH;
    }
    gLaunch.loading = engine::display::newGroup(group.get());
    gLaunch.loading->name = "loading";
    // Text and bar hang from the screen's middle: the dots stand at 667 + 400 = 1067, the bar's
    // background at 1107, the bar and its marker at 1110.
    const double textY = _MH + 400;
    gLaunch.dots = engine::display::newText({.parent = gLaunch.loading.get(),
                                             .text = dotsText(0),
                                             .x = _MW,
                                             .y = textY,
                                             .font = ui::_DefaultFont,
                                             .fontSize = 30});
    gLaunch.dots->name = "txtLoading";
    gLaunch.dots->setFillColor(1, 1, 1);
    fix::newImage(gLaunch.loading.get(), "assets/image/other/loading_BG.png", _MW, textY + 40);
    gLaunch.bar =
        fix::newImage(gLaunch.loading.get(), "assets/image/other/loading_progress.png", _MW - 20, textY + 43);
    // The marker starts 20 inside the bar's left end. For a bar 400 wide that is 375 - 200 + 20 =
    // 195. A bar picture that failed to load counts as width 0.
    const double barWidth = gLaunch.bar ? gLaunch.bar->width() : 0;
    gLaunch.marker = fix::newImage(gLaunch.loading.get(), "assets/image/other/loading_circle.png",
                                   _MW - barWidth / 2 + 20, textY + 43);
    // A slow run towards x 525 that stands for progress without measuring it; onSdkInitComplete()
    // cancels it and sends the marker to the bar's end.
    if (gLaunch.marker)
        engine::transition::to(gLaunch.marker, {.props = {{"x", _MW + 150}}, .time = kMarkerMs});
    // The timer holds the text weakly, so a pending tick neither keeps a removed text alive nor
    // writes to one that is gone.
    std::weak_ptr<engine::Text> dots = gLaunch.dots;
    gLaunch.dotsTimer = timelib::every(kDotsMs, group, [dots](const engine::timer::TimerEvent& e) {
        if (auto t = dots.lock()) t->setText(dotsText(e.count));
    });
}

void onSdkInitComplete() {
    if (gLaunch.completed) return;
    // Marked before the group is checked, so a call that finds the launch screen already gone
    // still uses up the one completion.
    gLaunch.completed = true;
    if (!alive(gLaunch.group)) return;
    if (gLaunch.marker) {
        const double barWidth = gLaunch.bar ? gLaunch.bar->width() : 0;
        // The slow transition also drives x, so it is cancelled before the short one starts;
        // otherwise two would move the marker at once.
        engine::transition::cancel(gLaunch.marker.get());
        engine::transition::to(gLaunch.marker, {.props = {{"x", _MW + barWidth / 2 - 20}}, .time = 200});
    }
    if (gLaunch.image)
        engine::transition::to(gLaunch.image, {.props = {{"alpha", 0}}, .time = 300, .delay = 1200});
    engine::transition::to(gLaunch.group, {.props = {{"alpha", 0}}, .time = 300, .delay = 1200});
    std::weak_ptr<engine::Group> weak = gLaunch.group;
    timelib::after(kLoginDelayMs, gLaunch.group, [weak] {
        auto group = weak.lock();
        // If the launch group was destroyed during the wait, login is not opened from here.
        if (!group) return;
        // The dots timer stops before its group is removed, and login opens last, once the launch
        // screen is off the display.
        engine::timer::cancel(gLaunch.dotsTimer);
        group->removeSelf();
        front().openLogin("default.loginView", true, true);
    });
}

// A client at 1.3 passes a check for 1.3 or 1.2; at 1.2 it fails one for 1.3 and gets the dialog.
// A failed check hides the dots and bar but leaves the launch picture behind the dialog.
bool checkVersion(double version) {
    if (runtimeData::data.ver >= version) return true;
    if (gLaunch.loading) gLaunch.loading->isVisible = false;
    const auto& route = sdk::state._routeData;
    // Each test guards the next: the route may be null, for instance after a stat -6 reply dropped
    // it, and indexing a const JSON object by a missing key is undefined. A route without the flag
    // counts as 0, which leads to the browser.
    const bool sdkDownload = route.is_object() && route.contains("other") && route["other"].is_object() &&
                             route["other"].value("sdkDownload", nlohmann::json(0)) == 1;
    const bool direct = sdkDownload && nativeBridge::current().download && !runtimeData::isIOS();
    gUI::TextOption o;
    o.texts = {"游戏已有最新版,请前往下载"};
    o.showType = 2;
    if (direct) {
        o.okText = "直接下载（推荐）";
        o.okBtnSize = 270;
        // The native download leaves the app running, whereas the browser choices below open the
        // page and then ask the app to exit.
        o.okListener = [] { nativeBridge::current().download(sdk::getGameUpdataURL()); };
    } else {
        o.okText = "确定";
        o.okListener = [] {
            front().openURL(sdk::getGameUpdataURL());
            front().exitApp();
        };
    }
    auto dialog = front().dialog(o);
    // The extra browser link is added just for the direct download, whose main button does not
    // offer the page. A dialog callback may return null, and then there is nothing to attach it
    // to.
    if (direct && dialog) {
        auto link = engine::display::newText(
            {.parent = dialog.get(), .text = "其他下载", .x = 604, .y = 743, .fontSize = 24});
        link->name = "txtOtherDownload";
        gColor::setColor(link, "blue1");
        // The underline is sized from the finished text: a link 96 wide and 28 high gets a 96 by 2
        // line at y 743 + 14 = 757.
        auto line = engine::display::newRect(dialog.get(), 604, 743 + link->height() / 2, link->width(), 2);
        line->setFillColor(126 / 255.0, 186 / 255.0, 232 / 255.0);
        link->addEventListener("tap", [](engine::Event&) {
            front().openURL(sdk::getGameUpdataURL());
            front().exitApp();
            return true;
        });
    }
    return false;
}

// The hook has to remove itself, but its identifier is known only after addHook() returns. The
// shared cell is captured first and filled afterwards, which works because the loop is not running
// yet.
void preloadLibraries() {
    // Opening it takes the dynamic loader's lock, which the first frame's own work (threads,
    // fonts, images) needs too: it starts once that frame is drawn, or earlier when asked for.
    // (The sound layer starts its own library the same way.)
    auto hook = std::make_shared<engine::loop::HookId>(0);
    *hook = engine::loop::addHook(engine::loop::Phase::Input, [hook] {
        // Until a frame has been shown the hook stays registered and tries again at the next Input
        // phase.
        if (!engine::system::frameShown()) return;
        engine::loop::removeHook(*hook);
        engine::net::preload();
    });
}

void run() {
    banner();
    initModules();
    applyBuildSwitches();
    // The tutorial and hint layers stand above the scenes and below the request queue's layers.
    gGuide::group();
    gHint::group();
    createMainGroup();
    // The queue's and the record's scene changes run the screens' enter requests.
    gNet::frontend().gotoScene = [](const std::string& name) { gFunc::gotoScene(name); };
    gGuide::setExtraDataHook([](int code) { sdk::submitExtraData(code); });
    // A reply asking for a new login (stat -6) drops the facade's route cache.
    gNet::frontend().dropRouteData = [] { sdk::state._routeData = nullptr; };
    if (engine::system::isSimulator() || runtimeData::data.canPrint == 1) gDebug::createSystemInfo();
    if (!gListening) {
        gListening = true;
        // Back from the background, the server time is fetched anew through the player record.
        engine::system::addAppListener([](engine::system::AppEvent e) {
            if (e == engine::system::AppEvent::Resume) userModel::initServerTime();
        });
        engine::system::addMemoryWarningListener([] {
            engine::composer::removeHidden();
            screens::freeKeptModels();
        });
    }
    // Comes before sdk::init() because showLaunch() resets gLaunch; run afterwards, it would wipe
    // a completion already recorded.
    showLaunch();
    sdk::setSdkInitComplete([] { onSdkInitComplete(); });
    sdk::setCheckVersion([](double v) { return checkVersion(v); });
    // Copied by value into the iOS callback, which may run after this function has returned.
    const sdk::InitOptions options{runtimeData::data.testNet, runtimeData::data.testPay,
                                   runtimeData::data.isOurSDK};
    if (runtimeData::isIOS()) {
        // The channel's init gets the route's review flag, so the route comes first.
        sdk::_requestRouteData([options](const nlohmann::json& routeData) {
            runtimeData::data.routeData = routeData;
            sdk::init(options);
        });
    } else {
        // Both callbacks are set by now, so an init that completes at once still finds them.
        sdk::init(options);
    }
    sdk::shareChannel();
    gImgCache::init();
}

// Removes the groups from the display before dropping the pointers to them; clearing the pointers
// alone could leave the groups on the stage.
void resetForTests() {
    if (alive(gLaunch.group)) gLaunch.group->removeSelf();
    if (alive(gMain.group)) gMain.group->removeSelf();
    gLaunch = Launch{};
    gMain = MainGroup{};
    gFront = Frontend{};
}

}  // namespace startup
