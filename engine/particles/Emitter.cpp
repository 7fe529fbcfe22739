/*
 * Turns JSON parameters into particle effects: a file is read and checked, an emitter is made and
 * placed in its parent, and a frame listener then moves its particles by the loop clock. Each step
 * ages and moves the living particles, removes the expired ones and only then emits new ones.
 * Drawing derives size and colour from a particle's age and changes nothing. Randomness comes from
 * a generator in each emitter, seeded from a shared counter that a reset sets back, so the same
 * emitters made in the same order vary alike.
 */
#include "engine/particles/Emitter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/backend/Backend.h"
#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
#include "engine/display/Image.h"
#include "engine/fs/Fs.h"
#include "engine/render/Draw.h"
#include "engine/system/Log.h"

namespace engine::particles {
namespace {

// Frame times are sums of 1000/60: compare with a little slack so that a particle of half a
// second lives exactly 30 frames.
constexpr double kSlack = 1e-9;

struct Records {
    std::vector<Record> list;
    std::uint32_t made = 0;  // emitters made since the reset: each one's seed
};

// The reset hook is added on the first call. `installed` is set before that, so the hook's own
// calls to this function just reach the records.
Records& recorded() {
    static Records r;
    static bool installed = false;
    if (!installed) {
        installed = true;
        loop::addResetHook(
            [] {
                recorded().list.clear();
                recorded().made = 0;
            },
            loop::Teardown::Display);
    }
    return r;
}

std::vector<Record>& recordList() {
    return recorded().list;
}

// A record whose emitter is gone tells a test nothing more; a screen visited again and again
// must not pile them up.
void dropEnded() {
    auto& list = recordList();
    std::erase_if(list, [](const Record& r) { return r.emitter.expired(); });
}

// Reads one key when present; a wrong type is remembered in `error`.
template <class T>
void read(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    // The first error sticks: later reads return at once, so the message names the first bad key
    // in the order parseParams asks. A missing key leaves the default in `out`.
    auto it = j.find(key);
    if (it == j.end() || !error.empty()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) {
            out = it->get<std::string>();
            return;
        }
    } else {
        // Whole numbers and fractions are both accepted and converted to T, so a maxParticles of
        // 2.7 is read as 2.
        if (it->is_number()) {
            out = it->get<T>();
            return;
        }
    }
    error = std::string("\"") + key + "\" has the wrong type";
}

void readColor(const nlohmann::json& j, const char* key, Color& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !error.empty()) return;
    // The element types are checked first because get<double>() throws on anything but a number.
    // Values outside 0..1 pass here; toSdl clamps them when drawing.
    if (!it->is_array() || it->size() < 3 || it->size() > 4 ||
        !std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
        error = std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]";
        return;
    }
    out = {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>(),
           it->size() == 4 ? (*it)[3].get<double>() : 1.0};
}

// Read in both directions: name to mode in parseParams, mode to name in toJson. A mode without a
// row here would be written as "normal".
constexpr std::pair<const char*, BlendMode> kBlends[] = {{"normal", BlendMode::Normal},
                                                         {"add", BlendMode::Add},
                                                         {"multiply", BlendMode::Multiply},
                                                         {"screen", BlendMode::Screen}};

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

// On an error the result is only partly filled, so callers must look at `error` before using it.
// textureBase is no key of the file; the caller sets it.
Params parseParams(const nlohmann::json& j, std::string& error) {
    Params p;
    error.clear();
    if (!j.is_object()) {
        error = "parameters must be a JSON object";
        return p;
    }
    read(j, "textureFileName", p.textureFileName, error);
    read(j, "maxParticles", p.maxParticles, error);
    read(j, "emissionRate", p.emissionRate, error);
    read(j, "duration", p.duration, error);
    read(j, "lifetime", p.lifetime, error);
    read(j, "lifetimeVariance", p.lifetimeVariance, error);
    read(j, "speed", p.speed, error);
    read(j, "speedVariance", p.speedVariance, error);
    read(j, "angle", p.angle, error);
    read(j, "angleVariance", p.angleVariance, error);
    read(j, "gravityX", p.gravityX, error);
    read(j, "gravityY", p.gravityY, error);
    read(j, "sourceVarianceX", p.sourceVarianceX, error);
    read(j, "sourceVarianceY", p.sourceVarianceY, error);
    readColor(j, "startColor", p.startColor, error);
    p.finishColor = p.startColor;  // a file without a finish colour keeps its start colour
    readColor(j, "finishColor", p.finishColor, error);
    read(j, "startAlpha", p.startAlpha, error);
    read(j, "finishAlpha", p.finishAlpha, error);
    read(j, "startSize", p.startSize, error);
    read(j, "startSizeVariance", p.startSizeVariance, error);
    read(j, "finishSize", p.finishSize, error);
    std::string blend;
    read(j, "blend", blend, error);
    // Without a blend name, or with an empty one, the default of Params (Add) stays.
    if (!blend.empty() && error.empty()) {
        auto it = std::find_if(std::begin(kBlends), std::end(kBlends),
                               [&](const auto& b) { return blend == b.first; });
        if (it == std::end(kBlends))
            error = "unknown blend \"" + blend + "\"";
        else
            p.blend = it->second;
    }
    // Bounds that keep a bad file from costing unbounded memory or time.
    p.maxParticles = std::clamp(p.maxParticles, 0, 5000);
    // Emitter::advance divides by lifetime when emissionRate is 0, so it must stay above zero. A
    // negative emissionRate becomes 0 below and so also selects that derived rate.
    p.lifetime = std::max(p.lifetime, 0.001);
    p.emissionRate = std::max(p.emissionRate, 0.0);
    return p;
}

