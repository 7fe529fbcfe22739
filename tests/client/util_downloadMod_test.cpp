/*
 * Runs the download queue against a real local HTTP server and checks its order, sharing of
 * addresses, progress events, failures and refusals. A test fills the server, queues tasks and
 * then pumps network and frames until the task count is back to zero. Most listeners write short
 * strings to one shared log, so a single comparison shows both who was told and in what order. The
 * queue and the frame loop are global, so the fixture resets both around every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/util_fileServer.h"
#include "engine/TempDir.h"
#include "engine/fs/Fs.h"
#include "tools/downloadMod.h"

namespace {

using testsupport::pumpUntil;

class DownloadMod : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::loop::resetForTests();
        downloadMod::resetForTests();
    }
    void TearDown() override {
        downloadMod::resetForTests();
        engine::loop::resetForTests();
    }
    // The returned listener writes to the fixture's log through `this`, so it must not be called
    // once the fixture is gone. A good end reads "a1:ended", a failed one "a1:ended!".
    downloadMod::Listener record(const std::string& who) {
        return [this, who](const downloadMod::Event& e) {
            log.push_back(who + ":" + e.phase + (e.isError ? "!" : ""));
        };
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    // Downloads land under docs/ in this directory.
    testsupport::TempDir dir;
    testsupport::FileServer srv;
    std::vector<std::string> log;
};

TEST_F(DownloadMod, serial_shared_by_address_first_in_first_out) {
    srv.put("/a.png", "AAA");
    srv.put("/b.png", "BBB");
    srv.put("/c.png", "CCC");
    // Held before anything is queued, so that the first transfer cannot finish while the other
    // tasks are still being added and counted.
    srv.hold("/a.png");
    downloadMod::addDownloadTask(srv.url("/a.png"), "assets/image/props/1_1.png", record("a1"));
    downloadMod::addDownloadTask(srv.url("/b.png"), "b.png", record("b"));
    // Same address as the first task, so it joins that one: four calls make three tasks, and a2 is
    // told straight after a1 although b was queued earlier.
    downloadMod::addDownloadTask(srv.url("/a.png"), "elsewhere/other.png", record("a2"), true);
    downloadMod::addDownloadTask(srv.url("/c.png"), "c.png", record("c"));
    EXPECT_EQ(downloadMod::taskCount(), 3u);

    ASSERT_TRUE(pumpUntil([&] { return !srv.requests().empty(); }));
    // Twenty rounds give a second transfer, if one were wrongly started, time to reach the server
    // and show up in its request list.
    for (int i = 0; i < 20; ++i) {  // while the first transfer is held, nothing else starts
        engine::net::waitForActivity(2);
        engine::loop::advance(engine::loop::kFrameMs);
    }
    EXPECT_EQ(srv.requests().size(), 1u);
    srv.release();
    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));

    EXPECT_EQ(srv.requests(), (std::vector<std::string>{"/a.png", "/b.png", "/c.png"}));
    EXPECT_EQ(srv.maxInFlight(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1:ended", "a2:ended", "b:ended", "c:ended"}));
    EXPECT_EQ(engine::fs::readFile(dir / "docs/assets/image/props/1_1.png"), "AAA");
    EXPECT_FALSE(engine::fs::exists(dir / "docs/elsewhere/other.png"));  // the joiner's path is ignored
    EXPECT_FALSE(downloadMod::isBusy());
}

TEST_F(DownloadMod, progress_only_for_tasks_that_ask) {
    srv.put("/big", std::string(512 * 1024, 'x'));
    // The body is 32 pieces of 16 KiB. The server stops after the first one, so a progress event
    // has to arrive before the end.
    srv.holdBody("/big");
    std::vector<downloadMod::Event> events;
    downloadMod::addDownloadTask(
        srv.url("/big"), "big.zip", [&](const downloadMod::Event& e) { events.push_back(e); }, true);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events.front().phase, "progress");
    EXPECT_GT(events.front().bytesTransferred, 0);
    EXPECT_EQ(events.front().bytesEstimated, 512 * 1024);
    srv.release();
    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().phase, "progress");
    EXPECT_EQ(events.back().phase, "ended");
    EXPECT_EQ(events.back().bytesTransferred, 512 * 1024);
    for (const auto& e : events) EXPECT_NE(e.phase, "began");

    srv.put("/small", "s");
    downloadMod::addDownloadTask(srv.url("/small"), "small", record("s"));
    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));
    EXPECT_EQ(log, std::vector<std::string>{"s:ended"});
}

TEST_F(DownloadMod, a_failure_reaches_the_listeners_and_a_later_request_retries) {
    srv.put("/icon.png", "ICON");
    // One failure is enough for both listeners, because they share one request. It is then used
    // up, and the retry below gets the real body.
    srv.failNext("/icon.png", 1);
    srv.put("/next.png", "N");
    downloadMod::addDownloadTask(srv.url("/icon.png"), "icon.png", record("first"));
    downloadMod::addDownloadTask(srv.url("/icon.png"), "icon.png", record("joined"));
    downloadMod::addDownloadTask(srv.url("/next.png"), "next.png", record("next"));
    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));
    EXPECT_EQ(log, (std::vector<std::string>{"first:ended!", "joined:ended!", "next:ended"}));
    EXPECT_FALSE(engine::fs::exists(dir / "docs/icon.png"));

    downloadMod::addDownloadTask(srv.url("/icon.png"), "icon.png", record("retry"));
    ASSERT_TRUE(pumpUntil([&] { return downloadMod::taskCount() == 0; }));
    EXPECT_EQ(log.back(), "retry:ended");
    EXPECT_EQ(engine::fs::readFile(dir / "docs/icon.png"), "ICON");
}

TEST_F(DownloadMod, refuses_other_schemes_and_paths_outside_the_documents) {
    srv.put("/x", "x");
    downloadMod::addDownloadTask("file:///etc/passwd", "x", record("file"));
    downloadMod::addDownloadTask("ftp://127.0.0.1/x", "x", record("ftp"));
    downloadMod::addDownloadTask(srv.url("/x"), "../escape", record("dots"));
    downloadMod::addDownloadTask(srv.url("/x"), "/tmp/abs", record("abs"));
    // This path starts inside the documents and then climbs out: into a, back, and one level
    // above.
    downloadMod::addDownloadTask(srv.url("/x"), "a/../../b", record("inner"));
    EXPECT_EQ(downloadMod::taskCount(), 0u);
    EXPECT_TRUE(log.empty());  // told on the next frame, never from inside the call
    engine::loop::advance(engine::loop::kFrameMs);
    EXPECT_EQ(log, (std::vector<std::string>{"file:ended!", "ftp:ended!", "dots:ended!", "abs:ended!",
                                             "inner:ended!"}));
    // /x would have been served, so an empty list shows that the refusal came before any request.
    EXPECT_TRUE(srv.requests().empty());
    EXPECT_FALSE(engine::fs::exists(dir / "escape"));
}

}  // namespace
