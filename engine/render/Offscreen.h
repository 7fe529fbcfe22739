#pragma once
// The offscreen (headless and screenshot) renderer made ahead of the first frame.
namespace engine::render {

// Makes it now, if it is not there yet, and names it the target's current renderer: the images
// a headless start loads before its first frame then decode straight into its textures.
void prepareOffscreen();

}  // namespace engine::render
