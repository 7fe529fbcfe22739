/*
 * Runs the game's sound layer against the engine's audio log rather than by ear. The fixture
 * writes a silent two-second file for each path in the effect and music tables, and the tests then
 * read back which channels were played, stopped or rewound. Channel 1 carries the background
 * track, 2 to 31 the named effects and 32 sounds given by path. The log, the loop and gMusic's own
 * state are shared between tests, so they are reset around each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/fs/Fs.h"
#include "gamelib/gMusic.h"

namespace {

using engine::audio::Record;

// A silent 16-bit mono PCM file of the given length.
std::string wav(int ms) {
    // Two seconds give 8000 * 2000 / 1000 = 16000 samples, or 32000 bytes. The product is taken in
    // 32 bits before the division, so ms has to stay below about 536870.
    const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(ms) / 1000,
                        bytes = samples * 2;
    std::string out = "RIFF";
    // Appends the value in the machine's own byte order, which is what the format wants on a
    // little-endian host.
    auto put32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8, plus the samples,
    // so 32036 for two seconds.
    put32(36 + bytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    // Bytes per second, 8000 * 2 = 16000; the two fields after it are the bytes per sample frame
    // and the bits per sample.
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(bytes);
    out.append(bytes, '\0');
    return out;
}

class GMusic : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::audio::init(true);
        engine::loop::resetForTests();
        gMusic::resetForTests();
        // Saved before the first ASSERT, because a failed one leaves SetUp early and TearDown
        // still puts this value back.
        savedRoot_ = engine::paths::resourceRoot();
        engine::paths::setResourceRoot(dir / "res");
        for (const auto* table : {&gMusic::effectData, &gMusic::bgmData})
            for (const auto& [name, path] : *table) {
                ASSERT_TRUE(engine::fs::makeDirs(engine::fs::parentOf(dir / ("res/" + path))));
                // Paths ending in .mp3 get WAV bytes as well, so loading has to go by content and
                // not by extension for the music tests to pass.
                ASSERT_TRUE(engine::fs::writeFile(dir / ("res/" + path), wav(2000)));
            }
        engine::fs::writeFile(dir / "res/other.wav", wav(2000));
        gMusic::init();
        gMusic::applySoundSwitch(true);
        // Comes last so that anything logged during set-up is not counted by a test.
        engine::audio::clearRecords();
    }
    void TearDown() override {
        engine::audio::stop(0);
        engine::loop::resetForTests();
        gMusic::resetForTests();
        gMusic::applySoundSwitch(true);
        engine::paths::setResourceRoot(savedRoot_);
    }
    std::vector<Record> plays() const {
        std::vector<Record> out;
        for (const auto& r : engine::audio::records())
            if (r.kind == Record::Kind::Play) out.push_back(r);
        return out;
    }
    int count(Record::Kind kind, int channel) const {
        int n = 0;
        // The comparison adds 1 for a matching record and 0 otherwise.
        for (const auto& r : engine::audio::records()) n += r.kind == kind && r.channel == channel;
        return n;
    }

    testsupport::TempDir dir;
    std::string savedRoot_;
};

TEST_F(GMusic, the_tables_hold_every_sound_the_screens_name) {
    EXPECT_EQ(gMusic::effectData.size(), 132u);
    EXPECT_EQ(gMusic::bgmData.size(), 16u);
    for (const char* name :
         {"button",        "get1",          "seal",      "up_bgm",   "miracle",     "raidHit",
          "raidHit2",      "start",         "fight",     "get",      "up_success",  "up_fail",
          "fight_success", "fight_fail",    "bookLvUp",  "drop",     "weiwu",       "findBeauty",
          "flyup",         "rain",          "joinFeast", "goldDrop", "prisonerHit", "boat",
          "fight_effect1", "fight_effect7", "wife1",     "wife26",   "servant1",    "servant51",
          "child0",        "child20"})
        EXPECT_EQ(gMusic::effectData.count(name), 1u) << name;
    for (const char* name :
         {"login", "home", "map", "card", "story_begin", "college", "prisoner", "raid", "raidFight", "yamen",
          "yamenFight", "find", "palace", "alliance", "multiActive", "feast"})
        EXPECT_EQ(gMusic::bgmData.count(name), 1u) << name;
    EXPECT_EQ(gMusic::effectData.at("button"), "assets/music/common/button.wav");
    EXPECT_EQ(gMusic::effectData.at("drop"), "assets/music/common/drop.mp3");
    EXPECT_EQ(gMusic::effectData.at("fight_effect3"), "assets/music/fight_effect/3.wav");
    EXPECT_EQ(gMusic::effectData.at("child0"), "assets/music/child/0.mp3");
    EXPECT_EQ(gMusic::bgmData.at("feast"), "assets/music/bgm/feastBGM.mp3");
}

TEST_F(GMusic, unknown_names_play_nothing) {
    EXPECT_EQ(gMusic::playEffect("nope"), std::nullopt);
    // The table ends at servant51, so this is the first number past the end.
    EXPECT_EQ(gMusic::playEffect("servant52"), std::nullopt);
    EXPECT_EQ(gMusic::loadEffectData("nope"), nullptr);
    EXPECT_TRUE(plays().empty());
}

TEST_F(GMusic, effects_take_channels_2_to_31_and_never_32) {
    // No time is advanced between the calls, so the two-second sounds all keep their channels and
    // the thirty requests fill 2 to 31 in order. The next one gets 0 and logs no play.
    for (int expected = 2; expected <= 31; ++expected) EXPECT_EQ(gMusic::playEffect("button"), expected);
    EXPECT_FALSE(engine::audio::isChannelPlaying(32));
    EXPECT_EQ(gMusic::playEffect("seal"), 0);  // 32 is free but kept for sounds by path
    EXPECT_EQ(plays().size(), 30u);
    for (const auto& r : plays()) EXPECT_EQ(r.loops, 0);
    EXPECT_EQ(gMusic::loadEffectData("button"), gMusic::loadEffectData("button"));  // loaded once

    // The path is taken relative to the resource root, where SetUp wrote this file.
    gMusic::play("other.wav");
    EXPECT_EQ(plays().back().channel, 32);
    gMusic::play("other.wav");
    EXPECT_EQ(count(Record::Kind::Play, 32), 2);
    // The second sound takes over channel 32 while the first still holds it, so a stop has to be
    // logged. The check is a lower bound, which leaves room for a stop before the first play too.
    EXPECT_GE(count(Record::Kind::Stop, 32), 1);
}

TEST_F(GMusic, the_background_track_loops_on_channel_1_and_changes_only_when_asked_for_another) {
    EXPECT_EQ(gMusic::playBGM("home"), 1);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].channel, 1);
    EXPECT_EQ(plays()[0].loops, -1);
    EXPECT_EQ(gMusic::currentBGM, "home");
    // Asking for the current name returns nothing and logs no new play, so a screen can ask again
    // without restarting the track.
    EXPECT_EQ(gMusic::playBGM("home"), std::nullopt);
    EXPECT_EQ(gMusic::rePlayBGM("home"), std::nullopt);
    EXPECT_EQ(plays().size(), 1u);  // undisturbed

    EXPECT_EQ(gMusic::playEffect("button"), 2);  // effects stay off channel 1

    // An unknown name stops the running track but leaves currentBGM alone. Asking for "home"
    // afterwards is therefore refused as already current, and channel 1 stays silent until a
    // different known name is given.
    EXPECT_EQ(gMusic::playBGM("nosuch"), std::nullopt);
    EXPECT_FALSE(engine::audio::isChannelPlaying(1));
    EXPECT_EQ(gMusic::currentBGM, "home");
    EXPECT_EQ(gMusic::playBGM("home"), std::nullopt);  // still the current name
    EXPECT_FALSE(engine::audio::isChannelPlaying(1));

    EXPECT_EQ(gMusic::rePlayBGM("map"), 1);
    EXPECT_EQ(gMusic::currentBGM, "map");
    EXPECT_EQ(plays().back().path, engine::paths::resource("assets/music/bgm/map.mp3"));
    // Five seconds is well past the two-second file, so a track played once would have ended by
    // now.
    engine::loop::advance(5000);  // loops for ever
    EXPECT_TRUE(engine::audio::isChannelPlaying(1));
    EXPECT_EQ(gMusic::rePlayBGM("home"), 1);
    bool rewound = false;  // a new track starts from its beginning
    for (const auto& r : engine::audio::records())
        rewound |=
            r.kind == Record::Kind::Rewind && r.path == engine::paths::resource("assets/music/bgm/home.mp3");
    EXPECT_TRUE(rewound);
}

TEST_F(GMusic, master_volume_follows_the_sound_switch) {
    gMusic::applySoundSwitch(false);
    // Channel 0 stands for the master volume here. Switching sound off changes the volume and does
    // not block playing, so the effect below still takes channel 2.
    EXPECT_EQ(engine::audio::getVolume(0), 0);
    EXPECT_EQ(gMusic::playEffect("get1"), 2);  // still plays, silently
    gMusic::applySoundSwitch(true);
    EXPECT_EQ(engine::audio::getVolume(0), 1);
    EXPECT_EQ(engine::audio::getVolume(1), 1);
}

TEST_F(GMusic, stopChannel_only_stops_a_playing_channel_above_0) {
    gMusic::playBGM("home");
    auto ch = gMusic::playEffect("up_bgm");
    ASSERT_EQ(ch, 2);
    // Clearing the log here means that any stop reaching the engine from the calls below shows up
    // as a record.
    engine::audio::clearRecords();
    // Zero, a negative number, no channel at all and an idle channel are all ignored. Zero matters
    // most, as letting it through could touch more than one channel.
    for (std::optional<int> bad :
         {std::optional<int>(0), std::optional<int>(-1), std::optional<int>(), std::optional<int>(5)})
        gMusic::stopChannel(bad);
    gMusic::stop(0);
    EXPECT_TRUE(engine::audio::records().empty());
    EXPECT_TRUE(engine::audio::isChannelPlaying(1));
    gMusic::stopChannel(ch);
    EXPECT_FALSE(engine::audio::isChannelPlaying(2));
    EXPECT_TRUE(engine::audio::isChannelPlaying(1));
}

}  // namespace
