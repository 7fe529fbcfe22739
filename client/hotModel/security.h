#pragma once
// Patch file codec. A patch file "<code version>.crc" is Base64 text of the publisher's Ed25519
// signature (64 bytes) followed by the native bridge's aes of the JSON text {module name:
// source}. The signature covers the version together with the content, so a patch renamed to
// another version no longer verifies. It is checked before anything is decrypted or moved.
#include <optional>
#include <string>
#include <utility>

namespace security {

// The file's text decoded from Base64; absent when it cannot be read or is not Base64.
std::optional<std::string> loadEncryptedData(const std::string& path);
// Writes the text Base64-encoded to the file.
bool saveEncryptedData(const std::string& text, const std::string& path);

// The version a patch file's name stands for: the name (without folders) less ".crc".
std::string patchVersion(const std::string& path);

// The signed payload when `signedBytes` (signature, then payload) carries a valid signature of
// the key (32 bytes in Base64) over this version and that payload; absent when unsigned,
// tampered, signed for another version, or the key is unusable.
std::optional<std::string> openSigned(const std::string& signedBytes, const std::string& version,
                                      const std::string& publicKeyBase64);
// Signature over (version, payload) followed by the payload, with a 64-byte secret key in Base64.
std::optional<std::string> sign(const std::string& payload, const std::string& version,
                                const std::string& secretKeyBase64);

// A fresh key pair in Base64 (public, secret), for the signing tool and tests.
std::pair<std::string, std::string> makeKeyPair();

// The JSON text of a verified patch file's modules (unaes applied; a plain payload is taken
// as it is), its version taken from the file's name; absent when the file is unreadable or its
// signature does not hold for that version.
std::optional<std::string> readPatch(const std::string& path, const std::string& publicKeyBase64);

// Builds the text of the patch file of `version` from {module: source} JSON text: aes, sign, Base64.
std::optional<std::string> makePatch(const std::string& modulesJson, const std::string& version,
                                     const std::string& secretKeyBase64);

}  // namespace security
