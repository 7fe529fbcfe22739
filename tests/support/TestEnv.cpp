#include "support/TestEnv.h"

namespace testsupport {

std::string sourceDir() { return CLIENT_SOURCE_DIR; }
std::string buildDir() { return CLIENT_BUILD_DIR; }

}  // namespace testsupport
