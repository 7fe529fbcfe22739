#pragma once
// Writing pictures, and the colour a picture gets when its entry names none.
#include <SDL.h>

#include <string>

#include "tools/artgen/Colour.h"

namespace artgen {

// Writes the picture as PNG, or as JPEG when the path ends in ".jpg"/".jpeg". False on failure.
bool savePicture(SDL_Surface* surface, const std::string& path);

// A stable colour of its own for every path, so neighbouring placeholders differ.
Colour colourOf(const std::string& path);

}  // namespace artgen
