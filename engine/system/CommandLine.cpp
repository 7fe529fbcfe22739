/*
 * Parses argv with CLI11 into a CommandLine; a parse that ends in an exception, --help included,
 * becomes exit fields for the caller to act on.
 */
#include "engine/system/CommandLine.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace engine {

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    CLI::App app{"Game client"};
    std::string script, shots, dataDir, settingsFile;
    app.add_flag("--headless", cl.headless, "Run without a window, on a virtual clock");
    auto* scriptOpt = app.add_option("--script", script, "Run the scripted steps in FILE")->type_name("FILE");
    auto* shotsOpt = app.add_option("--shots", shots, "Write screenshots into DIR")->type_name("DIR");
    auto* dataOpt =
        app.add_option("--data-dir", dataDir, "Keep the documents folder in DIR")->type_name("DIR");
    auto* settingsOpt =
        app.add_option("--settings", settingsFile, "Read the settings from FILE")->type_name("FILE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // App::exit does not end the process: it writes help to the first stream or the error to
        // the second, and returns the code, 0 for --help.
        std::ostringstream out, err;
        cl.exitCode = app.exit(e, out, err);
        cl.exitNow = true;
        cl.message = out.str() + err.str();
        return cl;
    }
    // An option tests true only if it was given, so an absent one stays nullopt.
    if (*scriptOpt) cl.script = script;
    if (*shotsOpt) cl.shots = shots;
    if (*dataOpt) cl.dataDir = dataDir;
    if (*settingsOpt) cl.settings = settingsFile;
    return cl;
}

}  // namespace engine
