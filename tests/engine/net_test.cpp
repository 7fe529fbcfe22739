/*
 * Runs the HTTP client over real sockets against servers living in the same process, and checks
 * transfers, files on disk, limits, redirects, cancellation and TLS refusal. Server handlers run
 * on their own threads, while the test thread pumps the loop, and listeners are called from within
 * those frames. What a handler saw crosses back through a mutex-guarded record or atomics; the
 * list of client events belongs to the test thread alone. A typical test starts a transfer, pumps
 * until its "ended" event, then looks at the events, the server's record and the directory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/LocalHttp.h"
#include "engine/TempDir.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/net/Net.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the child
// process gets the same environment.
extern char** environ;

using namespace engine;
using testsupport::TempDir;

namespace {

// 256 KiB goes out as 16 pieces of 16 KiB, enough for progress to be seen before the end.
constexpr size_t kFileSize = 256 * 1024;

// The period of 26 does not divide the 16 KiB piece size (16384 % 26 = 4), so a lost or swapped
// piece shifts the letters and the comparison fails.
std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// Runs frames until `done` or a real-time cap: transfers are real I/O.
template <typename Pred>
bool pumpUntil(Pred done, double capSeconds = 5) {
    // The cap uses the steady clock because the loop's own clock moves one frame per pass, however
    // long the sockets take.
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(capSeconds))
            return false;
        // Waits briefly for the sockets instead of spinning; the frame that follows is what calls
        // the listeners.
        net::waitForActivity(5);
        loop::advance(loop::kFrameMs);
    }
    return true;
}

// Filled in by handlers on server threads and read by the test thread, so each access to the
// strings takes m.
struct Received {
    std::mutex m;
    std::string body, header, fileName, fileType, fileContent, info;
};

// A local server with the replies the tests need.
struct LocalServer : testsupport::LocalHttp {
    // Read by handlers inside their wait loops, and set from the test thread, hence atomic.
    std::atomic<bool> stopping{false};
    std::atomic<bool> clientSawProgress{false};
    std::atomic<std::int64_t> streamed{0};
    std::atomic<int> otherPort{0};  // where "/post-port" sends its POST
    Received got;

    LocalServer() {
        server.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            // Streamed in pieces; after the first one the rest waits (a bounded while) until the
            // client has reported progress, so a loaded machine cannot fold the body into one read.
            res.set_content_provider(kFileSize, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // The wait applies to each piece after the first and
                                         // lasts at most 200 x 10 ms = 2 s. A full download whose
                                         // listener gets no progress event could therefore spend
                                         // 15 x 2 s here, past the 5 s cap of pumpUntil.
                                         for (int i = 0;
                                              offset > 0 && i < 200 && !clientSawProgress && !stopping; ++i)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         const std::string all = pattern(kFileSize);
                                         const size_t n = std::min<size_t>(length, 16 * 1024);
                                         sink.write(all.data() + offset, n);
                                         return true;
                                     });
        });
        server.Get("/quick", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The header promises 1000 bytes but only 10 are sent, so the client has a status of
            // 200 and an incomplete body.
            res.set_content_provider(1000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;  // drop the connection mid-body
                                         sink.write("0123456789", 10);
                                         return true;
                                     });
        });
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file"); });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // An endless reply, streamed until the client hangs up (or 1 GB went out).
        server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            // Chunked encoding announces no length, so the client can notice an oversized reply
            // only by counting what arrives.
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 static const std::string chunk(64 * 1024, 'x');
                                                 if (stopping || streamed >= (std::int64_t{1} << 30)) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 // A failed write means that the client has gone;
                                                 // returning false ends the stream.
                                                 if (!sink.write(chunk.data(), chunk.size())) return false;
                                                 // Counts what the server has handed to the
                                                 // connection, which can run ahead of what the client
                                                 // has read.
                                                 streamed += static_cast<std::int64_t>(chunk.size());
                                                 return true;
                                             });
        });
        // set_content sends a Content-Length, so here the size of 3 MiB is known before the body.
        server.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3 * 1024 * 1024, 'y'), "text/plain");
        });
        server.Post("/post-307",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo", 307); });
        server.Post("/post-303", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/missing", 303);
        });
        // "localhost" reaches this same server under another host name, so a POST that did follow
        // would show up in got. The port is read when a request comes in, after start().
        server.Post("/post-away", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(port) + "/echo", 307);
        });
        server.Post("/post-port", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://127.0.0.1:" + std::to_string(otherPort.load()) + "/echo", 307);
        });
        server.Get("/get-away", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(port) + "/missing", 302);
        });
        // /hop/n takes n redirects to arrive: /hop/3 goes through 2 and 1 to 0.
        server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1].str());
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        // Takes up to 100 x 20 ms = 2 s, long enough for a cancel or a short timeout to come
        // first.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 100 && !stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content("late", "text/plain");
        });
        // 201 instead of the usual 200 lets a test tell that the status came from this handler.
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(got.m);
            got.body = req.body;
            got.header = req.get_header_value("X-Test");
            res.status = 201;
            res.set_content("echo:" + req.body, "text/plain");
        });
        server.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(got.m);
            got.info = req.get_header_value("info");
            if (req.has_file("file")) {
                const auto f = req.get_file_value("file");
                got.fileName = f.filename;
                got.fileType = f.content_type;
                got.fileContent = f.content;
            }
            res.set_content("ok", "text/plain");
        });
        // Comes after the routes are in place, so no request can meet a half-built table.
        start();
    }
    // The server has to stop here and not in the base destructor: by then the atomics and the
    // record that handlers use would already be destroyed.
    ~LocalServer() {
        stopping = true;  // handlers that wait let go
        stop();
    }
};

struct NetTest : ::testing::Test {
    TempDir dir;
    LocalServer srv;
    std::vector<net::Event> events;

    // Without no_proxy, a proxy configured on the machine could take the requests meant for the
    // local server.
    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        loop::resetForTests();
    }
    void TearDown() override { loop::resetForTests(); }

    // The listener captures the fixture, so it must not be called after the test has ended.
    // Raising clientSawProgress releases the pieces that "/file" is holding back.
    net::Listener record() {
        return [this](const net::Event& e) {
            if (e.phase == "progress") srv.clientSawProgress = true;
            events.push_back(e);
        };
    }
    // Looks only at the last event. Clear events before starting another transfer, or the old
    // "ended" makes finish() return at once without waiting.
    bool ended() const { return !events.empty() && events.back().phase == "ended"; }
    bool finish() {
        return pumpUntil([this] { return ended(); });
    }
};

}  // namespace

TEST_F(NetTest, download_reports_progress_and_puts_the_file_in_place) {
    const std::string dest = dir / "docs/big.bin";
    net::Options o;
    o.progress = true;
    net::download(srv.url("/moved"), dest, record(), o);  // through a redirect
    ASSERT_TRUE(finish());

    const auto& last = events.back();
    EXPECT_FALSE(last.isError) << last.errorMessage;
    EXPECT_EQ(last.status, 200);
    EXPECT_EQ(last.response, dest);
    EXPECT_EQ(last.bytesTransferred, static_cast<std::int64_t>(kFileSize));
    EXPECT_EQ(fs::readFile(dest), pattern(kFileSize));
    EXPECT_EQ(fs::list(dir / "docs"), (std::vector<std::string>{"big.bin"}));  // no temporary left

    // At least "began", one "progress" and "ended"; the server holds back the second piece until
    // progress is seen, so the middle one does not depend on timing.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().phase, "began");
    EXPECT_EQ(events.front().bytesEstimated, static_cast<std::int64_t>(kFileSize));
    std::int64_t previous = 0;
    // Skips the first and last events. Strict growth also rules out a progress event that brings
    // no new bytes.
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].phase, "progress");
        EXPECT_GT(events[i].bytesTransferred, previous);
        previous = events[i].bytesTransferred;
    }
    EXPECT_EQ(net::activeCount(), 0u);
}

TEST_F(NetTest, failed_downloads_are_errors_and_leave_no_file) {
    // A port that was free a moment ago and has no listener: connections are refused.
    const int refusedPort = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel for a free one.
        // getsockname then reads the choice, and closing the socket leaves nobody listening there.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return static_cast<int>(ntohs(a.sin_port));
    }();
    struct Case {
        std::string url;
        long status;
    };
    // The status is that of the last response received: 200 for the cut body, whose headers did
    // arrive, 0 where no connection was made, and 302 where the redirect itself was refused.
    const Case cases[] = {
        {srv.url("/missing"), 404},
        {srv.url("/cut"), 200},
        {"http://127.0.0.1:" + std::to_string(refusedPort) + "/file", 0},
        {srv.url("/to-file"), 302},
    };
    for (const auto& c : cases) {
        events.clear();
        // Each case starts with an older file at the destination, so a download that truncated or
        // replaced it before succeeding would be noticed.
        ASSERT_TRUE(fs::writeFile(dir / "docs/old.bin", "old"));
        net::download(c.url, dir / "docs/old.bin", record());
        ASSERT_TRUE(finish()) << c.url;
        EXPECT_TRUE(events.back().isError) << c.url;
        EXPECT_EQ(events.back().status, c.status) << c.url;
        EXPECT_EQ(fs::readFile(dir / "docs/old.bin"), "old") << c.url;  // the older file stays
        EXPECT_EQ(fs::list(dir / "docs"), (std::vector<std::string>{"old.bin"})) << c.url;
    }
    EXPECT_EQ(events.back().errorMessage.empty(), false);
}

TEST_F(NetTest, post_body_and_headers_round_trip_and_get_reads_a_reply) {
    net::Options o;
    o.body = "light={\"cmd\":\"080100\"}";
    o.headers = {{"X-Test", "yes"}};
    net::request(srv.url("/echo"), "POST", record(), o);
    ASSERT_TRUE(finish());
    EXPECT_FALSE(events.back().isError);
    EXPECT_EQ(events.back().status, 201);
    EXPECT_EQ(events.back().response, "echo:" + o.body);
    {
        // The handler takes the same mutex, so the lock is kept to this block; held while pumping
        // another "/echo" request, it would stall the reply.
        std::lock_guard lock(srv.got.m);
        EXPECT_EQ(srv.got.body, o.body);
        EXPECT_EQ(srv.got.header, "yes");
    }

    events.clear();
    // For a plain request a 404 is an ordinary answer with a body, whereas the same address is an
    // error for a download.
    net::request(srv.url("/missing"), "GET", record());
    ASSERT_TRUE(finish());
    EXPECT_FALSE(events.back().isError);  // a reply arrived
    EXPECT_EQ(events.back().status, 404);
    EXPECT_EQ(events.back().response, "nope");
}

TEST_F(NetTest, upload_sends_the_file_with_its_type_and_headers) {
    ASSERT_TRUE(fs::writeFile(dir / "docs/output.txt", "log line\n"));
    net::Options o;
    o.headers = {{"info", "output;3;1001"}};
    // "binary" goes out as the content type of the "file" part, and only the last component of the
    // path is sent as its name.
    net::upload(srv.url("/upload"), dir / "docs/output.txt", "binary", record(), o);
    ASSERT_TRUE(finish());
    EXPECT_FALSE(events.back().isError);
    EXPECT_EQ(events.back().status, 200);
    std::lock_guard lock(srv.got.m);
    EXPECT_EQ(srv.got.info, "output;3;1001");
    EXPECT_EQ(srv.got.fileName, "output.txt");
    EXPECT_EQ(srv.got.fileType, "binary");
    EXPECT_EQ(srv.got.fileContent, "log line\n");
}

TEST_F(NetTest, refused_addresses_fail_on_the_loop_and_never_reach_out) {
    struct Case {
        std::string url;
        std::string method;
        net::Headers headers;
    };
    // The first four fail on the address itself. The last two name a live route, so it is the
    // method, or the line break that would split one header into two, that has to be refused.
    const Case cases[] = {
        {"file:///etc/passwd", "GET", {}},  {"ftp://127.0.0.1/x", "GET", {}},
        {"gopher://127.0.0.1/", "GET", {}}, {"not an address", "GET", {}},
        {srv.url("/echo"), "DELETE", {}},   {srv.url("/echo"), "POST", {{"X-Test", "a\r\nInjected: 1"}}},
    };
    for (const auto& c : cases) {
        events.clear();
        net::Options o;
        o.headers = c.headers;
        net::request(c.url, c.method, record(), o);
        // The failure is reported from a later frame, so a caller has request()'s return value
        // before its listener runs.
        EXPECT_TRUE(events.empty());  // never synchronously
        ASSERT_TRUE(finish()) << c.url;
        EXPECT_TRUE(events.back().isError) << c.url;
        EXPECT_EQ(events.back().status, 0) << c.url;
    }
    events.clear();
    net::download("file:///etc/hostname", dir / "docs/x", record());
    ASSERT_TRUE(finish());
    EXPECT_TRUE(events.back().isError);
    EXPECT_FALSE(fs::exists(dir / "docs/x"));
    // The two cases aimed at "/echo" would have left a body here had either been sent as a POST.
    std::lock_guard lock(srv.got.m);
    EXPECT_TRUE(srv.got.body.empty());
}

TEST_F(NetTest, cancel_silences_a_transfer_and_timeouts_end_as_errors) {
    const auto id = net::download(srv.url("/slow"), dir / "docs/slow.bin", record());
    // Cancelled before any frame has run, so not even a "began" event may come through, and no
    // partial file may remain.
    net::cancel(id);
    EXPECT_EQ(net::activeCount(), 0u);
    loop::advance(100);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(fs::list(dir / "docs").empty());

    net::Options o;
    // 200 ms is well below the 2 s that "/slow" may take, and the 5 s cap of finish() leaves room
    // for the timeout to be reported.
    o.timeoutMs = 200;
    net::request(srv.url("/slow"), "GET", record(), o);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(events.back().isError);
}

TEST_F(NetTest, https_with_an_untrusted_certificate_is_refused) {
    const std::string cert = dir / "cert.pem", key = dir / "key.pem";
    // Makes a self-signed certificate, valid for one day, with a fresh key. No authority vouches
    // for it, which is what the client has to object to.
    std::vector<std::string> args{"openssl",
                                  "req",
                                  "-x509",
                                  "-newkey",
                                  "ec",
                                  "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1",
                                  "-nodes",
                                  "-days",
                                  "1",
                                  "-subj",
                                  "/CN=127.0.0.1",
                                  "-keyout",
                                  key,
                                  "-out",
                                  cert};
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    // The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptors 1 and 2 go to /dev/null, so the tool's chatter stays out of the test output.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "openssl", &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawnp returns the error number itself; the exit status below tells separately whether
    // the tool succeeded.
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    // A plain bool is enough although the server thread writes it: it is read only after join(),
    // which orders the two.
    bool served = false;
    tls.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("secret", "text/plain");
    });
    // Binding before the thread starts makes the port known here without waiting for the listener.
    const int port = tls.bind_to_any_port("127.0.0.1");
    std::thread t([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();

    net::request("https://127.0.0.1:" + std::to_string(port) + "/", "GET", record());
    // The result is kept and asserted after the join. A failing ASSERT returns at once, and
    // destroying a thread that is still joinable would terminate the whole test program.
    const bool done = finish();
    tls.stop();
    t.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(events.back().isError);
    EXPECT_TRUE(events.back().response.empty());
    // The handler never ran, so the connection ended before a request was handed over.
    EXPECT_FALSE(served);
}

TEST_F(NetTest, a_listener_may_start_the_next_request_and_cancel_others) {
    // Captured by reference because the second request is made after the first; its id is filled
    // in before any frame can run the listener.
    net::RequestId other = 0;
    bool otherHeard = false;
    net::request(srv.url("/missing"), "GET", [&](const net::Event& e) {
        EXPECT_EQ(e.status, 404);
        net::cancel(other);
        net::Options next;
        next.body = "next";
        // Starts a transfer from inside a delivery. Only this one reports to events, so finish()
        // waits for the follow-up, not for the first reply.
        net::request(srv.url("/echo"), "POST", record(), next);
    });
    other = net::request(srv.url("/slow"), "GET", [&](const net::Event&) { otherHeard = true; });
    ASSERT_TRUE(finish());
    EXPECT_EQ(events.back().response, "echo:next");
    loop::advance(100);
    EXPECT_FALSE(otherHeard);
    EXPECT_EQ(net::activeCount(), 0u);
}

TEST_F(NetTest, a_waiting_advance_holds_the_clock_for_the_wire_and_delivers_in_the_network_phase) {
    std::vector<std::string> order;
    const auto input = loop::addHook(loop::Phase::Input, [&] { order.push_back("input"); });
    const auto timers = loop::addHook(loop::Phase::Timers, [&] { order.push_back("timers"); });
    int replies = 0;
    auto listener = [&](const net::Event& e) {
        ++replies;
        order.push_back("reply " + std::to_string(e.status));
    };
    net::request(srv.url("/quick"), "GET", listener);
    net::request(srv.url("/missing"), "GET", listener);
    // Gives the sockets up to 50 ms, during which a reply may already come in. It must wait for a
    // frame all the same.
    net::waitForActivity(50);
    EXPECT_EQ(replies, 0);  // waiting alone delivers nothing
    const double start = loop::now();
    // Moves the clock by a single frame, yet holds the network phase until both replies are in.
    // One "input" and one "timers" entry around them show that no extra frames ran.
    loop::advanceWaiting(loop::kFrameMs);
    EXPECT_NEAR(loop::now(), start + loop::kFrameMs, loop::kTimeSlack);  // the clock stood still meanwhile
    // In order of creation, whichever came back first.
    EXPECT_EQ(order, (std::vector<std::string>{"input", "reply 200", "reply 404", "timers"}));
    loop::removeHook(input);
    loop::removeHook(timers);
}

namespace {

TEST_F(NetTest, replies_and_downloads_beyond_their_limit_are_cut_off_as_errors) {
    // Streamed without a length: the transfer stops soon after the limit, not at the end.
    net::Options o;
    o.maxBytes = 1024 * 1024;
    net::request(srv.url("/endless"), "GET", record(), o);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(events.back().isError);
    EXPECT_NE(events.back().errorMessage.find("larger than 1048576"), std::string::npos);
    EXPECT_TRUE(events.back().response.empty());
    // The limit is 1 MiB, but socket buffers let the server get ahead of the client. 64 MiB allows
    // for that and is still far from the 1 GiB at which the server would stop by itself.
    EXPECT_LT(srv.streamed.load(), std::int64_t{64} * 1024 * 1024);

    // An announced length beyond the limit is refused; within it the reply arrives.
    for (const std::int64_t limit : {std::int64_t{1024 * 1024}, std::int64_t{4 * 1024 * 1024}}) {
        events.clear();
        net::Options small;
        small.maxBytes = limit;
        net::request(srv.url("/announced"), "GET", record(), small);
        ASSERT_TRUE(finish());
        // The body is 3 MiB, so the 1 MiB limit must fail and the 4 MiB limit must pass.
        EXPECT_EQ(events.back().isError, limit < 3 * 1024 * 1024) << limit;
    }

    events.clear();
    net::Options d;
    // 100 KiB is less than the 256 KiB of "/file", so the download has to fail and leave the older
    // file as it was.
    d.maxBytes = 100 * 1024;
    ASSERT_TRUE(fs::writeFile(dir / "docs/f.bin", "old"));
    net::download(srv.url("/file"), dir / "docs/f.bin", record(), d);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(events.back().isError);
    EXPECT_EQ(fs::readFile(dir / "docs/f.bin"), "old");
    EXPECT_EQ(fs::list(dir / "docs"), (std::vector<std::string>{"f.bin"}));
}

TEST_F(NetTest, the_programs_limits_apply_where_a_transfer_names_none) {
    // The limits are global. A destructor restores them even when a failing ASSERT leaves the test
    // early, so later tests do not inherit them.
    struct Reset {
        ~Reset() { net::setSizeLimits(0, 0); }
    } reset;
    net::setSizeLimits(1024 * 1024, 0);
    net::request(srv.url("/announced"), "GET", record());
    ASSERT_TRUE(finish());
    EXPECT_TRUE(events.back().isError);

    events.clear();
    net::Options own;
    own.maxBytes = 4 * 1024 * 1024;  // a transfer's own limit comes first
    net::request(srv.url("/announced"), "GET", record(), own);
    ASSERT_TRUE(finish());
    EXPECT_FALSE(events.back().isError);

    events.clear();
    // The 3 MiB reply now passes, so 0 stands for a default above that size and not for a limit of
    // zero bytes.
    net::setSizeLimits(0, 0);  // the defaults again
    net::request(srv.url("/announced"), "GET", record());
    ASSERT_TRUE(finish());
    EXPECT_FALSE(events.back().isError);
}

TEST_F(NetTest, redirect_rules_per_hop) {
    struct Case {
        const char *from, *to;
        int hops;
        bool post;
        const char* refusal;  // "" when followed
    };
    // Hosts compare without regard to case and ports by their effective value, so A.example:80
    // equals a.example over http. hops counts the redirects already followed, so kMaxRedirects of
    // them leave no room for another.
    const Case cases[] = {
        {"http://a.example/x", "http://b.example/y", 0, false, ""},
        {"http://a.example/x", "http://A.example:80/y", 0, true, ""},  // the scheme's own port
        {"http://a.example:8080/x", "http://a.example:8080/y", 0, true, ""},
        {"https://a.example/x", "http://a.example/y", 0, false, "from https to http"},
        {"http://a.example/x", "http://b.example/y", 0, true, "POST to another"},
        {"http://a.example:8080/x", "http://a.example:8081/y", 0, true, "POST to another"},
        {"http://a.example/x", "http://a.example:8080/y", 0, true, "POST to another"},
        {"http://a.example/x", "https://a.example/y", 0, true, "POST to another"},
        {"http://a.example:8080/x", "http://a.example:8081/y", 0, false, ""},  // a GET carries no body
        {"http://a.example/x", "ftp://a.example/y", 0, false, "non-web"},
        {"http://a.example/x", "http://a.example/y", net::kMaxRedirects, false, "more than"},
    };
    for (const auto& c : cases) {
        const auto why = net::redirectRefusal(c.from, c.to, c.hops, c.post);
        // An empty refusal needs its own branch: find("") succeeds at position 0 in any string, so
        // the search below would accept whatever came back.
        if (*c.refusal == '\0')
            EXPECT_EQ(why, "") << c.to;
        else
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.to << ": " << why;
    }
}

TEST_F(NetTest, redirects_are_followed_on_the_wire_as_the_rules_say) {
    struct Case {
        std::string path, method;
        bool isError;
        long status;
        std::string response;
    };
    // A refused redirect ends as an error carrying the redirect's own status: 307 for the two
    // POSTs, 302 for the fourth hop of "/hop/4".
    const Case cases[] = {
        {"/post-307", "POST", false, 201, "echo:body"},  // same host: the POST is sent again
        {"/post-303", "POST", false, 404, "nope"},       // "see other": fetched with GET
        {"/post-away", "POST", true, 307, ""},           // never to another host
        {"/post-port", "POST", true, 307, ""},           // nor to another port of this one
        {"/get-away", "GET", false, 404, "nope"},        // a GET may go elsewhere
        {"/hop/3", "GET", false, 200, "arrived"},        // three hops
        {"/hop/4", "GET", true, 302, ""},                // one too many
    };
    // Another listener on the same host, which must hear nothing.
    Received other;
    // Declared after the record its handler writes to, so this server is destroyed first.
    testsupport::LocalHttp elsewhere;
    elsewhere.server.Post("/echo", [&other](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(other.m);
        other.body = req.body;
        res.set_content("echo", "text/plain");
    });
    elsewhere.start();
    // Must be set before the cases run, since "/post-port" builds its redirect from it.
    srv.otherPort = elsewhere.port;
    for (const auto& c : cases) {
        events.clear();
        {
            std::lock_guard lock(srv.got.m);
            // The "/post-307" case leaves "body" behind, which would spoil the check made for
            // "/post-away".
            srv.got.body.clear();
        }
        net::Options o;
        o.body = "body";
        net::request(srv.url(c.path), c.method, record(), o);
        ASSERT_TRUE(finish()) << c.path;
        EXPECT_EQ(events.back().isError, c.isError) << c.path << ": " << events.back().errorMessage;
        EXPECT_EQ(events.back().status, c.status) << c.path;
        if (!c.isError) {
            EXPECT_EQ(events.back().response, c.response) << c.path;
        }
        // Here the forbidden target is this same server under another name, so its own record
        // shows whether the POST went through.
        if (c.path == "/post-away") {
            std::lock_guard lock(srv.got.m);
            EXPECT_EQ(srv.got.body, "");
        }
    }
    {
        std::lock_guard lock(other.m);
        EXPECT_EQ(other.body, "");
    }

    // The caller's own check runs on every hop.
    events.clear();
    std::vector<std::string> asked;
    net::Options o;
    // Refuses the second hop. The server redirects with relative paths, but the check is given
    // full addresses; "/hop/0" is never asked about, because the transfer ends at "/hop/1".
    o.allowRedirect = [&](const std::string& url) {
        asked.push_back(url);
        return url.find("/hop/1") == std::string::npos;
    };
    net::request(srv.url("/hop/3"), "GET", record(), o);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(events.back().isError);
    EXPECT_EQ(asked, (std::vector<std::string>{srv.url("/hop/2"), srv.url("/hop/1")}));
}

}  // namespace
