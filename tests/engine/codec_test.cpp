/*
 * Checks the text codecs that carry request bodies: Base64, compression, encryption and the
 * prefixed body format that combines them. A shared set of sample texts goes through each round
 * trip, while damaged or mismatched inputs must come back as an empty optional, not as wrong text.
 * Keys are drawn at random in each test, so encrypted output is judged by decoding it or by its
 * prefix, not against fixed strings.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Cipher.h"
#include "engine/codec/Compress.h"
#include "wire/Body.h"

namespace {

using codec::Encoding;

// The generator has a fixed seed, so each call returns the same text. The rows mix repeated
// structure with random numbers, which makes the result large and compressible but not trivial.
std::string bigJson() {
    std::string s = "{\"rows\":[";
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        if (i) s += ',';
        s += "[" + std::to_string(i) + ",\"名字" + std::to_string(rng() % 1000) + "\"," +
             std::to_string(rng()) + "]";
    }
    return s + "]}";
}

const std::vector<std::string>& sampleTexts() {
    // Built once and shared by reference. The binary sample needs its explicit length, or the
    // leading zero byte would end it at once; 11 covers its ten characters plus the literal's
    // closing zero.
    static const std::vector<std::string> texts = {
        "",
        "a",
        R"({"cmd":"080100","guid":"12345","pwd":"x+y/z=&%"})",
        "网络连接失败!#第二行",
        std::string("\0\x01\xff binary", 11),
        bigJson(),
    };
    return texts;
}

// Flips one character of a Base64 text to another character of the same alphabet.
std::string flipped(std::string text, std::size_t pos) {
    // An 'A' becomes 'B' and anything else becomes 'A', so the result always differs from the
    // input while its length stays the same. The position must be below the text's size.
    text[pos] = text[pos] == 'A' ? 'B' : 'A';
    return text;
}

TEST(CodecBase64, RoundTripsBothVariants) {
    for (auto variant : {codec::Base64Variant::original, codec::Base64Variant::urlSafe}) {
        for (const auto& text : sampleTexts()) {
            auto back = codec::base64Decode(codec::base64Encode(text, variant), variant);
            ASSERT_TRUE(back);
            EXPECT_EQ(*back, text);
        }
    }
}

TEST(CodecBase64, UrlSafeFormHasNoFormSpecialCharacters) {
    // In the standard alphabet these bytes encode to "+//+Pj8=", which holds '+', '/' and '='
    // together. The URL-safe form must replace the first two and drop the padding.
    const std::string bytes = "\xfb\xff\xfe\x3e\x3f";
    const std::string encoded = codec::base64Encode(bytes, codec::Base64Variant::urlSafe);
    EXPECT_EQ(encoded.find_first_of("+/=&% "), std::string::npos) << encoded;
}

TEST(CodecBase64, RejectsInvalidText) {
    // In turn: a character outside the alphabet, data after padding, a lone character with only 6
    // of the 8 bits a byte needs, and a second group after a padded end.
    for (const char* bad : {"abc$", "ab=c", "a", "QQ==QQ=="}) {
        EXPECT_FALSE(codec::base64Decode(bad)) << bad;
    }
    // Line breaks are the exception to strict decoding: they are skipped both inside and after the
    // data.
    auto withBreaks = codec::base64Decode("aGVs\nbG8=\n");
    ASSERT_TRUE(withBreaks);
    EXPECT_EQ(*withBreaks, "hello");
}

TEST(CodecCompress, RoundTripsAndShrinksRepetitiveText) {
    for (const auto& text : sampleTexts()) {
        const std::string packed = codec::gzip(text);
        auto back = codec::ungzip(packed);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, text);
    }
    const std::string big = bigJson();
    EXPECT_LT(codec::gzip(big).size(), big.size() / 2);
}

TEST(CodecCompress, RefusesDamagedStreams) {
    const std::string packed = codec::gzip(bigJson());
    // The cases fail at different depths: some are not valid Base64, some hold no gzip stream,
    // some are incomplete. The flipped one keeps its length and alphabet, so only decompression or
    // its checksum can notice it. The last has extra data behind a complete stream.
    const std::vector<std::string> damaged = {
        "",
        "not base64 at all!",
        codec::base64Encode("plain text, not a stream", codec::Base64Variant::urlSafe),
        packed.substr(0, packed.size() / 2),  // cut short
        packed.substr(0, packed.size() - 8),  // gzip trailer missing
        flipped(packed, packed.size() / 2),
        packed + codec::base64Encode("junk", codec::Base64Variant::urlSafe),
    };
    for (const auto& text : damaged) EXPECT_FALSE(codec::ungzip(text)) << text.substr(0, 40);
}

TEST(CodecCompress, RefusesStreamsThatRestoreBeyondTheLimit) {
    // A run of 1048576 equal characters packs very small, so the limit has to be applied to the
    // restored size and not to the input's. The limit is inclusive: a stream that restores to
    // exactly that size is accepted.
    const std::string zeros(1 << 20, '0');
    const std::string packed = codec::gzip(zeros);
    EXPECT_FALSE(codec::ungzip(packed, 1000));
    auto exact = codec::ungzip(packed, zeros.size());
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), zeros.size());
}

TEST(CodecCipher, KeyFromSettingText) {
    const codec::Key key = codec::Key::random();
    auto parsed = codec::Key::fromBase64(key.toBase64());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(codec::unaes(codec::aes("x", key), *parsed), "x");

    EXPECT_FALSE(codec::Key::fromBase64(""));
    // Lengths one byte to either side of 32 are refused, so a key is not padded or cut to fit.
    EXPECT_FALSE(codec::Key::fromBase64(codec::base64Encode(std::string(31, 'k'))));
    EXPECT_FALSE(codec::Key::fromBase64(codec::base64Encode(std::string(33, 'k'))));
    EXPECT_FALSE(codec::Key::fromBase64("not a key"));
}

TEST(CodecCipher, RoundTripsWithFreshNonces) {
    const codec::Key key = codec::Key::random();
    for (const auto& text : sampleTexts()) {
        auto back = codec::unaes(codec::aes(text, key), key);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, text);
    }
    // Equal text and key still give different results, because each call uses a new nonce.
    // Encrypted texts can therefore not be compared to find out whether their contents match.
    EXPECT_NE(codec::aes("same", key), codec::aes("same", key));
}

TEST(CodecCipher, RefusesTamperedTruncatedAndForeignTexts) {
    const codec::Key key = codec::Key::random();
    const std::string sealed = codec::aes(R"({"stat":1,"info":[1,2,3]})", key);
    std::vector<std::string> bad = {
        "",
        "!!!",
        sealed.substr(0, sealed.size() - 1),
        sealed.substr(0, 10),
        sealed + "AA",
        codec::aes("other", codec::Key::random()),  // wrong key
    };
    // A step of 7 shares no factor with Base64's groups of four, so the flips reach every position
    // within a group while moving from the head of the text to its tail.
    for (std::size_t pos = 0; pos < sealed.size(); pos += 7) bad.push_back(flipped(sealed, pos));
    for (const auto& text : bad) EXPECT_FALSE(codec::unaes(text, key)) << text;
}

TEST(CodecBody, PrefixesAndEncodingChoice) {
    EXPECT_EQ(codec::encodingFor(true, false), Encoding::light);
    // The first flag wins over the second; zsdat is left for when neither is set.
    EXPECT_EQ(codec::encodingFor(true, true), Encoding::light);
    EXPECT_EQ(codec::encodingFor(false, true), Encoding::shade);
    EXPECT_EQ(codec::encodingFor(false, false), Encoding::zsdat);
    EXPECT_EQ(codec::userCentreEncodingFor(false), Encoding::shade);
    EXPECT_EQ(codec::userCentreEncodingFor(true), Encoding::light);

    const codec::Key key = codec::Key::random();
    const std::string json = R"({"cmd":"Login","passWord":"a&b=c"})";
    // The light form is the bare JSON behind its prefix, with '&' and '=' left unescaped.
    EXPECT_EQ(codec::encodeBody(json, Encoding::light, key), "light=" + json);
    EXPECT_TRUE(codec::encodeBody(json, Encoding::shade, key).starts_with("shade="));
    EXPECT_TRUE(codec::encodeBody(json, Encoding::zsdat, key).starts_with("zsdat="));
}

TEST(CodecBody, EveryEncodingRoundTrips) {
    const codec::Key key = codec::Key::random();
    for (auto encoding : {Encoding::light, Encoding::shade, Encoding::zsdat}) {
        for (const auto& text : sampleTexts()) {
            auto body = codec::decodeBody(codec::encodeBody(text, encoding, key), key);
            ASSERT_TRUE(body);
            EXPECT_EQ(body->encoding, encoding);
            EXPECT_EQ(body->text, text);
            // decodeBody reads the encoding from the prefix, whereas a payload carries none, so
            // the caller must pass the same encoding to both directions.
            EXPECT_EQ(codec::decodePayload(codec::encodePayload(text, encoding, key), encoding, key), text);
        }
    }
}

TEST(CodecBody, RefusesBodiesThatDoNotDecode) {
    const codec::Key key = codec::Key::random();
    const std::string json = R"({"cmd":"010100"})";
    const std::string zsdat = codec::encodeBody(json, Encoding::zsdat, key);
    const std::string shade = codec::encodeBody(json, Encoding::shade, key);
    // Cutting 6 characters removes exactly "shade=". That payload was made with the right key, so
    // the refusal has to come from the missing compression.
    const std::vector<std::string> bad = {
        "",
        json,                        // no prefix
        "data=" + json,              // unknown field
        "zsdat=" + json,             // plain text under a coded prefix
        "zsdat=" + shade.substr(6),  // uncompressed payload under "zsdat"
        zsdat.substr(0, zsdat.size() - 3),
        codec::encodeBody(json, Encoding::zsdat, codec::Key::random()),
    };
    for (const auto& body : bad) EXPECT_FALSE(codec::decodeBody(body, key)) << body;
}

}  // namespace
