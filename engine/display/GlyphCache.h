#pragma once
// The font library's caches of drawn glyphs: one per open font and size, each up to 256 glyphs,
// filling with every new character shown.

namespace engine::display {

// Empties every open font's cache: called when a screen goes, so that what they hold is what
// the screens in use drew, not every character shown since the start.
void dropGlyphCaches();

}  // namespace engine::display
