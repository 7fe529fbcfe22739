/*
 * Lays out coloured texts as lines of separate text objects. Each entry is split at its line
 * breaks, breakPart() cuts the parts to the room left, and the x, y position carries over between
 * entries, so texts of different colours can share a line.
 */
#include "ui/module/multiText.h"

#include "gamelib/gColor.h"
#include "tools/common.h"
#include "ui/module/strokeText.h"

namespace ui {

namespace {

// Measures with one hidden text that is reused for every query and removed when the measurer goes
// out of scope.
class Measurer {
  public:
    Measurer(const std::string& font, double size) {
        engine::TextOptions options;
        options.font = font;
        options.fontSize = size;
        probe_ = engine::display::newText(options);
        probe_->isVisible = false;
    }
    ~Measurer() { probe_->removeSelf(); }
    double width(const std::string& text) {
        if (text.empty()) return 0;
        probe_->setText(text);
        return probe_->width();
    }

  private:
    std::shared_ptr<engine::Text> probe_;
};

struct Pieces {
    std::vector<std::string> pieces;
    bool forced = false;  // the first piece must start a new line
};

// With width 100, x0 = 70 and characters 20 wide, "abc" becomes "a" and "bc": the first ends at
// 90, the second starts over at 0. If not even the first character fits, the first piece is empty.
Pieces breakPart(Measurer& measure, const std::string& part, double x0, double width, bool keep) {
    Pieces out;
    // A kept part moves to a new line whole when the rest of this one is too short; it is still
    // cut if it exceeds a full line.
    if (keep && measure.width(part) > width - x0) {
        out.forced = true;
        x0 = 0;
    }
    std::string piece;
    for (const auto& ch : common::ustring(part)) {
        if (measure.width(piece + ch) + x0 > width) {
            out.pieces.push_back(piece);
            piece = ch;
            x0 = 0;
        } else {
            piece += ch;
        }
    }
    out.pieces.push_back(piece);
    return out;
}

}  // namespace

std::shared_ptr<MultiText> newMultiText(const MultiTextOptions& options) {
    auto multi = std::make_shared<MultiText>();
    engine::stage()->insert(multi);
    const engine::Color fallback = options.defaultColor.value_or(*gColor::getColor("lightWhite"));
    Measurer measure(options.font, options.size);
    int lineNo = 1;
    double x = 0, y = 0;
    // The first line exists from the start, so back() below has something to return.
    multi->lineObject.emplace_back();
    for (const auto& entry : options.texts) {
        const engine::Color color = entry.color.value_or(fallback);
        const auto parts = common::split(entry.text, "\n");
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p > 0) x = 0;
            auto broken = breakPart(measure, parts[p], x, options.width, entry.keep == 1);
            for (size_t i = 0; i < broken.pieces.size(); ++i) {
                const auto& text = broken.pieces[i];
                auto piece = makeWidgetText(*multi, text, options.font, options.size);
                piece->setFillColor(color.r, color.g, color.b, color.a);
                piece->anchorX = piece->anchorY = 0;
                const double w = text.empty() ? 0 : piece->width();
                // Only first pieces need forcing. A later one begins with the character that did
                // not fit, so x + w already exceeds the width.
                const bool forced = i == 0 && (p > 0 || broken.forced);
                if (forced || x + w > options.width) {
                    x = 0;
                    // The step down is the height of the piece that opens the new line, plus yDis.
                    y += piece->height() + options.yDis;
                    ++lineNo;
                    multi->lineObject.emplace_back();
                }
                piece->x = x;
                piece->y = y;
                x += w;
                multi->lineObject.back().push_back(piece);
            }
        }
    }
    multi->lineNum = lineNo;
    return multi;
}

}  // namespace ui
