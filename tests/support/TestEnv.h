#pragma once
// Shared test helpers.
#include <string>
#include <vector>

namespace testsupport {

// Source tree and build tree of this build.
std::string sourceDir();
std::string buildDir();

// Runs a program (looked up on PATH when the first argument has no "/") with an argument vector,
// never a shell, and waits for it; its exit status, or -1 when it could not run or was killed.
// Its standard output and error go to the files named, "/dev/null" to drop them, "" to keep them.
int runProgram(const std::vector<std::string>& args, const std::string& output = "", const std::string& errors = "");

}  // namespace testsupport
