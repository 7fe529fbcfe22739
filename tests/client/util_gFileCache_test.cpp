/*
 * Checks the disk cache for prop icons and activity art, from the indexes up to what is shown.
 * loadPropIcon returns a box that at once shows the best picture at hand and changes it when a
 * download ends; loadActiveZip fetches or reuses an archive, unpacks it into the activity's own
 * folder and leaves a VERSION_ file there as the mark of success. Indexes, download queue, frame
 * loop and serverData are global, so the fixture resets them before and after each test. Archives
 * are built with libzip and sent by the local server.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/util_fileServer.h"
#include "client/util_png.h"
#include "data/serverData.h"
#include "engine/TempDir.h"
#include "engine/core/Paths.h"
#include "engine/display/Display.h"
#include "engine/fs/Fs.h"
#include "gamelib/gFileCache.h"

namespace {

using testsupport::pumpUntil;

// Builds an archive in the scratch file, reads it back as bytes and deletes the file. The result
// is empty if the archive cannot be opened.
std::string zipBytes(const std::string& scratch,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* za = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return {};
    for (const auto& [name, content] : entries) {
        // The last 0 leaves the bytes with the caller, and libzip reads them only in zip_close.
        // They therefore have to belong to `entries`, which the loop visits by reference; a copy
        // per round would be gone by then.
        zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
        zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    }
    // Nothing is written to the scratch file before this call, so the read has to follow it.
    zip_close(za);
    auto bytes = engine::fs::readFile(scratch).value_or("");
    engine::fs::removeFile(scratch);
    return bytes;
}

class GFileCache : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::loop::resetForTests();
        downloadMod::resetForTests();
        gFileCache::resetForTests();
        savedRoot_ = engine::paths::resourceRoot();
        // The resource root now points into the temporary directory, so the two pictures that the
        // boxes fall back on have to be created there.
        engine::paths::setResourceRoot(dir / "res");
        ASSERT_TRUE(testsupport::writePng(engine::paths::resource(gFileCache::kDefaultIcon), 100, 100));
        ASSERT_TRUE(testsupport::writePng(engine::paths::resource(gFileCache::kSpinner), 60, 60));
        serverData::data = nlohmann::json::object();
    }
    void TearDown() override {
        downloadMod::resetForTests();
        gFileCache::resetForTests();
        engine::loop::resetForTests();
        engine::paths::setResourceRoot(savedRoot_);
        serverData::data = nlohmann::json::object();
    }
    std::string docs(const std::string& p) const { return dir / ("docs/" + p); }
    // Gives an empty string for an object that is no image or has no asset, so a wrong child fails
    // the comparison instead of crashing the test.
    static std::string imagePath(const engine::ObjectPtr& o) {
        auto img = engine::as<engine::Image>(o);
        return img && img->asset() ? img->asset()->path : "";
    }
    // Progress events are left out because their number depends on how the transfer is cut up; the
    // rest can be compared exactly.
    downloadMod::Listener record() {
        return [this](const downloadMod::Event& e) {
            if (e.phase != "progress") heard.push_back(e.phase + (e.isError ? "!" : ""));
        };
    }

    testsupport::TempDir dir;
    testsupport::FileServer srv;
    std::string savedRoot_;
    std::vector<std::string> heard;
};

TEST_F(GFileCache, indexes_are_rebuilt_from_disk) {
    engine::fs::makeDirs(docs("assets/image/props"));
    // Names are id_version: prop 12 is there in two versions, and x.png has no id and must be
    // skipped.
    for (const char* f : {"12_1.png", "12_3.png", "7_2.png", "x.png"})
        engine::fs::writeFile(docs(std::string("assets/image/props/") + f), "p");
    const auto& icons = gFileCache::initPropImgPathCache();
    EXPECT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons.at(12), "assets/image/props/12_3.png");  // listed last wins
    EXPECT_EQ(icons.at(7), "assets/image/props/7_2.png");

    engine::fs::makeDirs(docs("assets/image/active/active5"));
    engine::fs::makeDirs(docs("assets/image/active/active6"));
    engine::fs::writeFile(docs("assets/image/active/active5/VERSION_3"), "");
    engine::fs::writeFile(docs("assets/image/active/active6/title1.png"), "");
    gFileCache::initActiveImgPathCache();
    // active6 holds a picture but no VERSION_ file, so it does not count as unpacked.
    EXPECT_EQ(gFileCache::activeImgIndex, (std::map<std::string, std::string>{{"active5", "3"}}));

    // The configuration may give ids and versions as numbers or as text. 5 with 3 matches
    // active5_3.zip, while "8" with "2" makes active8_1.zip outdated.
    serverData::data["allpowerful"] = {{{"activeID", 5}, {"activityVer", 3}},
                                       {{"activeID", "8"}, {"activityVer", "2"}}};
    engine::fs::makeDirs(docs("assets/zip"));
    for (const char* f : {"active5_3.zip", "active8_1.zip", "active9_1.zip", "notes.txt"})
        engine::fs::writeFile(docs(std::string("assets/zip/") + f), "z");
    gFileCache::initActiveZipPathCache(serverData::data["allpowerful"]);
    EXPECT_EQ(gFileCache::activeZipIndex,
              (std::map<std::string, std::string>{{"active5", "assets/zip/active5_3.zip"}}));
    EXPECT_FALSE(engine::fs::exists(docs("assets/zip/active8_1.zip")));  // configured in another version
    EXPECT_TRUE(engine::fs::exists(docs("assets/zip/active9_1.zip")));   // not configured: left
    EXPECT_TRUE(engine::fs::exists(docs("assets/zip/notes.txt")));
    EXPECT_TRUE(gFileCache::isSame(5, "3"));
    EXPECT_FALSE(gFileCache::isSame(5, "4"));
}

TEST_F(GFileCache, an_icon_on_disk_shows_at_once) {
    ASSERT_TRUE(testsupport::writePng(docs("assets/image/props/40_2.png"), 90, 90));
    // The index was never built in this test: the file with the right id and version on disk is
    // enough, and the address goes unused.
    auto box = gFileCache::loadPropIcon({40, "2", srv.url("/40.png")});
    ASSERT_EQ(box->numChildren(), 1);
    EXPECT_EQ(box->width(), 115);
    EXPECT_EQ(imagePath(box->child(1)), docs("assets/image/props/40_2.png"));
    EXPECT_EQ(downloadMod::taskCount(), 0u);
    box->removeSelf();
}

TEST_F(GFileCache, a_new_version_replaces_the_old_icon_after_download) {
    ASSERT_TRUE(testsupport::writePng(docs("assets/image/props/41_1.png"), 90, 90));
    // Indexing ties prop 41 to version 1, which gives the box an old icon to show while version 2
    // is fetched.
    gFileCache::initPropImgPathCache();
    srv.put("/41.png", testsupport::pngBytes(dir / "scratch.png", 80, 80));
    auto box = gFileCache::loadPropIcon({41, "2", srv.url("/41.png")});
    ASSERT_EQ(box->numChildren(), 2);  // the old icon and the spinner over it
    EXPECT_EQ(imagePath(box->child(1)), docs("assets/image/props/41_1.png"));
    EXPECT_EQ(imagePath(box->child(2)), engine::paths::resource(gFileCache::kSpinner));

    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));
    ASSERT_EQ(box->numChildren(), 1);
    EXPECT_EQ(imagePath(box->child(1)), docs("assets/image/props/41_2.png"));
    EXPECT_EQ(gFileCache::propIconIndex.at(41), "assets/image/props/41_2.png");
    // The old file is looked for only after two more frames, since its removal need not be
    // finished when the new icon appears.
    engine::loop::advance(engine::loop::kFrameMs * 2);
    EXPECT_FALSE(engine::fs::exists(docs("assets/image/props/41_1.png")));  // only the newest stays
    box->removeSelf();
}

TEST_F(GFileCache, no_address_or_a_failed_download_keeps_what_is_shown) {
    // With no address there is nothing to wait for, so the box has the default icon and no spinner
    // over it.
    auto none = gFileCache::loadPropIcon({42, "1", ""});
    ASSERT_EQ(none->numChildren(), 1);
    EXPECT_EQ(imagePath(none->child(1)), engine::paths::resource(gFileCache::kDefaultIcon));
    EXPECT_EQ(downloadMod::taskCount(), 0u);

    // The picture is there, but the first request gets a 500; the second one, made further down,
    // receives it.
    srv.failNext("/43.png", 1);
    srv.put("/43.png", testsupport::pngBytes(dir / "scratch.png", 80, 80));
    auto box = gFileCache::loadPropIcon({43, "1", srv.url("/43.png")});
    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));
    ASSERT_EQ(box->numChildren(), 1);  // the spinner is gone, the box stays
    EXPECT_EQ(imagePath(box->child(1)), engine::paths::resource(gFileCache::kDefaultIcon));

    auto again = gFileCache::loadPropIcon({43, "1", srv.url("/43.png")});  // retried
    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));
    EXPECT_EQ(imagePath(again->child(1)), docs("assets/image/props/43_1.png"));

    // The version becomes part of a file name, so one with path parts is refused. The address is a
    // working one, which leaves the version as the only cause.
    auto bad = gFileCache::loadPropIcon({44, "../../x", srv.url("/43.png")});  // never a path
    EXPECT_EQ(bad->numChildren(), 1);
    EXPECT_EQ(downloadMod::taskCount(), 0u);
    for (auto& b : {none, box, again, bad}) b->removeSelf();
}

TEST_F(GFileCache, activity_art_is_downloaded_unpacked_and_marked) {
    srv.put("/act3.zip", zipBytes(dir / "s.zip", {{"title1.png", "T"}, {"img/bg.png", "B"}}));
    // The result is true when a download starts, and false when a stored archive serves the
    // request or the version is refused.
    EXPECT_TRUE(gFileCache::loadActiveZip(srv.url("/act3.zip"), 3, "2", record()));
    // "ended" reports the transfer and "complete" the unpacking, so the wait has to be for the
    // later of the two.
    ASSERT_TRUE(pumpUntil([&] { return !heard.empty() && heard.back() == "complete"; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"ended", "complete"}));
    const std::string folder = docs("assets/image/active/active3/");
    EXPECT_EQ(engine::fs::readFile(folder + "title1.png"), "T");
    EXPECT_EQ(engine::fs::readFile(folder + "img/bg.png"), "B");
    EXPECT_TRUE(engine::fs::exists(folder + "VERSION_2"));
    EXPECT_TRUE(gFileCache::isSame(3, "2"));
    EXPECT_FALSE(engine::fs::exists(docs("title1.png")));

    // Stored archive: nothing downloaded, unpacked again; two requests share one unpack.
    heard.clear();
    std::vector<std::string> other;
    EXPECT_FALSE(gFileCache::loadActiveZip(srv.url("/act3.zip"), 3, "2", record()));
    EXPECT_FALSE(gFileCache::loadActiveZip(srv.url("/act3.zip"), 3, "2",
                                           [&](const downloadMod::Event& e) { other.push_back(e.phase); }));
    ASSERT_TRUE(pumpUntil([&] { return !heard.empty() && !other.empty(); }));
    // A few frames more, so that a second unpack or a doubled event would still be caught by the
    // exact comparisons below.
    engine::loop::advance(engine::loop::kFrameMs * 3);
    EXPECT_EQ(heard, std::vector<std::string>{"complete"});
    EXPECT_EQ(other, std::vector<std::string>{"complete"});
    // The one request is that of the first download; the two later calls added none.
    EXPECT_EQ(srv.requests().size(), 1u);
    EXPECT_TRUE(engine::fs::exists(folder + "VERSION_2"));
}

TEST_F(GFileCache, a_hostile_archive_is_refused_and_a_later_request_retries) {
    // The first entry is harmless, which shows that one bad path condemns the whole archive.
    srv.put("/evil.zip", zipBytes(dir / "s.zip", {{"ok.png", "x"}, {"../../escape.png", "E"}}));
    gFileCache::loadActiveZip(srv.url("/evil.zip"), 4, "1", record());
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));
    // The transfer itself succeeded, so only the second event carries the error mark.
    EXPECT_EQ(heard, (std::vector<std::string>{"ended", "complete!"}));
    EXPECT_FALSE(engine::fs::exists(dir / "escape.png"));
    EXPECT_FALSE(engine::fs::exists(docs("escape.png")));
    EXPECT_FALSE(engine::fs::exists(docs("assets/image/active/active4/VERSION_1")));
    EXPECT_FALSE(gFileCache::isSame(4, "1"));

    heard.clear();
    srv.put("/evil.zip", zipBytes(dir / "s.zip", {{"ok.png", "x"}}));
    // true means a new download: the refused archive was not kept as a stored one, otherwise the
    // request would have been served from disk and failed again.
    EXPECT_TRUE(gFileCache::loadActiveZip(srv.url("/evil.zip"), 4, "1", record()));
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"ended", "complete"}));
    EXPECT_TRUE(gFileCache::isSame(4, "1"));

    heard.clear();
    EXPECT_FALSE(gFileCache::loadActiveZip(srv.url("/evil.zip"), 4, "../1", record()));
    engine::loop::advance(engine::loop::kFrameMs);
    // No transfer took place, so there is no "ended", only the failed "complete" one frame later.
    EXPECT_EQ(heard, std::vector<std::string>{"complete!"});
}

TEST_F(GFileCache, too_many_entries_or_a_link_installs_nothing_and_only_pictures_are_kept) {
    std::vector<std::pair<std::string, std::string>> many;
    // 600 entries of one byte each, so it is their number and not their size that gets the archive
    // refused.
    for (int i = 0; i < 600; ++i) many.push_back({"p" + std::to_string(i) + ".png", "x"});
    // A link entry: the archive's Unix mode says symlink.
    const std::string linkZip = dir / "l.zip";
    {
        int err = 0;
        zip_t* za = zip_open(linkZip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(za);
        // Both strings have to live until zip_close below, as libzip only keeps pointers to them.
        // The content of a link entry is the path it points to.
        const std::string ok = "x", target = "/etc/passwd";
        zip_file_add(za, "ok.png", zip_source_buffer(za, ok.data(), ok.size(), 0), ZIP_FL_ENC_UTF_8);
        // The name ends like a picture, so the entry cannot simply be dropped for its extension;
        // its type has to be noticed.
        const auto at = zip_file_add(za, "bg1.jpg", zip_source_buffer(za, target.data(), target.size(), 0), ZIP_FL_ENC_UTF_8);
        // Unix modes sit in the upper 16 bits of the attributes. Octal 0120000 marks a symbolic
        // link and 0777 gives its permissions.
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(at), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
        zip_close(za);
    }
    srv.put("/many.zip", zipBytes(dir / "s.zip", many));
    srv.put("/link.zip", engine::fs::readFile(linkZip).value_or(""));
    // Each archive gets its own activity id, so the state left by one cannot decide the result of
    // the other.
    const std::pair<const char*, int> hostile[] = {{"/many.zip", 5}, {"/link.zip", 6}};
    for (auto [path, id] : hostile) {
        SCOPED_TRACE(path);
        heard.clear();
        gFileCache::loadActiveZip(srv.url(path), id, "1", record());
        ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));
        EXPECT_EQ(heard.back(), "complete!");
        // Without the mark and the index entry the activity still counts as not installed.
        EXPECT_FALSE(engine::fs::exists(docs("assets/image/active/active" + std::to_string(id) + "/VERSION_1")));
        EXPECT_FALSE(gFileCache::isSame(id, "1"));
    }

    heard.clear();
    // Entries that are no pictures are passed over without an error, unlike a link or too many
    // entries, which fail the whole archive.
    srv.put("/mixed.zip", zipBytes(dir / "s.zip", {{"bg1.jpg", "B"}, {"run.sh", "echo"}, {"notes.txt", "n"}}));
    gFileCache::loadActiveZip(srv.url("/mixed.zip"), 7, "1", record());
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard.back(), "complete");
    EXPECT_TRUE(engine::fs::exists(docs("assets/image/active/active7/bg1.jpg")));
    EXPECT_FALSE(engine::fs::exists(docs("assets/image/active/active7/run.sh")));
    EXPECT_FALSE(engine::fs::exists(docs("assets/image/active/active7/notes.txt")));
}

TEST(GFileCacheVersion, safe_versions) {
    // Letters, digits, dots, underscores and dashes are accepted. A dot or dash in front, two dots
    // in a row, slashes of either kind, spaces and an empty version are not.
    for (const char* ok : {"1", "12", "1.2", "v3_b-4", "A9"})
        EXPECT_TRUE(gFileCache::isSafeVersion(ok)) << ok;
    for (const char* bad : {"", "..", "1..2", "../1", "a/b", ".hidden", "-x", "1 2", "a\\b"})
        EXPECT_FALSE(gFileCache::isSafeVersion(bad)) << bad;
}

}  // namespace
