/*
 * Turns positional lists from alliance replies into typed records. Both readers start from a
 * default record and let take() overwrite a field when its position is present, so short lists
 * keep the remaining defaults.
 */
#include "model/allianceModel.h"

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "model/reply.h"

namespace allianceModel {

namespace {

// A position that is there replaces the field; one that is not leaves it as it was.
void take(const reply::Value& record, int64_t k, int64_t& into) {
    into = record.num(k).value_or(into);
}
void take(const reply::Value& record, int64_t k, std::string& into) {
    // Presence is tested first, so a missing position does not replace the default with an empty
    // text.
    if (record.at(k)) into = record.text(k);
}

}  // namespace

// Positions count from 1: [7, "A", 5] gives allianceID 7, name "A" and lv 5, while curMemberNum
// stays 1.
AllianceBase allianceBaseOf(const nlohmann::json& list) {
    AllianceBase a;
    const reply::Value record(list);
    if (!record.isList()) return a;
    take(record, 1, a.allianceID);
    take(record, 2, a.name);
    take(record, 3, a.lv);
    take(record, 4, a.exp);
    take(record, 5, a.ownerNickName);
    take(record, 6, a.wealth);
    take(record, 7, a.curMemberNum);
    take(record, 8, a.totalInfluence);
    take(record, 9, a.declaration);
    take(record, 10, a.notice);
    take(record, 11, a.VX);
    take(record, 12, a.qq);
    take(record, 13, a.isOpenBoss);
    take(record, 14, a.enterNum);
    return a;
}

std::vector<AllianceMember> allianceMembersOf(const nlohmann::json& rows) {
    std::vector<AllianceMember> members;
    for (const reply::Value row : reply::Value(rows)) {
        if (!row.isList()) continue;
        AllianceMember m;
        // A row [12, "B"] has no third position, so the member keeps position 4.
        take(row, 1, m.userID);
        take(row, 2, m.nickName);
        take(row, 3, m.position);
        members.push_back(std::move(m));
    }
    return members;
}

}  // namespace allianceModel
