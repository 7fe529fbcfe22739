#pragma once
// Where the alliance screens' pictures lie, and the colours of their texts.
#include <string>

namespace scene::map::allianceArt {

inline std::string art(const std::string& path) {
    return "assets/image/scene/alliance/" + path;
}

// Dark ink on the light panels, light on the dark bands.
inline constexpr const char* kInk = "3a2210";
inline constexpr const char* kPaleInk = "fff2cc";
inline constexpr const char* kGreen = "00d122";
inline constexpr const char* kDarkGreen = "1f7a1f";
inline constexpr const char* kRed = "c81e1e";
inline constexpr const char* kBrightRed = "ff5a5a";  // red that reads on the dark rows
inline constexpr const char* kDeepRed = "8b0a0a";    // red that reads on the light boxes

// The panel of every alliance dialog and its content width.
inline constexpr const char* kPanel = "assets/image/image9/image4.png";

}  // namespace scene::map::allianceArt
