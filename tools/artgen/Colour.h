#pragma once
// Colours of the placeholder art: parsing, mixing and the contrast rule labels are held to.
#include <cstdint>
#include <string>

namespace artgen {

struct Colour {
    double r = 0.5, g = 0.5, b = 0.5, a = 1;  // 0..1, not premultiplied

    static Colour rgb(std::uint32_t hex, double alpha = 1) {
        return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
    }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    std::string hex() const;  // "RRGGBB", or "RRGGBBAA" when not opaque
};

// "RRGGBB" or "RRGGBBAA" ("#" allowed in front); false when it is neither.
bool parseColour(const std::string& text, Colour& out);

Colour mix(const Colour& a, const Colour& b, double t);  // t = 0 gives a
Colour lighter(const Colour& c, double amount);           // towards white
Colour darker(const Colour& c, double amount);            // towards black
// `top` drawn over an opaque `under` at its own alpha.
Colour over(const Colour& top, const Colour& under);

double luminance(const Colour& c);
// WCAG contrast ratio of two opaque colours, 1 to 21.
double contrast(const Colour& a, const Colour& b);

// `c` lightened or darkened, as little as it takes, until it contrasts `against` by `ratio`.
Colour readableOn(const Colour& c, const Colour& against, double ratio = 4.6);

// Labels must reach this against what they are drawn on.
inline constexpr double kLabelContrast = 4.5;

// A stable number of its own for every text (stable across runs and machines, unlike std::hash).
std::uint32_t stableHash(const std::string& text);

// Deterministic pseudo-random numbers for drawing.
class Random {
  public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double next() {  // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffffff) / double(0x1000000);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return n <= 0 ? 0 : int(next() * n) % n; }

  private:
    std::uint32_t state_;
};

}  // namespace artgen