// Writes the keys parseParams reads, so the result can be parsed again; textureBase is left out
// and has to be supplied anew.
nlohmann::json toJson(const Params& p) {
    auto color = [](const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); };
    std::string blend = "normal";
    for (const auto& [name, mode] : kBlends)
        if (mode == p.blend) blend = name;
    return {{"textureFileName", p.textureFileName},
            {"maxParticles", p.maxParticles},
            {"emissionRate", p.emissionRate},
            {"duration", p.duration},
            {"lifetime", p.lifetime},
            {"lifetimeVariance", p.lifetimeVariance},
            {"speed", p.speed},
            {"speedVariance", p.speedVariance},
            {"angle", p.angle},
            {"angleVariance", p.angleVariance},
            {"gravityX", p.gravityX},
            {"gravityY", p.gravityY},
            {"sourceVarianceX", p.sourceVarianceX},
            {"sourceVarianceY", p.sourceVarianceY},
            {"startColor", color(p.startColor)},
            {"finishColor", color(p.finishColor)},
            {"startAlpha", p.startAlpha},
            {"finishAlpha", p.finishAlpha},
            {"startSize", p.startSize},
            {"startSizeVariance", p.startSizeVariance},
            {"finishSize", p.finishSize},
            {"blend", blend}};
}

Emitter::Emitter(Params params, std::uint32_t seed) : params_(std::move(params)), random_(seed) {
    if (!params_.textureFileName.empty()) {
        texture_ = display::loadImage(params_.textureFileName, params_.textureBase);
        if (!texture_) log::warn("particles", "no texture " + params_.textureFileName + ", drawing squares");
    }
    // drawSelf uses this inherited field, not params_.blend, so the blend can still be changed on
    // a running emitter.
    blendMode = params_.blend;
    // spawn is only called below maxParticles, so this one allocation is enough.
    particles_.reserve(static_cast<std::size_t>(params_.maxParticles));
}

// The listener holds a bare `this`, so it must not outlive the emitter. After markDeadInternal the
// id is 0 and nothing is removed twice.
Emitter::~Emitter() {
    if (frameId_) frame::removeListener(frameId_);
}

void Emitter::markDeadInternal() {
    if (frameId_) frame::removeListener(frameId_);
    frameId_ = 0;
    DisplayObject::markDeadInternal();
}

// Also restarts a running or stopped emitter: the duration counts from zero again while living
// particles stay. It needs an owning shared_ptr, since weak_from_this() is empty inside the
// constructor; newEmitter therefore calls it after make_shared.
void Emitter::start() {
    emitting_ = true;
    elapsed_ = 0;
    owed_ = 0;
    lastTime_ = loop::now();
    if (frameId_ || isDead()) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // Time from the clock, not frame deltas, so the first frame after a start counts in full.
    frameId_ = frame::addListener(
        [this, self](const frame::FrameEvent&) {
            if (!isAlive(self)) return;
            const double now = loop::now();
            advance(now - lastTime_);
            lastTime_ = now;
        },
        self);
}

// The frame listener stays, so remaining particles go on ageing and a later start() finds it in
// place.
void Emitter::stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Even spread around base: 90 with variance 10 gives 80 to 100. A zero variance draws no random
// number, so making one non-zero shifts all later values of the same seed.
double Emitter::vary(double base, double variance) {
    if (variance == 0) return base;
    std::uniform_real_distribution<double> d(-1, 1);
    return base + variance * d(random_);
}

// The order of the vary calls is part of what a seed produces; swapping two of them changes every
// effect that uses both variances.
void Emitter::spawn() {
    const double a = vary(params_.angle, params_.angleVariance) * std::numbers::pi / 180;
    const double v = vary(params_.speed, params_.speedVariance);
    Particle p;
    p.x = vary(0, params_.sourceVarianceX);
    p.y = vary(0, params_.sourceVarianceY);
    p.vx = std::cos(a) * v;
    p.vy = -std::sin(a) * v;  // angles count upward, the screen's y runs down
    p.age = 0;
    // A variance larger than the lifetime could give zero or less, and drawSelf divides by life.
    p.life = std::max(vary(params_.lifetime, params_.lifetimeVariance), 0.001);
    p.size0 = std::max(vary(params_.startSize, params_.startSizeVariance), 0.0);
    p.size1 = std::max(params_.finishSize, 0.0);
    particles_.push_back(p);
}

