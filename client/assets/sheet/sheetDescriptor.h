#pragma once
// Sheet descriptors: where each frame of a packed sheet image lies. Each is a data module named
// by its sheet path with "/" read as "." ("assets.sheet.effect.bong1" describes
// "assets/sheet/effect/bong1.png"), loaded once and kept for the run.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/Image.h"

namespace sheetDescriptor {

class Descriptor {
  public:
    // The frame list (positions from 1 are the frame numbers) and the content size, as the
    // engine's image sheet takes them.
    engine::SheetOptions sheet;
    // Frame name -> frame number; names compare as exact text ("1" and "01" differ).
    std::map<std::string, int, std::less<>> frameIndex;

    const engine::SheetOptions& getSheet() const { return sheet; }
    std::optional<int> getFrameIndex(std::string_view name) const;
};

// "assets/sheet/effect/bong1" -> "assets.sheet.effect.bong1".
std::string moduleName(std::string_view sheetPath);

// The descriptor of a sheet path, or null (logged once) when no valid descriptor exists. A
// descriptor whose frames or index are malformed counts as missing: a bad data file must not
// reach the image sheet.
std::shared_ptr<const Descriptor> load(const std::string& sheetPath);

// The image sheet over "<sheetPath>.png" built from the descriptor; null when either is missing.
engine::SheetPtr buildSheet(const std::string& sheetPath, const Descriptor& descriptor);

// Forgets the loaded descriptors (tests that swap data modules).
void resetForTests();

}  // namespace sheetDescriptor
