// The local server: route line, user centre, game, chat, payment, area-rank, hot-update and log-upload
// servers on one port of 127.0.0.1, answering from fixtures.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>

#include "devserver/Server.h"
#include "devserver/Settings.h"

#ifndef DEVSERVER_DATA_DIR
// Used when the build sets no folder; being relative, it then depends on the directory the server
// is started from.
#define DEVSERVER_DATA_DIR "devserver"
#endif

int main(int argc, char** argv) {
    CLI::App app{"Local server for running and testing the client"};
    int port = 0;
    std::string fixtures = std::string(DEVSERVER_DATA_DIR) + "/fixtures";
    std::string settingsFile = std::string(DEVSERVER_DATA_DIR) + "/dev-settings.json";
    std::string record;
    std::string data;
    std::uint64_t seed = 0;
    app.add_option("--port", port, "Port on 127.0.0.1; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--fixtures", fixtures, "Folder of reply fixtures")->capture_default_str();
    app.add_option("--settings", settingsFile, "Server settings (wireKey)")->capture_default_str();
    app.add_option("--record", record, "Write every request to this file as JSON lines");
    app.add_option("--data", data, "Folder the world is saved in (a restart continues it); none: kept in memory");
    app.add_option("--seed", seed, "Seed of the dice (visits, summons, miracles); 0: a new one each start");
    // Returns from main by itself on --help or a bad option, so the code below runs with checked
    // values only.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    auto settings = devserver::loadSettings(settingsFile, &error);
    if (!settings) {
        std::cerr << "devserver: " << error << "\n";
        return 1;
    }

    // Signals are taken by this thread alone, before the server's threads exist.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the mask of the thread that makes them, so this must precede
    // server.start(); in a thread without it, SIGINT would end the process at once and stop()
    // would not run.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::Server server({fixtures, settings->wireKey, record, port, data, seed});
    if (!server.start(&error)) {
        std::cerr << "devserver: " << error << "\n";
        return 1;
    }
    // Prints the server's port and not the option, which may be 0. endl flushes, so a program
    // reading the output through a pipe sees the line at once.
    std::cout << "listening on 127.0.0.1:" << server.port() << std::endl;

    int signal = 0;
    // A signal that came during the start is still pending and is taken here, so it is not lost.
    // stop() then runs as ordinary code, free of the limits of a signal handler.
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
