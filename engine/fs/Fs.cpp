/*
 * Wraps POSIX file calls and reports failure through return values: false, nullopt or an empty
 * result. Startup sets the resource, documents and temporary folders in `paths`, and pathFor later
 * resolves names against them. Plain writes go straight to the target, while atomic writes and
 * copies share one routine that fills a temporary file, flushes it and renames it into place.
 * Moves try a rename first and fall back on that copy between filesystems. Folders are removed
 * depth first through open descriptors, so links are deleted and not entered.
 */
#include "engine/fs/Fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Paths.h"
#include "engine/system/Log.h"

namespace engine::fs {
namespace {

// An empty `dir` leaves the name relative to the working directory. Both "/data" and "/data/"
// joined with "x" give "/data/x"; a slash at the start of `relative` is not removed.
std::string join(const std::string& dir, std::string_view relative) {
    if (dir.empty()) return std::string(relative);
    if (dir.back() == '/') return dir + std::string(relative);
    return dir + "/" + std::string(relative);
}

// One write may take only part of the data: if 60 of 100 bytes go out, the view shrinks to the
// last 40 and the loop goes on. A signal before any byte was written only causes a retry. Empty
// data succeeds without a call.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool writeWithFlags(const std::string& path, std::string_view data, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, data);
    // close comes first in the expression so that the descriptor is released even after a failed
    // write. Its result counts because some filesystems report write errors only then.
    return (::close(fd) == 0) && ok;
}

// Own, private folder for scratch files; refuses a link or someone else's folder.
bool makePrivateDir(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test. This check
    // also covers the case where mkdir found the name already taken.
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Empties the folder open at `dirFd` (which it closes) without following any link.
bool removeContents(int dirFd) {
    // From here the stream owns the descriptor and closedir releases it; a second close would be
    // wrong. The number stays usable for the calls relative to the folder until then.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // One failed entry does not end the loop: the rest is still removed and the result
            // tells that something stayed.
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The order matters: the recursive call empties and closes `child`, and only an empty
            // folder can be removed by AT_REMOVEDIR.
            if (child < 0 || !removeContents(child) || ::unlinkat(dirFd, name, AT_REMOVEDIR) != 0) ok = false;
        } else if (::unlinkat(dirFd, name, 0) != 0) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

std::string defaultDocumentsDir(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only absolute values count; a relative one is passed over. With HOME=/home/a and the app
    // name "game", the result is /home/a/.local/share/game, and with neither variable usable it is
    // ./game.
    if (xdg && xdg[0] == '/') return join(xdg, appName);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return join(join(home, ".local/share"), appName);
    return join(".", appName);
}

std::string defaultResourceRoot() {
    const std::string exe = executableDir();
    // For a program in /opt/game/bin this tries that folder and then /opt/game, taking the first
    // that holds "assets". If the program's own path cannot be read, both candidates are empty and
    // so is the result.
    for (const std::string& dir : {exe, parentOf(exe)})
        if (!dir.empty() && isDirectory(join(dir, "assets"))) return dir;
    return exe;
}

// The paths are set before the folders are created and stay set when creation fails; false then
// only reports the failure. Trouble with the documents folder does not keep the temporary one from
// being tried.
bool initDirectories(const std::string& appName, const std::string& resourceRoot,
                     const std::optional<std::string>& dataDir) {
    paths::setResourceRoot(resourceRoot.empty() ? defaultResourceRoot() : resourceRoot);
    const std::string docs = dataDir ? *dataDir : defaultDocumentsDir(appName);
    paths::setDocumentsDir(docs);
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmpRoot = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    // The user id keeps users of a shared /tmp apart: "game" for user 1000 becomes /tmp/game-1000.
    // Without it, the owner check in makePrivateDir would fail for the second user.
    const std::string temp = join(tmpRoot, appName + "-" + std::to_string(::getuid()));
    paths::setTempDir(temp);
    bool ok = true;
    if (!makeDirs(docs)) {
        log::warn("fs", "cannot create the documents folder " + docs);
        ok = false;
    }
    if (!makePrivateDir(temp)) {
        log::warn("fs", "cannot create the temporary folder " + temp);
        ok = false;
    }
    return ok;
}

std::string executableDir() {
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "";
    return parentOf(std::string(buf, static_cast<size_t>(n)));
}

std::string pathFor(const std::string& relative, Base base) {
    if (!relative.empty() && relative.front() == '/') return relative;
    switch (base) {
        case Base::Resource:
            return paths::resource(relative);
        case Base::Documents:
            return paths::document(relative);
        case Base::Temporary:
            return join(paths::tempDir(), relative);
    }
    return relative;
}

// Judges the text alone, without looking at the disk. "a/b/" and "..a" pass; "a//b", "a/../b",
// "/a" and the empty string do not.
bool isSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    for (const char c : relative)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    size_t start = 0;
    // The "<=" lets the empty piece after a final slash be looked at: for "a/", `start` becomes 2,
    // equal to the size, and the piece is empty with `end` at the size, which is allowed.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view piece = relative.substr(start, end - start);
        // An empty piece is only allowed as the trailing slash of a folder name.
        if ((piece.empty() && end != relative.size()) || piece == "." || piece == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> containedPath(const std::string& root, std::string_view relative) {
    if (!isSafeRelative(relative)) return std::nullopt;
    return join(root, relative);
}

// "/a/b/" gives "/a", "/a" gives "/", and "/" stays "/". A bare name gives "", which callers must
// read as the working directory, as syncFolderOf does.
std::string parentOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string baseName(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // "/a/b/" gives "b"; the root gives an empty name.
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::optional<std::string> readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // The size is only a hint for the buffer. Reading goes on until read returns 0, so files that
    // report size 0, as many under /proc do, or that grow meanwhile are still read to their end.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

// The old content is gone as soon as the file is opened; use writeFileAtomic where it must survive
// a failed write.
bool writeFile(const std::string& path, std::string_view data) {
    return writeWithFlags(path, data, O_TRUNC);
}

bool appendFile(const std::string& path, std::string_view data) {
    return writeWithFlags(path, data, O_APPEND);
}

namespace {
void syncFolderOf(const std::string& path) {
    const std::string dir = parentOf(path);
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Fills a temporary file beside `path`, flushes it to disk and renames it over `path`, so a
// crash leaves the old or the new content, never half of it.
template <class Fill>
bool replaceDurably(const std::string& path, Fill fill) {
    // The temporary file lies in the target's folder because rename works only within one
    // filesystem. mkstemp writes the chosen name into `tmpl`, which the later calls rely on.
    std::string tmpl = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    // The flush must precede the rename, or after a crash the new name could stand for data that
    // never reached the disk.
    bool ok = fill(fd) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // mkstemp creates the file readable by its owner only; this widens it to the mode the plain
    // writes ask for. A failure here does not stop the replacement.
    if (ok) ::fchmodat(AT_FDCWD, tmpl.c_str(), 0644, 0);
    if (!ok || ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ::unlink(tmpl.c_str());
        return false;
    }
    // Make the rename itself durable.
    syncFolderOf(path);
    return true;
}
}  // namespace

bool writeFileAtomic(const std::string& path, std::string_view data) {
    return replaceDurably(path, [data](int fd) { return writeAll(fd, data); });
}

bool copyFileDurable(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // The lambda only borrows `in`, which is closed once below whatever the outcome. A read or
    // write error returns false, and replaceDurably then drops the temporary file and leaves `to`
    // as it was.
    const bool ok = replaceDurably(to, [in](int out) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (!writeAll(out, std::string_view(buffer, static_cast<size_t>(n)))) return false;
        }
    });
    ::close(in);
    return ok;
}

bool moveFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        syncFolderOf(to);
        return true;
    }
    // Another filesystem: the copy reaches the disk under its own name before the source goes.
    if (errno != EXDEV) return false;
    // The source is deleted only after the copy succeeded. If that deletion fails, both files
    // remain and the result is false. Folders cannot take this way, as the copy accepts regular
    // files only.
    return copyFileDurable(from, to) && ::unlink(from.c_str()) == 0;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

// Unlike moveFile, this neither copies between filesystems nor flushes the folder.
bool renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool makeDir(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    // EEXIST alone is not enough, since a plain file may hold the name.
    return errno == EEXIST && isDirectory(path);
}

bool makeDirs(const std::string& path) {
    if (path.empty()) return false;
    size_t pos = 0;
    // Searching from `pos + 1` skips a leading slash. "/a/b/c" creates "/a" and "/a/b" here and
    // the full path after the loop. Prefixes ending in a slash, as in "a//b", are passed over, and
    // existing folders are left alone.
    while ((pos = path.find('/', pos + 1)) != std::string::npos) {
        const std::string prefix = path.substr(0, pos);
        if (!prefix.empty() && prefix.back() != '/' && !isDirectory(prefix) && !makeDir(prefix)) return false;
    }
    return makeDir(path);
}

bool removeDir(const std::string& path) {
    struct stat st {};
    // A path that is already gone counts as removed. A file or link at the path is itself
    // unlinked, and a link's target stays untouched.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = removeContents(fd);
    // rmdir stands first so that it is tried even when emptying reported a failure; the result
    // still needs both.
    return ::rmdir(path.c_str()) == 0 && ok;
}

std::vector<std::string> list(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    // A folder that cannot be opened looks the same to the caller as an empty one.
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the result repeatable. The order is by byte, so "Z"
    // comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<Attributes> attributes(const std::string& path) {
    struct stat st {};
    // Links are not followed: one to a folder is reported as Other with the link's own size,
    // whereas isDirectory says true for it.
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    Attributes a;
    a.mode = S_ISREG(st.st_mode)   ? Attributes::Mode::File
             : S_ISDIR(st.st_mode) ? Attributes::Mode::Directory
                                   : Attributes::Mode::Other;
    a.size = static_cast<std::uint64_t>(st.st_size);
    a.modification = static_cast<std::int64_t>(st.st_mtime);
    return a;
}

// True means the path can be opened for reading, so an existing file without read permission gives
// false, as does a link whose target is missing.
bool exists(const std::string& path) {
    // Non-blocking so that a named pipe cannot stall the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::mutex& decoderLock() {
    // Created on the first call, which C++ makes thread-safe, and shared by all callers. They get
    // a reference and do the locking themselves.
    static std::mutex lock;
    return lock;
}

}  // namespace engine::fs
