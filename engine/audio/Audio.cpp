#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>

#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/system/Log.h"
#include "engine/system/System.h"

namespace engine::audio {

struct Sound {
    std::string path;
    bool stream = false;
    Mix_Chunk* chunk = nullptr;  // device mode, sounds
    Mix_Music* music = nullptr;  // device mode, streams
    double durationMs = 0;       // virtual mode

    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
};

namespace {

struct Channel {
    SoundHandle handle;
    int loops = 0;
    int runsLeft = 0;  // streams on a device replay themselves for finite loops
    std::function<void(const Completion&)> onComplete;
    bool playing = false;
    double endsAt = 0;  // virtual mode; < 0 for ever
    double volume = 1;
};

struct State {
    bool initialised = false;
    bool virtualMode = true;
    bool mixerOpen = false;  // also in virtual mode when the dummy driver decodes
    std::array<Channel, kChannels + 1> channels;
    double master = 1;
    int streamChannel = 0;  // the channel the stream plays on, 0 when none
    std::vector<Record> records;
};

// Bumped on every start and stop, read by the mixer's thread to tag its "finished" news.
std::array<std::atomic<std::uint64_t>, kChannels + 1> gGeneration{};
std::atomic<int> gStreamChannel{0};

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    return s;
}

// Only tests read the records: a window keeps none, and a long headless run keeps the latest.
constexpr std::size_t kMaxRecords = 4096;

void record(Record::Kind kind, const SoundHandle& h, int channel, int loops) {
    if (!system::isHeadless()) return;
    auto& list = state().records;
    if (list.size() >= kMaxRecords) list.erase(list.begin(), list.begin() + kMaxRecords / 2);
    list.push_back({kind, h ? h->path : std::string(), channel, loops, loop::now()});
}

bool validChannel(int c) {
    return c >= 1 && c <= kChannels;
}

void applyVolume(int c) {
    auto& s = state();
    if (s.virtualMode) return;
    const int v = static_cast<int>(std::lround(s.channels[c].volume * s.master * MIX_MAX_VOLUME));
    Mix_Volume(c - 1, v);
    if (s.streamChannel == c) Mix_VolumeMusic(v);
}

// Ends what channel c plays and tells its listener.
void finish(int c, bool completed) {
    auto& s = state();
    Channel& ch = s.channels[c];
    if (!ch.playing) return;
    ch.playing = false;
    ++gGeneration[c];
    SoundHandle handle = std::move(ch.handle);
    auto done = std::move(ch.onComplete);
    ch.handle.reset();
    ch.onComplete = nullptr;
    if (s.streamChannel == c) {
        s.streamChannel = 0;
        gStreamChannel = 0;
        if (!s.virtualMode) Mix_HaltMusic();
    } else if (!s.virtualMode) {
        Mix_HaltChannel(c - 1);
    }
    record(completed ? Record::Kind::Complete : Record::Kind::Stop, handle, c, 0);
    if (done) loop::guarded("audio onComplete", [&] { done({c, completed, handle}); });
}

// A run of a device stream ended: replay it or finish.
void streamEnded(int c, std::uint64_t generation) {
    auto& s = state();
    Channel& ch = s.channels[c];
    if (!ch.playing || gGeneration[c] != generation) return;
    if (ch.runsLeft > 0 && ch.handle && ch.handle->music) {
        --ch.runsLeft;
        Mix_PlayMusic(ch.handle->music, 0);
        return;
    }
    finish(c, true);
}

void SDLCALL onChannelFinished(int sdlChannel) {
    const int c = sdlChannel + 1;
    if (!validChannel(c)) return;
    const std::uint64_t generation = gGeneration[c];
    loop::post([c, generation] {
        if (gGeneration[c] == generation && state().streamChannel != c) finish(c, true);
    });
}

void SDLCALL onMusicFinished() {
    const int c = gStreamChannel;
    if (!validChannel(c)) return;
    const std::uint64_t generation = gGeneration[c];
    loop::post([c, generation] { streamEnded(c, generation); });
}

// Virtual mode: channels whose time is up complete, in channel order.
void tick() {
    auto& s = state();
    if (!s.virtualMode) return;
    const double now = loop::now();
    for (int c = 1; c <= kChannels; ++c) {
        const Channel& ch = s.channels[c];
        if (ch.playing && ch.endsAt >= 0 && ch.endsAt <= now) finish(c, true);
    }
}

void resetForTests() {
    auto& s = state();
    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = s.channels[c];
        ch.onComplete = nullptr;  // no callbacks into the next test
        finish(c, false);
        ch = Channel{};
        applyVolume(c);
    }
    s.master = 1;
    s.records.clear();
}

void ensureInit() {
    if (!state().initialised) init(system::isHeadless());
}

double decodedLengthMs(Mix_Chunk* chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytesPerFrame > 0 ? 1000.0 * chunk->alen / bytesPerFrame / freq : 0;
}

SoundHandle load(const std::string& path, bool stream) {
    ensureInit();
    auto& s = state();
    if (!fs::exists(path) || fs::isDirectory(path)) {
        log::warn("audio", "no sound file " + path);
        return nullptr;
    }
    auto sound = std::make_shared<Sound>();
    sound->path = path;
    sound->stream = stream;
    if (!s.virtualMode) {
        if (stream) {
            sound->music = Mix_LoadMUS(path.c_str());
        } else {
            sound->chunk = Mix_LoadWAV(path.c_str());
        }
        if (!sound->music && !sound->chunk) {
            log::warn("audio", "cannot decode " + path + ": " + Mix_GetError());
            return nullptr;
        }
        return sound;
    }
    if (s.mixerOpen && stream) {
        // A stream's header tells its length; decoding a whole piece of music costs a frame.
        if (Mix_Music* music = Mix_LoadMUS(path.c_str())) {
            const double seconds = Mix_MusicDuration(music);
            Mix_FreeMusic(music);
            if (seconds > 0) {
                sound->durationMs = seconds * 1000;
                return sound;
            }
        }
    }
    if (s.mixerOpen) {
        // Decoded once to know how long it plays on the loop clock.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            log::warn("audio", "cannot decode " + path + ": " + Mix_GetError());
            return nullptr;
        }
        sound->durationMs = decodedLengthMs(chunk);
        Mix_FreeChunk(chunk);
    }
    return sound;
}

}  // namespace

