// Entry point of the client: flags, settings and folders, then the engine in a window or headless.
#include <cstdio>
#include <string>

#include "config/settings.h"
#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/driver/Driver.h"
#include "engine/fs/Fs.h"
#include "engine/system/CommandLine.h"
#include "engine/system/System.h"
#include "gamelib/gDebug.h"
#include "main/startup.h"

namespace {

constexpr const char* kAppName = "gameclient";

// The build puts the resources in <build>/res beside <build>/bin.
std::string resourceRootFor(const std::string& exeDir) {
    for (const char* candidate : {"/../res", "/res"}) {
        std::string dir = exeDir + candidate;
        if (engine::fs::isDirectory(dir + "/assets")) return dir;
    }
    return exeDir;
}

int runHeadless(const engine::CommandLine& cl) {
    engine::backend::initHeadless();
    engine::system::setHeadless(true);
    startup::run();
    if (!cl.script) {
        // The virtual clock waits for replies on the wire (delivered in the Network phase).
        engine::loop::advanceWaiting(1000);
        engine::loop::shutdown();
        return 0;
    }
    auto result = engine::driver::runScriptFile(*cl.script, cl.shots.value_or(""));
    engine::loop::shutdown();
    if (!result.ok) {
        std::fprintf(stderr, "script failed at line %d: %s\n", result.failedStepLine, result.message.c_str());
        return 1;
    }
    std::printf("script passed: %d steps\n", result.steps);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto cl = engine::parseCommandLine(argc, argv);
    if (cl.exitNow) {
        std::fputs(cl.message.c_str(), cl.exitCode == 0 ? stdout : stderr);
        return cl.exitCode;
    }
    startup::preloadLibraries();

    const std::string exeDir = engine::fs::executableDir();
    auto loaded = config::loadForStart(cl.settings, exeDir);
    if (!loaded.ok()) {
        std::fprintf(stderr, "settings: %s\n", loaded.error.c_str());
        return 2;
    }
    config::setCurrent(loaded.settings);

    if (!engine::fs::initDirectories(kAppName, resourceRootFor(exeDir), cl.dataDir)) {
        std::fprintf(stderr, "cannot create the data folders\n");
        return 2;
    }

    // An error escaping one piece of the loop's work is logged to "error.txt"; the client goes on.
    gDebug::installGuard();

    if (cl.headless || cl.script) return runHeadless(cl);
    engine::backend::WindowOptions options;
    return engine::backend::runWindow(options, [] { startup::run(); });
}
