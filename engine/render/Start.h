#pragma once
// What the engine's start sets up for images and drawing.
namespace engine::render {

// SDL's allocations of 2 MB and more (surfaces and software textures: the pictures, the frame)
// are mapped on their own at 2 MB boundaries and asked to be backed by huge pages where the
// system allows it: a new 750 x 1334 picture then faults in as two pages rather than a thousand
// (and holds 5 % more). Smaller ones, and the blocks SDL made before, stay the C library's.
// Called before SDL starts; nothing under the address sanitizer.
void useLargePages();

// Makes the offscreen renderer now, if it is not there yet, and names it the target's current
// renderer: the images a headless start loads before its first frame then decode straight into
// its textures.
void prepareOffscreen();

}  // namespace engine::render
