/*
 * Supplies tests with the source and build directories and starts helper programs through
 * posix_spawnp, collecting their exit status.
 */
#include "support/TestEnv.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace testsupport {

std::string sourceDir() { return CLIENT_SOURCE_DIR; }
std::string buildDir() { return CLIENT_BUILD_DIR; }

int runProgram(const std::vector<std::string>& args, const std::string& output, const std::string& errors) {
    if (args.empty()) return -1;
    // The argv array needs writable, null-terminated strings, so it points into this copy, which
    // must stay unchanged until the spawn call returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errors.empty()) posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code of 3 returns 3, while a program ended by a signal has no code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
