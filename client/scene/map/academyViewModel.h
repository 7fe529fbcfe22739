#pragma once
// The academy's model: the player's academy level and study, the open rooms, the room on the
// screen with its desks and notices, and the seven academy commands ("210100" to "210106").
// The city map asks it whether the academy is open.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::map {

class academyViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    static constexpr int kTokenProp = 184;  // the Hanlin token a room costs
    static constexpr int kDesks = 3;

    struct Room {
        int64_t teamID = 0;
        int64_t officeLV = 0;
        std::string nickName;
        int64_t people = 1;
        int64_t endTime = 0;
    };
    struct Member {
        int64_t seat = 0;
        int64_t userID = 0;
        std::string nickName;
        int64_t figureID = 1;
        int64_t officeLV = 1;
        int64_t exp = 0;
        int64_t honorID = 0;
        int64_t hanlinExp = 0;
    };
    // The owner, then desks 1 to 3; an empty desk is absent.
    using Members = std::array<std::optional<Member>, kDesks + 1>;
    struct Notice {
        int64_t kind = 0;
        std::string actor, other, tail;
    };
    struct AccountInfo {
        int64_t state = 0;  // 0 nothing, 1 studied to the end, 2 forced off a desk
        int64_t time = 0;
        int64_t award = 0;
        std::string enemyName;
    };
    struct Inquiry {
        int64_t state = 0;  // 0 owns a running room, 1 sits at another player's desk
        int64_t teamID = 0;
        std::string nickName;
        int64_t officeLV = 0;
        int64_t people = 0;
        int64_t rate = 0;
        int64_t endTime = 0;
    };
    struct Book {
        int64_t bookID = 0;
        int64_t academyLv = 0;
        int64_t academyExp = 0;
        std::string name;
        int64_t specialtyID = 1;
    };
    struct Line {
        std::string content;
        std::string color;
    };

    struct Data {
        int64_t academyLevel = 1;
        int64_t academyExp = 0;
        int64_t myRoomID = 0;
        int isInRoom = 0;
        int64_t coolTime = 0;
        int64_t robCoolTime = 0;
        int64_t timesLimit = 0;
        int64_t roomTime = 0;
        std::vector<Room> roomList;
        Members tRoomInfo{};
        std::vector<Notice> tNotice;
        int64_t sitState = 0;
        int64_t sitSuccess = 0;
        AccountInfo accountInfo;
        std::optional<Inquiry> inquireInfo;  // absent: the player studies in no room
    } data;

    using Done = std::function<void(const gNet::Reply&)>;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    void reqEnterRoom(int64_t teamID, Done done);
    void reqSitDown(int64_t teamID, int deskIndex, Done done);
    void reqRobSit(int64_t teamID, int deskIndex, int64_t userID, Done done);
    void reqCreateRoom(Done done, int costPropID = kTokenProp);
    void reqReserch(Done done);
    // The player number as typed, sent as text.
    void reqInquire(const std::string& userID, Done done);

    bool getIsOpen() const override;
    std::vector<Book> getBookInfo() const;
    bool getIsBookUpgrade() const;
    static int64_t getMinuteAward(int64_t officeLV);
    static std::pair<std::optional<Member>, std::array<std::optional<Member>, kDesks>> getTeamInfo(
        const Members& members);
    static std::array<int, kDesks> getDeskEmpty(const std::array<std::optional<Member>, kDesks>& desks);
    std::vector<Notice> getNoticeSort() const;
    // 1 won at the same office, 2 won with a higher office, 3 lost; absent for other results.
    static std::optional<int> getVictorydefeat(int64_t result, const Member& member);
    static std::vector<Line> getDialogue(int outcome, const Member& member);
    static std::array<std::pair<double, double>, 6> getMapDeskPos();
    static int64_t getMapNum(int64_t rooms);
    static bool isCheck(std::string_view text);
    static int64_t tokenCount();

  private:
    void mapRoom(const gNet::Reply& reply);
};

}  // namespace scene::map
