#pragma once
// Zip archives on libzip. Extraction checks every entry first (no absolute names, no "..",
// no links or devices, caps on count and size), unpacks into a staging folder and only then
// moves the files into place, so a refused or broken archive writes nothing outside staging.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::archive {

struct Limits {
    std::size_t maxEntries = 4096;
    std::uint64_t maxTotalBytes = 256ull * 1024 * 1024;  // uncompressed
};

struct Entry {
    std::string name;
    std::uint64_t size = 0;
    bool isDirectory = false;
};

struct Listing {
    bool ok = false;
    std::string error;
    std::vector<Entry> entries;
};

struct Result {
    bool ok = false;
    std::string error;
    // Files written, relative to the destination, in archive order ("\" read as "/").
    std::vector<std::string> names;
};

Listing list(const std::string& zipPath, const Limits& limits = {});

// Unpacks into destDir (made when missing); existing files of the same names are replaced.
Result extract(const std::string& zipPath, const std::string& destDir, const Limits& limits = {});

// The same on a worker thread; `done` runs on the main loop. Dropped by a test reset.
void extractAsync(const std::string& zipPath, const std::string& destDir,
                  std::function<void(const Result&)> done, const Limits& limits = {});

}  // namespace engine::archive
