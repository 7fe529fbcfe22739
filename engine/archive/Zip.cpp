/*
 * Lists and unpacks zip archives through a libzip that is loaded on first use. Both list and
 * extract open the archive read-only and run the same entry check, but extract runs it in strict
 * mode before anything is written. Extraction then fills a staging folder and renames the files
 * from there into the destination. Failures travel as error text in the returned struct, where an
 * empty string means no failure so far. The asynchronous form runs extract on a detached thread
 * and posts the result back to the loop, tagged with a generation that a reset bumps.
 */
#include "engine/archive/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/system/Log.h"
#include "engine/system/SharedLib.h"

namespace engine::archive {
namespace {

// The archive library is opened at run time (engine/system/SharedLib.h): only patches and
// downloaded art need it, and its cipher library is the costliest of the start's dependencies.
#define ARCHIVE_ZIP_FUNCTIONS(X)                                                                  \
    X(zip_, open) X(zip_, discard) X(zip_, error_init_with_code) X(zip_, error_strerror)          \
    X(zip_, error_fini) X(zip_, get_num_entries) X(zip_, stat_index)                              \
    X(zip_, file_get_external_attributes) X(zip_, fopen_index) X(zip_, fread) X(zip_, fclose)

// Calls through api rely on zipLib().wait() having succeeded. open() does that, and the other
// helpers need the handle it returns, so they come after it.
ENGINE_SHARED_LIBRARY(ZipApi, ARCHIVE_ZIP_FUNCTIONS, api, zipLib, "libzip.so.4")

using ZipPtr = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// An empty error means the archive passed; after a failure entries may be half filled. The two
// vectors run in parallel: entries[k] is read from the archive at indexes[k].
struct Checked {
    std::string error;
    std::vector<Entry> entries;  // names normalised, in archive order
    std::vector<zip_uint64_t> indexes;
};

// Waits for the library (loading it the first time); says why when it is missing.
ZipPtr open(const std::string& path, std::string& error) {
    if (!zipLib().wait()) {
        error = "cannot open archive " + path + ": no archive library (" + zipLib().error() + ")";
        // A unique_ptr never calls its deleter on a null pointer, so api.discard is not invoked
        // for this result.
        return ZipPtr(nullptr, api.discard);
    }
    int code = 0;
    zip_t* za = api.open(path.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t e;
        api.error_init_with_code(&e, code);
        // The message text belongs to e, so it is copied into error before error_fini releases it.
        error = "cannot open archive " + path + ": " + api.error_strerror(&e);
        api.error_fini(&e);
    }
    return ZipPtr(za, api.discard);
}

// Reads and checks every entry; `strict` also refuses unsafe names and kinds.
Checked check(zip_t* za, const Limits& limits, bool strict) {
    Checked c;
    const zip_int64_t count = api.get_num_entries(za, 0);
    // The sign is tested first, since a negative count cast to unsigned would become a huge
    // number. A count of 0 passes and gives an empty list.
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
        c.error = "archive has too many entries";
        return c;
    }
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        // libzip marks in st.valid which fields it filled in; name and size are read only when
        // their bits are set.
        if (api.stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            c.error = "unreadable archive entry";
            return c;
        }
        Entry e;
        e.name = st.name;
        // Done before the directory test and the name check, so both see one form: "art\" becomes
        // "art/" and counts as a directory, and "..\x" is judged as "../x".
        std::replace(e.name.begin(), e.name.end(), '\\', '/');
        e.isDirectory = !e.name.empty() && e.name.back() == '/';
        e.size = st.size;
        total += st.size;
        if (total > limits.maxTotalBytes) {
            c.error = "archive is larger than allowed";
            return c;
        }
        if (strict) {
            zip_uint8_t opsys = 0;
            zip_uint32_t attributes = 0;
            api.file_get_external_attributes(za, i, 0, &opsys, &attributes);
            // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF,
            // octal 120777, a symbolic link, which is refused. Mode 0 carries no file type and
            // passes.
            const mode_t mode = opsys == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
            const bool special = (mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode);
            if (!fs::isSafeRelative(e.name) || special) {
                c.error = "archive entry refused: " + e.name;
                return c;
            }
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
                c.error = "encrypted archive entry: " + e.name;
                return c;
            }
        }
        c.entries.push_back(std::move(e));
        c.indexes.push_back(i);
    }
    return c;
}

