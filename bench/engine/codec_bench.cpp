// Cost of encoding and decoding request and reply bodies of typical sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/codec/Json.h"
#include "wire/Body.h"

namespace {

// A reply-like JSON text of roughly `bytes` bytes.
std::string replyText(std::size_t bytes) {
    // The size is tested before each row is added, so the text ends up to one row plus the closing
    // "]}" past `bytes`. It depends on `bytes` alone, so the encode, decode and parse runs of one
    // size all work on identical text.
    std::string s = R"({"stat":1,"info":[)";
    for (int i = 0; s.size() < bytes; ++i) {
        if (i) s += ',';
        // Multiplying by 7919 and wrapping at 100000 makes the numbers vary in value and length:
        // row 1 holds 7919, row 13 holds 2947 (102947 % 100000).
        s += "[" + std::to_string(i) + R"(,"名字",)" + std::to_string(i * 7919 % 100000) + ",0,1]";
    }
    return s + "]}";
}

void encodeBody(benchmark::State& state) {
    const codec::Key key = codec::Key::random();
    const std::string text = replyText(static_cast<std::size_t>(state.range(0)));
    const auto encoding = static_cast<codec::Encoding>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(codec::encodeBody(text, encoding, key));
    // Throughput counts the plain text, not the encoded body, so the encodings can be compared
    // with each other and with decodeBody.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void decodeBody(benchmark::State& state) {
    const codec::Key key = codec::Key::random();
    const std::string text = replyText(static_cast<std::size_t>(state.range(0)));
    // Encoded once outside the timed loop, with the key that decodeBody is then given.
    const std::string body = codec::encodeBody(text, static_cast<codec::Encoding>(state.range(1)), key);
    for (auto _ : state) benchmark::DoNotOptimize(codec::decodeBody(body, key));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Benchmark arguments are plain integers, so the enum values travel as int and are cast back
// inside each run.
constexpr int kShade = static_cast<int>(codec::Encoding::shade);
constexpr int kZsdat = static_cast<int>(codec::Encoding::zsdat);

BENCHMARK(encodeBody)->ArgsProduct({{200, 20000, 500000}, {kShade, kZsdat}});
BENCHMARK(decodeBody)->ArgsProduct({{200, 20000, 500000}, {kShade, kZsdat}});

// The depth check in front of every parse of outside text, against the parse alone.
void parseJsonLimited(benchmark::State& state) {
    const std::string text = replyText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(codec::parseJson(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void parseJsonPlain(benchmark::State& state) {
    const std::string text = replyText(static_cast<std::size_t>(state.range(0)));
    // The false turns exceptions off: bad text would give a discarded value instead of a throw.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseJsonLimited)->Arg(20000)->Arg(500000);
BENCHMARK(parseJsonPlain)->Arg(20000)->Arg(500000);

}  // namespace
