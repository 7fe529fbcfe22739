/*
 * Makes and opens signed patch files. On disk a patch is base64 text; decoded, it is a detached
 * signature followed by the payload. Reading decodes the file, checks the signature against the
 * version taken from the file name, and only then passes the payload to nativeBridge::unaes;
 * making a patch runs the same steps backwards. Both directions build the signed message with one
 * helper, so a change to its layout invalidates the patches already signed.
 */
#include "hotModel/security.h"

#include <sodium.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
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
    // Flushing here brings a late write error, such as a full disk, into the result; the
    // destructor would drop it silently.
    return static_cast<bool>(out.flush());
}

namespace {
// What the signature covers: the version, a NUL (never part of a file name), the payload.
std::string signedMessage(const std::string& version, std::string_view payload) {
    std::string message;
    message.reserve(version.size() + 1 + payload.size());
    // Without the separator, version "12" with payload "3" and version "1" with payload "23" would
    // give the same message and share a signature.
    message.append(version).push_back('\0');
    message.append(payload);
    return message;
}
}  // namespace

// "patch/201703141528.crc" gives "201703141528". Since this text is part of the signed message, a
// patch renamed to another version no longer verifies.
std::string patchVersion(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".crc") == 0) name.resize(name.size() - 4);
    return name;
}

std::optional<std::string> openSigned(const std::string& signedBytes, const std::string& version,
                                      const std::string& publicKeyBase64) {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and repeated calls are fine.
    if (sodium_init() < 0) return std::nullopt;
    auto key = codec::base64Decode(publicKeyBase64);
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES) return std::nullopt;
    // The size check must come before substr, which throws when the start lies past the end.
    // Exactly crypto_sign_BYTES bytes means an empty payload, which still has to verify.
    if (signedBytes.size() < crypto_sign_BYTES) return std::nullopt;
    std::string payload = signedBytes.substr(crypto_sign_BYTES);
    const std::string message = signedMessage(version, payload);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signedBytes.data()),
                                    reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                    reinterpret_cast<const unsigned char*>(key->data())) != 0)
        return std::nullopt;
    return payload;
}

std::optional<std::string> sign(const std::string& payload, const std::string& version,
                                const std::string& secretKeyBase64) {
    if (sodium_init() < 0) return std::nullopt;
    auto key = codec::base64Decode(secretKeyBase64);
    if (!key || key->size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
    const std::string message = signedMessage(version, payload);
    std::string out(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(out.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(key->data()));
    return out + payload;
}

std::pair<std::string, std::string> makeKeyPair() {
    if (sodium_init() < 0) return {};
    std::string pub(crypto_sign_PUBLICKEYBYTES, '\0'), sec(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pub.data()),
                        reinterpret_cast<unsigned char*>(sec.data()));
    auto result = std::make_pair(codec::base64Encode(pub), codec::base64Encode(sec));
    // Wipes the raw secret key with a call the compiler may not optimise away; the caller receives
    // the base64 form.
    sodium_memzero(sec.data(), sec.size());
    return result;
}

// A missing file, bad base64 and a failed signature all give nullopt. The fallback payload is
// returned without a JSON check, so callers must still test what they parse.
std::optional<std::string> readPatch(const std::string& path, const std::string& publicKeyBase64) {
    auto signedBytes = loadEncryptedData(path);
    if (!signedBytes) return std::nullopt;
    auto payload = openSigned(*signedBytes, patchVersion(path), publicKeyBase64);
    if (!payload) return std::nullopt;
    auto text = nativeBridge::unaes(*payload);
    // A plain-mode publisher ships the JSON text itself; it is signed all the same.
    if (text.empty() || codec::parseJson(text).is_discarded()) return *payload;
    return text;
}

// The result is already base64 and belongs in "<version>.crc" as it stands; saveEncryptedData
// would encode it a second time, while readPatch decodes only once.
std::optional<std::string> makePatch(const std::string& modulesJson, const std::string& version,
                                     const std::string& secretKeyBase64) {
    auto signedBytes = sign(nativeBridge::aes(modulesJson), version, secretKeyBase64);
    if (!signedBytes) return std::nullopt;
    return codec::base64Encode(*signedBytes);
}

}  // namespace security
