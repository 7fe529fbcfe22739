#pragma once
// Directory handling for the caches in the documents directory. Paths are full paths, as the
// platform's path lookup gives them.
#include <string>
#include <string_view>
#include <vector>

namespace filelib {

// Makes every missing directory along the path, the last piece included. True when the whole
// path exists as a directory afterwards.
bool mkdir(const std::string& path);

// Deletes everything below the directory and then the directory itself, when it exists.
// Links are removed as links, never followed. Refuses (returns false, deletes nothing) any path
// that is not strictly inside the documents directory. True when nothing of it is left.
bool removeDir(const std::string& path);

// True when the path can be opened for reading (a directory counts).
bool isFileExist(const std::string& path);

// Deletes the file; a failure is ignored.
void removeFile(const std::string& path);

// As common::split: the pieces between occurrences of the separator (plain text), empty pieces
// included; always at least one piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);

}  // namespace filelib
