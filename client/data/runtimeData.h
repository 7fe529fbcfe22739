#pragma once
// What the client knows about its device, its build and the server it talks to during one run.
// Only the sound switch and the chosen area survive a restart, through the local save.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runtimeData {

struct Data {
    std::string deviceID;
    std::string idfa;  // advertising identifier sent beside deviceID
    std::string deviceType;
    std::string deviceOS;  // "iPhone OS" identifies iOS
    std::string deviceVer;
    std::string appName;
    nlohmann::json routeData;    // null until the route data arrives
    nlohmann::json areaUrlData;  // route entry of the chosen area, null before
    std::optional<int64_t> areaType;
    bool soundOpen = true;
    std::string sVersion = "V1.5.01";
    int ver = 1501;
    int callNetError = 0;  // consecutive transport failures of the request queue
    std::optional<std::string> areaRankUrl;
    int testNet = 0, testPay = 0, canPrint = 0, isOurSDK = 0;
    int isTestAccount = 0, isOperation = 0;
    bool hadShowNotice = false, hadHomeNotice = false, hadCheckHotUpdate = false;
    bool isInGame = false;
};

extern Data data;

// Device and build facts the platform reports; start-up passes them in.
struct Device {
    std::string deviceID{}, deviceType{}, deviceOS{}, deviceVer{}, appName{};
    int testNet = 0, testPay = 0, canPrint = 0, isOurSDK = 0;
};

// The device facts of this platform and the build switches of the settings.
Device platformDevice(const std::string& appName);

// Builds `data` afresh from the device facts, the native bridge and the local save when loaded.
void init(const Device& device);

void setAreaType(int64_t areaType);
// Route entry of the area (default: the current one); null when none matches.
nlohmann::json getAreaConfig(std::optional<int64_t> areaType = std::nullopt);
nlohmann::json getOtherState();
bool isIOS();
nlohmann::json getAreaTypeBaseCount();
int getChannelOpen();
// Stores the sound switch and applies it through what start-up wired (gMusic's switch).
void setSoundOpen(bool on);
void wireSoundSwitch(std::function<void(bool soundOpen)> apply);
std::optional<std::string> getChatUrl();
std::optional<std::string> getAreaRankUrl();
// other.cont_o as a number; absent when missing; 0 without route data.
std::optional<int64_t> getIsOpenContantUS();
std::vector<std::string> getContantUS();

}  // namespace runtimeData
