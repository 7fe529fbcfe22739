// Fuzz target: the local save loader (plain or encrypted record, sealed passwords, defaults).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "data/storageData.h"
#include "engine/core/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        auto dir = std::filesystem::temp_directory_path() / ("fuzz-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::paths::setDocumentsDir(dir.string());
        return true;
    }();
    (void)ready;
    const std::string content(reinterpret_cast<const char*>(data), size);
    if (auto record = storageData::parseSave(content)) {
        storageData::fillDefaults(*record, storageData::defaults());
        if (!(*record)["UserData"].is_object() || !(*record)["Account"]["history"].is_array())
            __builtin_trap();
    }
    return 0;
}
