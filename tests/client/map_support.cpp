/*
 * Drives a client to the city map and reads back what it shows, for the map tests. A test calls
 * login first, which loads the tables and then the player records, may change those records, and
 * then calls open. Navigation and waiting work by advancing the harness clock in small steps. The
 * view is fetched from the composer on each call, so no pointer to an old scene is kept.
 */
#include "map_support.h"

#include "data/fixationConfig.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/fs/Fs.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/map/mapView.h"
#include "support/harness/ServerTables.h"
#include "ui/module/cusScrollView.h"

using nlohmann::json;

namespace maptest {

void Map::login(json player) {
    // Tests may pass `{}`, which is a JSON null: `contains` answers false for it and the
    // assignment turns it into an object.
    if (!player.contains("nickName")) player["nickName"] = "林大人";
    if (!player.contains("tLockScene")) player["tLockScene"] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    app.loginAs(player);
    harness::loadServerTables();
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    userModel::initUserData();  // the role's records of every servant, item and wife
    runtimeData::data.canPrint = 1;
}

void Map::open() {
    gFunc::gotoScene("map.mapView");
    until([&] { return current() == "scene.map.mapView"; });
    app.advance(100);
}

std::shared_ptr<scene::map::mapView> Map::view() const {
    return std::dynamic_pointer_cast<scene::map::mapView>(engine::composer::getScene("scene.map.mapView"));
}

std::string Map::current() const {
    return engine::composer::getSceneName("current");
}

double Map::screenX(double contentX) const {
    return contentX + view()->city()->getContentPosition().x;
}

void Map::tapCity(double x, double y) {
    auto city = view()->city();
    city->setViewPosition(375 - x, 0);
    app.advance(20);
    // Asked after scrolling, since near an edge the map stops before x reaches the centre at 375.
    const double sx = screenX(x);
    engine::input::injectTouch("began", sx, y, 1);
    app.advance(20);
    engine::input::injectTouch("ended", sx, y, 1);
    app.advance(50);
}

std::string Map::output() const {
    return engine::fs::readFile(app.docs() + "/output.txt").value_or("");
}

bool Map::until(const std::function<bool()>& done, double ms) {
    // Tests the condition before each 50 ms step, so 3000 ms means at most 60 steps and a
    // condition already met costs none.
    for (double t = 0; t < ms && !done(); t += 50) app.advance(50);
    return done();
}

bool Map::drawn(const engine::ObjectPtr& node) {
    return harness::ClientHarness::isDrawn(node);
}

}  // namespace maptest
