/*
 * Checks zip listing and extraction against small archives built on the spot with libzip, each
 * test in its own temporary folder. The first test follows a good archive from listing to the
 * extracted files, and the second feeds archives that must be refused whole. The last one starts
 * an extraction in the background and turns the main loop by hand until the callback delivers its
 * result. That loop is global state, so the test resets it before the extraction starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>

#include "engine/TempDir.h"
#include "engine/archive/Zip.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"

using namespace engine;
using testsupport::TempDir;

namespace {

struct ZipEntry {
    std::string name;
    std::string content;
    mode_t mode = 0;  // unix mode for the external attributes; 0 leaves libzip's default
};

// A failed ASSERT leaves only this helper, not the test that called it. ZIP_TRUNCATE drops what
// the file held before, which lets a test write case after case to one path.
void makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& e : entries) {
        zip_int64_t index = 0;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves the buffer with the caller. libzip reads it at zip_close, so
            // `entries` must stay alive and unchanged until then.
            zip_source_t* src = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
            index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(index, 0) << e.name;
        // Zip keeps the unix mode in the upper 16 bits of the external attributes, hence the
        // shift. This is how an entry becomes a symlink or a device without one existing on disk.
        if (e.mode)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(e.mode) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

}  // namespace

TEST(Archive, extracts_files_and_folders_and_reports_their_names) {
    TempDir t;
    const std::string zip = t / "patch.zip";
    makeZip(zip, {{"201801010000.crc", "patch"}, {"img/", ""}, {"img/a.png", "png"}, {"deep\\b.txt", "b"}});
    ASSERT_TRUE(fs::makeDirs(t / "dest"));
    ASSERT_TRUE(fs::writeFile(t / "dest/201801010000.crc", "old"));

    const auto listing = archive::list(zip);
    ASSERT_TRUE(listing.ok);
    ASSERT_EQ(listing.entries.size(), 4u);
    EXPECT_TRUE(listing.entries[1].isDirectory);
    EXPECT_EQ(listing.entries[2].size, 3u);

    const auto r = archive::extract(zip, t / "dest");
    ASSERT_TRUE(r.ok) << r.error;
    // The folder entry `img/` is listed above but not reported here, and the stored `deep\b.txt`
    // comes back with a forward slash.
    EXPECT_EQ(r.names, (std::vector<std::string>{"201801010000.crc", "img/a.png", "deep/b.txt"}));
    EXPECT_EQ(fs::readFile(t / "dest/201801010000.crc"), "patch");  // replaced
    EXPECT_EQ(fs::readFile(t / "dest/img/a.png"), "png");
    EXPECT_EQ(fs::readFile(t / "dest/deep/b.txt"), "b");
    EXPECT_EQ(fs::list(t / "dest"),
              (std::vector<std::string>{"201801010000.crc", "deep", "img"}));  // no staging
}

TEST(Archive, malicious_archives_write_nothing_outside_staging) {
    TempDir t;
    const std::string outside = t / "outside.txt";
    // Five entries pass the limit of 4, and the 2048-byte file passes the 1024.
    const archive::Limits small{4, 1024};
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    };
    // Several cases put a harmless `ok.txt` before the bad entry, so that a refusal halfway must
    // also leave nothing of the earlier files in `dest`.
    const Case cases[] = {
        {"parent", {{"ok.txt", "1"}, {"../outside.txt", "x"}}},
        {"nested parent", {{"a/../../outside.txt", "x"}}},
        {"absolute", {{"ok.txt", "1"}, {outside, "x"}}},
        {"symlink", {{"link", t.path, S_IFLNK | 0777}, {"link/outside.txt", "x"}}},
        {"device", {{"dev", "", S_IFCHR | 0644}}},
        {"fifo", {{"pipe", "", S_IFIFO | 0644}}},
        {"oversized", {{"ok.txt", "1"}, {"big.bin", std::string(2048, 'z')}}},
        {"too many", {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}}},
    };
    for (const auto& c : cases) {
        const std::string zip = t / "bad.zip";
        makeZip(zip, c.entries);
        const auto r = archive::extract(zip, t / "dest", small);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_TRUE(r.names.empty()) << c.what;
        EXPECT_FALSE(fs::exists(outside)) << c.what;
        EXPECT_TRUE(fs::list(t / "dest").empty()) << c.what;
    }
    ASSERT_TRUE(fs::writeFile(t / "junk.zip", "not a zip"));
    EXPECT_FALSE(archive::extract(t / "junk.zip", t / "dest").ok);
    EXPECT_FALSE(archive::list(t / "missing.zip").ok);
}

TEST(Archive, async_extraction_reports_on_the_main_loop) {
    TempDir t;
    loop::resetForTests();
    makeZip(t / "a.zip", {{"x.txt", "x"}});
    std::optional<archive::Result> got;
    archive::extractAsync(t / "a.zip", t / "dest", [&](const archive::Result& r) { got = r; });
    const auto start = std::chrono::steady_clock::now();
    // The deadline is in real time, so a callback that does not come fails the test instead of
    // hanging it.
    while (!got && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        loop::advance(loop::kFrameMs);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->names, (std::vector<std::string>{"x.txt"}));
}
