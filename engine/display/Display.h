#pragma once
// Everything of the display tree in one include.
#include "engine/display/Container.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Sprite.h"
#include "engine/display/Text.h"
