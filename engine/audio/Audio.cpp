#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>

#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/system/Log.h"
#include "engine/system/SharedLib.h"
#include "engine/system/System.h"

namespace engine::audio {

namespace {

// The mixer is opened at run time (engine/system/SharedLib.h): its functions, as its header
// declares them.
#define AUDIO_MIXER_FUNCTIONS(X)                                                                   \
    X(Mix_, FreeChunk) X(Mix_, FreeMusic) X(Mix_, Volume) X(Mix_, VolumeMusic)                     \
    X(Mix_, HaltMusic) X(Mix_, HaltChannel) X(Mix_, PlayMusic) X(Mix_, QuerySpec)                  \
    X(Mix_, LoadMUS) X(Mix_, LoadWAV) X(Mix_, MusicDuration) X(Mix_, Init) X(Mix_, OpenAudio)      \
    X(Mix_, AllocateChannels) X(Mix_, ChannelFinished) X(Mix_, HookMusicFinished)                  \
    X(Mix_, CloseAudio) X(Mix_, PlayChannel) X(Mix_, RewindMusic)

ENGINE_SHARED_LIBRARY(MixerApi, AUDIO_MIXER_FUNCTIONS, mix, mixerLib, "libSDL2_mixer-2.0.so.0")

}  // namespace

struct Sound {
    std::string path;
    bool stream = false;
    bool resolved = false;       // decoded (device) or measured (virtual) once the mixer is there
    Mix_Chunk* chunk = nullptr;  // device mode, sounds
    Mix_Music* music = nullptr;  // device mode, streams
    double durationMs = 0;       // virtual mode

