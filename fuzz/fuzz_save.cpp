// Fuzz target: the local save loader (plain or encrypted record, sealed passwords, defaults).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "data/storageData.h"
#include "engine/core/Paths.h"

namespace {

// A private documents folder, removed at exit.
struct Documents {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz-save-" + std::to_string(::getpid()));
    Documents() {
        std::filesystem::create_directories(dir);
        engine::paths::setDocumentsDir(dir.string());
    }
    ~Documents() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Documents documents;
    const std::string content(reinterpret_cast<const char*>(data), size);
    if (auto record = storageData::parseSave(content)) {
        storageData::fillDefaults(*record, storageData::defaults());
        if (!(*record)["UserData"].is_object() || !(*record)["Account"]["history"].is_array())
            __builtin_trap();
    }
    return 0;
}
