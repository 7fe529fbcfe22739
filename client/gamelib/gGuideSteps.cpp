// The first steps of the tutorial: the home hub, producing and servant screens that show them
// register theirs here. Every later step is registered beside the screen that shows it.
#include "gamelib/gGuide.h"

namespace gGuide {
namespace {

// Steps 2, 3 and 4 share save group 1 and 7 opens group 2; goNext saves those and moves past 1, 5
// and 6 without a save. A player who leaves at 6 therefore has 4 as the last saved step and
// resumes at 5, with the talk that leads on.
std::vector<Step> firstSteps() {
    const std::string steward = "管家";
    const std::string stewardImg = "assets/image/servant/full/1.png";
    // Areas are centred: step 2's 375, 370, 710, 330 spans x 20 to 730 and y 205 to 535. Steps 1
    // and 5 put the dialogue first, since a touch action ends the chain in showAction.
    return {
        {.id = 1,
         .sceneID = 6,
         .actions = {{.guidFunc = "dialogue",
                      .roleName = steward,
                      .roleImg = stewardImg,
                      .plain = {"恭喜大人走马上任！府中大小事务，点击管家即可打理经营、招募人手。"}},
                     {.guidFunc = "doAction", .canTouchArea = std::array<double, 4>{130, 815, 211, 430}}}},
        {.id = 2,
         .sp = 1,
         .actions = {{.guidFunc = "doAction",
                      .plain = {"1.经营商产：每次操作可收获银两"},
                      .canTouchArea = std::array<double, 4>{375, 370, 710, 330},
                      .finger = std::array<double, 2>{206, 100}}}},
        {.id = 3,
         .sp = 1,
         .actions = {{.guidFunc = "doAction",
                      .plain = {"2.经营农产：每次操作可收获粮食"},
                      .canTouchArea = std::array<double, 4>{375, 725, 710, 330},
                      .finger = std::array<double, 2>{206, 107}}}},
        {.id = 4,
         .sp = 1,
         .actions = {{.guidFunc = "doAction",
                      .plain = {"3.招募士兵：每次操作消耗粮食招募士兵"},
                      .canTouchArea = std::array<double, 4>{375, 1070, 710, 330},
                      .finger = std::array<double, 2>{206, 107}}}},
        {.id = 5,
         .sceneID = 6,
         .actions = {{.guidFunc = "dialogue",
                      .roleName = steward,
                      .roleImg = stewardImg,
                      .plain = {"大人经营有方！门客是大人的左膀右臂，快去门客处培养他们吧。"}},
                     {.guidFunc = "doAction",
                      .canTouchArea = std::array<double, 4>{67, 1267, 110, 110},
                      .box = "circle"}}},
        {.id = 6,
         .actions = {{.guidFunc = "doAction", .canTouchArea = std::array<double, 4>{140, 330, 210, 250}}}},
        {.id = 7,
         .sp = 2,
         .actions =
             {{.guidFunc = "doAction",
               .plain = {"武力：提升门客武力，增加出战士兵的战斗力", "智力：提升门客智力，增加银两的经营收益",
                         "政治：提升门客政治，增加粮食的经营收益", "魅力：提升门客魅力，增加招募士兵的数量"},
               .canTouchArea = std::array<double, 4>{600, 630, 190, 90}}}},
    };
}

}  // namespace

// Runs during static initialisation. This source file exports no symbol, so a linker that takes
// objects from a static library on demand would leave these steps out; it has to be linked in
// explicitly.
REGISTER_GUIDE_STEPS(firstSteps());

}  // namespace gGuide
