#pragma once
// Where the engine finds its files. Set once at start-up (engine/fs fills the defaults).
#include <string>

namespace engine::paths {

// Read-only installed assets; layout and image paths such as "assets/image/x.png" are
// resolved against its parent, so the folder itself is named "assets".
const std::string& resourceRoot();
void setResourceRoot(std::string dir);

// Per-user documents folder (save, patches, caches, logs).
const std::string& documentsDir();
void setDocumentsDir(std::string dir);

// Scratch folder.
const std::string& tempDir();
void setTempDir(std::string dir);

// Absolute path of a resource path such as "assets/pglh.ttf".
std::string resource(const std::string& relative);
// Absolute path inside the documents folder.
std::string document(const std::string& relative);

}  // namespace engine::paths
