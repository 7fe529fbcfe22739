#pragma once
// Particle emitters from JSON parameter files under "assets/particle/", each file read once.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/DisplayObject.h"
#include "engine/display/Factory.h"

namespace particleDesigner {

// The parameters of the file (cached by absolute path), with textureFileName replaced by the
// texture beside the file: "17_1.json" uses "1.png", "5.json" "5.png". Null when the file is
// missing or does not parse; nothing is cached then.
std::shared_ptr<const nlohmann::json> loadParams(
    const std::string& path, engine::display::BaseDir base = engine::display::BaseDir::Resource);

// The texture path a parameter file uses.
std::string textureFor(const std::string& path);

// An emitter group carrying its (shared) parameters, with the engine emitter that draws them
// inside; an empty group when there are none.
class Emitter : public engine::Group {
  public:
    const char* typeName() const override { return "emitter"; }
    std::shared_ptr<const nlohmann::json> params;
};
engine::GroupPtr newEmitter(const std::string& path,
                            engine::display::BaseDir base = engine::display::BaseDir::Resource);

}  // namespace particleDesigner
