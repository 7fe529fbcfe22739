#pragma once
// Audio on SDL2_mixer: 32 channels numbered 1 to 32, sounds (decoded whole) and streams
// (music, decoded while playing; one stream sounds at a time). Without an audio device
// (headless) playback runs on the loop clock: a sound lasts its decoded length, so
// completions follow loop::advance deterministically. Every play and stop is recorded for
// tests in both modes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

inline constexpr int kChannels = 32;

struct Sound;
using SoundHandle = std::shared_ptr<Sound>;

struct Completion {
    int channel = 0;
    bool completed = false;  // false: stopped before its end
    SoundHandle handle;
};

struct PlayOptions {
    int channel = 0;                                    // 0: the first free channel
    int loops = 0;                                      // extra runs: 0 plays once, -1 for ever
    std::function<void(const Completion&)> onComplete;  // on the main loop
};

// The mixer library is opened at run time on a thread of its own, once the first frame is drawn.
// Until it is there, plays are queued (a window starts them when it arrives; headless learns
// their lengths when the loop clock first needs them); without it the client runs silently,
// logged.
// Opens the mixer, waiting for its library. Headless uses SDL's dummy driver for decoding only
// and times playback on the loop clock; a real device that cannot be opened falls back to the
// same. On first use when not called before (without waiting), headless unless the window
// backend has started.
void init(bool headless);
void shutdown();
bool isVirtual();

// Absent (and logged) when the file is missing or cannot be decoded.
SoundHandle loadSound(const std::string& path);
SoundHandle loadStream(const std::string& path);
const std::string& pathOf(const SoundHandle& handle);

// Plays on the given channel (stopping what it played) or the first free one; returns the
// channel, or 0 when nothing was played (no free channel, no sound).
int play(const SoundHandle& handle, const PlayOptions& options = {});
// The first channel at or above `from` that plays nothing; 0 when none.
int findFreeChannel(int from = 1);
bool isChannelPlaying(int channel);
// Stops a channel (0: all); its completion runs with completed = false.
void stop(int channel = 0);
// Puts a stream back to its start (now, if it is playing). False for a sound.
bool rewind(const SoundHandle& handle);

// Channel volume 0..1 (channel 0: the master volume, which scales every channel).
void setVolume(double volume, int channel = 0);
double getVolume(int channel = 0);

struct Record {
    enum class Kind { Play, Stop, Complete, Rewind } kind;
    std::string path;
    int channel = 0;
    int loops = 0;
    double time = 0;  // loop clock
};
// Headless only (tests), the latest few thousand.
const std::vector<Record>& records();
void clearRecords();

}  // namespace engine::audio
