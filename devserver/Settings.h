#pragma once
// The local server's own settings file (JSON): {"wireKey": Base64 of 32 bytes}.
#include <optional>
#include <string>

#include "engine/codec/Cipher.h"

namespace devserver {

struct Settings {
    codec::Key wireKey;
};

// Absent, with the reason in `error`, when the file cannot be read or lacks a valid key.
std::optional<Settings> loadSettings(const std::string& path, std::string* error = nullptr);

}  // namespace devserver
