// The devserver program as scripts/run.sh uses it: it reports its port, serves, and stops on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "support/TestEnv.h"

extern char** environ;

namespace {

struct Child {
    // Stays -1 when nothing was started, which the tests check before they read or wait.
    pid_t pid = -1;
    FILE* out = nullptr;  // the child's standard output
};

// Starts the built program with its standard output on a pipe. The argv entries point into the
// strings of args, so args must not change once they are collected, and the list must end in a
// null pointer.
Child spawnDevserver(std::vector<std::string> args) {
    args.insert(args.begin(), testsupport::buildDir() + "/bin/devserver");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the write end; while it stayed open, reading would never reach
    // end of file after the child exits.
    close(fds[1]);
    child.out = fdopen(fds[0], "r");
    return child;
}

// Blocks until the child ends. Death by a signal gives -1, so a result of 0 proves that SIGTERM
// was handled and did not simply kill the process.
int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DevServerProgram, ReportsItsPortServesAndStopsOnTerm) {
    const auto record =
        std::filesystem::temp_directory_path() / ("devserver-cli-" + std::to_string(getpid()));
    // Port 0 lets the system pick a free port, which the test then learns from the first output
    // line.
    Child child = spawnDevserver({"--port", "0", "--record", record.string()});
    ASSERT_GT(child.pid, 0);
    char line[128] = {};
    ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
    std::cmatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on 127\.0\.0\.1:(\d+)\n)"))) << line;

    httplib::Client client("127.0.0.1", std::stoi(m[1].str()));
    auto res =
        client.Post("/Lines_KORVAST/lines.aspx", R"(light={"gameID":2000,"channelID":200,"cVer":1501})",
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_TRUE(nlohmann::json::parse(res->body).contains("url"));

    kill(child.pid, SIGTERM);
    EXPECT_EQ(waitExit(child.pid), 0);
    fclose(child.out);
    // Read only after the child has exited, when its record is finished.
    std::ifstream in(record);
    std::string first;
    EXPECT_TRUE(std::getline(in, first));
    // The route request carries no cmd and is recorded under this name instead.
    EXPECT_EQ(nlohmann::json::parse(first)["cmd"], "Route");
    std::filesystem::remove(record);
}

TEST(DevServerProgram, RefusesUnusableSettings) {
    Child child = spawnDevserver({"--settings", testsupport::sourceDir() + "/no-such-settings.json"});
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(waitExit(child.pid), 1);
    fclose(child.out);
}

}  // namespace
