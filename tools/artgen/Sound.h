#pragma once
// Placeholder sounds: a short tone written in the format the file's name says (".wav" RIFF PCM,
// ".mp3" MPEG audio, ".ogg" Ogg Vorbis), so that every decoder reads what it expects.
#include <string>

namespace artgen {

// False when the extension names no format we write, or the file cannot be written.
bool saveTone(const std::string& path, int milliseconds, int hertz);

}  // namespace artgen
