#pragma once
// The logged-in role as the client mirrors it (data) and the client-only screen state (sceneData).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/awardEntry.h"
#include "model/childModel.h"
#include "model/propModel.h"
#include "model/recordArt.h"
#include "model/servantModel.h"
#include "model/wifeModel.h"

namespace userModel {

struct Alliance {
    int64_t contribution = 0;
    int64_t contributionAll = 0;
    int64_t exp = 0;
    int64_t wealth = 0;
    int64_t allianceID = 0;  // 0 no alliance
    int position = 0;        // 1 leader
    std::string allianceName;
};

// The campaign position: map detail identifier (7 digits), map, stronghold, progress.
struct MapPosition {
    std::string mapDetailID;
    int64_t mapID = 0;
    int64_t strongholdID = 0;
    int64_t progress = 0;
};

struct Data {
    // Session and envelope
    std::string session;
    std::string guid;
    int64_t hmVer = 0;
    int64_t hmVer_RC = 0;
    int64_t ver = 0;

    // Identity
    int64_t userID = 0;
    std::string nickName;
    int figureID = 0;  // above 1000 female
    std::optional<int64_t> roleCreateTime;
    std::optional<int64_t> myArea;
    int isPlayer = 2;

    // Resources and levels
    int64_t soldier = 0;
    int64_t money = 0;
    int64_t food = 0;
    int64_t gold = 0;
    int64_t RMB = 0;
    int64_t exp = 0;
    int64_t officeLV = 0;
    int64_t vipLV = 1;
    int64_t moneyLV = 1;
    int64_t foodLV = 1;
    int64_t honorID = 0;
    int64_t huaAnFigureID = 0;

    // Attribute caches
    int64_t force = 0;
    int64_t brains = 0;
    int64_t political = 0;
    int64_t charm = 0;
    int64_t influence = 0;
    std::optional<int64_t> favor;

    // Collections and lists
    std::map<int, servantModel::Servant> servants;
    std::map<int, wifeModel::Wife> wives;
    std::map<int, std::shared_ptr<childModel::Child>> childs;
    std::map<int, propModel::Prop> props;
    std::map<int, std::map<int, std::string>> bookServants;  // book -> servant -> servant name
    std::map<int, int> tHanlinBookLVAdd;                     // book -> extra levels
    std::vector<int64_t> unLockServantList;
    std::vector<int64_t> needShowServantRed;
    std::vector<int64_t> firstRecharge;
    nlohmann::json kefu = nlohmann::json::array();
    std::vector<int64_t> tLockScene;
    std::optional<MapPosition> map;

    // Clock
    int64_t serverTime = 0;
    int64_t enterAppTime = 0;

    // Tutorial, unlock and screen flags
    int isFirstLogin = 0;
    int64_t readState = 0;
    int isHadAdultChild = 0;
    int64_t findOpenOfficeLV = 0;
    int isYamenGuide = 0;
    int isFindGuide = 0;
    int isMarryGuide = 0;
    int64_t childSeat = 0;
    int isCallChild = 0;
    int isServantCallPort = 0;
    bool isSkipMapAnimations = false;
    int64_t randomAllianceCoolTime = 0;

    // Feature switches
    int isOpenChat = 0;
    int isOpenCrossChat = 0;
    int isOpenAllianceChat = 0;
    int isFirstChat = 0;
    int isVip = 0;
    int isOpenJoinGroup = 0;
    int isOpenVX = 0;
    int isOpenYearCard = 0;
    int isOpenWelfare = 1;
    int isOpenCDKey = 0;
    int isOpenStrip = 0;
    int isOpenServantHonor = 1;
    int isOpenServantIntensify = 0;
    int isOpenAlliance = 0;
    int isOpenAllianceFight = 1;
    int isOpenAllianceAssign = 0;
    int isOpenFeast = 1;
    int isOpenTaofa = 1;
    int isOpenTrade = 1;
    int isOpenAcademy = 0;
    int isOpenYamenChase = 0;
    int isOpenDeath = 0;
    int isOpenCrossRealmRank = 1;

