#pragma once
// The alliance's model: the alliance record every alliance screen reads, the mapping of the
// alliance replies into it and into the player's alliance block, the one request wrapper every
// alliance command goes through (its push messages first), the field checks and one request
// function per alliance command. It lives as long as the alliance scene; a module that only asks
// `getIsOpen` loads a fresh one.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/gNet.h"
#include "gamelib/homeContract.h"
#include "model/allianceModel.h"
#include "scene/map/allianceEconomy.h"
#include "scene/map/allianceRules.h"

namespace scene::map {

class allianceViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // The player's alliance as the replies describe it.
    struct AllianceInfo {
        int64_t allianceID = 0;
        std::string name;
        int64_t lv = 1;
        std::string ownerNickName;
        int64_t curMemberNum = 1, totalInfluence = 0;
        std::string declaration, notice, VX, qq;
        int64_t isOpenBoss = 0, enterNum = 0;
        int64_t isRandom = 0, position = 4, buildID = 0, isHintAllianceFight = 1;
    };
    // A query reply kept for 10 s (the engine's clock when it came, in ms).
    struct Query {
        nlohmann::json reply;
        double time = 0;
    };
    struct Data {
        AllianceInfo allianceInfo;
        // The rights of the player's position; none until a member record was mapped.
        std::optional<allianceRules::Rights> positionLimit;
        int64_t exitTime = 0, createCost = 0, renameCost = 0, coolTime = 0;
        // The total contribution each position asks for, by position from 1 (absent: none).
        std::vector<std::optional<int64_t>> needContribution;
        int64_t allianceFightOpenLv = 0;
        std::vector<nlohmann::json> tRecord;  // the ticker's records, as sent
        int64_t myMsgType = 0;
        std::optional<int64_t> isAssign;
        std::vector<int64_t> tApplyID;
        std::map<int64_t, Query> tAllianceQueryCache;
        std::vector<allianceEconomy::ExchangeCount> exchange;
        nlohmann::json transferList = nlohmann::json::array(), transferAttach = nlohmann::json::array();
        std::vector<nlohmann::json> bossList;  // boss rows, by list position
        nlohmann::json boss = nlohmann::json::array();
        std::vector<allianceEconomy::ServantUse> servants;
        std::vector<nlohmann::json> tBossRecord;
        int upDown = 0;  // the raid picker's order: 0 fight value descending, 1 ascending
    } data;

    allianceViewModel();

    // ---- The record ----

    // Sends an alliance command: push messages first (types 1 to 4 end the operation with
    // their dialog and go back), then the reply's aBase, then the caller's handler.
    void baseCall(gNet::Request request);
    // "180000"; the reply is the scene's enter data.
    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    void mappingAllianceInfo(const nlohmann::json& info);
    // An absent record maps to no alliance.
    void mappintAllianceBaseInfo(const nlohmann::json& aBase);
    // Terms of joining and leaving: all six slots, or the first three (dissolve, quit).
    void mappingTerms(const nlohmann::json& base, bool firstThree = false);

    // ---- Getters and checks ----

    // The name of the position, the player's own when none is given.
    std::string getPositionName(std::optional<int64_t> position = std::nullopt) const;
    int64_t getExitCanEnterTime() const;
    // From office level 6.
    bool getIsOpen() const override;
    // The player's rights; nothing at all before the first member record.
    allianceRules::Rights rights() const;
    // With the refusal's toast on false.
    bool checkField(std::string_view text, allianceRules::Field kind) const;
    // The message of the first forbidden character; the caller toasts it.
    std::optional<std::string> checkName(const std::vector<std::string>& fields, allianceRules::Form form) const;
    // The info dialog's four fields by their kinds, toasting the first refusal.
    bool isChange(const std::vector<std::string>& fields) const;
    // The create form: nothing (a forbidden character was already told), false (toasted), true.
    std::optional<bool> isCreate(const std::vector<std::string>& fields) const;
    // The typed alliance number, or nothing after its toast.
    std::optional<int64_t> isCheck(std::string_view text) const;
    // The level's member cap and the next level's experience, from the configuration table.
    allianceRules::LevelCaps caps() const;

    // ---- Joining ----

    struct CreateForm {
        std::string name, VX, qq, pwd, declaration;
        bool isRandom = true;
    };
    void reqCreateAlliance(const CreateForm& form, std::function<void()> done);
    // Random join.
    void reqAllianceApply(std::function<void()> done);
    // Type 2 queries answer from the cache while it is fresh.
    void reqCheck(int64_t allianceID, int queryType,
                  std::function<void(const nlohmann::json& alliance, const nlohmann::json& request)> done);
    void reqApply(int64_t allianceID, std::function<void(const nlohmann::json& info)> done);

    // ---- Main screen, rankings, card ----

    void reqNotice(std::function<void(const std::vector<nlohmann::json>& records)> done);
    void reqAllianceRank(
        std::function<void(const nlohmann::json& alliance, const nlohmann::json& rank, const nlohmann::json& warRank)>
            done);
    // 0: the player's own alliance.
    void reqInfo(int64_t allianceID,
                 std::function<void(const nlohmann::json& alliance, const nlohmann::json& member)> done);

  private:
    // Sends cmd with the guid and the fields through baseCall.
    void send(const char* cmd, nlohmann::json fields, std::function<void(const gNet::Reply&)> done);
    void takeNotice(const gNet::Reply& reply, const char* field = "notice");
    void mappingExchange(const nlohmann::json& exchange);
};

}  // namespace scene::map
