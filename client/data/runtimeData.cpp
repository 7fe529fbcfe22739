/*
 * Builds the run's `data` record from device facts, the native bridge and the local save, then
 * answers questions about the route data once `data.routeData` is filled. The save should be
 * loaded before init, which otherwise keeps the sound default and no area. Getters for the "other"
 * section go through other() and give an empty or default answer while it is absent. Sound changes
 * pass through setSoundOpen, which keeps record, save and wired switch in step.
 */
#include "data/runtimeData.h"

#include "config/settings.h"
#include "data/storageData.h"
#include "engine/system/System.h"
#include "sdks/nativeBridge.h"
#include "tools/common.h"
#include "util/numText.h"

namespace runtimeData {

Data data;

namespace {
// A bridge answer equal to this counts as no identifier, so init keeps deviceID in idfa.
const char* kNoDeviceID = "00000000-0000-0000-0000-000000000000";

// Returns a reference into data.routeData, or a static null without such a section: callers check
// is_object() and must not keep it across a change of the route data.
const nlohmann::json& other() {
    static const nlohmann::json none;
    if (!data.routeData.is_object()) return none;
    auto it = data.routeData.find("other");
    return it == data.routeData.end() ? none : *it;
}

std::optional<std::string> otherText(const char* key) {
    const auto& o = other();
    if (!o.is_object()) return std::nullopt;
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Gives 7 and "7" the same text, so getChannelOpen matches either form; a value that is neither
// text nor number becomes "", which no channel number equals.
std::string asText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number()) return value.dump();
    return {};
}
}  // namespace

Device platformDevice(const std::string& appName) {
    const auto& settings = config::current();
    Device device;
    device.deviceID = engine::system::deviceId();
    device.deviceType = engine::system::deviceModel();
    device.deviceOS = engine::system::platformName();
    device.deviceVer = engine::system::platformVersion();
    device.appName = appName;
    device.testNet = settings.testNet;
    device.testPay = settings.testPay;
    device.canPrint = settings.canPrint;
    device.isOurSDK = settings.isOurSDK;
    return device;
}

void init(const Device& device) {
    // The new record also clears the route data and the notice flags of an earlier init.
    data = Data{};
    data.deviceID = device.deviceID;
    data.idfa = device.deviceID;
    if (const auto& getDeviceID = nativeBridge::current().getDeviceID) {
        auto idfa = getDeviceID();
        if (idfa != kNoDeviceID) data.idfa = idfa;
    }
    data.deviceType = device.deviceType;
    data.deviceOS = device.deviceOS;
    data.deviceVer = device.deviceVer;
    data.appName = device.appName;
    data.testNet = device.testNet;
    data.testPay = device.testPay;
    data.canPrint = device.canPrint;
    data.isOurSDK = device.isOurSDK;
    if (storageData::isLoaded()) {
        const auto& app = storageData::data["Application"];
        if (app.contains("soundOpen") && app["soundOpen"].is_boolean())
            data.soundOpen = app["soundOpen"].get<bool>();
        data.areaType = storageData::getLastArea();
        // Applies the restored value through the switch, which has to be wired before init to hear
        // of it here; the call also writes the save.
        setSoundOpen(data.soundOpen);
    }
}

void setAreaType(int64_t areaType) {
    data.areaType = areaType;
    // Without route data there is nothing to look up, so only the number is kept.
    if (data.routeData.is_null()) return;
    auto entry = getAreaConfig(areaType);
    if (!entry.is_null()) data.areaUrlData = std::move(entry);
}

nlohmann::json getAreaConfig(std::optional<int64_t> areaType) {
    if (!areaType) areaType = data.areaType;
    if (!areaType || !data.routeData.is_object()) return nullptr;
    // From here areaType holds a number, so an entry whose own areaType cannot be read as one
    // never matches.
    auto url = data.routeData.find("url");
    if (url == data.routeData.end() || !url->is_array()) return nullptr;
    nlohmann::json found;
    // The last entry wins when an area is listed twice.
    for (const auto& entry : *url)
        if (entry.is_object() && entry.contains("areaType") && numText::toInt(entry["areaType"]) == areaType)
            found = entry;
    return found;
}

nlohmann::json getOtherState() {
    const auto& o = other();
    return o.is_object() ? o.value("state", nlohmann::json()) : nlohmann::json();
}

bool isIOS() {
    return data.deviceOS == "iPhone OS";
}

nlohmann::json getAreaTypeBaseCount() {
    const auto& o = other();
    return o.is_object() ? o.value("basecount", nlohmann::json()) : nlohmann::json();
}

// Answers 1 unless exceptChannel lists the bridge's channel; a missing list or a bridge without
// getChannelID also gives 1. For channel 12, both ["12"] and [12] give 0.
int getChannelOpen() {
    const auto& o = other();
    if (!o.is_object() || !o.contains("exceptChannel") || !o["exceptChannel"].is_array()) return 1;
    const auto& getChannelID = nativeBridge::current().getChannelID;
    if (!getChannelID) return 1;
    auto channel = std::to_string(getChannelID());
    for (const auto& entry : o["exceptChannel"])
        if (asText(entry) == channel) return 0;
    return 1;
}

namespace {
// Kept outside `data`, so init's fresh record does not lose the wiring.
std::function<void(bool)> gSoundSwitch;
}  // namespace

void wireSoundSwitch(std::function<void(bool soundOpen)> apply) {
    gSoundSwitch = std::move(apply);
}

void setSoundOpen(bool on) {
    data.soundOpen = on;
    if (storageData::isLoaded()) {
        storageData::data["Application"]["soundOpen"] = on;
        storageData::saveStroage();
    }
    if (gSoundSwitch) gSoundSwitch(on);
}

std::optional<std::string> getChatUrl() {
    return otherText("chatUrl");
}

std::optional<std::string> getAreaRankUrl() {
    return data.areaRankUrl;
}

std::optional<int64_t> getIsOpenContantUS() {
    if (data.routeData.is_null()) return 0;
    const auto& o = other();
    if (!o.is_object() || !o.contains("cont_o")) return std::nullopt;
    return numText::toInt(o["cont_o"]);
}

std::vector<std::string> getContantUS() {
    auto cont = otherText("cont");
    if (!cont) return {};
    return common::split(*cont, "#");
}

}  // namespace runtimeData
