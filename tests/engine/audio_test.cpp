/*
 * Checks sounds and streams on the engine's virtual audio device, where a test moves playing time
 * on with loop::advance. The fixture writes short WAV files, and its play options send every
 * completion to one list. A test starts something, moves the clock to just before or just past the
 * expected end, then compares that list with the channel state and the log in audio::records.
 * Clock, channels and log are shared by the whole process, so each test starts from a reset.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/TempDir.h"
#include "engine/audio/Audio.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"

using namespace engine;
using testsupport::TempDir;

namespace {

// A silent 16-bit mono PCM file of the given length.
std::string wav(int ms) {
    // wav(500) gives 22050 * 500 / 1000 = 11025 samples, or 22050 data bytes. The product is
    // 32-bit, so lengths above about 194 seconds would wrap.
    const std::uint32_t rate = 22050, samples = rate * static_cast<std::uint32_t>(ms) / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::string out;
    // Bytes are copied in host order while WAV fields are little-endian, so this needs a
    // little-endian machine.
    auto put32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36 plus the data.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataBytes);
    out.append(dataBytes, '\0');
    return out;
}

struct AudioTest : ::testing::Test {
    TempDir dir;
    std::vector<audio::Completion> done;

    void SetUp() override {
        audio::init(true);
        loop::resetForTests();
        ASSERT_TRUE(fs::writeFile(dir / "tap.wav", wav(500)));
        ASSERT_TRUE(fs::writeFile(dir / "bgm.wav", wav(1000)));
    }
    // The callbacks from opts hold this fixture, and some tests end with endless sounds still
    // playing, so the reset comes before the fixture goes away.
    void TearDown() override { loop::resetForTests(); }

    audio::PlayOptions opts(int channel, int loops) {
        return {channel, loops, [this](const audio::Completion& c) { done.push_back(c); }};
    }
};

}  // namespace

TEST_F(AudioTest, a_sound_plays_its_length_on_the_loop_clock_and_completes) {
    ASSERT_TRUE(audio::isVirtual());
    const auto tap = audio::loadSound(dir / "tap.wav");
    ASSERT_TRUE(tap);
    EXPECT_EQ(audio::play(tap, opts(0, 0)), 1);
    EXPECT_TRUE(audio::isChannelPlaying(1));
    // 480 ms is just short of the 500 ms file and 520 ms just past it, which leaves room for the
    // end to fall on a frame.
    loop::advance(480);
    EXPECT_TRUE(done.empty());
    loop::advance(40);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].channel, 1);
    EXPECT_TRUE(done[0].completed);
    EXPECT_EQ(done[0].handle, tap);
    EXPECT_FALSE(audio::isChannelPlaying(1));

    const auto& r = audio::records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, audio::Record::Kind::Play);
    EXPECT_EQ(r[0].path, dir / "tap.wav");
    EXPECT_EQ(r[1].kind, audio::Record::Kind::Complete);
    EXPECT_NEAR(r[1].time - r[0].time, 500, loop::kFrameMs);
}

TEST_F(AudioTest, loops_stops_and_channel_choice) {
    const auto tap = audio::loadSound(dir / "tap.wav");
    struct Case {
        int loops;
        double lastsMs;  // < 0: still playing after a long wait
    };
    // The count is of repeats after the first pass, so 2 lasts 3 * 500 = 1500 ms, and -1 is
    // endless. The endless case must stay last, because the stop after the loop needs it still
    // playing on channel 5.
    const Case cases[] = {{0, 500}, {2, 1500}, {-1, -1}};
    for (const auto& c : cases) {
        done.clear();
        ASSERT_EQ(audio::play(tap, opts(5, c.loops)), 5);
        loop::advance(c.lastsMs < 0 ? 10000 : c.lastsMs - 20);
        EXPECT_TRUE(audio::isChannelPlaying(5)) << c.loops;
        if (c.lastsMs >= 0) {
            loop::advance(40);
            EXPECT_EQ(done.size(), 1u) << c.loops;
        }
    }
    audio::stop(5);  // the endless one
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);
    EXPECT_EQ(audio::records().back().kind, audio::Record::Kind::Stop);

    // First free channel from a start channel; a busy channel given explicitly is taken over.
    EXPECT_EQ(audio::play(tap, opts(2, -1)), 2);
    EXPECT_EQ(audio::findFreeChannel(2), 3);
    EXPECT_EQ(audio::findFreeChannel(1), 1);
    done.clear();
    EXPECT_EQ(audio::play(tap, opts(2, 0)), 2);
    // The old sound's completion arrives during play itself, with no clock step, and is marked as
    // not completed.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);
    for (int c = 1; c <= audio::kChannels; ++c) audio::play(tap, opts(c, -1));
    EXPECT_EQ(audio::findFreeChannel(1), 0);
    EXPECT_EQ(audio::play(tap, opts(0, 0)), 0);
    // A busy channel would be taken over, so this 0 comes from the channel number being out of
    // range.
    EXPECT_EQ(audio::play(tap, opts(33, 0)), 0);
}

TEST_F(AudioTest, streams_replace_each_other_and_rewind) {
    const auto a = audio::loadStream(dir / "bgm.wav");
    const auto b = audio::loadStream(dir / "tap.wav");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(audio::play(a, opts(1, -1)), 1);
    EXPECT_TRUE(audio::rewind(a));
    EXPECT_FALSE(audio::rewind(audio::loadSound(dir / "tap.wav")));
    // The streams use different channels, yet starting b stops a and reports a's completion at
    // once.
    EXPECT_EQ(audio::play(b, opts(2, 0)), 2);  // one stream at a time
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].channel, 1);
    EXPECT_FALSE(audio::isChannelPlaying(1));
    loop::advance(600);
    EXPECT_EQ(done.size(), 2u);

    std::vector<audio::Record::Kind> kinds;
    for (const auto& r : audio::records()) kinds.push_back(r.kind);
    using K = audio::Record::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Rewind, K::Stop, K::Play, K::Complete}));
}

TEST_F(AudioTest, missing_files_are_a_quiet_no_op_and_volumes_are_clamped) {
    EXPECT_FALSE(audio::loadSound(dir / "none.wav"));
    EXPECT_FALSE(audio::loadStream(dir / "none.mp3"));
    ASSERT_TRUE(fs::writeFile(dir / "broken.wav", "RIFF not really"));
    EXPECT_FALSE(audio::loadSound(dir / "broken.wav"));
    EXPECT_EQ(audio::play(nullptr, opts(0, 0)), 0);
    EXPECT_TRUE(audio::records().empty());

    audio::setVolume(0);
    audio::setVolume(2.0, 1);
    // Channel volumes are kept apart from the master volume: with the master at 0, channel 3 still
    // reads 0.25.
    audio::setVolume(0.25, 3);
    EXPECT_EQ(audio::getVolume(), 0);
    EXPECT_EQ(audio::getVolume(1), 1.0);
    EXPECT_EQ(audio::getVolume(3), 0.25);
    loop::resetForTests();
    EXPECT_EQ(audio::getVolume(), 1.0);
}
