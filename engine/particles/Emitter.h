#pragma once
// Particle emitters from JSON parameter files (format in docs/engine-widgets.md). Particles
// live in the emitter's local space, advance on the loop clock and draw as textured quads.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/Factory.h"
#include "engine/render/Texture.h"
#include "engine/time/Frame.h"

namespace engine::particles {

struct Params {
    std::string textureFileName;                                // "" or missing: plain squares
    display::BaseDir textureBase = display::BaseDir::Resource;  // where textureFileName is found
    int maxParticles = 100;
    double emissionRate = 0;                    // per second; 0 = maxParticles / lifetime
    double duration = -1;                       // seconds of emission; -1 for ever
    double lifetime = 1, lifetimeVariance = 0;  // seconds
    double speed = 100, speedVariance = 0;      // points per second
    double angle = 90, angleVariance = 0;       // degrees, 0 = right, 90 = up
    double gravityX = 0, gravityY = 0;          // points per second², y down
    double sourceVarianceX = 0, sourceVarianceY = 0;
    Color startColor{1, 1, 1, 1}, finishColor{1, 1, 1, 1};
    double startAlpha = 1, finishAlpha = 0;
    double startSize = 32, startSizeVariance = 0, finishSize = 32;  // points
    BlendMode blend = BlendMode::Add;
};

// Reads parameters from a parsed file; unknown keys are ignored, a key of the wrong type is an
// error (empty `error` on success).
Params parseParams(const nlohmann::json& json, std::string& error);
nlohmann::json toJson(const Params& params);

class Emitter : public DisplayObject {
  public:
    explicit Emitter(Params params, std::uint32_t seed = 1);
    ~Emitter() override;
    const char* typeName() const override { return "emitter"; }

    const Params& params() const { return params_; }
    // Emission starts at once; stop lets the living particles finish (clear removes them).
    void start();
    void stop(bool clear = false);
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances by `ms` (the frame listener does this with the loop clock's progress).
    void advance(double ms);

    bool localBounds(Bounds&) const override { return false; }
    bool hitTestLocal(double, double) const override { return false; }
    void drawSelf(render::DrawContext& ctx, const Affine& m, double alpha) const override;
    void markDeadInternal() override;

  private:
    struct Particle {
        double x, y, vx, vy, age, life, size0, size1;
    };
    double vary(double base, double variance);
    void spawn();

    Params params_;
    render::ImagePtr texture_;
    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool emitting_ = true;
    double elapsed_ = 0, owed_ = 0, lastTime_ = 0;
    frame::FrameListenerId frameId_ = 0;
};

// Null (and logged) when the file is missing or its parameters are bad.
std::shared_ptr<Emitter> newEmitter(Group* parent, const std::string& path,
                                    display::BaseDir base = display::BaseDir::Resource);
std::shared_ptr<Emitter> newEmitter(Group* parent, const Params& params);

// Headless: the emitters made since the last test reset, with the file each came from ("" for
// made from parameters), so tests can see which effects a screen started. Records of emitters
// that are gone are dropped when the next one is made.
struct Record {
    std::string path;
    Params params;
    std::weak_ptr<Emitter> emitter;
};
const std::vector<Record>& records();

}  // namespace engine::particles
