#pragma once
// A run of differently coloured texts wrapped into lines within a width.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Text.h"
#include "ui/ui.h"

namespace ui {

// A text in the default colour, or {text, colour, keep}: keep 1 starts the entry on a new line
// when it does not fit whole into the rest of the current line.
struct MultiTextEntry {
    MultiTextEntry(std::string t) : text(std::move(t)) {}
    MultiTextEntry(const char* t) : text(t) {}
    MultiTextEntry(std::string t, engine::Color c, int k = 0) : text(std::move(t)), color(c), keep(k) {}
    std::string text;
    std::optional<engine::Color> color;
    int keep = 0;
};

struct MultiTextOptions {
    std::vector<MultiTextEntry> texts{};
    double width = 0;
    double size = 0;
    double yDis = 0;  // extra space between lines
    std::string font = _DefaultFont;
    std::optional<engine::Color> defaultColor{};  // the named colour "lightWhite" when absent
};

class MultiText : public engine::Group, public Widget {
  public:
    const char* className() const override { return "MultiText"; }

    // Pieces of line n (from 1) at lineObject[n - 1], in order.
    std::vector<std::vector<std::shared_ptr<engine::Text>>> lineObject;
    int lineNum = 0;
    const std::vector<std::shared_ptr<engine::Text>>& line(int position) const {
        return lineObject.at(position - 1);
    }
};

// Made on the stage.
std::shared_ptr<MultiText> newMultiText(const MultiTextOptions& options);

}  // namespace ui
