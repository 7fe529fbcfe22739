#pragma once
// The area screen's model: the area list pages, the last-login area, the role check, creation
// and login on the chosen area's game server, and the mapping of the login reply into the
// player record.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/SceneModel.h"

namespace scene::default_ {

struct LastLogin {
    std::string name = "无";
    int64_t state = 0;
    std::optional<int64_t> areaType;
};

struct RoleRegInput {
    std::string nickName;
    int figureID = 0;
};

// The login's feature switches ("keys") into the record and the one-key switches.
void mapLoginKeys(const nlohmann::json& keys);

class routeViewModel : public SceneModel {
  public:
    struct Data {
        int pageNum = 10;
    } data;

    // The route's areas in pages of pageNum, in list order.
    std::vector<std::vector<nlohmann::json>> getAreaListPages() const;
    // The runtime area when the route lists it, else "无", 0 and none.
    LastLogin getLastLogin() const;
    // The preselected area: the runtime one, else other.defaultArea, else the last listed.
    std::optional<int64_t> preselectArea() const;
    // The label of a page: "1-10区".
    std::string pageLabel(int page) const;

    // "010100": runs noRole or hasRole by the role flag.
    void reqRole(std::function<void()> noRole, std::function<void()> hasRole);
    // "010101", then sync and mapping; done gets the reply.
    void reqRoleReg(const RoleRegInput& input, std::function<void(const nlohmann::json&)> done);
    // "010102", then sync and mapping.
    void reqRoleLogin(std::function<void(const nlohmann::json&)> done);
    // Fills the player record from a login reply.
    void roleDataMapping(const nlohmann::json& reply);

  private:
    void afterLogin(const nlohmann::json& reply, bool created,
                    std::function<void(const nlohmann::json&)> done);
};

// State label and named colour of an area state (1 to 4); empty for others.
struct StateLook {
    std::string label, color;
};
StateLook stateLook(int64_t state);
// The area's own state, else the route settings' state.
int64_t areaState(const nlohmann::json& area);
// The refusal text of an area under maintenance.
std::string maintenanceTips(const nlohmann::json& area);

}  // namespace scene::default_
