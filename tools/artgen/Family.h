#pragma once
// The families of placeholder pictures: each draws what its pictures stand for (a figure, a
// building, a glow, a button...) from rules of its own and the entry's fields.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Label.h"

namespace artgen {

// One manifest entry as the families read it.
struct Spec {
    std::string path;
    std::string family;
    int width = 0, height = 0;
    Colour colour;               // the entry's colour, or one of the path's own
    bool colourGiven = false;
    std::string label;           // "" for none
    const nlohmann::json* entry = nullptr;
    std::uint32_t seed = 0;      // stable per path (or the entry's "seed")
    int number = -1;             // the number the file is named by ("12.png", "role4.png"), -1 if none

    std::string text(const char* field, const std::string& fallback = "") const;
    double num(const char* field, double fallback) const;
    std::string stem() const;    // file name without folders and extension
    bool pathHas(const char* part) const { return path.find(part) != std::string::npos; }
};

// What a drawing produced besides its pixels.
struct Drawn {
    std::vector<Label> labels;
};

// What a family may use while drawing: the label font, the entry's own label style, and the
// other entries (pictures that carry content draw them: the city map its buildings).
struct Studio {
    const Font& font;
    std::function<const Spec*(const std::string&)> find;
    LabelStyle labelStyle;  // from the entry: "labelColour", "labelSize"
};

using Drawer = std::function<void(Canvas&, const Spec&, Studio&, Drawn&)>;

// One frame of a sheet: drawn in the frame's source coordinates (the untrimmed picture).
struct FrameSpec {
    std::string name;        // "b_walk/3", "head/1001", "5"
    int index = 0;           // 0-based among the sheet's frames of the same sequence
    int count = 1;           // frames in that sequence
    double phase = 0;        // index / count, 0..1
    double width = 0, height = 0;  // source size
};
using FrameDrawer = std::function<void(Canvas&, const Spec&, const FrameSpec&, Studio&)>;

// The family of an entry: its "family" field, else the rule of its path (docs/art-pipeline.md).
std::string familyOf(const nlohmann::json& entry, const std::string& path, const std::string& kind);

// Registered families; null when unknown.
const Drawer* imageFamily(const std::string& name);
const FrameDrawer* sheetFamily(const std::string& name);
std::vector<std::string> familyNames();

// Registration, one call per family at start-up (each family file has a register function).
void addImageFamily(const std::string& name, Drawer d);
void addSheetFamily(const std::string& name, FrameDrawer d);
void registerFamilies();

// Shared look: the labelled plate most families put their meaning on.
Label plateLabel(Canvas& c, const Spec& s, Studio& st, const Box& area, LabelStyle style = {});

}  // namespace artgen
