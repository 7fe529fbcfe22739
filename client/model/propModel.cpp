#include "model/propModel.h"

#include <nlohmann/json.hpp>

#include "model/modelTables.h"
#include "model/userModel.h"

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

void Prop::setPropID(int id) {
    propID = id;
    if (const auto* row = cfgRow("props", id)) {
        propID = static_cast<int>(intField(row, "propID").value_or(id));
        if (field(row, "name")) name = textField(row, "name");
        sort = intField(row, "sort").value_or(sort);
        if (field(row, "effect")) effect = textField(row, "effect");
        status = static_cast<int>(intField(row, "status").value_or(status));
        isExpired = static_cast<int>(intField(row, "isExpired").value_or(isExpired));
        expiredSeconds = intField(row, "expiredSeconds").value_or(expiredSeconds);
        if (field(row, "propUrl")) propUrl = textField(row, "propUrl");
        propVer = intField(row, "propVer").value_or(propVer);
    }
    number = 0;
}

namespace {
const Prop* playerProp(int propID) {
    const auto& props = userModel::data.props;
    auto it = props.find(propID);
    return it == props.end() ? nullptr : &it->second;
}
}  // namespace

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

}  // namespace propModel
