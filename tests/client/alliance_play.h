#pragma once
// The alliances of the local server put in place by play, for the alliance's screen tests and
// the tour: other roles of the area found, join, build, appoint and apply by the server's rules.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "model/userModel.h"
#include "support/harness/ClientHarness.h"

namespace alliancetest {

inline constexpr int64_t kLeader = 7100;

class Play {
  public:
    explicit Play(harness::ClientHarness& app) : app_(app) {}

    // Another role of the area, and a command of it.
    void role(const std::string& guid, int64_t userID, const std::string& name, int64_t gold = 5000) {
        app_.server().enter(harness::ClientHarness::area(), guid,
                            {{"userID", userID}, {"nickName", name}, {"gold", gold}});
    }
    nlohmann::json as(const std::string& guid, const std::string& cmd, nlohmann::json fields = nlohmann::json::object()) {
        fields["cmd"] = cmd;
        fields["guid"] = guid;
        return app_.server().world().handle(harness::ClientHarness::area(), fields);
    }
    nlohmann::json mine() const {
        return app_.server().player(harness::ClientHarness::area(), userModel::data.guid);
    }

    // The player in the alliance "天下" at this position: founded by the player (1), or joined
    // and appointed by its leader after a build that earned the contribution. The client then
    // knows the ingots the world holds, as after a login. False when the world refused a step.
    bool memberAt(int64_t position) {
        const bool done = joinAt(position);
        userModel::data.gold = mine()["gold"].get<int64_t>();
        app_.shareRecord();
        return done;
    }
    // Members besides the player, two applications waiting, the leader's notice and the first
    // boss opened and struck by the members: an alliance in the middle of its day.
    bool lively() {
        const char* names[] = {"钱七", "孙八", "周九"};
        for (int i = 0; i < 3; ++i) {
            const std::string guid = "G-MEMBER" + std::to_string(i + 1);
            role(guid, 9101 + i, names[i]);
            if (as(guid, "180103", {{"allianceID", allianceID}})["stat"] != 1) return false;
            as(guid, "180104", {{"buildID", i + 1}});
        }
        const std::string leader = position_ == 1 ? userModel::data.guid : "G-LEAD";
        as(leader, "180203", {{"notice", "今晚八点集合攻打副本"}, {"declaration", "广纳贤士，共图大业"}, {"VX", "tianxia"},
                              {"qq", "12345"}});
        as(leader, "180202");  // applications wait from now on
        role("G-APPL1", 9001, "王五");
        role("G-APPL2", 9002, "赵六");
        as("G-APPL1", "180103", {{"allianceID", allianceID}});
        as("G-APPL2", "180103", {{"allianceID", allianceID}});
        if (position_ == 1) return true;
        as(leader, "180501", {{"bossLV", 1}, {"openType", 2}});
        for (int i = 0; i < 3; ++i)
            as("G-MEMBER" + std::to_string(i + 1), "180505", {{"bossLV", 1}, {"servantID", 1}});
        return true;
    }

    int64_t allianceID = 0;

  private:
    bool joinAt(int64_t position) {
        position_ = position;
        if (position == 1) {
            const auto made = app_.server().ask("180100", {{"name", "天下"}, {"pwd", "abc123"}, {"isRandom", 1}});
            allianceID = made["aBase"][0].get<int64_t>();
            return made["stat"] == 1;
        }
        role("G-LEAD", kLeader, "盟主甲");
        const auto made = as("G-LEAD", "180100", {{"name", "天下"}, {"pwd", "abc123"}, {"isRandom", 1}});
        if (made["stat"] != 1) return false;
        allianceID = made["aBase"][0].get<int64_t>();
        if (app_.server().ask("180103", {{"allianceID", allianceID}})["stat"] != 1) return false;
        if (position == 4) return true;
        if (app_.server().ask("180104", {{"buildID", 3}})["stat"] != 1) return false;
        if (as("G-LEAD", "180301", {{"goalUserID", userModel::data.userID}, {"position", position}})["stat"] != 1)
            return false;
        // The appointment's message was read on an earlier visit.
        return app_.server().ask("180000")["myMsg"][1][0] == position;
    }

    harness::ClientHarness& app_;
    int64_t position_ = 0;
};

}  // namespace alliancetest
