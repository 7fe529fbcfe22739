#pragma once
// Shared test helpers.
#include <string>

namespace testsupport {

// Source tree and build tree of this build.
std::string sourceDir();
std::string buildDir();

}  // namespace testsupport
