/*
 * Checks directory creation, guarded tree removal, file tests and string splitting, the first
 * three on the real file system. Each fixture test works in its own base directory, with docs_ set
 * as the documents directory and outside_ beside it as the place that removal must not touch. The
 * documents path is global to the process, so the fixture saves it first and puts it back at the
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Paths.h"
#include "util/filelib.h"

namespace fs = std::filesystem;

namespace {

class Filelib : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart; the removal below clears what an
        // interrupted run may have left under the same name.
        base_ = fs::temp_directory_path() / ("util_filelib_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        docs_ = base_ / "docs";
        outside_ = base_ / "outside";
        fs::create_directories(docs_);
        fs::create_directories(outside_);
        savedDocs_ = engine::paths::documentsDir();
        engine::paths::setDocumentsDir(docs_.string());
    }
    void TearDown() override {
        engine::paths::setDocumentsDir(savedDocs_);
        fs::remove_all(base_);
    }
    // The parent directory must exist, since a stream creates none. The temporary stream closes at
    // the end of the statement, so the byte is written before the next step.
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }

    fs::path base_, docs_, outside_;
    std::string savedDocs_;
};

TEST_F(Filelib, mkdir_makes_each_missing_level) {
    const std::string deep = (docs_ / "assets/image/props").string();
    EXPECT_TRUE(filelib::mkdir(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(filelib::mkdir(deep + "/"));  // all there: nothing to do
    touch(docs_ / "file");
    // A plain file stands where a directory is needed, so the level below it cannot be made.
    EXPECT_FALSE(filelib::mkdir((docs_ / "file/sub").string()));
}

TEST_F(Filelib, removeDir_deletes_the_tree_but_never_follows_links) {
    const fs::path dir = docs_ / "assets/image/active/active3";
    fs::create_directories(dir / "sub/deeper");
    touch(dir / "title1.png");
    touch(dir / "sub/deeper/x.png");
    touch(outside_ / "keep.txt");
    // A delete that went through this link would take keep.txt with it.
    fs::create_directory_symlink(outside_, dir / "sub/linkToOutside");
    fs::create_symlink(outside_ / "keep.txt", dir / "fileLink");

    EXPECT_TRUE(filelib::removeDir(dir.string() + "/"));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(fs::exists(outside_ / "keep.txt"));
    EXPECT_TRUE(fs::exists(docs_ / "assets/image/active"));
    EXPECT_TRUE(filelib::removeDir(dir.string() + "/"));  // missing: nothing to do
}

TEST_F(Filelib, removeDir_refuses_paths_outside_the_documents_directory) {
    touch(outside_ / "keep.txt");
    fs::create_directory_symlink(outside_, docs_ / "escape");
    // The ways out of the documents: a plain outside path, dots, and a step through a link. The
    // documents directory itself is refused too, with or without the slash, as are the root and an
    // empty path.
    for (const std::string& p :
         {outside_.string() + "/", (docs_ / "../outside/").string(), docs_.string(), docs_.string() + "/",
          (docs_ / "escape/").string() + "x/", std::string("/"), std::string()}) {
        EXPECT_FALSE(filelib::removeDir(p)) << p;
    }
    EXPECT_TRUE(fs::exists(outside_ / "keep.txt"));
    EXPECT_TRUE(fs::exists(docs_));
    // The link itself lies inside: it goes, its target stays.
    EXPECT_TRUE(filelib::removeDir((docs_ / "escape/").string()));
    // symlink_status looks at the link itself. A plain exists would follow it to its target and so
    // say nothing about the link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(docs_ / "escape")));
    EXPECT_TRUE(fs::exists(outside_ / "keep.txt"));
}

TEST_F(Filelib, files_exist_when_readable_and_removal_ignores_failures) {
    touch(docs_ / "a.txt");
    EXPECT_TRUE(filelib::isFileExist((docs_ / "a.txt").string()));
    EXPECT_TRUE(filelib::isFileExist(docs_.string()));
    EXPECT_FALSE(filelib::isFileExist((docs_ / "none").string()));
    filelib::removeFile((docs_ / "a.txt").string());
    EXPECT_FALSE(fs::exists(docs_ / "a.txt"));
    // Removing a file that is already gone must simply return; there is no result to check.
    filelib::removeFile((docs_ / "a.txt").string());
}

TEST(FilelibSplit, pieces_between_separators) {
    using V = std::vector<std::string>;
    // There is always one piece more than there are separators, so a trailing separator leaves an
    // empty last piece.
    EXPECT_EQ(filelib::split("a#b#", "#"), (V{"a", "b", ""}));
    EXPECT_EQ(filelib::split("", "#"), (V{""}));
    EXPECT_EQ(filelib::split("a##b", "#"), (V{"a", "", "b"}));
    EXPECT_EQ(filelib::split("whole", "#"), (V{"whole"}));
    // The separator is plain text; read as a pattern, ".*" would match the whole input.
    EXPECT_EQ(filelib::split("a.*b.*c", ".*"), (V{"a", "b", "c"}));
}

}  // namespace
