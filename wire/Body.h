#pragma once
// Request and reply bodies of every server. A request body is one unencoded form field: the prefix
// names the payload's encoding, the payload follows. A reply is the bare payload in the encoding of its
// request.
//
//   "light=" plain mode        the JSON text as it is
//   "shade=" iOS, user centre  aes(JSON)          (no compression)
//   "zsdat=" other platforms   aes(gzip(JSON))
#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Cipher.h"

namespace codec {

enum class Encoding { light, shade, zsdat };

inline constexpr std::string_view kLightPrefix = "light=";
inline constexpr std::string_view kShadePrefix = "shade=";
inline constexpr std::string_view kZsdatPrefix = "zsdat=";

std::string_view prefixOf(Encoding encoding);

// Encoding of game, chat, payment, area-rank and route-line bodies.
Encoding encodingFor(bool plainMode, bool ios);
// Encoding of user-centre bodies: never compressed, whatever the platform.
Encoding userCentreEncodingFor(bool plainMode);

// The payload alone (request payload or reply).
std::string encodePayload(std::string_view text, Encoding encoding, const Key& key);
// Absent when the payload does not open and restore under this encoding and key.
std::optional<std::string> decodePayload(std::string_view payload, Encoding encoding, const Key& key);

// Prefix and payload.
std::string encodeBody(std::string_view text, Encoding encoding, const Key& key);

struct DecodedBody {
    Encoding encoding;
    std::string text;
};

// Absent when the body has none of the three prefixes or its payload does not decode.
std::optional<DecodedBody> decodeBody(std::string_view body, const Key& key);

}  // namespace codec