    Alliance alliance;
};

struct OneKeySwitch {
    int oneKeyRestorePruducing = 1;
    int oneKeyProducing = 1;
    int oneKeyWife = 1;
    int oneKeyFind = 1;
    int oneKeyChild = 1;
    int oneKeyPrisoner = 1;
    int oneKeyMap = 0;
    int oneKeyUseProp = 1;
    int oneKeyCollege = 1;
    int oneKeyRestoreAffairs = 0;
};

struct FindData {
    int autoType = -1;
    int autoLuck = -1;
};

// The bag's enter reply kept for the login.
struct PropSceneEnterData {
    std::map<int, std::string> decl;  // declaration text by title prop
    nlohmann::json mix;
};

struct SceneData {
    bool inHome = true;
    int64_t mapScrollX = -540;
    int64_t homeScrollX = 0;
    std::vector<int64_t> isAddRed;
    int isGetSalary = 0;
    nlohmann::json mainMission = nlohmann::json::array();
    std::vector<int64_t> vipWelfare;
    std::vector<int64_t> firstFlush;
    int vipGet = 0;
    int64_t monthOvertime = 0;
    int64_t yearOvertime = 0;
    nlohmann::json gameNotice = nlohmann::json::array();
    std::optional<PropSceneEnterData> propSceneEnterData;
    int64_t CDKeyCoolTime = 0;
    std::map<std::string, int64_t> tReport;  // user id + send time -> report clock (ms)
    OneKeySwitch oneKeySwitch;
    bool isOneWife = false;
    bool isOneFind = false;
    bool isOnePrisoner = false;
    FindData findData;
};

extern Data data;
extern SceneData sceneData;
// Kept outside both records: init leaves it alone.
extern int routeChange;

// Fresh records with every default.
void init();

// ---- Award format ----

void award(const AwardList& list);
// A list as the server or a configuration row gives it; malformed entries are skipped.
void award(const nlohmann::json& list);
void reduce(const AwardList& list);
void reduce(const nlohmann::json& list);
int64_t getCurNumber(const AwardEntry& entry);
std::string getFormatName(const AwardEntry& entry);
// Reads an entry from json; nothing when it is not four numbers.
std::optional<AwardEntry> toAwardEntry(const nlohmann::json& entry);
AwardList toAwardList(const nlohmann::json& list);

// ---- Derived values ----

inline constexpr int64_t kResourceCap = 999900000000;
inline constexpr int64_t kProducingCoolDefault = 1800;
inline constexpr int64_t kClockDriftLimit = 600;
inline constexpr int kNoTitleHonor = 84;
inline constexpr int kStewardCostume = 99;
inline constexpr int kNickNameLimit = 8;

int64_t getAttr(int i);
int64_t getChildAttr(int i);
int64_t getForce();
int64_t getBrains();
int64_t getPolitical();
int64_t getCharm();
int64_t getInfluence();
int64_t getFavor();
int64_t getFightValue(std::optional<int64_t> soldier = std::nullopt,
                      std::optional<int64_t> force = std::nullopt);
int64_t getProducingNumber(int kind);

std::string getOfficeName(std::optional<int64_t> lv = std::nullopt);
const nlohmann::json* getOfficeCfg(std::optional<int64_t> lv = std::nullopt);
const nlohmann::json* getNextOfficeCfg(std::optional<int64_t> lv = std::nullopt);
bool getIsCanUp();
std::optional<int64_t> getProducingMax(int kind);
int64_t getProducingCoolTime();
inline int64_t getFoodMax() {
    return kResourceCap;
}
inline int64_t getMoneyMax() {
    return kResourceCap;
}
inline int64_t getSoldierMax() {
    return kResourceCap;
}
const nlohmann::json* getVipConfig(std::optional<int64_t> lv = std::nullopt);
std::optional<int64_t> getEnergy();
std::optional<int64_t> getVitalityMax();
std::optional<int64_t> getPhysicalMax();
const nlohmann::json* getCurMapConfig(std::optional<int64_t> mapID = std::nullopt);
const nlohmann::json* getPreMapConfig();

std::vector<servantModel::Servant*> getExistServants();
std::vector<servantModel::Servant*> getUnLockServant();
std::vector<servantModel::Servant*> getExistServantByType(int type);
void unLockServant(int servantID);
std::vector<propModel::Prop*> getExistProps();
std::vector<propModel::Prop*> getClothProps();
int getIsServantCallPort();
void setIsServantCallPort(int v);

int64_t getHonorID(int64_t id);
int64_t getClothID(int64_t id);
bool getHonorPast();
int64_t getHonor();
int64_t getHuaAnFigureID();
const std::set<int>& getAllHonorProps();
bool isHonorSay(int propID);

// Refusal text, or nothing when accepted.
std::optional<std::string> checkNickName(const std::string& text, int limit = kNickNameLimit);
std::optional<std::string> checkContent(const std::string& text);
bool checkLimit(int kind, int64_t value);

void setGuid(const std::string& guid);
void initUserData();
void initWifeAdd();
void initUnlockWife(const std::vector<int>& ids);
void initHanlinAdd(int64_t academyLevel);
void initServerTime();

// Pictures (left on the stage for the caller to insert; null when there is nothing to show).
// The player figure (body, head on top); without a figure the record's own figure, office and honour.
// Drawn by the shared interface's builder (gUI::createBody) that start-up wires; an empty group
// until then.
using BodyBuilder = std::function<std::shared_ptr<engine::Group>(
    std::optional<int64_t> figureID, std::optional<int64_t> officeLV, std::optional<int64_t> honorID)>;
void wireBodyBuilder(BodyBuilder builder);
std::shared_ptr<engine::Group> createBody(std::optional<int64_t> figureID = std::nullopt,
                                          std::optional<int64_t> officeLV = std::nullopt,
                                          std::optional<int64_t> honorID = std::nullopt);
// Head and shoulders of that figure in a masked 103 x 150 frame that takes touches everywhere.
std::shared_ptr<engine::Group> createHead(std::optional<int64_t> figureID = std::nullopt,
                                          std::optional<int64_t> officeLV = std::nullopt,
                                          std::optional<int64_t> honorID = std::nullopt);
std::shared_ptr<engine::Image> createOfficeNameImg(std::optional<int64_t> lv = std::nullopt);
std::shared_ptr<engine::Group> createOfficeStamp(std::optional<int64_t> lv = std::nullopt);
std::shared_ptr<engine::DisplayObject> createOfficeOrTitel(std::optional<int64_t> lv = std::nullopt,
                                                           int64_t honorID = 0);
std::shared_ptr<engine::Image> createHonorImg(std::optional<int64_t> honorID = std::nullopt);
std::shared_ptr<engine::Image> createVipImg(std::optional<int64_t> vipLV = std::nullopt);
std::shared_ptr<engine::Image> createVipOrHonrImg(int64_t vipLV,
                                                  std::optional<int64_t> honorID = std::nullopt);

// ---- What the record needs from other parts of the client ----

// The local save's per-player block.
class UserSave {
  public:
    virtual ~UserSave() = default;
    virtual std::string storedGuid() = 0;
    // Empties the block and refills it with its defaults.
    virtual void resetUserData() = 0;
    virtual void setStoredGuid(const std::string& guid) = 0;
    virtual void write() = 0;
};

struct Services {
    UserSave* save = nullptr;
    // Current game time in seconds.
    std::function<int64_t()> now;
    std::function<void(int64_t)> setGameTime;
    std::function<bool()> isInGame;
    // Sends a command through the request queue; the handler gets the reply.
    std::function<void(const nlohmann::json& request, std::function<void(const nlohmann::json&)> onReply)>
        call;
    std::function<void(const std::string& scene)> gotoScene;
    std::function<void(const std::string& line)> log;
    std::function<void(const std::string& sound)> playEffect;
};
// Starts as clientServices(): the game clock, request queue, local save, navigation and debug log.
extern Services services;
Services clientServices();
// The request queue (the record's own requests, whose replies belong to the run) and the
// navigation that clientServices() forwards to; start-up wires them (startup::wire).
void wireQueue(decltype(Services::call) call, decltype(Services::gotoScene) gotoScene);
// Keeps the game clock's offset in data.serverTime.
void bindClock();

int64_t now();

}  // namespace userModel
