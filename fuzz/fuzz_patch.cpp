// Fuzz target: the patch reader. The input is read twice: as a patch file, where only a true
// signature of the publisher's key may open it, and as the signed payload of a patch in the
// patch folder, where the store must keep nothing but data modules with text sources.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "config/settings.h"
#include "engine/codec/Base64.h"
#include "engine/core/Paths.h"
#include "fuzz/fuzz_keys.h"
#include "hotModel/hotMod.h"
#include "hotModel/requireFix.h"
#include "hotModel/security.h"
#include "sdks/nativeBridge.h"

namespace {

namespace fs = std::filesystem;

struct Env {
    fs::path root = fs::temp_directory_path() / ("fuzz-patch-" + std::to_string(::getpid()));
    // Named as a patch of this version, so that seeds signed for it verify.
    fs::path input = root / (std::string(fuzzkeys::kPatchVersion) + ".crc");
    std::pair<std::string, std::string> keys = fuzzkeys::signingKeys();
    std::string foreignKey = security::makeKeyPair().first;
    Env() {
        fs::remove_all(root);
        fs::create_directories(root / "docs");
        engine::paths::setDocumentsDir((root / "docs").string());
        engine::paths::setResourceRoot(CLIENT_SOURCE_DIR);
        config::Settings settings;
        settings.patchPublicKey = keys.first;
        config::setCurrent(settings);
        nativeBridge::install(nativeBridge::makeNative(fuzzkeys::wireKey()));
    }
    ~Env() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The bytes as a patch file.
    write(env.input, bytes);
    (void)security::readPatch(env.input.string(), env.keys.first);
    if (security::readPatch(env.input.string(), env.foreignKey)) __builtin_trap();
    if (security::readPatch(env.input.string(), "")) __builtin_trap();
    if (security::readPatch(env.input.string(), codec::base64Encode("short key"))) __builtin_trap();

    // The bytes as what a publisher signed.
    const auto signedBytes = security::sign(bytes, fuzzkeys::kPatchVersion, env.keys.second);
    if (!signedBytes) __builtin_trap();
    const std::string patch = hotMod::patchDir() + "/" + fuzzkeys::kPatchVersion + ".crc";
    fs::create_directories(hotMod::patchDir());
    write(patch, codec::base64Encode(*signedBytes));
    hotMod::init(hotMod::kCodeVersion);
    if (hotMod::timever != fuzzkeys::kPatchVersion) __builtin_trap();
    for (const auto& [name, source] : hotMod::tPackageContentCache) {
        if (!requireFix::isDataModule(name)) __builtin_trap();
        (void)requireFix::require(name);
    }

    hotMod::resetForTests();
    requireFix::unloadAll();
    fs::remove(patch);
    return 0;
}
