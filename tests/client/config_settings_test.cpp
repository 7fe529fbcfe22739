// The client's build and server settings (client/config).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/settings.h"
#include "engine/TempDir.h"
#include "engine/fs/Fs.h"
#include "engine/system/System.h"

using namespace engine;
using testsupport::TempDir;
// Each value differs from its default where that can show a field was read. The flags are given
// both as numbers and as booleans, and the unknown key at the end must not make the load fail.
TEST(Settings, file_fills_every_field) {
    TempDir t;
    const std::string path = t / "client.json";
    ASSERT_TRUE(fs::writeFile(path, R"({
        "lineUrl": "https://lines.test/Lines_KORVAST/lines", "testLineUrls": ["http://127.0.0.1:1/l"],
        "logUploadHost": "logs.test", "logUploadTestHost": "logs-dev.test",
        "canPrint": 1, "isOurSDK": true, "testNet": 0, "testPay": 1,
        "platform": "iPhone OS", "simulator": true, "wireKey": "a2V5", "patchPublicKey": "cHVi",
        "areaRankHosts": ["rank.test"], "maxReplyBytes": 2048, "maxDownloadBytes": 0, "somethingNew": 5 })"));
    const auto r = config::loadFile(path);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& s = r.settings;
    EXPECT_EQ(s.lineUrl, "https://lines.test/Lines_KORVAST/lines");
    EXPECT_EQ(s.testLineUrls.size(), 1u);
    EXPECT_EQ(s.logUploadTestHost, "logs-dev.test");
    EXPECT_EQ(s.canPrint, 1);
    // The file says true; flags are kept as integers, so it reads back as 1.
    EXPECT_EQ(s.isOurSDK, 1);
    EXPECT_EQ(s.testNet, 0);
    EXPECT_EQ(s.testPay, 1);
    EXPECT_EQ(s.platform, "iPhone OS");
    EXPECT_TRUE(s.simulator);
    EXPECT_EQ(s.wireKey, "a2V5");
    EXPECT_EQ(s.areaRankHosts, (std::vector<std::string>{"rank.test"}));
    EXPECT_EQ(s.maxReplyBytes, 2048);
    // Zero is a valid limit and is kept as given; negative values are refused.
    EXPECT_EQ(s.maxDownloadBytes, 0);
    EXPECT_EQ(r.source, path);

    // The description is meant to be shown, so neither of the two keys may appear in it.
    const std::string text = config::describe(s);
    EXPECT_EQ(text.find("a2V5"), std::string::npos);
    EXPECT_EQ(text.find("cHVi"), std::string::npos);
}

TEST(Settings, defaults_are_empty_and_bad_files_are_errors) {
    const config::Settings d;
    EXPECT_TRUE(d.lineUrl.empty());
    EXPECT_EQ(d.canPrint + d.isOurSDK + d.testNet + d.testPay, 0);
    // The platform is optional and starts unset, which is different from being set to an empty
    // text.
    EXPECT_FALSE(d.platform);
    EXPECT_FALSE(d.simulator);
    EXPECT_TRUE(d.wireKey.empty());

    TempDir t;
    struct Case {
        const char* text;
        const char* errorPart;
    };
    // The cases fail at successive stages: parsing, the type of the root, the type or range of a
    // field, and the sign of a limit. For a bad field the message must contain its name, so that
    // whoever edits the file can find it.
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {R"({"canPrint": 2})", "canPrint"},
        {R"({"lineUrl": 5})", "lineUrl"},
        {R"({"areaRankHosts": "one"})", "areaRankHosts"},
        {R"({"maxReplyBytes": "8 MiB"})", "maxReplyBytes"},
        {R"({"maxDownloadBytes": -1})", "must not be negative"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fs::writeFile(t / "bad.json", c.text));
        const auto r = config::loadFile(t / "bad.json");
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.text << " -> " << r.error;
        // A failed load leaves the line address empty, even when that field was the bad one.
        EXPECT_TRUE(r.settings.lineUrl.empty());
    }
    // loadFile treats a missing file as an error, whereas loadForStart accepts the absence of the
    // default file.
    EXPECT_FALSE(config::loadFile(t / "missing.json").ok());
}

TEST(Settings, start_prefers_the_flag_then_the_file_beside_the_executable) {
    TempDir t;
    ASSERT_TRUE(fs::writeFile(t / "client.json", R"({"lineUrl": "https://beside"})"));
    ASSERT_TRUE(fs::writeFile(t / "other.json", R"({"lineUrl": "https://flag"})"));
    // Both files exist at this point, so this shows that the named one wins over client.json in
    // the folder.
    EXPECT_EQ(config::loadForStart(t / "other.json", t.path).settings.lineUrl, "https://flag");
    EXPECT_EQ(config::loadForStart(std::nullopt, t.path).settings.lineUrl, "https://beside");
    // The docs folder is never created, so there is no client.json to find. That is a normal start
    // with default settings, not an error.
    const auto none = config::loadForStart(std::nullopt, t / "docs");
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.settings.lineUrl.empty());
    EXPECT_FALSE(config::loadForStart(t / "absent.json", t.path).ok());  // a named file must exist
}

TEST(Settings, area_rank_addresses_must_name_a_listed_host) {
    config::Settings s;
    s.areaRankHosts = {"rank.example.test", "10.0.0.5"};
    struct Case {
        const char* url;
        bool allowed;
    };
    // The host is compared as a whole, ignoring case, port and path. A listed name that merely
    // begins a longer host, stands in the query, or comes before an @ does not count. The scheme
    // must be http or https, so a bare host name is refused too.
    const Case cases[] = {
        {"http://rank.example.test:8080/game/", true},
        {"https://RANK.example.test/x", true},
        {"http://10.0.0.5/", true},
        {"http://rank.example.test.evil.test/", false},
        {"http://evil.test/?h=rank.example.test", false},
        {"http://rank.example.test@evil.test/", false},
        {"ftp://rank.example.test/", false},
        {"rank.example.test", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(config::isAllowedAreaRankUrl(s, c.url), c.allowed) << c.url;
    // With no hosts listed nothing is allowed; an empty list does not mean that any host will do.
    EXPECT_FALSE(config::isAllowedAreaRankUrl({}, "http://rank.example.test/"));
}

TEST(Settings, setting_them_hands_the_platform_and_the_simulator_to_the_engine) {
    config::Settings s;
    s.platform = "Android";
    s.simulator = true;
    config::setCurrent(s);
    EXPECT_EQ(engine::system::platformName(), "Android");
    EXPECT_TRUE(engine::system::isSimulator());
    // Default settings undo the change, which also keeps it from reaching later tests in the same
    // process. With the platform unset, the engine no longer reports the name given before.
    config::setCurrent({});
    EXPECT_NE(engine::system::platformName(), "Android");
    EXPECT_FALSE(engine::system::isSimulator());
}
