/*
 * Converts colours to and from hex text, blends them, measures the contrast of two colours and
 * hashes text to a number. lighter and darker are mixes towards white and black; readableOn
 * repeats one of them until contrast, which rests on luminance, reaches the ratio asked for.
 */
#include "tools/artgen/Colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

std::string Colour::hex() const {
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[10];
    if (a >= 1)
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(r), byte(g), byte(b));
    else
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

bool parseColour(const std::string& text, Colour& out) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if ((hex.size() != 6 && hex.size() != 8) ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // The checks above leave only hex digits, so stoi cannot throw, and byte(3) is read only when
    // there are eight of them.
    auto byte = [&](int i) { return std::stoi(hex.substr(i * 2, 2), nullptr, 16) / 255.0; };
    out = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0};
    return true;
}

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour lighter(const Colour& c, double amount) {
    // The target carries c's own alpha, so only the colour channels move.
    return mix(c, {1, 1, 1, c.a}, amount);
}

Colour darker(const Colour& c, double amount) {
    return mix(c, {0, 0, 0, c.a}, amount);
}

Colour over(const Colour& top, const Colour& under) {
    const double t = std::clamp(top.a, 0.0, 1.0);
    return {top.r * t + under.r * (1 - t), top.g * t + under.g * (1 - t), top.b * t + under.b * (1 - t), 1};
}

namespace {
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double luminance(const Colour& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(const Colour& a, const Colour& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour readableOn(const Colour& c, const Colour& against, double ratio) {
    // 0.18 is about where white and black contrast equally: 1.05 / 0.23 and 0.23 / 0.05 are both
    // near 4.6.
    const bool up = luminance(against) < 0.18;
    Colour out = c;
    // Each step covers 15% of the distance left, so after 20 steps about 4% remains (0.85^20) and
    // a high ratio can still be missed.
    for (int i = 0; i < 20 && contrast(out, against) < ratio; ++i) out = up ? lighter(out, 0.15) : darker(out, 0.15);
    return out;
}

std::uint32_t stableHash(const std::string& text) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace artgen
