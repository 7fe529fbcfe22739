// Start-up: from a process's start to its first frame drawn, the client's (the login screen on
// stage, drawn by the software renderer as the headless client draws) beside a bare SDL
// program's (SDL's video brought up, a software renderer on a surface of the same size, one
// clear and one full-screen copy of an image: startup_bare). Each run is a new process, the
// client's this same program, started by posix_spawn; the two kinds take turns, so that a busy machine weighs on both alike.
// The child reads the clock the parent read just before spawning it and reports the time to its
// first frame; the parent also times the whole process, its teardown included.
//   startup_bench [--runs N]
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/clock.h"
#include "config/settings.h"
#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "gamelib/gDebug.h"
#include "main/startup.h"

extern char** environ;

namespace {

using benchclock::wallMs;
using benchclock::median;

constexpr const char* kLoginScene = "scene.default.loginView";
constexpr double kGiveUpMs = 30000;  // game time to wait for the login screen

// The client as its headless start runs it, with the documents in a folder of its own; frames
// until the login screen is the current scene, then that frame drawn.
// The child's steps, each as "phase NAME MS" (ms from the parent's clock reading) before the
// figure itself: where the time to the first frame goes.
void phase(const char* name, double startMs) {
    std::printf("phase %s %.3f\n", name, wallMs() - startMs);
}

int childClient(double startMs, const std::string& dataDir, const std::string& settings) {
    phase("main", startMs);
    startup::preloadLibraries();
    const std::string exeDir = engine::fs::executableDir();
    auto loaded = config::loadForStart(settings, exeDir);
    if (!loaded.ok()) return 2;
    config::setCurrent(loaded.settings);
    if (!engine::fs::initDirectories("gameclient", std::string(CLIENT_BUILD_DIR) + "/res", dataDir)) return 2;
    gDebug::installGuard();
    phase("settings", startMs);
    engine::backend::initHeadless();
    phase("engine", startMs);
    startup::run();
    phase("start-up", startMs);
    bool launched = false;
    for (double t = 0; t < kGiveUpMs; t += engine::loop::kFrameMs) {
        engine::loop::advanceWaiting(engine::loop::kFrameMs);
        if (!launched && engine::composer::getSceneName("current") != kLoginScene && startup::launch().completed) {
            launched = true;
            phase("launched", startMs);
        }
        if (engine::composer::getSceneName("current") == kLoginScene) {
            phase("login", startMs);
            if (!engine::render::renderOffscreen()) return 3;
            std::printf("%.3f\n", wallMs() - startMs);
            std::fflush(stdout);
            engine::loop::shutdown();
            return 0;
        }
    }
    std::fprintf(stderr, "no login screen: at %s\n", engine::composer::getSceneName("current").c_str());
    return 4;
}

// The local server the client logs in against, as the window's smoke test starts it; its pid
// and port (0 when it did not start).
struct Server {
    pid_t pid = 0;
    int port = 0;
};

Server startServer(const std::filesystem::path& base) {
    const std::string src = CLIENT_SOURCE_DIR;
    const std::string bin = engine::fs::executableDir() + "/devserver";
    const std::string log = (base / "devserver.out").string();
    std::vector<std::string> args = {bin, "--port", "0", "--fixtures", src + "/devserver/fixtures",
                                     "--settings", src + "/devserver/dev-settings.json"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    Server server;
    const int rc = posix_spawn(&server.pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 200 && server.port == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            if (std::smatch m; std::regex_search(line, m, listening)) server.port = std::stoi(m[1]);
    }
    return server;
}

// The client's settings for that server: its wire key and the default channel.
std::string writeSettings(const std::filesystem::path& base, int port) {
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/devserver/dev-settings.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    const std::regex wireKey("\"wireKey\"\\s*:\\s*\"([^\"]*)\"");
    const std::string key = std::regex_search(text, m, wireKey) ? m[1].str() : "";
    const auto path = base / "client.json";
    std::ofstream out(path);
    out << "{\"lineUrl\": \"http://127.0.0.1:" << port << "/Lines_KORVAST/lines\", \"areaRankHosts\": "
        << "[\"127.0.0.1\"], \"wireKey\": \"" << key << "\", \"isOurSDK\": 1, \"canPrint\": 0}\n";
    return path.string();
}

struct Run {
    bool ok = false;
    double firstFrameMs = 0, processMs = 0;
    std::vector<std::pair<std::string, double>> phases;  // in the child's order
};

Run spawn(const std::string& kind, const std::string& dataDir, const std::string& settings) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The bare program is a small executable of its own, as a bare SDL program would be.
    const std::string self = engine::fs::executableDir() + (kind == "client" ? "/startup_bench" : "/startup_bare");
    char start[64];
    const double t0 = wallMs();
    std::snprintf(start, sizeof start, "%.6f", t0);
    std::vector<std::string> args = {self, "--child", kind, start, dataDir, settings};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.processMs = wallMs() - t0;
    // The client's modules may print on the way: the figure is the last line.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        char name[32];
        double ms = 0;
        if (std::sscanf(l.c_str(), "phase %31s %lf", name, &ms) == 2) run.phases.emplace_back(name, ms);
    }
    const auto lineStart = text.find_last_of('\n');
    const std::string last = lineStart == std::string::npos ? text : text.substr(lineStart + 1);
    char* endp = nullptr;
    run.firstFrameMs = std::strtod(last.c_str(), &endp);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && endp != last.c_str();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--child") {
        const double start = std::atof(argv[3]);
        return childClient(start, argv[4], argv[5]);
    }
    int runs = 10;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));

    const auto base = std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base);
    const Server server = startServer(base);
    if (server.port == 0) {
        std::fprintf(stderr, "the local server did not start\n");
        if (server.pid) kill(server.pid, SIGTERM);
        std::filesystem::remove_all(base);
        return 1;
    }
    const std::string settings = writeSettings(base, server.port);
    auto stop = [&] {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
        std::filesystem::remove_all(base);
    };
    std::vector<double> clientFirst, clientWhole, bareFirst, bareWhole;
    // Each phase's figures by name, in the order the children reported them.
    std::vector<std::pair<std::string, std::vector<double>>> clientPhases, barePhases;
    auto note = [](auto& into, const Run& r) {
        for (const auto& [name, ms] : r.phases) {
            auto it = std::find_if(into.begin(), into.end(), [&](const auto& p) { return p.first == name; });
            if (it == into.end()) it = into.insert(into.end(), {name, {}});
            it->second.push_back(ms);
        }
    };
    for (int i = 0; i < runs; ++i) {
        // Each client run starts with empty documents, as a first start does.
        const auto docs = base / std::to_string(i);
        std::filesystem::create_directories(docs);
        const Run c = spawn("client", docs.string(), settings);
        const Run b = spawn("bare", "", "");
        std::filesystem::remove_all(docs);
        if (!c.ok || !b.ok) {
            std::fprintf(stderr, "run %d failed (%s)\n", i + 1, c.ok ? "the bare program" : "the client");
            stop();
            return 1;
        }
        clientFirst.push_back(c.firstFrameMs);
        clientWhole.push_back(c.processMs);
        bareFirst.push_back(b.firstFrameMs);
        bareWhole.push_back(b.processMs);
        note(clientPhases, c);
        note(barePhases, b);
    }
    stop();
    auto line = [](const char* what, const std::vector<double>& first, const std::vector<double>& whole) {
        std::printf("%-34s first frame %8.1f ms median, %8.1f fastest; whole process %8.1f ms median\n", what,
                    median(first), *std::min_element(first.begin(), first.end()), median(whole));
    };
    std::printf("%d runs each, turn about\n", runs);
    line("client (login screen)", clientFirst, clientWhole);
    line("bare SDL (clear and one copy)", bareFirst, bareWhole);
    std::printf("client / bare: %.1fx\n", median(clientFirst) / std::max(0.001, median(bareFirst)));
    // Medians of when each step ended, and of what it took after the step before.
    auto steps = [](const char* who, const auto& phases, double first) {
        std::printf("%s, median ms from the spawn to the end of each step (the step's own share):\n", who);
        double before = 0;
        for (const auto& [name, values] : phases) {
            const double at = median(values);
            std::printf("  %-10s %7.1f  (%5.1f)\n", name.c_str(), at, at - before);
            before = at;
        }
        std::printf("  %-10s %7.1f  (%5.1f)\n", "frame", first, first - before);
    };
    steps("client", clientPhases, median(clientFirst));
    steps("bare SDL", barePhases, median(bareFirst));
    return 0;
}
