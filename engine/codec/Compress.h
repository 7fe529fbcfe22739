#pragma once
// Text compression of the wire: a text goes in, a text comes out. The compressed form is a gzip stream
// (RFC 1952) written as URL-safe Base64, so that it stays a text wherever a text is expected (the cipher,
// JSON, logs).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace codec {

// Largest text that ungzip restores; a stream inflating beyond it is refused rather than eating memory.
inline constexpr std::size_t kMaxRestoredSize = 64u * 1024u * 1024u;

std::string gzip(std::string_view text);

// Absent when the text is not the Base64 of a complete, intact gzip or zlib stream, or restores to more
// than maxSize bytes.
std::optional<std::string> ungzip(std::string_view text, std::size_t maxSize = kMaxRestoredSize);

}  // namespace codec
