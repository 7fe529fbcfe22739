/*
 * Builds item records from the props configuration and draws item icons with or without a count.
 * Name, effect and count lookups use the player's own records in userModel::data, while heldRecord
 * and the icon fallback start from a freshly configured record. A PropIcon is redrawn by emptying
 * its group and adding icon and text again, so a kept imgNum is replaced at each refresh.
 */
#include "model/propModel.h"

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "gamelib/fix.h"
#include "gamelib/gFileCache.h"
#include "model/modelTables.h"
#include "model/propIcon.h"
#include "model/recordArt.h"
#include "model/userModel.h"
#include "util/numlib.h"

namespace propModel {

using namespace modelTables;

void reset(Prop& t) {
    t.propID = 1;
    t.name.clear();
    t.number = 0;
    t.propVer = 2;
    t.propUrl.clear();
}

Prop create() {
    return Prop{};
}

Prop heldRecord(int propID) {
    auto item = create();
    item.setPropID(propID);
    // Copied after setPropID, which ends by zeroing the count.
    if (auto it = userModel::data.props.find(propID); it != userModel::data.props.end()) item.number = it->second.number;
    return item;
}

void Prop::setPropID(int id) {
    setPropRow(id, cfgRow("props", id));
}

void Prop::setPropRow(int id, const nlohmann::json* row) {
    propID = id;
    if (row) {
        propID = static_cast<int>(intField(row, "propID").value_or(id));
        // The texts are guarded by field because textField answers "" for a missing member, which
        // would wipe the current value; the numbers fall back to their current value through
        // value_or.
        if (field(row, "name")) name = textField(row, "name");
        sort = intField(row, "sort").value_or(sort);
        if (field(row, "effect")) effect = textField(row, "effect");
        status = static_cast<int>(intField(row, "status").value_or(status));
        isExpired = static_cast<int>(intField(row, "isExpired").value_or(isExpired));
        expiredSeconds = intField(row, "expiredSeconds").value_or(expiredSeconds);
        if (field(row, "propUrl")) propUrl = textField(row, "propUrl");
        propVer = intField(row, "propVer").value_or(propVer);
    }
    // Cleared even when no row was found.
    number = 0;
}

namespace {
const Prop* playerProp(int propID) {
    const auto& props = userModel::data.props;
    auto it = props.find(propID);
    return it == props.end() ? nullptr : &it->second;
}
}  // namespace

// Looks among the player's records and not in the configuration, so an item without a record there
// gives "".
std::string getPropName(int propID) {
    const auto* p = playerProp(propID);
    return p ? p->name : "";
}

std::string getPropEffect(int propID) {
    const auto* p = playerProp(propID);
    return p ? p->effect : "";
}

userModel::AwardEntry getPropFormat(int propID) {
    return {2, propID, 0, 1};
}

std::shared_ptr<engine::Group> createIcon(int propID) {
    auto group = engine::display::newGroup(nullptr);
    const std::string builtIn = "assets/image/props/icon/" + std::to_string(propID) + ".png";
    std::shared_ptr<engine::DisplayObject> icon;
    // Asking exists first keeps image from logging a missing file for an item that has no built-in
    // picture.
    if (recordArt::exists(builtIn)) icon = recordArt::image(builtIn);
    if (!icon) {
        auto fresh = create();
        fresh.setPropID(propID);
        icon = gFileCache::loadPropIcon({fresh.propID, std::to_string(fresh.propVer), fresh.propUrl});
    }
    recordArt::put(*group, icon);
    return group;
}

void PropIcon::refresh(std::optional<int64_t> n) {
    while (numChildren() > 0) children().back()->removeSelf();
    const Prop* own = playerProp(propID_);
    // A given count wins, even 0; the held number is used just when n is absent.
    const int64_t count = n ? *n : (own ? own->number : 0);
    auto icon = createIcon(propID_);
    recordArt::put(*this, icon);
    double w = 0, h = 0;
    // The group is empty when no picture could be had; the size then stays 0 and the count sits
    // near the centre.
    if (!icon->children().empty()) {
        w = icon->children().front()->width();
        h = icon->children().front()->height();
    }
    engine::TextOptions text;
    text.parent = this;
    text.text = numlib::YW(count);
    text.fontSize = 20;
    imgNum = fix::newText(text);
    // Anchored at its far corner, a longer count grows away from the icon's edge. A 100 by 100
    // icon places it at (44, 46).
    imgNum->anchorX = 1;
    imgNum->anchorY = 1;
    imgNum->x = w / 2 - 6;
    imgNum->y = h / 2 - 4;
}

std::shared_ptr<PropIcon> createIconWithNum(int propID, std::optional<int64_t> count) {
    auto icon = std::make_shared<PropIcon>(propID);
    engine::stage()->insert(icon);
    icon->refresh(count);
    return icon;
}

}  // namespace propModel
