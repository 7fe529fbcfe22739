#pragma once
// Files and directories: the resource, documents and temporary folders and the plain
// file operations the game uses. Every operation reports failure by its result; none throws.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::fs {

enum class Base { Resource, Documents, Temporary };

// Default per-user documents folder: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>.
std::string defaultDocumentsDir(const std::string& appName);

// The folder holding the installed "assets" folder: the executable's folder or its parent,
// whichever has one (the build puts binaries in bin/ beside assets/); else the executable's.
std::string defaultResourceRoot();

// Sets engine::paths: resources under resourceRoot ("" for the default above), documents in dataDir (or the
// default above), temporary files in a per-user folder under $TMPDIR. Creates documents and temp. Returns
// false when a folder cannot be created.
bool initDirectories(const std::string& appName, const std::string& resourceRoot,
                     const std::optional<std::string>& dataDir);

// Folder of the running executable ("" when unknown).
std::string executableDir();

// Absolute path of `relative` inside one of the three folders; an absolute `relative` is
// returned unchanged (the game passes both forms).
std::string pathFor(const std::string& relative, Base base);

// True when `relative` is a non-empty path without absolute parts, "..", "." pieces,
// backslashes, NUL or control characters: safe to place under a folder.
bool isSafeRelative(std::string_view relative);
// root + "/" + relative when isSafeRelative(relative), else absent.
std::optional<std::string> containedPath(const std::string& root, std::string_view relative);

// Parent folder of a path ("" for a bare name).
std::string parentOf(const std::string& path);
// Last piece of a path.
std::string baseName(const std::string& path);

std::optional<std::string> readFile(const std::string& path);
// Replaces the file's content.
bool writeFile(const std::string& path, std::string_view data);
// Writes to a temporary name beside the file, flushes it to disk and renames it over the
// file, so a crash leaves the old or the new content, never half of it.
bool writeFileAtomic(const std::string& path, std::string_view data);
bool appendFile(const std::string& path, std::string_view data);
bool removeFile(const std::string& path);
// Replaces an existing file at `to` (same filesystem only).
bool renameFile(const std::string& from, const std::string& to);
// Copies a regular file as writeFileAtomic writes: under a temporary name beside `to`, flushed,
// then renamed over `to`. The source stays.
bool copyFileDurable(const std::string& from, const std::string& to);
// Renames `from` to `to`; across filesystems (where a rename cannot) it copies durably and then
// removes the source. A failure leaves `to` as it was.
bool moveFile(const std::string& from, const std::string& to);

// One level; true when it exists afterwards.
bool makeDir(const std::string& path);
// Every missing level along the path.
bool makeDirs(const std::string& path);
// Deletes the folder and everything below it. A link is removed as a link: nothing it
// points to is touched, at any depth. A missing folder counts as removed.
bool removeDir(const std::string& path);

// Names in the folder (no "." or ".."), sorted; empty when it cannot be read.
std::vector<std::string> list(const std::string& path);

struct Attributes {
    enum class Mode { File, Directory, Other } mode = Mode::Other;
    std::uint64_t size = 0;
    std::int64_t modification = 0;  // seconds since the epoch
};
// Attributes of the path itself (a link is not followed); absent when it does not exist.
std::optional<Attributes> attributes(const std::string& path);

// The path can be opened for reading; a directory counts.
bool exists(const std::string& path);
bool isDirectory(const std::string& path);

// Held while SDL's image and sound decoders open and read their files: an image decoding on a
// worker beside a sound load on the main thread left the sound reading bytes that were not its own.
std::mutex& decoderLock();

}  // namespace engine::fs