void Emitter::advance(double ms) {
    const double dt = std::max(ms, 0.0) / 1000;
    if (dt <= 0) return;
    // Velocity changes before position, so gravity already acts on this step's movement. Particles
    // born below are not moved until the next step.
    for (auto& p : particles_) {
        p.age += dt;
        p.vx += params_.gravityX * dt;
        p.vy += params_.gravityY * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    // Done before emission, so the places of expired particles can be refilled in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life - kSlack; });
    if (!emitting_) return;
    elapsed_ += dt;
    const double rate =
        params_.emissionRate > 0 ? params_.emissionRate : params_.maxParticles / params_.lifetime;
    // Fractions of a particle carry over. At 100 per second and 60 frames, 1.67 are owed on the
    // first frame: one is born and 0.67 stays; the next reaches 2.33 and bears two, the third 2.0
    // and two more.
    owed_ += rate * dt;
    while (owed_ >= 1 - kSlack) {
        owed_ -= 1;
        // A birth that finds the emitter full is dropped, not postponed; its debt is paid all the
        // same, or a burst would follow once places came free.
        if (particleCount() < params_.maxParticles) spawn();
    }
    // Checked after spawning, so the step that reaches the end still emits, and a duration of 0
    // emits for one step. A negative duration never ends.
    if (params_.duration >= 0 && elapsed_ >= params_.duration - kSlack) emitting_ = false;
}

void Emitter::drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const {
    if (particles_.empty()) return;
    SDL_Texture* tex =
        texture_ ? texture_->texture(ctx.target, ctx.renderer) : nullptr;
    for (const auto& p : particles_) {
        const double t = p.age / p.life;
        const double size = lerp(p.size0, p.size1, t);
        if (size <= 0) continue;
        // Colour alpha and the separate alpha are multiplied at each end, then blended: 0.5 * 1 at
        // birth and 1 * 0 at the end give 0.25 halfway. fillColor tints the whole effect.
        const Color c{
            lerp(params_.startColor.r, params_.finishColor.r, t) * fillColor.r,
            lerp(params_.startColor.g, params_.finishColor.g, t) * fillColor.g,
            lerp(params_.startColor.b, params_.finishColor.b, t) * fillColor.b,
            lerp(params_.startColor.a * params_.startAlpha, params_.finishColor.a * params_.finishAlpha, t) *
                fillColor.a};
        const SDL_Color sc = render::toSdl(c, alpha);
        if (sc.a == 0) continue;
        // Scales a unit square centred on the particle: size 32 at x = 10 spans -6 to 26 in the
        // emitter's space.
        const Affine at = m * Affine{size, 0, 0, size, p.x, p.y};
        const Bounds unit{-0.5, -0.5, 0.5, 0.5};
        if (!render::visibleRect(ctx, at, unit)) continue;
        if (tex) {
            render::drawTexture(ctx, tex, nullptr, at, unit, sc, sc, blendMode);
        } else {
            const Point square[4] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
            render::drawConvex(ctx, at, square, 4, sc, blendMode);
        }
    }
}

std::shared_ptr<Emitter> newEmitter(Group* parent, const Params& params) {
    auto emitter = std::make_shared<Emitter>(params, ++recorded().made);
    display::place(parent, emitter, 0, 0);
    emitter->start();
    // Only tests read the records; a long session in the window keeps none.
    if (backend::isHeadless()) {
        dropEnded();
        recordList().push_back({"", params, emitter});
    }
    return emitter;
}

// Everything is checked before an emitter is made, so a bad file adds nothing to the parent and
// uses up no seed.
std::shared_ptr<Emitter> newEmitter(Group* parent, const std::string& path, display::BaseDir base) {
    const std::string file = display::resolvePath(path, base);
    auto text = fs::readFile(file);
    if (!text) {
        log::warn("particles", "no emitter file " + path);
        return nullptr;
    }
    auto json = codec::parseJson(*text);
    std::string error;
    Params params = parseParams(json, error);
    params.textureBase = base;  // a downloaded effect brings its texture along
    // A discarded value is no object either, so this replaces parseParams' less exact message.
    if (json.is_discarded()) error = "not JSON";
    if (!error.empty()) {
        log::warn("particles", path + ": " + error);
        return nullptr;
    }
    auto emitter = newEmitter(parent, params);
    // The call above has just appended this emitter's record with an empty path, so the last one
    // is the right one.
    if (backend::isHeadless()) recordList().back().path = path;
    return emitter;
}

// The list is live: the next emitter made or a reset changes it, so references to its elements
// should not be kept.
const std::vector<Record>& records() {
    return recordList();
}

}  // namespace engine::particles
