/*
 * Keeps three base folders in process-wide strings and joins relative paths onto two of them. The
 * getters return references to those strings, so a later setter changes what a held reference
 * shows.
 */
#include "engine/core/Paths.h"

namespace engine::paths {
namespace {
std::string gResourceRoot = ".";
std::string gDocuments = ".";
std::string gTemp = "/tmp";

std::string join(const std::string& dir, const std::string& relative) {
    if (relative.empty()) return dir;
    // An absolute path ignores dir, so "/a/b.png" comes back unchanged whatever folder is set.
    if (relative.front() == '/') return relative;
    if (dir.empty() || dir.back() == '/') return dir + relative;
    return dir + "/" + relative;
}
}  // namespace

const std::string& resourceRoot() { return gResourceRoot; }
void setResourceRoot(std::string dir) { gResourceRoot = std::move(dir); }
const std::string& documentsDir() { return gDocuments; }
void setDocumentsDir(std::string dir) { gDocuments = std::move(dir); }
const std::string& tempDir() { return gTemp; }
void setTempDir(std::string dir) { gTemp = std::move(dir); }

std::string resource(const std::string& relative) { return join(gResourceRoot, relative); }
std::string document(const std::string& relative) { return join(gDocuments, relative); }

}  // namespace engine::paths
