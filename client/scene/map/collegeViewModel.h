#pragma once
// The college's model: the player's study seats and the five college commands ("040200" to
// "040204"). Seats belong to the model; gains and ingots go to the player record.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"

namespace servantModel {
struct Servant;
}

namespace scene::map {

class collegeViewModel : public SceneModel {
  public:
    // One seat tuple [seatID, servantID, endTime]; servantID 0 is an empty seat.
    struct Seat {
        int64_t seatID = 0;
        int64_t servantID = 0;
        int64_t endTime = 0;
    };
    // One seat of a one-key reply: [seatID, award list, miracle list].
    struct Collected {
        int64_t seatID = 0;
        userModel::AwardList award;
        nlohmann::json miracle = nlohmann::json::array();
    };
    struct Data {
        std::vector<Seat> seatStatus;
        // The last single collect's miracle list; its first number above 0 means multiplied.
        nlohmann::json miracle = 0;
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    void reqSetServant(int64_t servantID, int64_t seatID, std::function<void()> done);
    void reqAddSeat(std::function<void(const gNet::Reply&)> done);
    void reqGetReward(int64_t seatID, std::function<void(const userModel::AwardList&)> done);
    // Refuses with a toast and sends nothing while no seat has finished before now.
    void reqOneGetReward(std::function<void(const std::vector<Collected>&)> done);

    Seat* seat(int64_t seatID);
    static const nlohmann::json* getSeatConfig(int64_t seatID);
    // The row of the seat one above those owned; null once every row's seat is owned.
    const nlohmann::json* getNextSeatConfig() const;
    std::set<int64_t> getHadSetServant() const;
    int64_t getSecNumState() const;
    // Free servants first, then seated ones; each group by book total, highest first.
    std::vector<servantModel::Servant*> getServantWithSort() const;
    // A seat is studying, finished (end not after now) or empty.
    static bool isFinished(const Seat& s);
    bool hasFinishedBeforeNow() const;

    static std::string getSecToUp(int64_t seconds);
    // The college's miracle factor; a factor of 0 or below counts as 1.
    static int64_t miracleMultiple();
    // Whether a miracle list marks a multiplied gain.
    static bool isMiracle(const nlohmann::json& miracle);
};

}  // namespace scene::map
