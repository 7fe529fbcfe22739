/*
 * Synthesises a sine tone as 16-bit mono samples and encodes it as WAV, MP3 or Ogg Vorbis, the
 * file name's extension deciding which. The samples are made before the format is looked at, then
 * handed to one writer. The three writers share one sample rate and end by reporting the state of
 * the output stream.
 */
#include "tools/artgen/Sound.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace artgen {

namespace {

// MPEG-1 rates only: decoders that sniff a file's first bytes know MPEG-1 frame headers.
constexpr int kRate = 44100;

// 100 ms gives 4410 samples; a length of zero or less still gives one, so the writers never
// receive an empty buffer. With the 0.3 gain the peak stays near 9830.
std::vector<std::int16_t> tone(int milliseconds, int hertz) {
    const int samples = std::max(1, kRate * milliseconds / 1000);
    std::vector<std::int16_t> pcm(samples);
    for (int i = 0; i < samples; ++i) {
        // Fade in and out over 5 ms so the tone does not click.
        const double edge = std::min({1.0, i / (kRate * 0.005), (samples - i) / (kRate * 0.005)});
        pcm[i] = static_cast<std::int16_t>(std::sin(2 * M_PI * hertz * i / kRate) * 0.3 * edge * 32767);
    }
    return pcm;
}

// Shifting out the low byte first gives little-endian output on a host of any byte order: 44100
// (0xAC44) in four bytes becomes 44 AC 00 00.
void putLE(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size()) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make the 36.
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);         // format chunk size
    putLE(out, 1, 2);          // PCM
    putLE(out, 1, 2);          // mono
    putLE(out, kRate, 4);      // sample rate
    putLE(out, kRate * 2, 4);  // byte rate
    putLE(out, 2, 2);          // block align
    putLE(out, 16, 2);         // bits per sample
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    for (std::int16_t s : pcm) putLE(out, static_cast<std::uint16_t>(s), 2);
    return static_cast<bool>(out);
}

bool writeMp3(const std::string& path, std::vector<std::int16_t> pcm) {
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 7);
    lame_set_bWriteVbrTag(lame, 0);  // plain frames from the first byte
    std::vector<unsigned char> mp3;
    bool ok = lame_init_params(lame) >= 0;
    if (ok) {
        // LAME's worst case for one call is 1.25 bytes a sample plus 7200, so 4410 samples get
        // 12712 bytes. The flush below reuses the buffer once its contents have been copied out.
        std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200);
        const int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), buf.data(), int(buf.size()));
        ok = n >= 0;
        if (ok) mp3.insert(mp3.end(), buf.begin(), buf.begin() + n);
        // LAME holds samples back until it has full frames; without the flush the end of a short
        // tone would be lost.
        const int tail = ok ? lame_encode_flush(lame, buf.data(), int(buf.size())) : -1;
        ok = tail >= 0;
        if (ok) mp3.insert(mp3.end(), buf.begin(), buf.begin() + tail);
    }
    lame_close(lame);
    if (!ok || mp3.empty()) return false;
    // Opened only after encoding has succeeded, so a failed encode leaves a file already at this
    // path as it was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    return static_cast<bool>(out);
}

bool writeOgg(const std::string& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.2f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page og;
    ogg_packet op;
    auto writePage = [&] { out.write(reinterpret_cast<const char*>(og.header), og.header_len),
                           out.write(reinterpret_cast<const char*>(og.body), og.body_len); };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    // Vorbis needs its three header packets first, and the flush after them closes their page so
    // that sound starts on a fresh one.
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og) != 0) writePage();

    constexpr int kChunk = 1024;
    for (size_t at = 0;; at += kChunk) {
        // 4410 samples go in as four chunks of 1024, one of 314, then a pass with n at 0 that ends
        // the stream and drains the encoder.
        const int n = at < pcm.size() ? int(std::min<size_t>(kChunk, pcm.size() - at)) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) buffer[0][i] = pcm[at + i] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, n);  // 0 marks the end
        bool eos = false;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n == 0 || eos) break;
    }
    while (ogg_stream_flush(&os, &og) != 0) writePage();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(out);
}

// Keeps the dot and lower-cases the rest, so "A.WAV" gives ".wav"; a name with no dot gives an
// empty string, which saveTone refuses.
std::string extensionOf(const std::string& path) {
    const auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

bool saveTone(const std::string& path, int milliseconds, int hertz) {
    auto pcm = tone(milliseconds, hertz);
    const std::string ext = extensionOf(path);
    if (ext == ".wav") return writeWav(path, pcm);
    if (ext == ".mp3") return writeMp3(path, std::move(pcm));
    if (ext == ".ogg") return writeOgg(path, pcm);
    return false;
}

}  // namespace artgen
