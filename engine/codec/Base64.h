#pragma once
// Base64 text forms of binary data, on libsodium's codec.
#include <optional>
#include <string>
#include <string_view>

namespace codec {

enum class Base64Variant {
    original,  // "+/" with "=" padding: files written by other tools (patches, keys)
    urlSafe,   // "-_" without padding: wire payloads, safe inside an unencoded form body
};

std::string base64Encode(std::string_view bytes, Base64Variant variant = Base64Variant::original);

// Absent when the text is not valid Base64 of that variant. Line breaks and blanks are ignored.
std::optional<std::string> base64Decode(std::string_view text,
                                        Base64Variant variant = Base64Variant::original);

}  // namespace codec
