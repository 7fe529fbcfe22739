#pragma once
// The children module's rows as other modules read them (the marriage shrine), and a child born to
// one of the role's wives: a new row, unnamed, at level 1.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace devserver {
class Call;
struct Player;

// Positions of a child row (from 1), as "150100" sends it.
namespace child {
enum Pos : std::size_t {
    kID = 1, kName, kImage, kSex, kMommy, kTalent, kLv, kExp, kForce, kBrains, kPolitical, kCharm,
    kSpecial, kIdentity, kTrainTimes, kTrainTime, kAdult, kTwin, kRequest, kMarriage
};
}  // namespace child

// The role's child rows (the children module's list, made empty when absent).
nlohmann::json& childRows(Player& p);

nlohmann::json bornTo(Call& c, std::int64_t wifeID);

}  // namespace devserver
