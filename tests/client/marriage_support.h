#pragma once
// The children player with grown children at every marriage status: 108 proposing to the whole
// server, 109 to one player, 110 refused, 111 timed out, 112 and 114 free, 113 married, 115
// proposing and announced married by the local server's "150200".
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "children_support.h"

namespace marriagetest {

// The grown children's records; their rows come with the children command.
inline void addAdults() {
    for (const auto& [id, mommy] :
         {std::pair{108, 1}, {109, 2}, {110, 1}, {111, 2}, {112, 1}, {113, 2}, {114, 2}, {115, 1}}) {
        auto c = std::make_shared<childModel::Child>(childModel::create());
        c->childID = id;
        c->mommy = mommy;
        userModel::data.childs[id] = c;
    }
    userModel::data.isHadAdultChild = 1;
}

// Every field named holds the value given.
inline void expectFields(const nlohmann::json& sent, const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) EXPECT_EQ(sent.value(key, nlohmann::json()), value) << key;
}

// The shrine's replies pinned to one script (tests of how the screens read them); a test that
// plays against the world's shrine clears them.
inline const std::initializer_list<const char*> kShrineCommands = {"150200", "150201", "150202", "150203",
                                                                   "150204", "150205", "150206", "150207"};

inline void loginWithAdults(harness::ClientHarness& app) {
    childtest::loginWithChildren(app);
    app.pinReplies(kShrineCommands);
    addAdults();
    userModel::data.userID = 70007;
    userModel::data.nickName = "林大人";
}

}  // namespace marriagetest
