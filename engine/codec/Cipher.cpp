/*
 * Seals texts under a secret key and opens them again. aes puts the nonce, then the authentication
 * tag and ciphertext, into one buffer and encodes it; unaes decodes that and splits it at the same
 * offsets, so the two must change together. The Key they share is read from Base64 or drawn at
 * random, and wipes its bytes when destroyed.
 */
#include "engine/codec/Cipher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "engine/codec/Base64.h"

namespace codec {
namespace {
void ensureSodium() {
    // sodium_init is thread-safe and may be called again; it fails only without a random source.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

Key::~Key() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

std::optional<Key> Key::fromBase64(std::string_view text) {
    auto raw = base64Decode(text, Base64Variant::original);
    // 32 bytes take 44 characters with the closing "=", or 43 in the unpadded URL-safe form, so a
    // valid key text fits only one variant.
    if (!raw) raw = base64Decode(text, Base64Variant::urlSafe);
    if (!raw || raw->size() != kSize) {
        // Bytes of the wrong length may still be key material, so they are wiped too.
        if (raw) sodium_memzero(raw->data(), raw->size());
        return std::nullopt;
    }
    Key key;
    std::copy(raw->begin(), raw->end(), key.bytes_.begin());
    sodium_memzero(raw->data(), raw->size());
    return key;
}

Key Key::random() {
    ensureSodium();
    Key key;
    crypto_secretbox_keygen(key.bytes_.data());
    return key;
}

std::string Key::toBase64() const {
    return base64Encode(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
}

std::string aes(std::string_view text, const Key& key) {
    static_assert(Key::kSize == crypto_secretbox_KEYBYTES);
    ensureSodium();
    // A 5-byte text gives 24 + 16 + 5 = 45 bytes, which become 60 characters of Base64.
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(), nonce,
                          key.data());
    return base64Encode(sealed, Base64Variant::urlSafe);
}

std::optional<std::string> unaes(std::string_view text, const Key& key) {
    ensureSodium();
    auto sealed = base64Decode(text, Base64Variant::urlSafe);
    // This keeps the subtraction that sizes the plain text from wrapping below zero. Exactly 40
    // bytes is a sealed empty text, which opens to an empty string, not to nullopt.
    if (!sealed || sealed->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed->data());
    const auto* box = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t boxLen = sealed->size() - crypto_secretbox_NONCEBYTES;
    std::string plain(boxLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxLen, nonce,
                                   key.data()) != 0)
        return std::nullopt;
    return plain;
}

}  // namespace codec
