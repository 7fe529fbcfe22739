/*
 * Drives the local server over HTTP and checks both what it answers and what it keeps about each
 * request. Most tests go through the shared world fixture, whose post and game helpers send a
 * request and return the reply as JSON, while server_ gives access to the running server itself.
 * Requests are read back by command with received() or in order of arrival with requests().
 * Replies set with reply() stand in for the usual ones until clearReply(). The last three tests do
 * without the fixture because they need their own record file, settings file or fixture directory.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Server.h"
#include "devserver/world_support.h"
#include "devserver/Settings.h"
#include "support/TestEnv.h"
#include "wire/Body.h"

namespace {

using codec::Encoding;
using nlohmann::json;

using DevServerTest = worldtest::WorldTest;

// Has no cmd: the path alone marks it as a route request. Its cVer comes back as other.ver.
const json kRouteRequest = {{"gameID", 2000}, {"channelID", 200}, {"subAppID", 1}, {"cVer", 1501}};

TEST_F(DevServerTest, PlainRouteRequestGetsRouteDataPointingBackHere) {
    const json route = post("/Lines_KORVAST/lines.aspx", kRouteRequest);
    ASSERT_TRUE(route.is_object());
    ASSERT_FALSE(route["url"].empty());
    for (const auto& area : route["url"]) {
        EXPECT_TRUE(area["areaType"].is_number());
        EXPECT_TRUE(area["name"].is_string());
        // Dumping a number gives bare digits, so area 1001 must point to the base URL followed by
        // /game/1001.
        EXPECT_EQ(area["ser_Url"], server_->baseUrl() + "/game/" + area["areaType"].dump());
    }
    const json& other = route["other"];
    // Only the start is compared, since each service has its own path behind the same base URL.
    for (const char* field : {"ucUrl", "chatUrl", "rec_Url", "hotUpdateUrl", "nUrl"})
        EXPECT_TRUE(other[field].get<std::string>().starts_with(server_->baseUrl())) << field;
    EXPECT_EQ(other["ver"], 1501);

    // Test-payment and switched routes reach the same server.
    EXPECT_TRUE(post("/Lines_KORVAST/lines-1.aspx", kRouteRequest).contains("url"));
    EXPECT_TRUE(post("/Lines_KORVAST/lines-10.aspx", kRouteRequest).contains("url"));

    // The three route paths are all kept under one name, in order of arrival, so index 1 below is
    // the lines-1 request.
    const auto got = server_->received("Route");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], kRouteRequest);
    EXPECT_EQ(server_->requests()[1].path, "/Lines_KORVAST/lines-1.aspx");
}

TEST_F(DevServerTest, EncodedRequestsAreAnsweredInTheirOwnEncoding) {
    for (auto encoding : {Encoding::zsdat, Encoding::shade}) {
        const json reply = post(std::string(devserver::kGamePath) + "1001",
                                {{"cmd", "010100"}, {"guid", 100001}, {"session", "s"}}, encoding);
        ASSERT_TRUE(reply.is_object());
        EXPECT_EQ(reply["stat"], 1);
        // No role has been made for this guid, so the check answers 0; it turns to 1 once 010101
        // has created one.
        EXPECT_EQ(reply["info"][0], 0);
        EXPECT_TRUE(reply["info"][1].is_number_integer());  // game time now
        EXPECT_GT(reply["info"][1].get<long long>(), 0);
    }
    const auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 2u);
    // The prefix is kept with the request and tells the two encodings apart, although both decode
    // to the same kind of JSON.
    EXPECT_EQ(requests[0].prefix, "zsdat=");
    EXPECT_EQ(requests[1].prefix, "shade=");
    EXPECT_EQ(requests[0].request["guid"], 100001);
}

TEST_F(DevServerTest, BodiesThatDoNotDecodeAreRefused) {
    const std::string json = R"({"cmd":"010100"})";
    // Each body fails at a different stage: finding the prefix, decrypting, parsing, requiring an
    // object at the top ([1,2] is valid JSON but a list), and limiting the nesting depth.
    const std::vector<std::string> bodies = {
        json,                                                            // no prefix
        codec::encodeBody(json, Encoding::zsdat, codec::Key::random()),  // foreign key
        "light=not json",
        "light=[1,2]",
        "light={\"cmd\":" + std::string(300, '[') + std::string(300, ']') + "}",  // too deep
    };
    for (const auto& body : bodies) {
        auto res = client_->Post("/game/1001", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        // An unreadable body is an HTTP error, unlike an unknown command, which gets a normal
        // reply with stat 0.
        EXPECT_EQ(res->status, 400) << body;
        EXPECT_TRUE(res->body.starts_with("devserver:")) << res->body;
    }
    const auto kept = server_->requests();
    // Refused bodies are kept too, one entry each. The size is asserted first because the lines
    // below index into the list.
    ASSERT_EQ(kept.size(), bodies.size());
    // Without a prefix nothing could be read, so the command stays empty.
    EXPECT_EQ(kept[0].cmd, "");
    // The prefix is recognised before the JSON behind it is parsed, so it is kept even though the
    // parse fails.
    EXPECT_EQ(kept[2].prefix, "light=");
}

TEST_F(DevServerTest, UnknownAndMisroutedCommandsGetClearRefusals) {
    struct Case {
        std::string path;
        json request;
        std::string msgPart;
    };
    // Each server accepts its own commands only: the same 0002_CT that the chat server answers is
    // refused on the game and payment servers. The message names the command or the server, so a
    // misrouted call can be told from a missing reply.
    const std::vector<Case> cases = {
        {"/game/1001", {{"cmd", "999999"}}, "no reply for command 999999"},
        {"/game/1001", {{"guid", 1}}, "request without cmd"},
        {"/game/1001", {{"cmd", "0002_CT"}}, "0002_CT does not belong on the game server"},
        {"/chat", {{"cmd", "080100"}}, "080100 does not belong on the chat server"},
        {"/pay", {{"cmd", "0002_CT"}}, "does not belong on the payment server"},
        {"/rank", {{"cmd", "000003_R"}}, "does not belong on the area-rank server"},
        {"/uc", {{"cmd", "010100"}}, "does not belong on the user-centre server"},
    };
    for (const auto& c : cases) {
        const json reply = post(c.path, c.request);
        EXPECT_EQ(reply["stat"], 0) << c.path;
        EXPECT_NE(reply["msg"].get<std::string>().find(c.msgPart), std::string::npos) << reply["msg"];
    }
    // A command without a reply is still kept under its own name.
    EXPECT_EQ(server_->received("999999").size(), 1u);
}

TEST_F(DevServerTest, RunTimeRepliesTakeTurnsAndFollowRequestFields) {
    // The list is built with json::array because nested braces alone could be taken for an object.
    server_->reply("0002_CT",
                   {{"$replies", json::array({{{"stat", 1}, {"n", 1}}, {{"stat", 1}, {"n", 2}}})}});
    EXPECT_EQ(post("/chat", {{"cmd", "0002_CT"}})["n"], 1);
    EXPECT_EQ(post("/chat", {{"cmd", "0002_CT"}})["n"], 2);
    EXPECT_EQ(post("/chat", {{"cmd", "0002_CT"}})["n"], 2);  // the last one repeats
    // A bare array takes turns in the same way as the $replies form.
    server_->reply("0003_CT", json::array({{{"stat", 1}, {"n", 3}}, {{"stat", 0}, {"n", 4}}}));
    EXPECT_EQ(post("/chat", {{"cmd", "0003_CT"}})["n"], 3);
    EXPECT_EQ(post("/chat", {{"cmd", "0003_CT"}})["n"], 4);

    // The field named by $by picks the case. Case keys are text, and the value is matched as text,
    // so the number 7 and the string "1" both find theirs, while 3 has no case and falls to
    // $default.
    server_->reply("000003_R",
                   {{"$by", "productID"},
                    {"$cases", {{"1", {{"stat", 1}, {"p", "one"}}}, {"7", {{"stat", 1}, {"p", "card"}}}}},
                    {"$default", {{"stat", 0}, {"msg", "无此商品"}}}});
    EXPECT_EQ(post("/pay", {{"cmd", "000003_R"}, {"productID", 7}})["p"], "card");
    EXPECT_EQ(post("/pay", {{"cmd", "000003_R"}, {"productID", "1"}})["p"], "one");
    EXPECT_EQ(post("/pay", {{"cmd", "000003_R"}, {"productID", 3}})["msg"], "无此商品");

    server_->reply("010100", {{"stat", -6}, {"msg", "x"}});
    EXPECT_EQ(game({{"cmd", "010100"}})["stat"], -6);
    // Removing the run-time reply brings the usual one back, so stat goes from -6 to 1.
    server_->clearReply("010100");
    EXPECT_EQ(game({{"cmd", "010100"}})["stat"], 1);
}

TEST_F(DevServerTest, AccountsRegisterAndLogIn) {
    auto uc = [&](json request) { return post("/uc", request, Encoding::shade); };
    const json reg =
        uc({{"cmd", "Register"}, {"userName", "newbie"}, {"firstPwd", "pw1"}, {"secondPwd", "pw1"}});
    ASSERT_EQ(reg["stat"], 1);
    ASSERT_EQ(reg["info"].size(), 2u);

    // The name is taken, and that is what the answer says even though the password differs and
    // secondPwd is absent.
    EXPECT_EQ(uc({{"cmd", "Register"}, {"userName", "newbie"}, {"firstPwd", "x"}})["msg"], "该账号已被注册");
    EXPECT_EQ(uc({{"cmd", "Register"}, {"userName", ""}, {"firstPwd", "x"}})["msg"], "账号不能为空");
    EXPECT_EQ(uc({{"cmd", "Login"}, {"userName", "newbie"}, {"passWord", "wrong"}})["stat"], 0);
    EXPECT_EQ(uc({{"cmd", "Login"}, {"userName", "nobody"}, {"passWord", "pw1"}})["stat"], 0);
    const json login = uc({{"cmd", "Login"}, {"userName", "newbie"}, {"passWord", "pw1"}});
    EXPECT_EQ(login["stat"], 1);
    // Login must return the same info as registration, or the player would come back as someone
    // else.
    EXPECT_EQ(login["info"], reg["info"]);

    // The seeded development account.
    EXPECT_EQ(uc({{"cmd", "Login"}, {"userName", "test001"}, {"passWord", "123456"}})["stat"], 1);

    const json verify = uc({{"cmd", "LoginVerify"}, {"uid", "ch-42"}, {"token", "t"}});
    EXPECT_EQ(verify["stat"], 1);
    EXPECT_EQ(verify["info"][1], "ch-42");
    // A new token for the same uid gives the same account: the identity hangs on the uid, not on
    // the token.
    EXPECT_EQ(uc({{"cmd", "LoginVerify"}, {"uid", "ch-42"}, {"token", "t2"}})["info"], verify["info"]);
}

// A role belongs to a pair of guid and area, and a nickname is unique within one area. So guid
// 100001 has no role in area 1002, and 张三 is refused to a second player in the first area but free
// in 1002.
TEST_F(DevServerTest, ARoleIsCreatedOnceInItsAreaWithANameNoOtherRoleThereHolds) {
    const json check = {{"cmd", "010100"}, {"guid", 100001}};
    EXPECT_EQ(game(check)["info"][0], 0);
    EXPECT_EQ(game({{"cmd", "010102"}, {"guid", 100001}})["stat"], 0);  // no role to log in
    const json made = game({{"cmd", "010101"}, {"guid", 100001}, {"nickName", "张三"}, {"figureID", 1004}});
    ASSERT_EQ(made["stat"], 1);
    EXPECT_EQ(made["base"][1], "张三");
    EXPECT_EQ(made["base"][2], 1004);
    EXPECT_EQ(game(check)["info"][0], 1);
    EXPECT_EQ(game(check, "1002")["info"][0], 0);
    EXPECT_EQ(game({{"cmd", "010100"}, {"guid", 100002}})["info"][0], 0);
    // The nickname is new here, so the refusal can only come from the role that exists already.
    EXPECT_EQ(game({{"cmd", "010101"}, {"guid", 100001}, {"nickName", "李四"}})["msg"], "角色已存在");
    EXPECT_EQ(game({{"cmd", "010101"}, {"guid", 100002}, {"nickName", "张三"}})["msg"], "该昵称已被使用");
    EXPECT_EQ(game({{"cmd", "010101"}, {"guid", 100002}, {"nickName", "张三"}}, "1002")["stat"], 1);
    // The role login names the role as it was made.
    const json login = game({{"cmd", "010102"}, {"guid", 100001}});
    EXPECT_EQ(login["base"][1], "张三");
    EXPECT_EQ(login["ver"], server_->tables()["ver"]);
}

TEST_F(DevServerTest, LogUploadRecordsInfoHeaderAndFile) {
    // The fields are form name, content, file name and content type, in that order.
    httplib::MultipartFormDataItems items = {{"file", "line 1\nline 2\n", "output.txt", "binary"}};
    // The info text travels as an HTTP header, outside the multipart body, and must end up in the
    // same record as the file.
    auto res = client_->Post(std::string(devserver::kUploadPath), {{"info", "output;1001;5"}}, items);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto got = server_->received("FileUpload");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["info"], "output;1001;5");
    EXPECT_EQ(got[0]["files"][0]["filename"], "output.txt");
    EXPECT_EQ(got[0]["files"][0]["contentType"], "binary");
    EXPECT_EQ(got[0]["files"][0]["content"], "line 1\nline 2\n");
}

TEST_F(DevServerTest, HotUpdateIsAskedWithTheCodeVersion) {
    auto res = client_->Get("/hotupdate?timever=201703141528");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["newVer"], json::array());
    // The value comes from the query string and is kept as text, not as a number. at(0) throws if
    // no request was kept, which fails the test.
    EXPECT_EQ(server_->received("HotUpdate").at(0)["timever"], "201703141528");
}

TEST(DevServerRecord, WritesEveryRequestAsJsonLinesWithSecretsMasked) {
    // The process ID in the name keeps test runs going on at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("devserver-record-" + std::to_string(getpid()));
    const codec::Key key = codec::Key::random();
    {
        // The inner block destroys the server before the file is read, so the record is complete
        // by then.
        devserver::Server server({testsupport::sourceDir() + "/devserver/fixtures", key, file.string(), 0});
        ASSERT_TRUE(server.start());
        httplib::Client client(server.baseUrl());
        client.Post("/uc",
                    codec::encodeBody(R"({"cmd":"Login","userName":"test001","passWord":"123456"})",
                                      Encoding::light, key),
                    "text/plain");
        client.Post("/game/1001", codec::encodeBody(R"({"cmd":"010100","guid":7})", Encoding::zsdat, key),
                    "text/plain");
    }
    std::ifstream in(file);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    std::filesystem::remove(file);
    // One line for each request, in the order they were sent. Both are readable JSON although the
    // second travelled encrypted.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["cmd"], "Login");
    // Only the password is masked; the user name beside it stays, so the record can still be
    // followed.
    EXPECT_EQ(lines[0]["request"]["passWord"], "***");
    EXPECT_EQ(lines[0]["request"]["userName"], "test001");
    EXPECT_EQ(lines[1]["server"], "game");
    EXPECT_EQ(lines[1]["prefix"], "zsdat=");
    EXPECT_EQ(lines[1]["reply"]["stat"], 1);
}

TEST(DevServerSettings, ShippedDevelopmentSettingsHoldAKey) {
    std::string error;
    EXPECT_TRUE(devserver::loadSettings(testsupport::sourceDir() + "/devserver/dev-settings.json", &error))
        << error;
    EXPECT_FALSE(devserver::loadSettings(testsupport::sourceDir() + "/no-such-file.json", &error));
    // The second load fails, and error must then say why.
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(DevServerStart, BrokenFixturesAreNamed) {
    // A fixture nested 100,000 deep is refused as broken, not walked until the stack runs out.
    for (const std::string& text :
         {std::string("{ not json"), std::string(100000, '[') + std::string(100000, ']')}) {
        // The directory holds nothing but the one broken file, so the failure can only come from
        // it.
        const auto dir =
            std::filesystem::temp_directory_path() / ("devserver-fixtures-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "080100.json") << text;
        devserver::Server server({dir.string(), codec::Key::random(), "", 0});
        std::string error;
        // One broken fixture stops the whole start; otherwise the fault would show up later as a
        // missing reply.
        EXPECT_FALSE(server.start(&error));
        EXPECT_NE(error.find("080100.json"), std::string::npos) << error;
        // Clears the directory so that the next round starts with its own text alone.
        std::filesystem::remove_all(dir);
    }
}

}  // namespace

