#pragma once
// Command-line flags of the client.
#include <optional>
#include <string>

namespace engine {

struct CommandLine {
    bool headless = false;
    std::optional<std::string> script;    // --script FILE: scripted steps to run
    std::optional<std::string> shots;     // --shots DIR: where screenshots go
    std::optional<std::string> dataDir;   // --data-dir DIR: documents folder
    std::optional<std::string> settings;  // --settings FILE
    // Set for --help and for bad flags: print `message` and leave with `exitCode`.
    bool exitNow = false;
    int exitCode = 0;
    std::string message;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace engine
