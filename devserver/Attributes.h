#pragma once
// The role's four attributes (1 force, 2 brains, 3 political, 4 charm), summed over its servants
// (level, books, pills, honour sets, halos, wives' skills) and children (with their spouses), by the
// same rules as the client's record: what producing yields, affairs pay and the player card shows
// is the same number on both sides.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace devserver {

class World;
struct Player;

struct Attributes {
    std::array<std::int64_t, 5> of{};  // of[1] .. of[4]
    std::int64_t influence() const { return of[1] + of[2] + of[3] + of[4]; }
};

Attributes attributesOf(const Player& p, const World& world);
// The servant's own attribute i (0 when the role lacks the servant).
std::int64_t servantAttribute(const Player& p, const World& world, std::int64_t servantID, int i);
// The client's fight value of a servant: its soldiers (5000 a level) times its force books'
// aptitude, plus its force (0 when the role lacks the servant).
std::int64_t servantFightValue(const Player& p, const World& world, std::int64_t servantID);
// The sum of the favour of the role's wives.
std::int64_t favourOf(const Player& p);
// The login's feature switch at position k (from 1), 0 when absent.
std::int64_t switchOf(const Player& p, std::size_t k);

// A player card as "0005_CT" and "120102" answer it: [userID, nickName, officeLV, vipLV, influence,
// force, brains, political, charm, merit, intimacy, campaign point, figureID, palace, titles].
nlohmann::json cardOf(const Player& p, const World& world);

}  // namespace devserver
