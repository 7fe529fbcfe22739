/*
 * Turns JSON text into request bodies and back. Encoding picks a prefix and the matching payload
 * transform; decoding finds the prefix, then reverses that transform. Replies carry no prefix, so
 * their reader must pass the request's encoding to decodePayload itself.
 */
#include "wire/Body.h"

#include <utility>

#include "engine/codec/Compress.h"

namespace codec {

std::string_view prefixOf(Encoding encoding) {
    switch (encoding) {
        case Encoding::light:
            return kLightPrefix;
        case Encoding::shade:
            return kShadePrefix;
        case Encoding::zsdat:
            return kZsdatPrefix;
    }
    // Reached only by a value outside the enumeration; encodePayload then falls back to plain text
    // too, so prefix and payload still agree.
    return kLightPrefix;
}

Encoding encodingFor(bool plainMode, bool ios) {
    if (plainMode) return Encoding::light;
    return ios ? Encoding::shade : Encoding::zsdat;
}

Encoding userCentreEncodingFor(bool plainMode) {
    return plainMode ? Encoding::light : Encoding::shade;
}

std::string encodePayload(std::string_view text, Encoding encoding, const Key& key) {
    switch (encoding) {
        case Encoding::light:
            return std::string(text);
        case Encoding::shade:
            return aes(text, key);
        case Encoding::zsdat:
            // Compression comes first because encrypted bytes hardly shrink; decodePayload undoes
            // the steps in reverse order.
            return aes(gzip(text), key);
    }
    return std::string(text);
}

std::optional<std::string> decodePayload(std::string_view payload, Encoding encoding, const Key& key) {
    if (encoding == Encoding::light) return std::string(payload);
    auto opened = unaes(payload, key);
    // A failed decryption leaves here as the empty optional, so ungzip never runs on it.
    if (!opened || encoding == Encoding::shade) return opened;
    return ungzip(*opened);
}

std::string encodeBody(std::string_view text, Encoding encoding, const Key& key) {
    std::string body(prefixOf(encoding));
    body += encodePayload(text, encoding, key);
    return body;
}

std::optional<DecodedBody> decodeBody(std::string_view body, const Key& key) {
    for (Encoding encoding : {Encoding::light, Encoding::shade, Encoding::zsdat}) {
        const std::string_view prefix = prefixOf(encoding);
        if (!body.starts_with(prefix)) continue;
        auto text = decodePayload(body.substr(prefix.size()), encoding, key);
        // No two prefixes can match one body, so a failed payload ends the search. A bare "light="
        // still succeeds, with empty text.
        if (!text) return std::nullopt;
        return DecodedBody{encoding, std::move(*text)};
    }
    return std::nullopt;
}

}  // namespace codec
