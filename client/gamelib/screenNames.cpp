// The game's screens by name. A screen joins the registry when it is built; until then its name
// stands here so that tables may already lead to it.
#include "gamelib/Screen.h"

namespace screens {

const std::vector<std::string>& gameScreenNames() {
    static const std::vector<std::string> names = {
        // the road
        "default.loginView",
        "default.routeView",
        "default.storyView",
        // home and household
        "home.homeView",
        "home.userView",
        "home.mailView",
        "home.producingView",
        "home.affairsView",
        "home.missionView",
        "home.shopView",
        "home.rechargeView",
        // servants and study
        "home.servantView",
        "home.propsView",
        "map.academyView",
        "map.collegeView",
        // wives, children and visits
        "home.wifeView",
        "home.childView",
        "home.marriageView",
        "map.findView",
        // city map and campaign
        "map.mapView",
        "map.fightView",
        "map.prisonerView",
        "map.taofaView",
        "map.tradeView",
        // yamen duels
        "map.yamenView",
        "map.areaYamenView",
        // banquets and invasions
        "map.feastView",
        "map.raidView",
        // alliance
        "map.allianceView",
        "map.allianceFightView",
        // activities, rankings and court
        "active.activeView",
        "active.atlistRankView",
        "active.limitAwardView",
        "active.multiActiveView",
        "active.multiListRankView",
        "active.rechargeAwardView",
        "active.recruitingView",
        "map.rankView",
        "map.archiveView",
        "map.palaceView",
    };
    return names;
}

}  // namespace screens
