#pragma once
// The local server in process for its own tests: a fresh world on its fixtures, a game clock the
// test moves, fixed dice, and requests posted over HTTP as the client posts them.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Server.h"
#include "support/TestEnv.h"
#include "wire/Body.h"

namespace worldtest {

using nlohmann::json;

inline constexpr std::int64_t kStart = 347104800;  // 2026-12-31 10:00 UTC in game seconds

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    void TearDown() override {
        stop();
        if (!data_.empty()) std::filesystem::remove_all(data_);
    }

    // Starts a server on the same data folder (when the test keeps one) and clock.
    void start(const std::string& record = "") {
        devserver::Options o{testsupport::sourceDir() + "/devserver/fixtures", key_, record, 0, data_, seed_};
        o.clock = [this] { return now.load(); };
        server_ = std::make_unique<devserver::Server>(std::move(o));
        std::string error;
        ASSERT_TRUE(server_->start(&error)) << error;
        client_ = std::make_unique<httplib::Client>(server_->baseUrl());
    }
    void stop() {
        client_.reset();
        server_.reset();
    }
    // The world is saved in a folder of this test from now on (call before a restart).
    void keepData() {
        data_ = (std::filesystem::temp_directory_path() /
                 ("devserver-world-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
        std::filesystem::remove_all(data_);
        stop();
        start();
    }
    void restart() {
        stop();
        start();
    }

    // Posts `request` as the client does and decodes the reply in the same encoding.
    json post(const std::string& path, const json& request, codec::Encoding encoding = codec::Encoding::light) {
        auto res = client_->Post(path, codec::encodeBody(request.dump(), encoding, key_), "application/x-www-form-urlencoded");
        if (!res || res->status != 200) {
            ADD_FAILURE() << path << ": " << (res ? std::to_string(res->status) + " " + res->body : "no reply");
            return nullptr;
        }
        auto text = codec::decodePayload(res->body, encoding, key_);
        if (!text) {
            ADD_FAILURE() << path << ": reply does not decode";
            return nullptr;
        }
        return json::parse(*text);
    }
    json game(const json& request, const std::string& area = "12") {
        return post(std::string(devserver::kGamePath) + area, request);
    }
    // A game command of a role (guid), with its fields.
    json ask(const std::string& cmd, json fields = json::object(), const std::string& guid = "G1") {
        fields["cmd"] = cmd;
        fields["guid"] = guid;
        return game(fields);
    }
    json state(const std::string& guid = "G1") const { return server_->player("12", guid); }

    std::atomic<std::int64_t> now{kStart};
    std::uint64_t seed_ = 7;
    codec::Key key_ = codec::Key::random();
    std::string data_;
    std::unique_ptr<devserver::Server> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace worldtest