void init(bool headless) {
    auto& s = state();
    if (s.initialised) return;
    s.initialised = true;
    loop::addResetHook(resetForTests, loop::Teardown::Work);
    loop::addHook(loop::Phase::Timers, tick);
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        s.mixerOpen = true;
        Mix_AllocateChannels(kChannels);
    } else {
        log::warn("audio", std::string("no audio device, playing silently: ") + SDL_GetError());
    }
    s.virtualMode = headless || !s.mixerOpen;
    if (!s.virtualMode) {
        Mix_ChannelFinished(onChannelFinished);
        Mix_HookMusicFinished(onMusicFinished);
    }
}

void shutdown() {
    auto& s = state();
    if (!s.initialised) return;
    for (int c = 1; c <= kChannels; ++c) {
        s.channels[c].onComplete = nullptr;
        finish(c, false);
    }
    if (s.mixerOpen) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.mixerOpen = false;
    s.virtualMode = true;
}

bool isVirtual() {
    ensureInit();
    return state().virtualMode;
}

SoundHandle loadSound(const std::string& path) {
    return load(path, false);
}
SoundHandle loadStream(const std::string& path) {
    return load(path, true);
}

const std::string& pathOf(const SoundHandle& handle) {
    static const std::string none;
    return handle ? handle->path : none;
}

int play(const SoundHandle& handle, const PlayOptions& options) {
    ensureInit();
    auto& s = state();
    if (!handle) {
        log::warn("audio", "play of a sound that did not load");
        return 0;
    }
    int c = options.channel;
    if (c == 0) c = findFreeChannel(1);
    if (!validChannel(c)) return 0;
    finish(c, false);
    // One stream sounds at a time: a new one replaces the old one on its channel.
    if (handle->stream && s.streamChannel != 0) finish(s.streamChannel, false);

    Channel& ch = s.channels[c];
    ch.handle = handle;
    ch.loops = options.loops;
    ch.onComplete = options.onComplete;
    ch.playing = true;
    ch.runsLeft = 0;
    const std::uint64_t generation = ++gGeneration[c];
    (void)generation;
    if (handle->stream) {
        s.streamChannel = c;
        gStreamChannel = c;
    }
    record(Record::Kind::Play, handle, c, options.loops);
    if (s.virtualMode) {
        ch.endsAt = options.loops < 0 ? -1 : loop::now() + handle->durationMs * (options.loops + 1);
        return c;
    }
    applyVolume(c);
    int result = 0;
    if (handle->stream) {
        ch.runsLeft = options.loops > 0 ? options.loops : 0;
        result = Mix_PlayMusic(handle->music, options.loops < 0 ? -1 : 0);
    } else {
        result = Mix_PlayChannel(c - 1, handle->chunk, options.loops < 0 ? -1 : options.loops) < 0 ? -1 : 0;
    }
    if (result != 0) {
        log::warn("audio", "cannot play " + handle->path + ": " + Mix_GetError());
        const double volume = ch.volume;
        ch = Channel{};
        ch.volume = volume;
        if (s.streamChannel == c) s.streamChannel = gStreamChannel = 0;
        return 0;
    }
    return c;
}

int findFreeChannel(int from) {
    for (int c = std::max(from, 1); c <= kChannels; ++c)
        if (!isChannelPlaying(c)) return c;
    return 0;
}

bool isChannelPlaying(int channel) {
    ensureInit();
    return validChannel(channel) && state().channels[channel].playing;
}

void stop(int channel) {
    ensureInit();
    if (channel == 0) {
        for (int c = 1; c <= kChannels; ++c) finish(c, false);
    } else if (validChannel(channel)) {
        finish(channel, false);
    }
}

bool rewind(const SoundHandle& handle) {
    ensureInit();
    auto& s = state();
    if (!handle || !handle->stream) return false;
    const int c = s.streamChannel;
    if (c != 0 && s.channels[c].handle == handle) {
        Channel& ch = s.channels[c];
        if (s.virtualMode) {
            ch.endsAt = ch.loops < 0 ? -1 : loop::now() + handle->durationMs * (ch.loops + 1);
        } else {
            Mix_RewindMusic();
        }
    }
    record(Record::Kind::Rewind, handle, c, 0);
    return true;
}

void setVolume(double volume, int channel) {
    ensureInit();
    auto& s = state();
    volume = std::clamp(volume, 0.0, 1.0);
    if (channel == 0) {
        s.master = volume;
        for (int c = 1; c <= kChannels; ++c) applyVolume(c);
    } else if (validChannel(channel)) {
        s.channels[channel].volume = volume;
        applyVolume(channel);
    }
}

double getVolume(int channel) {
    ensureInit();
    auto& s = state();
    if (channel == 0) return s.master;
    return validChannel(channel) ? s.channels[channel].volume : 0;
}

const std::vector<Record>& records() {
    return state().records;
}
void clearRecords() {
    state().records.clear();
}

}  // namespace engine::audio
