#pragma once
// What other modules tell the daily missions: the role did the mission's deed `times` times.
// Mission ids are the rows of table "9141": 1 silver collected, 2 grain, 3 soldiers, 4 affairs
// answered, 5 servant levelled, 6 wife favoured, 7 yamen fight, 8 child trained.
#include <cstdint>

namespace devserver {
class Call;

void missionDone(Call& c, std::int64_t missionID, std::int64_t times = 1);

}  // namespace devserver
