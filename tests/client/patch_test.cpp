/*
 * Tests signed hot patches from the file on disk to the module a later load answers, then the
 * download that puts such a file there. The first fixture signs patches with a key pair of its own
 * and writes them into the documents' patch folder, where hotMod::init picks them up and
 * requireFix::require shows which source won. The second fixture adds a local server, publishes
 * zip archives on it and stands in for the user interface with callbacks that record what they are
 * asked. There the order is fixed: publish, check the version, confirm the dialog, run frames
 * until an outcome, then init again as the next start would.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "config/settings.h"
#include "devserver/Server.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Cipher.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/net/Net.h"
#include "engine/system/System.h"
#include "engine/widget/Alert.h"
#include "gamelib/gNet.h"
#include "hotModel/hotMod.h"
#include "hotModel/requireFix.h"
#include "hotModel/security.h"
#include "sdks/nativeBridge.h"
#include "support/transport_env.h"
#include "support/transport_servers.h"

using nlohmann::json;

class Patches : public testsupport::TransportEnv {
  protected:
    // The base environment comes first because doc() paths depend on it. The public key has to be
    // in the current settings before a test calls hotMod::init, or patches signed with the
    // matching secret would not be accepted.
    void SetUp() override {
        TransportEnv::SetUp();
        keys = security::makeKeyPair();
        config::Settings settings;
        settings.patchPublicKey = keys.first;
        config::setCurrent(settings);
        std::filesystem::create_directories(doc("patch"));
    }
    void TearDown() override {
        config::setCurrent({});
        TransportEnv::TearDown();
    }
    // Signs the dumped modules together with the version, so a patch is bound to the version it
    // was made for. An empty secret means the fixture's own key; passing another one gives a
    // well-formed patch that fails only on its signature. The result of makePatch is dereferenced
    // unchecked, so callers must pass a usable key.
    std::string patchText(const json& modules, const std::string& version, const std::string& secret = "") {
        return *security::makePatch(modules.dump(), version, secret.empty() ? keys.second : secret);
    }
    // File name and signed version are the same here. Tests that need the two to disagree call
    // patchText and writeDoc themselves.
    void writePatch(const std::string& version, const json& modules) {
        writeDoc("patch/" + version + ".crc", patchText(modules, version));
    }
    // A module's source travels as text inside the patch, so the JSON is dumped here and once more
    // as a string value by patchText: the title "old" becomes the string {"title":"old"}.
    static std::string mailModule(const std::string& title) { return json{{"title", title}}.dump(); }

    std::pair<std::string, std::string> keys;
};

TEST_F(Patches, newer_patches_load_in_name_order_and_the_newest_source_wins) {
    writePatch("201801010000", {{"data.clientData", mailModule("old")}});
    writePatch("201802010000", {{"data.clientData", mailModule("new")}});
    // Properly signed but below the built-in version, so it must not count. Of the other two,
    // 201802010000 comes later in name order and replaces the title "old" by "new".
    writePatch("201601010000", {{"data.clientData", mailModule("older than the build")}});
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, "201802010000");
    const auto* module = requireFix::require("data.clientData");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ((*module)["title"], "new");
    // Loaded once: the same parsed module answers every later load.
    EXPECT_EQ(requireFix::require("data.clientData"), module);
}

TEST_F(Patches, the_built_in_version_file_itself_sorts_after_the_version_and_loads) {
    // A string sorts before any longer string that begins with it, so the bare version is less
    // than the same version followed by ".crc". The equal version therefore still loads, and
    // timever keeps its value.
    writePatch(hotMod::kCodeVersion, {{"data.passStory", mailModule("same version")}});
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, hotMod::kCodeVersion);
    EXPECT_EQ((*requireFix::require("data.passStory"))["title"], "same version");
}

TEST_F(Patches, unsigned_tampered_and_foreign_patches_are_skipped) {
    // Valid base64 around valid JSON, but with no signature: the content itself gives no reason to
    // reject it.
    writeDoc("patch/201801010000.crc",
             codec::base64Encode(json{{"data.clientData", mailModule("unsigned")}}.dump()));
    // The patch is decoded, changed and encoded again, so the base64 layer stays intact and only
    // the check of the content can notice the difference.
    auto tampered =
        *codec::base64Decode(patchText({{"data.clientData", mailModule("tampered")}}, "201802010000"));
    // Flips a single bit in the third byte from the end; the length stays the same.
    tampered[tampered.size() - 3] ^= 0x20;
    writeDoc("patch/201802010000.crc", codec::base64Encode(tampered));
    // A second key pair signs correctly, but its public half is not the one in the settings.
    const auto foreign = security::makeKeyPair();
    writeDoc("patch/201803010000.crc",
             patchText({{"data.clientData", mailModule("foreign")}}, "201803010000", foreign.second));
    writeDoc("patch/201804010000.crc", "not even base64 ***");
    hotMod::init(hotMod::kCodeVersion);
    // All four files carry names above the built-in version, so an unchanged timever shows that a
    // name alone does not raise it.
    EXPECT_EQ(hotMod::timever, hotMod::kCodeVersion);
    EXPECT_TRUE(hotMod::tPackageContentCache.empty());
    EXPECT_TRUE((*requireFix::require("data.clientData")).contains("servantProps"));  // the built-in one
}

TEST_F(Patches, a_renamed_patch_fails_its_check_is_removed_and_blocks_nothing) {
    // An old signed patch renamed to a newer version, and to one far in the future.
    const auto old = patchText({{"data.clientData", mailModule("old content")}}, "201801010000");
    // Both names differ from the signed 201801010000. Were the name believed, 999912312359 would
    // become timever and no real version could ever exceed it.
    writeDoc("patch/201805010000.crc", old);
    writeDoc("patch/999912312359.crc", old);
    writePatch("201803010000", {{"data.clientData", mailModule("genuine")}});
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, "201803010000");
    EXPECT_EQ((*requireFix::require("data.clientData"))["title"], "genuine");
    // Removal matters as well as skipping: the mismatched files are gone after init, while the
    // genuine one stays for the next start.
    EXPECT_FALSE(std::filesystem::exists(doc("patch/201805010000.crc")));
    EXPECT_FALSE(std::filesystem::exists(doc("patch/999912312359.crc")));
    EXPECT_TRUE(std::filesystem::exists(doc("patch/201803010000.crc")));
}

TEST_F(Patches, only_data_modules_are_patched_and_a_non_object_patch_still_sets_timever) {
    // Four modules in one validly signed patch, of which one may reach the cache: gamelib.gNet is
    // outside the data modules, data.runtimeData is refused in spite of its prefix, and the third
    // name would climb out of the data folder if turned into a path.
    writePatch("201801010000", {{"gamelib.gNet", "return {}"},
                                {"data.runtimeData", "{}"},
                                {"data.../../etc", "{}"},
                                {"data.clientData", mailModule("ok")}});
    // The signature is good but the content is an array, so it offers no modules. It still counts
    // as a loaded version, which is why timever ends at 201802010000 and not at 201801010000.
    writeDoc("patch/201802010000.crc", *security::makePatch("[1,2,3]", "201802010000", keys.second));
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::tPackageContentCache.size(), 1u);
    EXPECT_TRUE(hotMod::tPackageContentCache.contains("data.clientData"));
    EXPECT_EQ(hotMod::timever, "201802010000");
}

TEST_F(Patches, patches_read_under_the_native_bridge_and_a_broken_source_falls_back) {
    // The bridge has to be installed before init so that the patch files are read with it in
    // place. Its key is random, so the test depends on no particular value.
    nativeBridge::install(nativeBridge::makeNative(codec::Key::random().toBase64()));
    // The outer patch is valid JSON and signed; only the module's own text is broken. Hence
    // timever advances, while require answers the built-in module, recognised by its servantProps.
    writePatch("201801010000", {{"data.clientData", "{not json"}});
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, "201801010000");
    EXPECT_TRUE((*requireFix::require("data.clientData")).contains("servantProps"));
}

TEST_F(Patches, init_without_a_version_is_an_error) {
    EXPECT_THROW(hotMod::init(""), std::invalid_argument);
}

TEST_F(Patches, data_module_names_map_to_their_files) {
    // Dots become folder separators and ".json" is appended; a leading "data" is placed below
    // assets, while a leading "assets" is kept as it is. Names of other kinds and names with an
    // empty part give an empty path.
    EXPECT_EQ(requireFix::builtinPath("data.clientData"), "assets/data/clientData.json");
    EXPECT_EQ(requireFix::builtinPath("assets.sheet.effect.bong1"), "assets/sheet/effect/bong1.json");
    EXPECT_EQ(requireFix::builtinPath("scene.home.mailView"), "");
    EXPECT_EQ(requireFix::builtinPath("data..x"), "");
    EXPECT_TRUE(requireFix::isDataModule("data.configSchema.base"));
    // The "data." prefix alone does not make a data module: some names below it are excluded.
    EXPECT_FALSE(requireFix::isDataModule("data.storageData"));
}

// The version check, download and install against the local server's hot-update endpoint.
class HotUpdate : public Patches {
  protected:
    // Extends the patch environment with the shared server and a recording frontend. The server's
    // record is cleared and hotMod initialised anew each time, so that a test starts from the
    // built-in version and sees its own requests only.
    void SetUp() override {
        Patches::SetUp();
        fixtures = std::filesystem::path(docs).parent_path() / "fixtures";
        std::filesystem::create_directories(fixtures / "files");
        if (!server) {
            // Shared by the tests of this run and never stopped (stopping waits out pooled connections).
            serverFixtures = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                                       ("hotupdate-" + std::to_string(::getpid())));
            std::filesystem::create_directories(*serverFixtures / "files");
            server = new devserver::Server({serverFixtures->string(), codec::Key::random(), "", 0});
            ASSERT_TRUE(server->start());
        }
        // The server outlives the single test, so without this received("HotUpdate").at(0) could
        // be a request of an earlier one.
        server->clearReceived();
        hotMod::init(hotMod::kCodeVersion);
        hotMod::updateServerUrl = server->baseUrl() + "/hotupdate";
        hotMod::Frontend front;
        // Stands in for the download dialog. Nothing is pressed by itself: the listener is kept in
        // confirm, and a test presses the button by calling it. A later dialog overwrites the
        // listener, so confirm belongs to the newest one.
        front.updateDownload = [this](int len, std::function<void()> listener) {
            ++dialogs;
            dialogLen = len;
            confirm = std::move(listener);
            return hotMod::UpdateDialog{.setTip = [this](const std::string& t) { tip = t; },
                                        .setTip2 = [this](const std::string& t) { tip2 = t; },
                                        .setProgress = [this](double v) { progress = v; },
                                        .close = [this] { ++closed; }};
        };
        // Flattens an alert into one comparable string of title, message and number of buttons,
        // such as "下载失败/是否重新载失败？/2". The test picks a button by calling answer with its index,
        // counted from 0.
        front.alert = [this](const std::string& title, const std::string& message,
                             const std::vector<std::string>& buttons, std::function<void(int)> chosen) {
            alerts.push_back(title + "/" + message + "/" + std::to_string(buttons.size()));
            answer = std::move(chosen);
        };
        // A non-empty okLines doubles as the sign of success that run() waits for.
        front.showOk = [this](const std::vector<std::string>& lines, std::function<void()> onOk) {
            okLines = lines;
            ok = std::move(onOk);
        };
        front.exitApp = [this] { ++exits; };
        hotMod::setFrontend(std::move(front));
    }
    // The frontend's callbacks capture this fixture, so hotMod is reset before the fixture goes
    // away. The server's files folder is emptied and made again, since the server stays up for the
    // next test and must not offer it an old archive.
    void TearDown() override {
        hotMod::resetForTests();
        std::error_code ec;
        std::filesystem::remove_all(*serverFixtures / "files", ec);
        std::filesystem::create_directories(*serverFixtures / "files", ec);
        Patches::TearDown();
    }
    // Runs frames until the install ends one way or the other. Downloading and unpacking are real
    // work on other threads, so this waits on them (bounded), not on the virtual clock.
    void run() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Ends on a success message, on an alert beyond those already seen, or at the deadline.
        // Running out of time is not reported here; the caller's expectations fail instead. As
        // okLines is not cleared, a call after a successful install returns at once.
        while (okLines.empty() && alerts.size() == seenAlerts &&
               std::chrono::steady_clock::now() < deadline) {
            engine::net::waitForActivity(1);
            engine::loop::advance(engine::loop::kFrameMs);
            std::this_thread::yield();
        }
        // Remembering the count lets the next run() wait for a new alert rather than stop at the
        // old one.
        seenAlerts = alerts.size();
    }
    // Publishes an archive of these files, answers the check with it and presses the update
    // dialog's button.
    void offer(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files,
               const std::string& version) {
        server->reply("HotUpdate", {{"newVer", json::array({publish(name, files)})}});
        // The version must be above the one in use, otherwise no dialog opens and confirm would be
        // empty or left from an earlier dialog. The reply is set beforehand because confirming
        // sends the request.
        hotMod::checkCodeVersion(json(version));
        confirm();
    }
    // Puts a zip archive of these files into the server's files folder; answers its address.
    std::string publish(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& files) {
        const auto path = (*serverFixtures / "files" / name).string();
        int error = 0;
        // ZIP_TRUNCATE discards an archive already stored under that name instead of adding to it.
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [entry, content] : files) {
            // libzip reads the buffer only when the archive is closed, after this loop, so each
            // entry needs memory of its own. It comes from malloc because the last argument of
            // zip_source_buffer, 1, hands it to libzip to free.
            auto* copy = static_cast<char*>(std::malloc(content.size()));
            std::memcpy(copy, content.data(), content.size());
            zip_source_t* source = zip_source_buffer(archive, copy, content.size(), 1);
            zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE);
        }
        // The archive is written to disk here; its address is of no use before this.
        zip_close(archive);
        return server->baseUrl() + "/files/" + name;
    }

    static inline devserver::Server* server = nullptr;
    static inline std::filesystem::path* serverFixtures = nullptr;
    std::filesystem::path fixtures;
    testsupport::TransportServers queueFront;  // records the spinner
    std::size_t seenAlerts = 0;
    int dialogs = 0, dialogLen = 0, closed = 0, exits = 0;
    std::function<void()> confirm, ok;
    std::function<void(int)> answer;
    std::string tip, tip2;
    double progress = -1;
    std::vector<std::string> alerts, okLines;
};

TEST_F(HotUpdate, only_a_greater_server_version_offers_the_download) {
    hotMod::checkCodeVersion(json(hotMod::kCodeVersion));
    // Below the built-in version; the line before is equal to it and the next is null. None of the
    // three may open a dialog.
    hotMod::checkCodeVersion(json("201601010000"));
    hotMod::checkCodeVersion(json());
    EXPECT_EQ(dialogs, 0);
    // The version may arrive as a number too, not only as text.
    hotMod::checkCodeVersion(json(201801010000));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(dialogLen, 1);
    // A second check replaces the dialog.
    hotMod::checkCodeVersion(json("201801010000"));
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(closed, 1);
}

TEST_F(HotUpdate, downloads_verifies_and_installs_with_the_patch_file_last) {
    offer("p1.zip",
          {{"201805010000.crc", patchText({{"data.clientData", mailModule("hot")}}, "201805010000")},
           {"extra/readme.txt", "notes"}},
          "201805010000");
    // Checked before any frame has run: the request is pending and the spinner must already show.
    EXPECT_TRUE(queueFront.spinner);
    run();
    EXPECT_EQ(server->received("HotUpdate").at(0)["timever"], hotMod::kCodeVersion);
    EXPECT_EQ(tip, "总文件数：1/1");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // changing amounts out.
    EXPECT_EQ(tip2.rfind("正在下载：(", 0), 0u);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(okLines, (std::vector<std::string>{"下载完成，请重启游戏！"}));
    EXPECT_TRUE(std::filesystem::exists(doc("patch/201805010000.crc")));
    EXPECT_EQ(readDoc("patch/extra/readme.txt"), "notes");
    ok();
    EXPECT_EQ(exits, 1);
    // The next start loads it; nothing of the download is left in the temporary folder.
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, "201805010000");
    EXPECT_TRUE(std::filesystem::is_empty(engine::paths::tempDir()));
}

TEST_F(HotUpdate, renamed_and_old_patches_are_refused_then_a_genuine_newer_one_installs) {
    // Left by an attack on an earlier run: both are removed at start and block nothing.
    const auto old = patchText({{"data.clientData", mailModule("old")}}, "201801010000");
    writeDoc("patch/201805010000.crc", old);
    writeDoc("patch/999912312359.crc", old);
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, hotMod::kCodeVersion);
    EXPECT_TRUE(std::filesystem::is_empty(doc("patch")));

    struct Offer {
        std::string archive, name, content;
    };
    // The server announces 201806010000 for each of these, so the dialog does open; the refusal
    // must come from the content of the archive.
    const std::vector<Offer> refused = {
        {"renamed.zip", "201806010000.crc", old},
        {"future.zip", "999912312359.crc", old},
        // Signed for its version, but not above the code in use.
        {"older.zip", "201601010000.crc", patchText({{"data.clientData", mailModule("x")}}, "201601010000")},
    };
    for (const auto& o : refused) {
        offer(o.archive, {{o.name, o.content}}, "201806010000");
        run();
        ASSERT_FALSE(alerts.empty()) << o.archive;
        // One button only: an install failure offers no retry, unlike a failed download, whose
        // alert has two.
        EXPECT_EQ(alerts.back(), "补丁更新/补丁安装失败！请重启游戏！/1") << o.archive;
        EXPECT_TRUE(std::filesystem::is_empty(doc("patch"))) << o.archive;
        EXPECT_TRUE(std::filesystem::is_empty(engine::paths::tempDir())) << o.archive;
    }

    // The next start: still the built-in code, so the genuine patch is offered and installed.
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, hotMod::kCodeVersion);
    const auto genuine = patchText({{"data.clientData", mailModule("genuine")}}, "201806010000");
    // The refused offers opened dialogs as well, so the count is compared with its value just
    // before this offer.
    const int offered = dialogs;
    offer("good.zip", {{"201806010000.crc", genuine}}, "201806010000");
    EXPECT_EQ(dialogs, offered + 1);
    run();
    EXPECT_EQ(okLines, (std::vector<std::string>{"下载完成，请重启游戏！"}));
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, "201806010000");
    EXPECT_EQ((*requireFix::require("data.clientData"))["title"], "genuine");
}

namespace {
// Every file below a folder with its content ("dir/" for a folder).
std::map<std::string, std::string> tree(const std::filesystem::path& root) {
    std::map<std::string, std::string> out;
    // With an error code a missing root gives the end iterator and so an empty map, and a failing
    // step ends the walk, both without throwing.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto name = std::filesystem::relative(it->path(), root).string();
        if (it->is_directory()) {
            // Folders get entries too, so a comparison of two trees also notices an empty folder
            // left behind.
            out[name + "/"] = "";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            out[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}
}  // namespace

// The temporary folder on another filesystem than the documents (a tmpfs): rename cannot cross it.
TEST_F(HotUpdate, a_patch_downloaded_to_another_filesystem_installs) {
    const auto shm = std::filesystem::path("/dev/shm") / ("hotupdate-tmp-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(shm, ec);
    struct stat a = {};
    struct stat b = {};
    // Equal device numbers mean that both folders lie on one filesystem, where a plain rename
    // would succeed and the test would prove nothing; then it is skipped.
    if (ec || ::stat(shm.c_str(), &a) != 0 || ::stat(docs.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
        std::filesystem::remove_all(shm, ec);
        GTEST_SKIP() << "no second filesystem for the temporary folder";
    }
    engine::paths::setTempDir(shm.string());
    offer("p2.zip",
          {{"201806010000.crc", patchText({{"data.clientData", mailModule("far")}}, "201806010000")},
           {"extra/notes.txt", "n"}},
          "201806010000");
    run();
    // The temporary folder goes before the next init, so what loads below can only come from the
    // documents.
    std::filesystem::remove_all(shm, ec);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(okLines, (std::vector<std::string>{"下载完成，请重启游戏！"}));
    EXPECT_EQ(readDoc("patch/extra/notes.txt"), "n");
    hotMod::init(hotMod::kCodeVersion);
    EXPECT_EQ(hotMod::timever, "201806010000");
    EXPECT_EQ((*requireFix::require("data.clientData"))["title"], "far");
}

// The patch file cannot take its place (something else stands there): nothing of the archive
// stays in the patch folder, what it replaced is back, and the staging folder is untouched.
TEST_F(HotUpdate, a_failed_move_leaves_staging_and_the_patch_folder_as_they_were) {
    writeDoc("patch/extra/readme.txt", "old notes");
    // Writing a file below this name makes the patch's target a non-empty folder, which a file
    // cannot replace. It is put there after the init in SetUp, so that start never met it.
    writeDoc("patch/201805010000.crc/blocker", "x");
    // The snapshot holds "old notes", so the comparison after the failure shows the old text back,
    // the blocker still there and no fresh folder left.
    const auto before = tree(doc("patch"));
    offer("p3.zip",
          {{"201805010000.crc", patchText({{"data.clientData", mailModule("new")}}, "201805010000")},
           {"extra/readme.txt", "new notes"},
           {"fresh/deep/more.txt", "more"}},
          "201805010000");
    run();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "补丁更新/补丁安装失败！请重启游戏！/1");
    EXPECT_EQ(tree(doc("patch")), before);
    const auto staged = tree(std::filesystem::path(engine::paths::tempDir()) / "staging-p3.zip");
    EXPECT_EQ(staged.at("extra/readme.txt"), "new notes");
    EXPECT_EQ(staged.at("fresh/deep/more.txt"), "more");
    EXPECT_TRUE(staged.contains("201805010000.crc"));
}

TEST_F(HotUpdate, an_unsigned_download_is_refused_before_anything_moves) {
    // The second file is harmless in itself, but it must not arrive either: the patch is checked
    // before a single file is moved.
    offer("bad.zip", {{"201805010000.crc", codec::base64Encode("{}")}, {"other.txt", "x"}}, "201805010000");
    run();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "补丁更新/补丁安装失败！请重启游戏！/1");
    EXPECT_FALSE(std::filesystem::exists(doc("patch/201805010000.crc")));
    EXPECT_FALSE(std::filesystem::exists(doc("patch/other.txt")));
    answer(0);
    EXPECT_EQ(exits, 1);
}

TEST_F(HotUpdate, unusable_check_reply_and_failed_download_ask_to_retry) {
    // A reply without newVer has no address to download, which is treated as a connection error
    // with a choice to retry.
    server->reply("HotUpdate", {{"nothing", 1}});
    hotMod::checkCodeVersion(json("201805010000"));
    confirm();
    run();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "网络连接错误/是否重新连接？/2");
    EXPECT_FALSE(queueFront.spinner);
    answer(0);  // retry: a fresh dialog
    EXPECT_EQ(dialogs, 2);

    // Nothing was published under this name, so the check succeeds and the download itself fails.
    server->reply("HotUpdate", {{"newVer", json::array({server->baseUrl() + "/files/missing.zip"})}});
    confirm();
    run();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "下载失败/是否重新载失败？/2");
    // Index 1 is the second button, which gives up: the application exits instead of opening a
    // third dialog.
    answer(1);
    EXPECT_EQ(exits, 1);
}

// Without a frontend of its own the road asks through the platform's alert and exits the application.
TEST_F(HotUpdate, a_failed_download_asks_by_native_alert_and_cancel_exits) {
    // Only updateDownload is set; alert, showOk and exitApp stay empty, and the dialog returned
    // below has empty callbacks too.
    hotMod::Frontend front;
    front.updateDownload = [this](int, std::function<void()> listener) {
        confirm = std::move(listener);
        return hotMod::UpdateDialog{};
    };
    hotMod::setFrontend(std::move(front));
    server->reply("HotUpdate", {{"newVer", json::array({server->baseUrl() + "/files/missing.zip"})}});
    hotMod::checkCodeVersion(json("201805010000"));
    confirm();
    // run() watches the fixture's own alerts, which stay empty here, so this loop polls the
    // platform's open alerts, for at most 2000 rounds.
    for (int i = 0; i < 2000 && engine::widget::openAlerts().empty(); ++i) {
        engine::net::waitForActivity(1);
        engine::loop::advance(engine::loop::kFrameMs);
    }
    const auto alerts = engine::widget::openAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "下载失败");
    EXPECT_EQ(alerts[0].message, "是否重新载失败？");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"确定", "取消"}));
    EXPECT_FALSE(engine::system::exitRequested());
    // The native alert counts its buttons from 1, so 2 is "取消", whereas the frontend's callback
    // counts from 0.
    ASSERT_TRUE(engine::widget::answerAlert(2));
    EXPECT_TRUE(engine::system::exitRequested());
}
