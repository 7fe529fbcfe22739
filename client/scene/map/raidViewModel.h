#pragma once
// The daily invasion's window times, which the city map asks to decide its invasion look.
#include <array>
#include <cstdint>

#include "gamelib/SceneModel.h"

namespace scene::map {

class raidViewModel : public SceneModel {
  public:
    // Game times for today: [1] the coming midnight T, [2] T - 86399, [3]/[4] the legion
    // window's opening and closing, [5]/[6] the boss window's; window hours from the `raid`
    // table's rows 1 and 2. From the clock and the tables alone.
    using Times = std::array<int64_t, 6>;
    static Times getStartOverTimeTable();
};

}  // namespace scene::map
