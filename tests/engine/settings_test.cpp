/*
 * Checks how start-up options are read, from a JSON settings file and from command-line arguments.
 * The settings test writes small files to a temporary folder, loads them through the start-up
 * search and the direct file loader, then passes the values of one good load to the typed readers.
 * Those readers share one error string, so the order of their calls matters. The command-line test
 * works through a table of argument lists, then reads back a full and a bare set of options.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/TempDir.h"
#include "engine/fs/Fs.h"
#include "engine/system/CommandLine.h"
#include "engine/system/Settings.h"

using namespace engine;
using testsupport::TempDir;

TEST(Settings, the_loader_finds_reads_and_checks_the_file) {
    TempDir t;
    ASSERT_TRUE(fs::writeFile(t / "first.json", R"({"name": "beside", "on": true, "count": 1})"));
    ASSERT_TRUE(fs::writeFile(t / "flag.json", R"({"name": "flag"})"));
    // The search passes over absent.json and takes the next name in the list.
    const auto beside = settings::loadForStart(std::nullopt, t.path, {"absent.json", "first.json"});
    ASSERT_TRUE(beside.ok()) << beside.error;
    EXPECT_EQ(beside.source, t / "first.json");
    EXPECT_EQ(beside.values["name"], "beside");
    // A file named outright wins over first.json, although that one exists in the folder.
    EXPECT_EQ(settings::loadForStart(t / "flag.json", t.path, {"first.json"}).values["name"], "flag");
    // With no file named, finding no candidate still succeeds, with empty values: first.json lies
    // one level above docs.
    const auto none = settings::loadForStart(std::nullopt, t / "docs", {"first.json"});
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.values.empty());
    EXPECT_FALSE(
        settings::loadForStart(t / "absent.json", t.path, {"first.json"}).ok());  // a named file must exist

    struct Case {
        const char* text;
        const char* errorPart;
    };
    // The second text is valid JSON but an array, so it needs a different message.
    const Case cases[] = {{"{ not json", "not valid JSON"}, {"[1, 2]", "JSON object"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(fs::writeFile(t / "bad.json", c.text));
        const auto r = settings::loadFile(t / "bad.json");
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.text << " -> " << r.error;
    }

    // Typed fields: the first of a wrong type is the error, and nothing is read after it.
    std::string error, name;
    bool on = false;
    int count = 0;
    settings::take(beside.values, "name", name, error);
    settings::take(beside.values, "on", on, error);
    settings::takeSwitch(beside.values, "count", count, error);
    EXPECT_EQ(name, "beside");
    EXPECT_TRUE(on);
    EXPECT_EQ(count, 1);
    // A switch takes 1 but refuses 2; the starting 7 shows that a refused value leaves the target
    // alone.
    int wrong = 7;
    settings::takeSwitch(nlohmann::json{{"count", 2}}, "count", wrong, error);
    EXPECT_NE(error.find("count"), std::string::npos);
    EXPECT_EQ(wrong, 7);
    // This value has the right type, but error is already set by count, so name keeps "beside".
    settings::take(nlohmann::json{{"name", "later"}}, "name", name, error);
    EXPECT_EQ(name, "beside");
}

TEST(CommandLine, flags_are_parsed_and_help_or_errors_ask_to_exit) {
    struct Case {
        std::vector<const char*> args;
        bool exitNow;
        bool failed;  // non-zero exit status
    };
    const Case cases[] = {
        {{"client"}, false, false},
        {{"client", "--help"}, true, false},
        {{"client", "--bogus"}, true, true},
        {{"client", "--script"}, true, true},
    };
    for (const auto& c : cases) {
        const auto cl = parseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(cl.exitNow, c.exitNow) << c.args.back();
        EXPECT_EQ(cl.exitCode != 0, c.failed) << c.args.back();
        EXPECT_EQ(cl.message.empty(), !c.exitNow) << c.args.back();
    }

    const char* full[] = {"client", "--headless", "--script", "s.txt",      "--shots",
                          "out",    "--data-dir", "d",        "--settings", "c.json"};
    // Ten is the program name, one lone flag and four flags with a value: 1 + 1 + 8.
    const auto cl = parseCommandLine(10, full);
    EXPECT_FALSE(cl.exitNow);
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.script, "s.txt");
    EXPECT_EQ(cl.shots, "out");
    EXPECT_EQ(cl.dataDir, "d");
    EXPECT_EQ(cl.settings, "c.json");
    const char* plain[] = {"client"};
    const auto p = parseCommandLine(1, plain);
    EXPECT_FALSE(p.headless);
    EXPECT_FALSE(p.script || p.shots || p.dataDir || p.settings);
}
