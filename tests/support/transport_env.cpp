/*
 * Gives a test its own folder under the system temp directory, named by process id and test name,
 * and points the engine's paths at it. The modules hold global state, so SetUp also resets them
 * before the test body runs. The document helpers build paths below docs, which SetUp fills, and
 * TearDown finds the folder to delete from the same field.
 */
#include "support/transport_env.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/clientData.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "engine/core/Paths.h"
#include "hotModel/hotMod.h"
#include "hotModel/requireFix.h"
#include "sdks/nativeBridge.h"
#include "sdks/nativeBridgeStub.h"
#include "support/TestEnv.h"

namespace testsupport {

void TransportEnv::SetUp() {
    auto base = std::filesystem::temp_directory_path() /
                ("transport-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left under the same process id and test name would otherwise leak into this run.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "docs");
    std::filesystem::create_directories(base / "tmp");
    docs = (base / "docs").string();
    engine::paths::setDocumentsDir(docs);
    engine::paths::setTempDir((base / "tmp").string());
    engine::paths::setResourceRoot(sourceDir());
    nativeBridge::install(nativeBridgeStub::make());
    hotMod::resetForTests();
    requireFix::unloadAll();
    serverData::resetForTests();
    storageData::resetForTests();
    runtimeData::data = runtimeData::Data{};
    clientData::data = nlohmann::json::object();
}

void TransportEnv::TearDown() {
    std::error_code ec;
    // The parent of docs is the test's base folder, so tmp goes too. With the error_code overload
    // a failed removal does not throw.
    std::filesystem::remove_all(std::filesystem::path(docs).parent_path(), ec);
}

std::string TransportEnv::doc(const std::string& name) const {
    return docs + "/" + name;
}

// A file that is missing reads as an empty string, just like an empty one.
std::string TransportEnv::readDoc(const std::string& name) const {
    std::ifstream in(doc(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces earlier content. The name may contain subfolders, which are created first.
void TransportEnv::writeDoc(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(doc(name)).parent_path());
    std::ofstream(doc(name), std::ios::binary) << content;
}

}  // namespace testsupport
