#pragma once
// The palace's model: the holders of the court's honour titles, the order of the titles' strip and
// the player's salary ("091200"), and the daily salary claim ("030101").
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"

namespace engine {
class DisplayObject;
}

namespace scene::map {

class palaceViewModel : public SceneModel {
  public:
    struct Holder {
        int64_t title = 0;
        int64_t userID = 0;
        std::string nickName;
        int64_t figureID = 1;
        std::string greeting;
    };
    // A holder's card as the server sent it ("reqUserInfo"): texts as written, numbers held.
    struct Card {
        std::string id, name, faction, force, wit, politics, charm, merit, intimacy, point;
        int64_t office = 0, vip = 0;
    };
    static Card readCard(const nlohmann::json& info);
    struct Data {
        std::vector<std::optional<Holder>> palaceInfo;  // an empty row stays empty
        std::vector<int64_t> palaceSort;
        std::optional<userModel::AwardEntry> palaceSly;
        Card card;
    } data;

    using Draw = std::function<int64_t(int64_t n)>;  // a whole number 1..n
    void setDraw(Draw draw) { draw_ = std::move(draw); }

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;
    void reqGetSalary(std::function<void()> done);

    // The title shown first: one of 192-194 when held, else any held title; none without holders.
    std::optional<int64_t> getHonorID() const;
    // The title's position in the strip; 1 when it is not there or none is given.
    int getIndex(std::optional<int64_t> title) const;
    const Holder* chooseRole(int64_t title) const;
    // Lights pair `index` (from 1) and darkens the others.
    static void setLight(int index, const std::vector<std::pair<engine::DisplayObject*, engine::DisplayObject*>>& pairs);

  private:
    Draw draw_;
};

}  // namespace scene::map
