#include "data/clientData.h"

#include "data/serverData.h"
#include "hotModel/requireFix.h"

namespace clientData {

nlohmann::json data = nlohmann::json::object();

void init() {
    const auto* tables = requireFix::require("data.clientData");
    data = tables && tables->is_object() ? *tables : nlohmann::json::object();
    nlohmann::json index = nlohmann::json::object();
    if (data.contains("servantProps") && data["servantProps"].is_object())
        for (const auto& [id, row] : data["servantProps"].items())
            if (row.is_object() && row.contains("formatNum")) index[row["formatNum"].dump()] = row;
    data["servantPropsIndex"] = std::move(index);
    const auto* story = requireFix::require("data.passStory");
    data["passStory"] = story ? *story : nlohmann::json::object();
}

void initData() {
    if (!data.contains("findIntro") || !data["findIntro"].is_object()) return;
    const auto& wives = serverData::data.contains("wife") ? serverData::data["wife"] : nlohmann::json();
    auto findWife = [&](const nlohmann::json& wifeID) -> const nlohmann::json* {
        if (wives.is_array()) {
            for (const auto& wife : wives)
                if (wife.is_object() && wife.value("wifeID", nlohmann::json()) == wifeID) return &wife;
        } else if (wives.is_object()) {
            if (auto it = wives.find(wifeID.dump()); it != wives.end()) return &*it;
        }
        return nullptr;
    };
    for (auto& [place, people] : data["findIntro"].items()) {
        if (!people.is_array()) continue;
        for (auto& person : people) {
            if (!person.is_object()) continue;
            const auto wifeID = person.value("wifeID", nlohmann::json(0));
            if (!wifeID.is_number() || wifeID.get<double>() <= 0) continue;
            if (const auto* wife = findWife(wifeID)) {
                if (wife->contains("info")) person["intro"] = (*wife)["info"];
                if (wife->contains("sIdentity")) person["ID"] = (*wife)["sIdentity"];
            }
        }
    }
}

}  // namespace clientData
