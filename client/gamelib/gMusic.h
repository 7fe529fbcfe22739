#pragma once
// All sound of the game, by short names: effects (taps, gains, hits, voice lines) on the first
// free channel from 2 to 31, one looping background track on channel 1, and sounds by file
// path on channel 32. Every sound is loaded once, on first use, and kept for the run.
#include <map>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"

namespace gMusic {

inline constexpr int kBgmChannel = 1;
inline constexpr int kFirstEffectChannel = 2;
inline constexpr int kPathChannel = 32;

// Effect name -> resource path (132 entries); track name -> resource path (16 entries).
extern const std::map<std::string, std::string> effectData;
extern const std::map<std::string, std::string> bgmData;

// The track last started; "" at first.
extern std::string currentBGM;

// Sets the volume of channel 1 to 1. Start-up calls it when it loads the module.
void init();

// Plays the effect once on a free channel: the channel, 0 when none of 2..31 is free, absent
// for a name that is not in effectData.
std::optional<int> playEffect(const std::string& name);
// Makes the track the background music, looping on channel 1. The current track is left alone;
// an unknown name silences the music and keeps currentBGM. Returns the channel, or absent when
// nothing was started.
std::optional<int> playBGM(const std::string& name, bool restart = false);
std::optional<int> rePlayBGM(const std::string& name);
// Plays a sound file once on channel 32, after stopping what it played.
void play(const std::string& path);
void stop(int channel);
// Stops the channel only when it is above 0 and playing.
void stopChannel(std::optional<int> ch);

// The cached sound or stream, loaded on first use; absent for an unknown name or a file that
// cannot be loaded.
engine::audio::SoundHandle loadEffectData(const std::string& name);
engine::audio::SoundHandle loadBgmData(const std::string& name);
engine::audio::SoundHandle loadOtherData(const std::string& path);

// The sound switch: master volume 1 when on, 0 when off. Start-up and the switch call it.
void applySoundSwitch(bool soundOpen);

// Forgets the loaded sounds and the current track (tests).
void resetForTests();

}  // namespace gMusic
