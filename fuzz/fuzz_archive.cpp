// Fuzz target: the archive checks (listing, then extraction into a fresh folder). Archives come
// from download servers; whatever they hold, nothing may land outside the destination, a
// refused archive leaves the destination empty, and an accepted one holds exactly its files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/archive/Zip.h"

namespace {

namespace fs = std::filesystem;

// A private folder holding the input file and the destination, removed at exit.
struct Sandbox {
    fs::path root = fs::temp_directory_path() / ("fuzz-archive-" + std::to_string(::getpid()));
    fs::path zip = root / "in.zip";
    fs::path dest = root / "dest";
    Sandbox() {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Regular files under dir (relative, "/"-separated); traps on a link or anything else odd.
std::set<std::string> filesUnder(const fs::path& dir) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const auto status = it->symlink_status();
        if (fs::is_directory(status)) continue;
        if (!fs::is_regular_file(status)) __builtin_trap();
        files.insert(fs::relative(it->path(), dir).generic_string());
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sandbox box;
    std::ofstream(box.zip, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const auto listing = engine::archive::list(box.zip.string());
    if (listing.ok && listing.entries.size() > engine::archive::Limits{}.maxEntries) __builtin_trap();

    // Small caps keep every run quick; the checks are the same.
    const engine::archive::Limits limits{.maxEntries = 64, .maxTotalBytes = 1 << 20};
    const auto result = engine::archive::extract(box.zip.string(), box.dest.string(), limits);

    // Nothing beside the input and the destination.
    for (const auto& entry : fs::directory_iterator(box.root))
        if (entry.path() != box.zip && entry.path() != box.dest) __builtin_trap();
    const auto files = filesUnder(box.dest);
    if (!result.ok) {
        // A refused or broken archive leaves the destination empty (no staging folder either).
        std::error_code ec;
        if (fs::exists(box.dest) && !fs::is_empty(box.dest, ec)) __builtin_trap();
    } else {
        if (!listing.ok) __builtin_trap();
        if (files != std::set<std::string>(result.names.begin(), result.names.end())) __builtin_trap();
        std::set<std::string> tops;
        for (const auto& name : result.names) tops.insert(name.substr(0, name.find('/')));
        for (const auto& entry : fs::directory_iterator(box.dest))
            if (!tops.contains(entry.path().filename().string())) __builtin_trap();
    }

    std::error_code ec;
    fs::remove_all(box.dest, ec);
    return 0;
}
