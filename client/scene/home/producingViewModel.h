#pragma once
// Producing's model: the three regenerating rows (silver, grain, soldiers) and one request per
// producing command ("030200" to "030202"). Replies change the player's resources in place.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gamelib/SceneModel.h"

namespace scene::home {

// One row: collections left, the time of their last gain, the silver miracle flag.
struct ProducingRecord {
    int64_t count = 0;
    int64_t lastTime = 0;
    int64_t miracle = 0;
};

class producingViewModel : public SceneModel {
  public:
    static constexpr int kRows = 3;
    static constexpr int kRestoreProp = 72;  // the levy order
    // Row (from 1) to resource type, which is also the kind-1 award id.
    static constexpr int indexToResIndex[kRows] = {2, 3, 1};

    struct Data {
        std::array<ProducingRecord, kRows> producing{};
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    // The resource type of a row (1 to 3); 0 outside.
    static int getResourseIndex(int row);
    // The record of a row (1 to 3); null outside.
    ProducingRecord* record(int row);
    // Seconds until the row's next unit; zero or less means one is due.
    int64_t getProducingCool(int row) const;
    // Adds every unit due, up to the cap, and moves the last-gain time by as many whole
    // cool-downs. Answers the units gained.
    int64_t regain(int row);
    // The cool-down of every row, at least one second.
    static int64_t coolTime();
    static int64_t cap(int row);
    // The silver miracle's factor; never below 1.
    static int64_t miracleFactor();
    // What a collection of the row would yield now (soldiers: no more than the grain held).
    static int64_t yieldOf(int row);

    // One collection: refused with a toast before anything is sent, or done(gain, multiple).
    void reqProgress(int row, std::function<void(int64_t gain, int64_t multiple)> done);

    struct OneKeyRow {
        int64_t gain = 0;
        int64_t bursts = 0;
        int64_t miracles = 0;
    };
    using OneKeyResult = std::array<OneKeyRow, kRows>;
    void reqOneKey(std::function<void(const OneKeyResult&)> done);

    // After n levy orders were used for the row: the count grows by n, never above the cap.
    void restored(int row, int64_t n);

    void init() {}

  private:
    void applyProgress(int row, int64_t yield, const nlohmann::json& info,
                       const std::function<void(int64_t, int64_t)>& done);
    void applyOneKey(const nlohmann::json& entries, const std::function<void(const OneKeyResult&)>& done);
};

}  // namespace scene::home
