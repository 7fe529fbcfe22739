#pragma once
// The prison's model: the caught and all prisoners built from the campaign chapters, whether
// the prison is open, and the enter and punish commands.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"
#include "model/awardEntry.h"

namespace scene::map {

struct Prisoner {
    int64_t prisonerID = 0;
    std::string name;
    int64_t imageID = 0;  // the boss's art number
    int64_t needPrestige = 0;
    int64_t maxTimes = 0;
    userModel::AwardList rewardFormat;
};

class prisonerViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // The row of `mapPrisoner` that follows every chapter prisoner once they are all caught.
    static constexpr int64_t deadNpcID = 10;
    static constexpr int64_t kDeadImageID = 17;
    // Caught prisoners needed for the one-key punishment.
    static constexpr std::size_t kOneKeyPrisoners = 4;

    struct Data {
        int64_t prestige = 0;
        int64_t prisonerID = 0;  // position in hadPrisonerConfig of the one to punish next
        int64_t fightTimes = 0;  // punishments already dealt to it
        std::vector<Prisoner> hadPrisonerConfig;
        std::vector<Prisoner> allPrisonerConfig;
        std::vector<nlohmann::json> prisonerMaps;  // the cleared chapters holding a prisoner
    } data;

    // "100200" with guid; info = [prestige, current position, punishments of it].
    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    void progressHadPrisonerConfig();
    void progressPrisonerIDs();
    // Some cleared chapter holds a prisoner.
    bool getIsOpen() const override;
    // The first chapter row holding a prisoner.
    static std::optional<nlohmann::json> getFirstPrisonerMap();
    // That `mapPrisoner` row, else the table's last; null without a table.
    static const nlohmann::json* getPrisonerConfig(int64_t id);
    // Names of the merged list joined by "、", no amounts.
    static std::string getAwardToStr(const userModel::AwardList& list);
    // The name cut before every "（" (else every "("), each later piece starting with it.
    static std::vector<std::string> getSplitName(const std::string& name);

    // The current prisoner (position prisonerID of the caught list), when one remains.
    const Prisoner* current() const;
    // The special prisoner: its position lies beyond the chapter prisoners.
    bool isFinalPosition(int64_t position) const {
        return position > static_cast<int64_t>(data.allPrisonerConfig.size());
    }

    // "100201" (or "100202" with the one-key choice, refused with fewer than 4 caught);
    // done gets the reply's award list once it was applied to the record.
    void reqFight(std::function<void(const userModel::AwardList&)> done);

  private:
    static std::vector<nlohmann::json> openMaps();
};

}  // namespace scene::map