    ~Sound() {
        if (chunk) mix.FreeChunk(chunk);
        if (music) mix.FreeMusic(music);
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
    double startedAt = 0;
    bool timed = false;     // virtual mode: endsAt is known
    bool deferred = false;  // device mode: asked for before the mixer was ready
    double volume = 1;
};

struct State {
    bool initialised = false;
    bool headless = true;
    bool settled = false;  // the mixer library has loaded (or failed) and the device was tried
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
    if (s.virtualMode || !s.mixerOpen) return;
    const int v = static_cast<int>(std::lround(s.channels[c].volume * s.master * MIX_MAX_VOLUME));
    mix.Volume(c - 1, v);
    if (s.streamChannel == c) mix.VolumeMusic(v);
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
        if (!s.virtualMode && s.mixerOpen) mix.HaltMusic();
    } else if (!s.virtualMode && s.mixerOpen) {
        mix.HaltChannel(c - 1);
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
        mix.PlayMusic(ch.handle->music, 0);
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

double decodedLengthMs(Mix_Chunk* chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !mix.QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytesPerFrame > 0 ? 1000.0 * chunk->alen / bytesPerFrame / freq : 0;
}

// Decodes a sound (device) or measures how long it plays (virtual), once the mixer is settled;
// false when it cannot be decoded.
bool resolve(Sound& sound) {
    auto& s = state();
    if (sound.resolved) return sound.music || sound.chunk || s.virtualMode;
    sound.resolved = true;
    if (!s.mixerOpen) return true;  // silent: lasts no time
    const std::string& path = sound.path;
    std::lock_guard<std::mutex> decoding(fs::decoderLock());
    if (!s.virtualMode) {
        if (sound.stream) {
            sound.music = mix.LoadMUS(path.c_str());
        } else {
            sound.chunk = mix.LoadWAV(path.c_str());
        }
        if (!sound.music && !sound.chunk) {
            log::warn("audio", "cannot decode " + path + ": " + Mix_GetError());
            return false;
        }
        return true;
    }
    if (sound.stream) {
        // A stream's header tells its length; decoding a whole piece of music costs a frame.
        if (Mix_Music* music = mix.LoadMUS(path.c_str())) {
            const double seconds = mix.MusicDuration(music);
            mix.FreeMusic(music);
            if (seconds > 0) {
                sound.durationMs = seconds * 1000;
                return true;
            }
        }
    }
    // Decoded once to know how long it plays on the loop clock.
    Mix_Chunk* chunk = mix.LoadWAV(path.c_str());
    if (!chunk) {
        log::warn("audio", "cannot decode " + path + ": " + Mix_GetError());
        return false;
    }
    sound.durationMs = decodedLengthMs(chunk);
    mix.FreeChunk(chunk);
    return true;
}

void settle(bool block);

// Virtual mode: when a channel's run ends on the loop clock, known from its sound's length.
void timeChannel(Channel& ch) {
    if (ch.timed || !ch.playing) return;
    if (ch.loops >= 0) {
        settle(true);
        if (ch.handle) resolve(*ch.handle);
    }
    const double length = ch.handle ? ch.handle->durationMs : 0;
    ch.endsAt = ch.loops < 0 ? -1 : ch.startedAt + length * (ch.loops + 1);
    ch.timed = true;
}

bool startOnDevice(int c);

// Virtual mode: channels whose time is up complete, in channel order.
void tick() {
    auto& s = state();
    if (!s.settled && system::frameShown()) mixerLib().start();
    settle(false);
    if (!s.virtualMode) return;
    const double now = loop::now();
    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = s.channels[c];
        timeChannel(ch);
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

// Registers the hooks; the mixer library loads once a frame is on the screen (its loading holds
// the dynamic loader's lock, which the first frame needs too), or at once when something waits
// for it (headless: a sound whose length the loop clock needs).
void begin(bool headless) {
    auto& s = state();
    if (s.initialised) return;
    s.initialised = true;
    s.headless = headless;
    s.virtualMode = headless;  // a window expects a device until it is known to have none
    loop::addResetHook(resetForTests, loop::Teardown::Work);
    loop::addHook(loop::Phase::Timers, tick);
}

// Opens the device once the mixer library is there (waiting for it when `block`), then starts
// what was asked for meanwhile.
void settle(bool block) {
    auto& s = state();
    if (s.settled || !s.initialised) return;
    if (!block && !mixerLib().ready()) return;
    s.settled = true;
    if (!mixerLib().wait()) {
        log::warn("audio", "no sound: " + mixerLib().error());
    } else {
        if (s.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        mix.Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
            mix.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            s.mixerOpen = true;
            mix.AllocateChannels(kChannels);
        } else {
            log::warn("audio", std::string("no audio device, playing silently: ") + SDL_GetError());
        }
    }
    s.virtualMode = s.headless || !s.mixerOpen;
    if (!s.virtualMode) {
        mix.ChannelFinished(onChannelFinished);
        mix.HookMusicFinished(onMusicFinished);
    }
    for (int c = 1; c <= kChannels; ++c) {
        Channel& ch = s.channels[c];
        if (!ch.deferred) continue;
        ch.deferred = false;
        if (s.virtualMode) {
            ch.timed = false;
        } else if (ch.playing && !startOnDevice(c)) {
            finish(c, false);
        }
    }
}

void ensureInit() {
    if (!state().initialised) begin(system::isHeadless());
    settle(false);
}

SoundHandle load(const std::string& path, bool stream) {
    ensureInit();
    if (!fs::exists(path) || fs::isDirectory(path)) {
        log::warn("audio", "no sound file " + path);
        return nullptr;
    }
    auto sound = std::make_shared<Sound>();
    sound->path = path;
    sound->stream = stream;
    // Before the mixer is there the sound is decoded when it first plays.
    if (state().settled && !resolve(*sound)) return nullptr;
    return sound;
}

// Starts channel c's sound on the device; false (logged) when it cannot.
bool startOnDevice(int c) {
    auto& s = state();
    Channel& ch = s.channels[c];
    const SoundHandle& handle = ch.handle;
    applyVolume(c);
    int result = -1;
    if (resolve(*handle)) {
        if (handle->stream) {
            ch.runsLeft = ch.loops > 0 ? ch.loops : 0;
            result = mix.PlayMusic(handle->music, ch.loops < 0 ? -1 : 0);
        } else {
            result = mix.PlayChannel(c - 1, handle->chunk, ch.loops < 0 ? -1 : ch.loops) < 0 ? -1 : 0;
        }
        if (result != 0) log::warn("audio", "cannot play " + handle->path + ": " + Mix_GetError());
    }
    return result == 0;
}

}  // namespace

void init(bool headless) {
    begin(headless);
    settle(true);
}

void shutdown() {
    auto& s = state();
    if (!s.initialised) return;
    for (int c = 1; c <= kChannels; ++c) {
        s.channels[c].onComplete = nullptr;
        finish(c, false);
    }
    if (s.mixerOpen) {
        mix.ChannelFinished(nullptr);
        mix.HookMusicFinished(nullptr);
        mix.CloseAudio();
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
    ch.startedAt = loop::now();
    ch.timed = false;
    ch.deferred = false;
    if (s.virtualMode) {
        // Before the mixer is there its length is learnt when the loop clock first asks.
        if (s.settled) timeChannel(ch);
        return c;
    }
    if (!s.settled) {
        ch.deferred = true;  // started as soon as the mixer is ready
        return c;
    }
    if (!startOnDevice(c)) {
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
            ch.startedAt = loop::now();
            ch.timed = false;
            if (s.settled) timeChannel(ch);
        } else if (!ch.deferred) {
            mix.RewindMusic();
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
