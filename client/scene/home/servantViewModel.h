#pragma once
// The servant screen's model: the seven servant commands, their mapping into the player's
// servant, book, skill, halo and item records, and the screen's questions (list order, red
// dots, the book item, the book experience table, the silver hint, the voice lines).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/gUI_celebrate.h"
#include "model/awardEntry.h"
#include "model/servantModel.h"

namespace propModel {
struct Prop;
}

namespace scene::home {

class servantViewModel : public SceneModel, public gUI::ServantVoices {
  public:
    struct Data {
        int64_t miracle = 0;  // the last level-up's miracle flag; above 0: the server multiplied it
    } data;

    // "040100" once per login; afterwards done(nullptr) at once.
    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    void reqUpServantLV(servantModel::Servant& servantData, std::function<void()> done);
    // done(true) when the level rose; nothing is sent (toast) without the item.
    void reqUpBookLv(bookModel::Book& book, propModel::Prop& prop, std::function<void(bool)> done);
    // done(true) when the level changed.
    void reqBookUPByExp(bookModel::Book& bookData, std::function<void(bool)> done);
    void reqPromote(int servantID, const nlohmann::json& needFormat, std::function<void()> done);
    // done(levels the skill gained; 0: the upgrade failed).
    void reqUpSkill(int skillType, int servantID, std::function<void(int)> done);
    void reqUpHaloLV(servantModel::Servant& servantData, servantModel::Halo& halo,
                     const userModel::AwardEntry& award, std::function<void()> done);

    std::vector<servantModel::Servant*> getUnLockServantsBySort() const;
    // The servants gained since the grid was last shown (their cards blink once); the list
    // empties as it is taken.
    std::vector<int64_t> takeFreshServants();
    bool isCanUpSkill(int servantID) const;
    bool isCanUpBookByExp(int servantID) const;
    bool isCanShowRed(int servantID) const;
    bool isCanUpHonnor(int servantID) const;
    // The player's record of the item that upgrades books of the specialty, or null.
    propModel::Prop* getStrongBookProp(int specialtyID) const;
    // Book experience rows keyed by star.
    std::map<int64_t, nlohmann::json> getBookExpUpConfig() const;
    std::vector<std::string> getWarmHintText() const;
    // Plays "servant" + id: its channel, 0 when no channel was free, absent without such a sound.
    std::optional<int> getVoice(int servantID) override;
};

}  // namespace scene::home
