#pragma once
// The alliance records that alliance replies carry: the 14-slot base record of an alliance and
// the member rows of its detail ("180801"), read once from their positions.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace allianceModel {

struct AllianceBase {
    int64_t allianceID = 0;
    std::string name;
    int64_t lv = 1;
    int64_t exp = 0;
    std::string ownerNickName;
    int64_t wealth = 0;
    int64_t curMemberNum = 1;
    int64_t totalInfluence = 0;
    std::string declaration;
    std::string notice;
    std::string VX;
    std::string qq;
    int64_t isOpenBoss = 0;
    int64_t enterNum = 0;
};

struct AllianceMember {
    int64_t userID = 0;
    std::string nickName;
    int64_t position = 4;  // 1 leader, 2 deputy, 3 elite, 4 member
};

// An absent, short or malformed record leaves the defaults in the slots it lacks; numbers may
// come as digit texts.
AllianceBase allianceBaseOf(const nlohmann::json& record);
// Rows that are not lists are skipped.
std::vector<AllianceMember> allianceMembersOf(const nlohmann::json& rows);

}  // namespace allianceModel
