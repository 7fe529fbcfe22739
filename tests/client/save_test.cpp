/*
 * Puts the player's save through restarts, a killed process, broken files and spoilt keys, and
 * checks what can still be read afterwards. A typical test edits storageData::data in memory,
 * writes it with saveStroage, drops the memory through restart, then looks at both the reloaded
 * data and the raw files. The data is global, so the order of edit, save and restart decides
 * whether a value was really stored. Files moved aside under names containing ".bad" and lines in
 * error.txt are results the tests check as well.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/audio/Audio.h"
#include "engine/codec/Cipher.h"
#include "engine/core/Loop.h"
#include "engine/system/System.h"
#include "sdks/nativeBridge.h"
#include "support/transport_env.h"

using nlohmann::json;

class Save : public testsupport::TransportEnv {
  protected:
    void useNativeBridge() {
        // The key is random on each call, so a test installs the bridge once and keeps it across
        // its restarts; a second call would bring a different key.
        nativeBridge::install(nativeBridge::makeNative(codec::Key::random().toBase64()));
    }
    // A restart: the record is read again from the files.
    void restart() {
        // The reset goes first so that what a test sees after init comes from the files and not
        // from values it left in memory itself.
        storageData::resetForTests();
        storageData::init();
    }
};

TEST_F(Save, first_start_creates_the_file_and_a_later_start_keeps_installTime) {
    storageData::init();
    // The empty save waits for the first frame, then the next frame writes it.
    EXPECT_FALSE(std::filesystem::exists(doc("data.json")));
    // Both steps are needed in this order: the first reports a drawn frame, the second runs the
    // loop turn in which the file appears.
    engine::system::noteFrameDrawn();
    engine::loop::runFrame();
    EXPECT_TRUE(std::filesystem::exists(doc("data.json")));
    const auto installTime = storageData::data["Application"]["installTime"];
    // The length follows from the format: 10 characters of date (4+1+2+1+2), one space and 8 of
    // time (2+1+2+1+2) make 19.
    EXPECT_EQ(installTime.get<std::string>().size(), 19u);  // "%Y-%m-%d %H:%M:%S"
    EXPECT_EQ(storageData::data["Application"]["buildVersion"], 23);
    // Saving comes before the change in memory, so after the restart the stored time must have
    // replaced the changed text.
    ASSERT_TRUE(storageData::saveStroage());
    storageData::data["Application"]["installTime"] = "changed in memory only";
    restart();
    EXPECT_EQ(storageData::data["Application"]["installTime"], installTime);
}

TEST_F(Save, round_trips_in_plain_and_native_modes_with_passwords_never_in_the_file) {
    // Plain has to come first: nothing in the loop takes the bridge out again once the second pass
    // has installed it.
    for (bool native : {false, true}) {
        SCOPED_TRACE(native ? "native" : "plain");
        // Without this the native pass would start from the file written by the plain pass.
        std::filesystem::remove(doc("data.json"));
        if (native) useNativeBridge();
        storageData::resetForTests();
        storageData::init();
        storageData::data["Account"]["current"] = {"wang", "s3cret-pass"};
        // The explicit json::array matters: a bare {{"li", "other-pass"}} would be read by the
        // json library as the object {"li": "other-pass"}, not as a list holding one name and
        // password pair.
        storageData::data["Account"]["history"] = json::array({{"li", "other-pass"}});
        storageData::getAreaConfig(12)["server"]["9001"] = json::array({"9001", 4, {{1, "九品"}}});
        ASSERT_TRUE(storageData::saveStroage());
        const auto file = readDoc("data.json");
        EXPECT_EQ(file.find("s3cret-pass"), std::string::npos);
        EXPECT_EQ(file.find("other-pass"), std::string::npos);
        // With exceptions turned off, parse returns a discarded value for text that is not JSON,
        // and is_object is false for it, so a sealed file gives false here instead of throwing.
        EXPECT_EQ(json::parse(file, nullptr, false).is_object(), !native);  // plain mode writes readable JSON
        restart();
        EXPECT_EQ(storageData::data["Account"]["current"], json({"wang", "s3cret-pass"}));
        EXPECT_EQ(storageData::data["Account"]["history"][0][1], "other-pass");
        // Area keys come back as texts; numbers and texts name the same area.
        EXPECT_EQ(storageData::getAreaConfig(12)["server"]["9001"][1], 4);
        EXPECT_EQ(storageData::getAreaConfig("12")["server"]["9001"][1], 4);
    }
    struct stat info {};
    ASSERT_EQ(::stat(doc("data.key").c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits; 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(Save, an_interrupted_write_leaves_the_previous_save_readable) {
    storageData::init();
    storageData::data["UserData"]["nickName"] = "旧名";
    ASSERT_TRUE(storageData::saveStroage());
    // A crash between writing the temporary file and the rename leaves a half-written sibling.
    writeDoc("data.json.tmp-AbC123", R"({"UserData":{"nickName":"新)");
    restart();
    EXPECT_EQ(storageData::data["UserData"]["nickName"], "旧名");
    // No file was set aside, so the half-written sibling did not make the good data.json count as
    // broken.
    EXPECT_FALSE(std::filesystem::exists(doc("data.json.bad")));
}

TEST_F(Save, a_process_killed_while_saving_leaves_a_readable_save) {
    storageData::init();
    storageData::data["UserData"]["nickName"] = "first";
    ASSERT_TRUE(storageData::saveStroage());
    // The pipe tells the parent when the child has finished enough saves; killing it after a fixed
    // delay could strike before the first one.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop, so it runs neither the checks below nor the fixture's
    // teardown. Its changes stay in its own copy of the memory and reach the parent through the
    // file alone.
    if (child == 0) {
        for (int i = 0;; ++i) {
            storageData::data["CommonConfig"]["9001"] =
                json::array({"9001", i, json::array({std::string(4000, 'x')})});
            storageData::saveStroage();
            // Sent after the save with i = 3 has returned, so four saves (0 to 3) are complete by
            // then. The odd (void)! keeps the compiler quiet about the unused result.
            if (i == 3) (void)!::write(ready[1], "r", 1);
        }
    }
    char byte = 0;
    // Blocks until the child's byte arrives. SIGKILL cannot be caught, so the child gets no chance
    // to finish or tidy up a save it is in the middle of.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    restart();
    EXPECT_EQ(storageData::data["UserData"]["nickName"], "first");
    // The kill may land in any later save, so the exact number is open, but it cannot be below 3:
    // a half-done save number 9, say, must leave 8 or 9 readable.
    EXPECT_GE(storageData::data["CommonConfig"]["9001"][1].get<int>(), 3);
    EXPECT_FALSE(std::filesystem::exists(doc("data.json.bad")));
}

TEST_F(Save, unreadable_save_gives_defaults_and_is_kept_aside) {
    struct Case {
        std::string name, content;
    };
    // Three ways to be unusable: no JSON at all, valid JSON whose top level is not an object, and
    // an object that breaks off.
    for (const auto& c :
         {Case{"garbage", "\x01\x02not json"}, Case{"array", "[1,2]"}, Case{"cut", R"({"Application":)"}}) {
        SCOPED_TRACE(c.name);
        // Frees the name for this round; if it were still taken, the file would be kept under a
        // numbered name and the comparison below would read the previous round's content.
        std::filesystem::remove(doc("data.json.bad"));
        writeDoc("data.json", c.content);
        restart();
        EXPECT_EQ(storageData::data["Application"]["buildVersion"], 23);
        EXPECT_EQ(readDoc("data.json.bad"), c.content);
    }
    // Tampered ciphertext under the native bridge counts as unreadable too.
    useNativeBridge();
    // The loop's last broken file has been moved aside, so this starts from defaults, and the save
    // that follows is written through the bridge.
    restart();
    ASSERT_TRUE(storageData::saveStroage());
    auto sealed = readDoc("data.json");
    // Changes one character in the middle and is certain to change it: an 'A' becomes 'B', and
    // whatever else stands there becomes 'A'.
    sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == 'A' ? 'B' : 'A';
    writeDoc("data.json", sealed);
    std::filesystem::remove(doc("data.json.bad"));
    restart();
    EXPECT_EQ(readDoc("data.json.bad"), sealed);
}

TEST_F(Save, a_save_that_exists_but_cannot_be_read_is_kept_byte_for_byte) {
    // A folder named data.json cannot be read even by root; a file without read permission
    // stops every other user (the row is skipped when the tests run as root, as in CI).
    const std::string bytes = "{\"UserData\":{\"nickName\":\"kept\"}}";
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string aside;  // what to compare: the file aside, or the file inside the folder aside
    };
    // The order fixes the names: the folder takes data.json.bad, so the file of the second case
    // ends up as data.json.bad.2.
    const std::vector<Case> cases = {
        {"folder",
         [&] {
             std::filesystem::create_directory(doc("data.json"));
             writeDoc("data.json/inner.bin", bytes);
         },
         "data.json.bad/inner.bin"},
        {"no permission",
         [&] {
             writeDoc("data.json", bytes);
             ::chmod(doc("data.json").c_str(), 0);
         },
         "data.json.bad.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "no permission" && ::geteuid() == 0) continue;  // root reads it anyway
        c.make();
        restart();
        EXPECT_EQ(storageData::data["UserData"]["nickName"], "");  // the defaults
        ::chmod(doc(c.aside).c_str(), 0600);
        // The second case leaves its file with mode 0, which would stop the test itself from
        // reading it, hence the chmod just before.
        EXPECT_EQ(readDoc(c.aside), bytes);
        EXPECT_NE(readDoc("error.txt").find("data.json cannot be read"), std::string::npos);
        // The game saves into a fresh file and never touches what was kept.
        storageData::data["UserData"]["nickName"] = "new";
        ASSERT_TRUE(storageData::saveStroage());
        EXPECT_EQ(readDoc(c.aside), bytes);
        restart();
        EXPECT_EQ(storageData::data["UserData"]["nickName"], "new");
        // Clears the way for the next case, which has to put its own unreadable item at this name.
        std::filesystem::remove(doc("data.json"));
    }
    EXPECT_NE(readDoc("error.txt").find("kept as data.json.bad"), std::string::npos);
}

TEST_F(Save, a_key_that_cannot_be_used_is_kept_aside_and_nothing_sealed_is_erased) {
    storageData::init();
    storageData::data["Account"]["current"] = {"wang", "s3cret-pass"};
    storageData::data["Account"]["history"] = json::array({{"wang", "s3cret-pass"}, {"li", "other-pass"}});
    ASSERT_TRUE(storageData::saveStroage());
    // Remembered while it is still good, to spoil it, to recognise it aside and to put it back.
    const std::string key = readDoc("data.key");
    // A folder in its place cannot be read even by root; a short file is no key.
    struct Case {
        std::string name;
        std::function<void()> spoil;
        std::string aside;  // where the old key's bytes are found afterwards
    };
    // Run in this order, since the first case takes data.key.bad and so pushes the second to
    // data.key.bad.2.
    const std::vector<Case> cases = {
        {"unreadable",
         [&] {
             std::filesystem::remove(doc("data.key"));
             std::filesystem::create_directory(doc("data.key"));
             writeDoc("data.key/kept", key);
         },
         "data.key.bad/kept"},
        {"cut short", [&] { writeDoc("data.key", key.substr(0, 10)); }, "data.key.bad.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        restart();
        // The player types them again; the save is written over and over meanwhile.
        EXPECT_EQ(storageData::data["Account"]["current"], json({"wang", ""}));
        storageData::data["Account"]["history"][1][1] = "typed-again";
        ASSERT_TRUE(storageData::saveStroage());
        // The second save shows that the blanks in memory do not replace the sealed passwords in
        // the file, however often it is written.
        ASSERT_TRUE(storageData::saveStroage());
        EXPECT_NE(readDoc("error.txt").find("data.key"), std::string::npos);
        EXPECT_NE(readDoc("error.txt").find("kept as data.key.bad"), std::string::npos);
        const auto aside = readDoc(c.aside);
        // Compares as many bytes as were kept: the whole key for the folder case, the first 10 for
        // the key cut to 10.
        EXPECT_EQ(aside.substr(0, std::min(aside.size(), key.size())), key.substr(0, aside.size()));
        // Its key put back, the passwords it sealed open again; the one typed since is the new one.
        std::filesystem::remove(doc("data.key"));
        writeDoc("data.key", key);
        ::chmod(doc("data.key").c_str(), 0600);
        restart();
        EXPECT_EQ(storageData::data["Account"]["current"], json({"wang", "s3cret-pass"}));
        EXPECT_EQ(storageData::data["Account"]["history"][0][1], "s3cret-pass");
        EXPECT_EQ(storageData::data["Account"]["history"][1][1], "");  // sealed with the other key
        // Restores the second password under the old key, so the next case starts with both
        // accounts sealed by the same key.
        storageData::data["Account"]["history"][1][1] = "other-pass";
        ASSERT_TRUE(storageData::saveStroage());
    }
}

TEST_F(Save, a_key_that_cannot_be_moved_aside_stays_untouched_and_is_reported_once) {
    storageData::init();
    storageData::data["Account"]["current"] = {"wang", "s3cret-pass"};
    storageData::data["Account"]["history"] = json::array({{"wang", "s3cret-pass"}, {"li", "other-pass"}});
    ASSERT_TRUE(storageData::saveStroage());
    const std::string key = readDoc("data.key");
    // Every name it could be kept as is taken.
    writeDoc("data.key.bad", "taken");
    // With the plain .bad name this occupies 1 + 999 = 1000 names, numbers 2 to 1000.
    for (int n = 2; n <= 1000; ++n) writeDoc("data.key.bad." + std::to_string(n), "taken");
    const std::string spoilt = key.substr(0, 10);
    writeDoc("data.key", spoilt);
    restart();
    EXPECT_EQ(storageData::data["Account"]["current"], json({"wang", ""}));
    storageData::data["Account"]["history"][1][1] = "typed-again";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(storageData::saveStroage());
    EXPECT_EQ(readDoc("data.key"), spoilt);
    // With no usable key the password cannot be sealed, so it must stay out of the file
    // altogether; the saves themselves still succeed.
    EXPECT_EQ(readDoc("data.json").find("typed-again"), std::string::npos);
    const auto errors = readDoc("error.txt");
    const auto said = errors.find("data.key is not a key (its length); left in place");
    ASSERT_NE(said, std::string::npos) << errors;
    // Searching from one character past the start of the message skips its own "data.key", so a
    // hit would be a second report from one of the three saves.
    EXPECT_EQ(errors.find("data.key", said + 1), std::string::npos) << errors;
    // Its key put back, the passwords it sealed open again.
    std::filesystem::remove(doc("data.key"));
    writeDoc("data.key", key);
    ::chmod(doc("data.key").c_str(), 0600);
    restart();
    EXPECT_EQ(storageData::data["Account"]["current"], json({"wang", "s3cret-pass"}));
    EXPECT_EQ(storageData::data["Account"]["history"][0][1], "s3cret-pass");
}

TEST_F(Save, a_second_unusable_save_never_overwrites_the_first) {
    // Restarting inside the loop moves the current file aside before the next one is written; the
    // first keeps the bare name and numbering begins at 2.
    for (const char* content : {"first broken", "second broken", "third broken"}) {
        writeDoc("data.json", content);
        restart();
    }
    EXPECT_EQ(readDoc("data.json.bad"), "first broken");
    EXPECT_EQ(readDoc("data.json.bad.2"), "second broken");
    EXPECT_EQ(readDoc("data.json.bad.3"), "third broken");
}

TEST_F(Save, older_save_gains_missing_defaults_and_keeps_its_values) {
    writeDoc("data.json",
             R"({"Application":{"buildVersion":20,"installTime":"2017-01-01 00:00:00","soundOpen":false},
        "Account":{"current":["a","plain-old"],"history":[]},
        "UserData":{"guid":"G9","nickName":"老玩家","fightViewUpDown":1,"allianceID":5,"allianceLV":2}})");
    restart();
    // A const reference, because operator[] on a const json does not insert missing keys, so the
    // checks cannot create the defaults they look for.
    const auto& d = storageData::data;
    // Defaults fill gaps and do not overwrite: the stored 20 stays although a new save gets 23,
    // while raidViewUpDown, absent from the text above, appears as 0.
    EXPECT_EQ(d["Application"]["buildVersion"], 20);
    EXPECT_EQ(d["Application"]["soundOpen"], false);
    EXPECT_EQ(d["UserData"]["raidViewUpDown"], 0);
    EXPECT_EQ(d["UserData"]["fightViewUpDown"], 1);
    EXPECT_EQ(d["UserData"]["guid"], "G9");
    EXPECT_TRUE(d["CommonConfig"].is_object());
    EXPECT_EQ(d["Account"]["current"][1], "plain-old");
    // A password stored in the clear by an older client is protected by the next save.
    ASSERT_TRUE(storageData::saveStroage());
    EXPECT_EQ(readDoc("data.json").find("plain-old"), std::string::npos);
}

TEST_F(Save, last_area_file_and_its_fallbacks) {
    storageData::init();
    EXPECT_EQ(storageData::getLastArea(), std::nullopt);
    storageData::data["UserData"]["areaType"] = "7";
    // With no area file yet, the save's areaType is used, and its text "7" is turned into the
    // number 7.
    EXPECT_EQ(storageData::getLastArea(), 7);
    storageData::saveLastArea(12);
    EXPECT_EQ(json::parse(readDoc("dataArea.jpg")), (json{{"areaType", 12}}));
    // Once the file exists it wins over the 7 set above.
    EXPECT_EQ(storageData::getLastArea(), 12);
    writeDoc("dataArea.jpg", "not json");
    // A file that is there but does not parse yields no area at all, and no exception.
    EXPECT_EQ(storageData::getLastArea(), std::nullopt);
}

TEST_F(Save, suspend_and_exit_write_the_save) {
    storageData::init();
    storageData::data["UserData"]["nickName"] = "挂起";
    // The test never calls saveStroage, so the name can only outlive the restart if this event
    // wrote it.
    engine::system::emitAppEvent(engine::system::AppEvent::Suspend);
    restart();
    EXPECT_EQ(storageData::data["UserData"]["nickName"], "挂起");
}

TEST_F(Save, runtime_state_takes_sound_and_area_from_the_save) {
    storageData::init();
    storageData::data["Application"]["soundOpen"] = false;
    storageData::saveLastArea(12);
    // Must follow the two settings above, since the sound and area are taken over during this
    // call.
    runtimeData::init({.deviceID = "dev-1", .deviceOS = "Android"});
    EXPECT_FALSE(runtimeData::data.soundOpen);
    EXPECT_EQ(engine::audio::getVolume(0), 0);
    EXPECT_EQ(runtimeData::data.areaType, 12);
    EXPECT_EQ(runtimeData::data.idfa, "dev-1");
}
