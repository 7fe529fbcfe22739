#include "engine/codec/Compress.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/codec/Base64.h"

namespace codec {
namespace {
constexpr int kGzipWindow = 15 + 16;  // deflate window 2^15, gzip header
constexpr int kAutoWindow = 15 + 32;  // inflate accepts a gzip or a zlib header
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

std::string gzip(std::string_view text) {
    // One deflate call takes at most 4 GiB; no text of ours comes near that.
    if (text.size() > std::numeric_limits<uInt>::max()) throw std::length_error("gzip: text too long");
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::string out(deflateBound(&zs, static_cast<uLong>(text.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // deflateBound guarantees room for the whole stream in one call.
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    return base64Encode(out, Base64Variant::urlSafe);
}

std::optional<std::string> ungzip(std::string_view text, std::size_t maxSize) {
    auto packed = base64Decode(text, Base64Variant::urlSafe);
    if (!packed || packed->empty() || packed->size() > std::numeric_limits<uInt>::max()) return std::nullopt;

    z_stream zs{};
    if (inflateInit2(&zs, kAutoWindow) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(packed->data());
    zs.avail_in = static_cast<uInt>(packed->size());

    std::string out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        const std::size_t used = out.size();
        if (used >= maxSize + 1) break;
        // Doubling keeps big replies from being copied over and over; one byte past the cap detects it.
        out.resize(std::min(std::max(used * 2, kChunk), maxSize + 1));
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        zs.avail_out = static_cast<uInt>(out.size() - used);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(out.size() - zs.avail_out);
        // No progress with input left means the stream is cut short.
        if (rc == Z_BUF_ERROR) break;
    }
    const bool complete = rc == Z_STREAM_END && zs.avail_in == 0 && out.size() <= maxSize;
    inflateEnd(&zs);
    if (!complete) return std::nullopt;
    return out;
}

}  // namespace codec
