#include "engine/codec/Base64.h"

#include <sodium.h>

namespace codec {
namespace {
int sodiumVariant(Base64Variant variant) {
    return variant == Base64Variant::urlSafe ? sodium_base64_VARIANT_URLSAFE_NO_PADDING
                                             : sodium_base64_VARIANT_ORIGINAL;
}
}  // namespace

std::string base64Encode(std::string_view bytes, Base64Variant variant) {
    const int v = sodiumVariant(variant);
    // The encoded length includes the terminating NUL that sodium writes.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), v), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), v);
    out.resize(out.size() - 1);
    return out;
}

std::optional<std::string> base64Decode(std::string_view text, Base64Variant variant) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t len = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          " \t\r\n", &len, &end, sodiumVariant(variant)) != 0)
        return std::nullopt;
    // sodium stops quietly at the first character it cannot read; a partly read text is not valid.
    if (end != text.data() + text.size()) return std::nullopt;
    out.resize(len);
    return out;
}

}  // namespace codec
