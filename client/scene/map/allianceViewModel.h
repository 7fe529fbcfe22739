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
#include "model/awardEntry.h"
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
    // A player as the member list ("180300"), the applications ("180200") and the transfer
    // candidates ("180206") describe them.
    struct MemberRow {
        int64_t userID = 0;
        std::string nickName;
        int64_t influence = 0, officeLV = 0, honorID = 0, vipLV = 0, figureID = 1;
        int64_t position = 4, buildID = 0, contribution = 0, contributionAll = 0, lastLogin = 0;
        bool eligible = true;  // a transfer candidate who may receive the leadership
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
        std::vector<MemberRow> transferList;
        int64_t transferWealth = 0, transferDays = 0;  // the transfer's terms
        // The member list of the open members screen, changed in place by appointments.
        std::vector<MemberRow> members;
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

    // Whether the alliance rose in level since the pair saved at the last visit; saves the pair.
    bool takeLevelUp();

    // ---- Management ----

    void reqCheckApply(std::function<void(const std::vector<MemberRow>& rows)> done);
    // opType 1 accept, 2 reject, 3 reject all (requestUserID 0).
    void reqApplyOption(int64_t requestUserID, int opType, std::function<void()> done);
    // A toggle of random joining.
    void reqIsON(std::function<void()> done);
    struct InfoForm {
        std::string VX, qq, notice, declaration;
    };
    void reqChangeInfo(const InfoForm& form, std::function<void()> done);
    void reqChangeName(const std::string& name, std::function<void()> done);
    void reqClose(const std::string& pwd, std::function<void()> done);
    void reqTransferList(std::function<void()> done);
    // (result, message): 1 is success.
    using Result = std::function<void(int64_t result, const std::string& message)>;
    void reqAllianceTransfer(int64_t goalUserID, const std::string& pwd, Result done);
    void reqPassWordVerify(const std::string& pwd, Result done);
    void reqResetPassWord(const std::string& pwd, Result done);

    // ---- Members ----

    void reqMember(std::function<void()> done);
    // Changes the member's row in `members`.
    void reqPosition(int64_t goalUserID, int64_t position, std::function<void()> done);
    // Removes the member's rows from `members`.
    void reqOut(int64_t goalUserID, std::function<void()> done);
    void reqQuit(std::function<void()> done);
    // Deputies and elites of the shown list.
    int64_t countOf(int64_t position) const;
    // The total contribution position p asks for.
    std::optional<int64_t> needOf(int64_t position) const;

    // ---- Build and exchange ----

    void reqBuild(int64_t buildID, std::function<void()> done);
    void reqExchange(const allianceEconomy::ExchangeRow& row, std::function<void()> done);
    allianceEconomy::ExchangeLists getExchange() const;
    int64_t remainingOf(const allianceEconomy::ExchangeRow& row) const;

    // ---- Bosses ----

    void reqRaid(std::function<void()> done);
    // With the toast when the bosses rest.
    bool checkCanOpenBoss() const;
    // position: the boss's list position; openType 1 wealth, 2 ingots.
    void reqOpenRaid(int64_t position, int openType, std::function<void()> done);
    void reqEnterRaid(int64_t position, std::function<void()> done);
    void reqTranNotice(int64_t position, std::function<void()> done);
    void reqBossRank(int64_t position, std::function<void(const std::vector<allianceEconomy::DamageRow>& rows)> done);
    // The attack's reply: hit points left, the servant's fight value, the kill flag, damage,
    // contribution and the kill award (empty: none).
    struct Attack {
        int64_t bloodLeft = 0, fightValue = 0, kill = 0, damage = 0, contribution = 0;
        userModel::AwardList award;
    };
    void reqFight(int64_t position, int64_t servantID, std::function<void(const Attack& attack)> done);
    // The restore of a servant with item 71.
    void reqRestore(int64_t servantID, std::function<void()> done);
    // The boss row of a list position, absent past the reply.
    const nlohmann::json* bossAt(int64_t position) const;
    int64_t bossState(const nlohmann::json& row) const;
    int64_t bossBlood(const nlohmann::json& row) const;
    // The owned servants with their fight values, in the record's order.
    std::vector<allianceEconomy::OwnedServant> ownedServants() const;
    int getServantStatus(int64_t servantID) const;
    std::vector<int64_t> getServantOrder() const;
    std::vector<int64_t> getNotCombat() const;
    // Flips the picker's order and keeps it in the save.
    void flipUpDown();

  private:
    // Sends cmd with the guid and the fields through baseCall.
    void send(const char* cmd, nlohmann::json fields, std::function<void(const gNet::Reply&)> done);
    // The ticker's records, and the boss's notices, as a reply's field lists them.
    void takeNotice(const gNet::Reply& reply, const char* field = "notice");
    void takeBossNotices(const gNet::Reply& reply, const char* field);
    void mappingExchange(const nlohmann::json& exchange);
    // Refused with the toast when the password breaks its rules.
    bool passwordOk(const std::string& pwd) const;
    void sendResult(const char* cmd, nlohmann::json fields, const char* field, Result done,
                    std::function<void(const gNet::Reply&)> before = {});
};

}  // namespace scene::map