// Copies one entry into a new file (never through a link), counting against the budget.
bool unpackFile(zip_t* za, zip_uint64_t index, const std::string& path, std::uint64_t& budget,
                std::string& error) {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(api.fopen_index(za, index, 0), api.fclose);
    if (!in) {
        error = "cannot read archive entry";
        return false;
    }
    // O_EXCL makes a second entry with the same path fail here instead of overwriting the first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path;
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = api.fread(in.get(), buf, sizeof(buf));
        if (n < 0) {
            error = "damaged archive entry";
            ok = false;
            break;
        }
        if (n == 0) break;
        // The sizes summed in check() are only what the archive declares; this counts bytes really
        // decompressed. The budget is shared by all files of one extraction, and using it up
        // exactly is still allowed.
        if (static_cast<std::uint64_t>(n) > budget) {
            error = "archive is larger than allowed";
            ok = false;
            break;
        }
        budget -= static_cast<std::uint64_t>(n);
        // A short write counts as a failure too.
        if (::write(fd, buf, static_cast<size_t>(n)) != n) {
            error = "cannot write " + path;
            ok = false;
            break;
        }
    }
    return (::close(fd) == 0) && ok;
}

std::atomic<std::uint64_t> gGeneration{0};

void registerReset() {
    // The static initialiser runs once, so repeated calls add a single hook; the comma expression
    // only supplies a value to store.
    static const bool registered = (loop::addResetHook([] { ++gGeneration; }, loop::Teardown::Work), true);
    (void)registered;
}

}  // namespace

Listing list(const std::string& zipPath, const Limits& limits) {
    Listing l;
    ZipPtr za = open(zipPath, l.error);
    if (!za) return l;
    // Not strict, so a listing can show names, links and encrypted entries that extract would
    // refuse.
    Checked c = check(za.get(), limits, false);
    l.error = c.error;
    l.ok = c.error.empty();
    if (l.ok) l.entries = std::move(c.entries);
    return l;
}

Result extract(const std::string& zipPath, const std::string& destDir, const Limits& limits) {
    Result r;
    ZipPtr za = open(zipPath, r.error);
    if (!za) return r;
    Checked c = check(za.get(), limits, true);
    if (!c.error.empty()) {
        r.error = c.error;
        log::warn("archive", r.error);
        return r;
    }
    if (!fs::makeDirs(destDir)) {
        r.error = "cannot create " + destDir;
        return r;
    }
    // Staging lies inside the destination, which normally keeps the later renames on one
    // filesystem. mkdtemp overwrites the X characters in this string, so staging then holds the
    // real folder name.
    std::string staging = destDir + "/.unzip-XXXXXX";
    if (!::mkdtemp(staging.data())) {
        r.error = "cannot create a staging folder in " + destDir;
        return r;
    }
    std::uint64_t budget = limits.maxTotalBytes;
    std::vector<std::string> files;
    for (size_t k = 0; k < c.entries.size() && r.error.empty(); ++k) {
        const Entry& e = c.entries[k];
        const std::string path = staging + "/" + e.name;
        // Directory entries are made in staging only. Since just the names in files are moved, a
        // directory with no file under it does not reach destDir.
        if (e.isDirectory) {
            if (!fs::makeDirs(path)) r.error = "cannot create " + e.name;
            continue;
        }
        const std::string parent = fs::parentOf(path);
        if (!fs::makeDirs(parent)) {
            r.error = "cannot create the folder of " + e.name;
        } else if (unpackFile(za.get(), c.indexes[k], path, budget, r.error)) {
            files.push_back(e.name);
        }
    }
    // Everything unpacked: now into place.
    for (size_t k = 0; k < files.size() && r.error.empty(); ++k) {
        const std::string target = destDir + "/" + files[k];
        if (!fs::makeDirs(fs::parentOf(target)) || !fs::renameFile(staging + "/" + files[k], target))
            r.error = "cannot move " + files[k] + " into place";
    }
    // Runs after success and failure alike, clearing partly unpacked files or the emptied folders.
    fs::removeDir(staging);
    if (!r.error.empty()) {
        log::warn("archive", r.error);
        return r;
    }
    r.ok = true;
    // Names are handed over only on success; a failed result leaves them empty.
    r.names = std::move(files);
    return r;
}

void extractAsync(const std::string& zipPath, const std::string& destDir,
                  std::function<void(const Result&)> done, const Limits& limits) {
    registerReset();
    // Read before the thread starts, so a reset at any later moment is noticed: with 3 stored here
    // and 4 at delivery, done is skipped. The extraction itself is not cancelled and its files
    // stay.
    const std::uint64_t generation = gGeneration;
    // Everything is captured by value because the detached thread can outlive the caller's
    // arguments. The lambda is mutable so that done can be moved on into the posted task.
    std::thread([zipPath, destDir, limits, generation, done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(extract(zipPath, destDir, limits));
        loop::post([generation, result, done = std::move(done)] {
            if (generation == gGeneration && done) done(*result);
        });
    }).detach();
}

}  // namespace engine::archive
