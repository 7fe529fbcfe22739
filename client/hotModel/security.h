#pragma once
// Patch file codec. A patch file is Base64 text of a signed message: the publisher's Ed25519
// signature (64 bytes) followed by the native bridge's aes of the JSON text
// {module name: source}. The signature is checked before anything is decrypted or moved.
#include <optional>
#include <string>

namespace security {

// The file's text decoded from Base64; absent when it cannot be read or is not Base64.
std::optional<std::string> loadEncryptedData(const std::string& path);
// Writes the text Base64-encoded to the file.
bool saveEncryptedData(const std::string& text, const std::string& path);

// The signed payload when `signedBytes` carries a valid signature of the key (32 bytes in
// Base64); absent when unsigned, tampered, or the key is unusable.
std::optional<std::string> openSigned(const std::string& signedBytes, const std::string& publicKeyBase64);
// Signature followed by the payload, signed with a 64-byte secret key given in Base64.
std::optional<std::string> sign(const std::string& payload, const std::string& secretKeyBase64);

// A fresh key pair in Base64 (public, secret), for the signing tool and tests.
std::pair<std::string, std::string> makeKeyPair();

// The JSON text of a verified patch file's modules (unaes applied; a plain payload is taken
// as it is); absent when the file is unreadable or its signature does not hold.
std::optional<std::string> readPatch(const std::string& path, const std::string& publicKeyBase64);

// Builds a patch file's text from {module: source} JSON text: aes, sign, Base64.
std::optional<std::string> makePatch(const std::string& modulesJson, const std::string& secretKeyBase64);

}  // namespace security
