#include "hotModel/security.h"

#include <sodium.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "codec/Base64.h"
#include "sdks/nativeBridge.h"

namespace security {

std::optional<std::string> loadEncryptedData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return codec::base64Decode(text.str());
}

bool saveEncryptedData(const std::string& text, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << codec::base64Encode(text);
    return static_cast<bool>(out.flush());
}

std::optional<std::string> openSigned(const std::string& signedBytes, const std::string& publicKeyBase64) {
    if (sodium_init() < 0) return std::nullopt;
    auto key = codec::base64Decode(publicKeyBase64);
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES) return std::nullopt;
    if (signedBytes.size() < crypto_sign_BYTES) return std::nullopt;
    std::string payload(signedBytes.size() - crypto_sign_BYTES, '\0');
    unsigned long long length = 0;
    if (crypto_sign_open(reinterpret_cast<unsigned char*>(payload.data()), &length,
                         reinterpret_cast<const unsigned char*>(signedBytes.data()), signedBytes.size(),
                         reinterpret_cast<const unsigned char*>(key->data())) != 0)
        return std::nullopt;
    payload.resize(length);
    return payload;
}

std::optional<std::string> sign(const std::string& payload, const std::string& secretKeyBase64) {
    if (sodium_init() < 0) return std::nullopt;
    auto key = codec::base64Decode(secretKeyBase64);
    if (!key || key->size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
    std::string out(payload.size() + crypto_sign_BYTES, '\0');
    unsigned long long length = 0;
    crypto_sign(reinterpret_cast<unsigned char*>(out.data()), &length,
                reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                reinterpret_cast<const unsigned char*>(key->data()));
    out.resize(length);
    return out;
}

std::pair<std::string, std::string> makeKeyPair() {
    if (sodium_init() < 0) return {};
    std::string pub(crypto_sign_PUBLICKEYBYTES, '\0'), sec(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pub.data()),
                        reinterpret_cast<unsigned char*>(sec.data()));
    auto result = std::make_pair(codec::base64Encode(pub), codec::base64Encode(sec));
    sodium_memzero(sec.data(), sec.size());
    return result;
}

std::optional<std::string> readPatch(const std::string& path, const std::string& publicKeyBase64) {
    auto signedBytes = loadEncryptedData(path);
    if (!signedBytes) return std::nullopt;
    auto payload = openSigned(*signedBytes, publicKeyBase64);
    if (!payload) return std::nullopt;
    auto text = nativeBridge::unaes(*payload);
    // A plain-mode publisher ships the JSON text itself; it is signed all the same.
    if (text.empty() || nlohmann::json::parse(text, nullptr, false).is_discarded()) return *payload;
    return text;
}

std::optional<std::string> makePatch(const std::string& modulesJson, const std::string& secretKeyBase64) {
    auto signedBytes = sign(nativeBridge::aes(modulesJson), secretKeyBase64);
    if (!signedBytes) return std::nullopt;
    return codec::base64Encode(*signedBytes);
}

}  // namespace security
