#pragma once
// Text encryption of the wire and the save: libsodium's authenticated secret-key encryption
// (XSalsa20-Poly1305). The encrypted form is URL-safe Base64 of a fresh random nonce followed by the
// sealed text, so a changed, cut or foreign text fails to open instead of decrypting to garbage.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace codec {

// A 32-byte secret key. It comes from a setting (Base64), never from the code; there is no default key,
// so a missing setting cannot fall back to a key of zeros.
class Key {
  public:
    static constexpr std::size_t kSize = 32;

    ~Key();
    Key(const Key&) = default;
    Key& operator=(const Key&) = default;

    // Absent unless the text is Base64 (original or URL-safe) of exactly 32 bytes.
    static std::optional<Key> fromBase64(std::string_view text);
    // A fresh random key (tests, and tools that create settings).
    static Key random();

    std::string toBase64() const;
    const unsigned char* data() const { return bytes_.data(); }

  private:
    Key() = default;

    std::array<unsigned char, kSize> bytes_{};
};

std::string aes(std::string_view text, const Key& key);

// Absent when the text is not a sealed text of this key: tampered, truncated, empty or not Base64.
std::optional<std::string> unaes(std::string_view text, const Key& key);

}  // namespace codec
