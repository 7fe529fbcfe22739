#pragma once
// An HTTP server on 127.0.0.1 in a thread of the test: set routes on `server`, then start().
#include <httplib.h>

#include <string>
#include <thread>

namespace testsupport {

struct LocalHttp {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    LocalHttp() = default;
    LocalHttp(const LocalHttp&) = delete;
    LocalHttp& operator=(const LocalHttp&) = delete;
    ~LocalHttp() { stop(); }

    void start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would never return.
        while (!server.is_running()) std::this_thread::yield();
    }
    void stop() {
        if (!thread.joinable()) return;
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

}  // namespace testsupport
