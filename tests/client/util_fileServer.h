#pragma once
// A local file server on 127.0.0.1 for the download and cache tests: serves fixed bodies by
// path, can hold a path until released, can fail a path a number of times, and records what
// it was asked for and how many transfers overlapped.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/net/Net.h"

namespace testsupport {

class FileServer {
  public:
    FileServer() {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        server_.Get(R"(/.*)",
                    [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would never return.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FileServer() {
        release();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void put(const std::string& path, std::string body) {
        std::lock_guard lock(m_);
        bodies_[path] = std::move(body);
    }
    // The next `times` requests of the path answer 500.
    void failNext(const std::string& path, int times) {
        std::lock_guard lock(m_);
        failures_[path] = times;
    }
    // Requests of the path wait until release().
    void hold(const std::string& path) {
        std::lock_guard lock(m_);
        held_ = path;
    }
    // A large body of the path stops after its first piece until release().
    void holdBody(const std::string& path) {
        std::lock_guard lock(m_);
        heldBody_ = path;
    }
    void release() {
        {
            std::lock_guard lock(m_);
            held_.clear();
            heldBody_.clear();
        }
        cv_.notify_all();
    }
    std::vector<std::string> requests() {
        std::lock_guard lock(m_);
        return requests_;
    }
    int maxInFlight() const { return maxInFlight_; }

  private:
    static constexpr size_t kPiece = 16 * 1024;

    void serve(const httplib::Request& req, httplib::Response& res) {
        const int now = ++inFlight_;
        for (int seen = maxInFlight_; now > seen && !maxInFlight_.compare_exchange_weak(seen, now);) {
        }
        std::unique_lock lock(m_);
        requests_.push_back(req.path);
        cv_.wait(lock, [&] { return held_ != req.path; });
        auto fail = failures_.find(req.path);
        auto body = bodies_.find(req.path);
        if (fail != failures_.end() && fail->second > 0) {
            --fail->second;
            res.status = 500;
            res.set_content("busy", "text/plain");
        } else if (body == bodies_.end()) {
            res.status = 404;
            res.set_content("none", "text/plain");
        } else if (body->second.size() > kPiece) {
            // Large bodies go out in pieces, so that the client sees progress before the end.
            auto data = std::make_shared<std::string>(body->second);
            const bool pause = heldBody_ == req.path;
            res.set_content_provider(
                data->size(), "application/octet-stream",
                [this, data, pause](size_t offset, size_t length, httplib::DataSink& sink) {
                    if (pause && offset > 0) {
                        std::unique_lock l(m_);
                        cv_.wait(l, [&] { return heldBody_.empty(); });
                    }
                    sink.write(data->data() + offset, std::min(length, kPiece));
                    return true;
                });
        } else {
            res.set_content(body->second, "application/octet-stream");
        }
        --inFlight_;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::condition_variable cv_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> failures_;
    std::string held_, heldBody_;
    std::vector<std::string> requests_;
    std::atomic<int> inFlight_{0}, maxInFlight_{0};
};

// Runs frames until `done` or a real-time cap (transfers are real I/O on 127.0.0.1).
template <typename Pred>
bool pumpUntil(Pred done, double capSeconds = 5) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(capSeconds))
            return false;
        engine::net::waitForActivity(5);
        engine::loop::advance(engine::loop::kFrameMs);
    }
    return true;
}

}  // namespace testsupport
