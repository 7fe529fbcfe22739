/*
 * Holds the client's static tables in one shared JSON object and overlays server values on them.
 * init() must run before initData(): it replaces the whole object, so running it again discards
 * the overlay.
 */
#include "data/clientData.h"

#include "data/serverData.h"
#include "hotModel/requireFix.h"
#include "util/numText.h"

namespace clientData {

nlohmann::json data = nlohmann::json::object();

void init() {
    const auto* tables = requireFix::require("data.clientData");
    // A copy, so later edits to data leave the registry's module unchanged.
    data = tables && tables->is_object() ? *tables : nlohmann::json::object();
    nlohmann::json index = nlohmann::json::object();
    if (data.contains("servantProps") && data["servantProps"].is_object())
        for (const auto& [id, row] : data["servantProps"].items())
            if (auto code = numText::toInt(row.is_object() ? row.value("formatNum", nlohmann::json())
                                                           : nlohmann::json()))
                index[std::to_string(*code)] = row;
    data["servantPropsIndex"] = std::move(index);
    const auto* story = requireFix::require("data.passStory");
    data["passStory"] = story ? *story : nlohmann::json::object();
}

void initData() {
    if (!data.contains("findIntro") || !data["findIntro"].is_object()) return;
    // Stands in when the server sent no wife list; being null, it makes findWife return null.
    static const nlohmann::json none;
    const auto& wives = serverData::data.contains("wife") ? serverData::data["wife"] : none;
    auto findWife = [&](int64_t wifeID) -> const nlohmann::json* {
        if (!wives.is_array() && !wives.is_object()) return nullptr;
        for (const auto& wife : wives)
            if (wife.is_object() && numText::toInt(wife.value("wifeID", nlohmann::json())) == wifeID)
                return &wife;
        return nullptr;
    };
    for (auto& [place, people] : data["findIntro"].items()) {
        if (!people.is_array()) continue;
        for (auto& person : people) {
            if (!person.is_object()) continue;
            const auto wifeID = numText::toInt(person.value("wifeID", nlohmann::json()));
            // Only positive ids refer to a wife; other entries keep their own text.
            if (!wifeID || *wifeID <= 0) continue;
            if (const auto* wife = findWife(*wifeID)) {
                // Each field is replaced only if the server row has it, so the client's value
                // remains as the fallback.
                if (wife->contains("info")) person["intro"] = (*wife)["info"];
                if (wife->contains("sIdentity")) person["ID"] = (*wife)["sIdentity"];
            }
        }
    }
}

}  // namespace clientData
