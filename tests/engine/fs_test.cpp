/*
 * Exercises the engine's file calls on a real temporary directory: path checks, reading and
 * writing, attributes, tree removal and the base directories. Failures are expected as false or an
 * empty optional, not as exceptions. Each test that touches the disk makes its own TempDir, whose
 * docs and tmp folders serve as the documents and temporary bases.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/TempDir.h"
#include "engine/fs/Fs.h"

using namespace engine;
using testsupport::TempDir;

TEST(Fs, contained_paths_refuse_escapes_and_absolute_parts) {
    struct Case {
        const char* relative;
        bool safe;
    };
    // Safety is judged part by part, without resolving the path: "a/.." is refused although it
    // would stay inside the root, while "..a/b.." passes because its dots are just part of names.
    // One trailing slash is accepted, a doubled one in the middle is not.
    const Case cases[] = {
        {"a.txt", true},        {"dir/a.txt", true}, {"dir/sub/", true},   {"..a/b..", true}, {"", false},
        {"/etc/passwd", false}, {"../a", false},     {"a/../../b", false}, {"a/..", false},   {"./a", false},
        {"a//b", false},        {"a\\..\\b", false}, {"a\nb", false},      {"..", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::isSafeRelative(c.relative), c.safe) << c.relative;
        EXPECT_EQ(fs::containedPath("/root", c.relative).has_value(), c.safe) << c.relative;
    }
    // A root that already ends in a slash must not produce a double one.
    EXPECT_EQ(fs::containedPath("/root/", "x/y"), "/root/x/y");
}

TEST(Fs, write_append_read_rename_remove_round_trip) {
    TempDir t;
    const std::string a = t / "a.txt", b = t / "b.txt";
    EXPECT_FALSE(fs::readFile(a));
    ASSERT_TRUE(fs::writeFile(a, "one"));
    ASSERT_TRUE(fs::appendFile(a, "+two"));
    EXPECT_EQ(fs::readFile(a), "one+two");
    // The explicit length of 7 carries the zero byte; built from the literal alone, the string
    // would stop after "bin".
    ASSERT_TRUE(fs::writeFileAtomic(a, std::string("bin\0ary", 7)));
    EXPECT_EQ(fs::readFile(a), std::string("bin\0ary", 7));
    ASSERT_TRUE(fs::writeFile(b, "old"));
    ASSERT_TRUE(fs::renameFile(a, b));
    EXPECT_FALSE(fs::exists(a));
    // Size 7 instead of 3 shows that the rename replaced the existing target.
    EXPECT_EQ(fs::readFile(b)->size(), 7u);
    EXPECT_TRUE(fs::removeFile(b));
    EXPECT_FALSE(fs::removeFile(b));
    EXPECT_EQ(fs::list(t.path), (std::vector<std::string>{"docs", "tmp"}));  // no temporary left behind
}

TEST(Fs, directories_attributes_and_exists) {
    TempDir t;
    ASSERT_TRUE(fs::makeDirs(t / "x/y/z"));
    EXPECT_TRUE(fs::makeDirs(t / "x/y/z"));  // already there
    ASSERT_TRUE(fs::writeFile(t / "x/f.bin", "12345"));
    // The names come back sorted: y was created before f.bin.
    EXPECT_EQ(fs::list(t / "x"), (std::vector<std::string>{"f.bin", "y"}));
    EXPECT_TRUE(fs::exists(t / "x/y"));  // a directory counts
    EXPECT_TRUE(fs::exists(t / "x/f.bin"));
    EXPECT_FALSE(fs::exists(t / "x/none"));

    auto file = fs::attributes(t / "x/f.bin");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->mode, fs::Attributes::Mode::File);
    EXPECT_EQ(file->size, 5u);
    EXPECT_GT(file->modification, 1600000000);
    EXPECT_EQ(fs::attributes(t / "x/y")->mode, fs::Attributes::Mode::Directory);
    EXPECT_FALSE(fs::attributes(t / "x/none"));

    ASSERT_TRUE(fs::writeFile(t / "locked", "secret"));
    ::chmod((t / "locked").c_str(), 0);
    // Root can read a file whatever its mode, so the check makes sense just for ordinary users.
    // For them exists means "can be read", not merely "is there".
    if (::geteuid() != 0) {
        EXPECT_FALSE(fs::exists(t / "locked"));  // present but unreadable
    }
}

TEST(Fs, removeDir_deletes_the_tree_but_never_what_links_point_to) {
    TempDir t;
    ASSERT_TRUE(fs::makeDirs(t / "keep"));
    ASSERT_TRUE(fs::writeFile(t / "keep/precious", "x"));
    ASSERT_TRUE(fs::makeDirs(t / "gone/sub/deeper"));
    ASSERT_TRUE(fs::writeFile(t / "gone/sub/deeper/f", "x"));
    // One link sits inside the tree and the other is itself passed to removeDir. In both cases the
    // link must be unlinked and not followed, or keep/precious would be lost.
    ASSERT_EQ(::symlink((t / "keep").c_str(), (t / "gone/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink((t / "keep").c_str(), (t / "toplink").c_str()), 0);

    EXPECT_TRUE(fs::removeDir(t / "gone"));
    EXPECT_FALSE(fs::exists(t / "gone"));
    EXPECT_TRUE(fs::removeDir(t / "toplink"));  // the link goes, the folder stays
    EXPECT_TRUE(fs::exists(t / "keep/precious"));
    // A missing directory counts as success, unlike removeFile, which returns false when there is
    // nothing to delete.
    EXPECT_TRUE(fs::removeDir(t / "missing"));
}

TEST(Fs, path_helpers) {
    TempDir t;
    EXPECT_EQ(fs::pathFor("data.json", fs::Base::Documents), t / "docs/data.json");
    EXPECT_EQ(fs::pathFor("x.zip", fs::Base::Temporary), t / "tmp/x.zip");
    // An absolute path is returned as it is and the base is ignored.
    EXPECT_EQ(fs::pathFor("/abs/x", fs::Base::Documents), "/abs/x");
    EXPECT_EQ(fs::parentOf("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(fs::parentOf("c.txt"), "");
    EXPECT_EQ(fs::baseName("/a/b/c.txt"), "c.txt");
    // Just the text after the last slash matters, so a URL works as well as a path.
    EXPECT_EQ(fs::baseName("http://h/p/f.zip"), "f.zip");
}

TEST(Fs, initDirectories_uses_the_data_dir_flag_and_xdg_default) {
    TempDir t;
    ::setenv("XDG_DATA_HOME", (t / "xdg").c_str(), 1);
    EXPECT_EQ(fs::defaultDocumentsDir("game"), t / "xdg/game");
    // The explicit directory wins over XDG_DATA_HOME, which is still set here, and is created if
    // needed. Passing nullopt further down brings the XDG default back.
    ASSERT_TRUE(fs::initDirectories("game", "/res", t / "flag/docs"));
    EXPECT_EQ(paths::documentsDir(), t / "flag/docs");
    EXPECT_TRUE(fs::isDirectory(t / "flag/docs"));
    EXPECT_EQ(paths::resourceRoot(), "/res");
    EXPECT_TRUE(fs::isDirectory(paths::tempDir()));
    ASSERT_TRUE(fs::initDirectories("game", "", std::nullopt));
    EXPECT_EQ(paths::documentsDir(), t / "xdg/game");
    EXPECT_EQ(paths::resourceRoot(), fs::defaultResourceRoot());
    EXPECT_FALSE(fs::executableDir().empty());
    ::unsetenv("XDG_DATA_HOME");
}
