#pragma once
// The wives screen's model: the summons energy, the last intimacy or summons result, and one
// request per wife command ("060100" to "060106"). Replies change the wife, child, item and
// player records in place; the model keeps only what the screens show next.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"

namespace scene::home {

class wifeViewModel : public SceneModel {
  public:
    static constexpr int kEnergyProp = 53;
    static constexpr int64_t kEnergyInterval = 1800;  // seconds per unit of energy
    static constexpr int kWifeMiracle = 6;            // the miracle row of a wife's exp

    struct Energy {
        int64_t count = 0;
        int64_t lastTime = 0;  // game time of the last gain
        bool operator==(const Energy&) const = default;
    };
    struct RandomSubpoena {
        int wifeID = 1;
        std::optional<Energy> energy{};
    };
    // One row of a one-key summons: the wife, her new exp, the miracles it triggered.
    struct ExpRow {
        int wifeID = 0;
        int64_t exp = 0;
        int64_t miracles = 0;
    };
    struct Data {
        std::vector<int> grandRewardProps{22, 29, 47, 48};
        RandomSubpoena randomSubpoena{};
        std::vector<nlohmann::json> childinfo{};  // child rows of the last intimacy or summons
        int64_t miracle = 0;                      // above 0: the wife-exp gain was multiplied
        std::vector<ExpRow> expInfo{};
    } data;

    // What an intimacy or a random summons hands on. The child values are those of the last
    // child row, absent when none was born.
    struct Gain {
        int wifeID = 0;
        int64_t exp = 0;
        int64_t favor = 0;
        std::optional<int> sex{};
        std::optional<int> childID{};
    };

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    void reqSexualBeauty(int wifeID, int imageID, std::function<void(const Gain&)> callback);
    void reqGrantRewardBeauty(int wifeID, int propID, std::function<void(int64_t favor, int64_t charm)> callback);
    void reqRandomSubpoena(int imageID, std::function<void(const Gain&)> callback);
    void reqRecoverEnergy(int propID, std::function<void()> callback);
    struct UpSkill {
        int wifeID = 0;
        int64_t favor = 0;  // not sent
        int index = 0;      // the skill's position in the wife's list, from 1
        int64_t needExp = 0;
    };
    void reqUpSkill(const UpSkill& args, std::function<void()> callback);
    void reqOnekeySubpoena(std::function<void()> callback);

    // Unlocked and locked wife ids, each ascending.
    static std::pair<std::vector<int>, std::vector<int>> getDeblockBeauty();
    // Position (from 1) of the last summoned wife among the unlocked ones; absent when she is not.
    std::optional<int> getIndex() const;
    static bool isAddSkillLv(int wifeID);
    bool getAwardRed() const;
    static std::string getWifeText(int wifeID);
    static const std::vector<std::string>& getAddArrt();
    void addWifeExp();
    // A one-key row's gain: its exp minus the exp in her record, held within the range.
    static int64_t expGain(const ExpRow& row);

    // Exp a skill of this type needs to reach the level; absent when the table has no entry.
    static std::optional<int64_t> skillNeedExp(int skillType, int level);
    // The wife-exp miracle's multiple (1 when the table gives none, or 0 and below).
    static int64_t miracleMultiple();
    // The energy cap of the player's VIP level.
    static int64_t energyCap();
};

}  // namespace scene::home
