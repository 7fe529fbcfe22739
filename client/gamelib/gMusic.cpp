/*
 * Turns short sound names into file paths, loads each sound through one shared cache routine and
 * plays it on a channel set aside for its kind. The name tables are fixed at program start, while
 * the three caches fill as sounds are asked for. currentBGM decides whether a request for
 * background music changes anything.
 */
#include "gamelib/gMusic.h"

#include "engine/core/Paths.h"
#include "gamelib/gDebug.h"

namespace gMusic {
namespace {

std::map<std::string, std::string> makeEffects() {
    std::map<std::string, std::string> m;
    for (const char* n : {"kesou", "up_bgm", "prisonerHit", "weiwu", "wife", "flyup", "drop", "rain",
                          "joinFeast", "goldDrop"})
        m[n] = std::string("assets/music/common/") + n + ".mp3";
    for (const char* n :
         {"button", "fight", "start", "get", "get1", "seal", "up_fail", "up_success", "fight_fail",
          "fight_success", "bookLvUp", "raidHit", "raidHit2", "findBeauty", "findHouse", "miracle", "boat"})
        m[n] = std::string("assets/music/common/") + n + ".wav";
    // Numbered names take the number straight after the prefix, so wife1 to wife26 stand beside
    // the plain wife effect. The child files start at 0, the other series at 1.
    auto numbered = [&m](const std::string& prefix, const std::string& folder, const char* ext, int from,
                         int to) {
        for (int i = from; i <= to; ++i) m[prefix + std::to_string(i)] = folder + std::to_string(i) + ext;
    };
    numbered("fight_effect", "assets/music/fight_effect/", ".wav", 1, 7);
    numbered("wife", "assets/music/wife/", ".mp3", 1, 26);
    numbered("servant", "assets/music/servant/", ".mp3", 1, 51);
    numbered("child", "assets/music/child/", ".mp3", 0, 20);
    return m;
}

std::map<std::string, std::string> makeTracks() {
    std::map<std::string, std::string> m;
    for (const char* n : {"login", "home", "map", "card", "story_begin", "college", "prisoner", "raid",
                          "raidFight", "yamen", "yamenFight", "find", "palace", "alliance", "multiActive"})
        m[n] = std::string("assets/music/bgm/") + n + ".mp3";
    // The one track whose file name differs from its key.
    m["feast"] = "assets/music/bgm/feastBGM.mp3";
    return m;
}

std::map<std::string, engine::audio::SoundHandle> effectDataCache, bgmDataCache, otherDataCache;

// Streams suit the long background tracks, whole sounds the short effects. A null result means the
// load failed, and callers have to test for it.
engine::audio::SoundHandle cached(std::map<std::string, engine::audio::SoundHandle>& cache,
                                  const std::string& key, const std::string& path, bool stream) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const std::string file = engine::paths::resource(path);
    auto sound = stream ? engine::audio::loadStream(file) : engine::audio::loadSound(file);
    // A file that cannot be loaded is tried again next time rather than cached as absent.
    if (sound) cache[key] = sound;
    return sound;
}

engine::audio::PlayOptions on(int channel, int loops) {
    engine::audio::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    return o;
}

}  // namespace

// Defined after the helpers that build it and never changed, so the lookups below can rely on its
// entries for the run.
const std::map<std::string, std::string> effectData = makeEffects();
const std::map<std::string, std::string> bgmData = makeTracks();
std::string currentBGM;

void init() {
    engine::audio::setVolume(1, kBgmChannel);
}

engine::audio::SoundHandle loadEffectData(const std::string& name) {
    auto it = effectData.find(name);
    if (it == effectData.end()) {
        gDebug::print("gMusic 未在 音效路径数据 中找到 " + name + " ！");
        return nullptr;
    }
    return cached(effectDataCache, name, it->second, false);
}

engine::audio::SoundHandle loadBgmData(const std::string& name) {
    auto it = bgmData.find(name);
    if (it == bgmData.end()) {
        gDebug::print("gMusic 未在 背景音乐数据 中找到 " + name + " ！");
        return nullptr;
    }
    return cached(bgmDataCache, name, it->second, true);
}

engine::audio::SoundHandle loadOtherData(const std::string& path) {
    return cached(otherDataCache, path, path, false);
}

// Absent means there was no sound to play, while 0 means no channel was free. The search starts at
// 2 and so never takes the music channel.
std::optional<int> playEffect(const std::string& name) {
    auto sound = loadEffectData(name);
    if (!sound) return std::nullopt;
    int channel = engine::audio::findFreeChannel(kFirstEffectChannel);
    // When 2 to 31 are busy the search can answer 32, which is turned into 0 so that an effect
    // does not take that channel.
    if (channel == kPathChannel) channel = 0;  // kept for sounds by path
    if (channel > 0) channel = engine::audio::play(sound, on(channel, 0));
    return channel;
}

// The name is compared before restart is looked at, so restart matters only on a change of track.
std::optional<int> playBGM(const std::string& name, bool restart) {
    if (name == currentBGM) return std::nullopt;
    // Stopped before the new name is checked, which is why an unknown name ends in silence.
    engine::audio::stop(kBgmChannel);
    if (!bgmData.count(name)) {
        loadBgmData(name);  // writes the notice
        return std::nullopt;
    }
    currentBGM = name;
    auto stream = loadBgmData(name);
    if (!stream) return std::nullopt;
    // The cached stream is the same handle on every play of this track, so a fresh start needs the
    // rewind.
    if (restart) engine::audio::rewind(stream);
    const int channel = engine::audio::play(stream, on(kBgmChannel, -1));
    if (channel == 0) return std::nullopt;
    return channel;
}

std::optional<int> rePlayBGM(const std::string& name) {
    return playBGM(name, true);
}

// The sound is loaded before the channel is stopped, and the stop happens even when the load
// failed.
void play(const std::string& path) {
    auto sound = loadOtherData(path);
    engine::audio::stop(kPathChannel);
    if (sound) engine::audio::play(sound, on(kPathChannel, 0));
}

void stop(int channel) {
    // Channel 0 would stop every channel in the engine; callers mean one channel.
    if (channel > 0) engine::audio::stop(channel);
}

// Takes what playEffect returned as it is: absent and 0 are both ignored.
void stopChannel(std::optional<int> ch) {
    if (ch && *ch > 0 && engine::audio::isChannelPlaying(*ch)) engine::audio::stop(*ch);
}

void applySoundSwitch(bool soundOpen) {
    // Channel 0 addresses the master volume here, so the volume set on the music channel stays
    // untouched.
    engine::audio::setVolume(soundOpen ? 1 : 0, 0);
}

void resetForTests() {
    effectDataCache.clear();
    bgmDataCache.clear();
    otherDataCache.clear();
    currentBGM.clear();
}

}  // namespace gMusic
