#include "model/allianceModel.h"

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "util/numText.h"
#include "model/modelTables.h"

namespace allianceModel {

namespace {

const nlohmann::json* slot(const nlohmann::json& record, int position) {
    return modelTables::atPosition(record, position);
}

void number(const nlohmann::json& record, int position, int64_t& into) {
    if (const auto* v = slot(record, position))
        if (auto n = numText::toInt(*v)) into = *n;
}

void text(const nlohmann::json& record, int position, std::string& into) {
    if (const auto* v = slot(record, position)) into = modelTables::asText(v);
}

}  // namespace

AllianceBase allianceBaseOf(const nlohmann::json& record) {
    AllianceBase a;
    if (!record.is_array()) return a;
    number(record, 1, a.allianceID);
    text(record, 2, a.name);
    number(record, 3, a.lv);
    number(record, 4, a.exp);
    text(record, 5, a.ownerNickName);
    number(record, 6, a.wealth);
    number(record, 7, a.curMemberNum);
    number(record, 8, a.totalInfluence);
    text(record, 9, a.declaration);
    text(record, 10, a.notice);
    text(record, 11, a.VX);
    text(record, 12, a.qq);
    number(record, 13, a.isOpenBoss);
    number(record, 14, a.enterNum);
    return a;
}

std::vector<AllianceMember> allianceMembersOf(const nlohmann::json& rows) {
    std::vector<AllianceMember> members;
    if (!rows.is_array()) return members;
    for (const auto& row : rows) {
        if (!row.is_array()) continue;
        AllianceMember m;
        number(row, 1, m.userID);
        text(row, 2, m.nickName);
        number(row, 3, m.position);
        members.push_back(std::move(m));
    }
    return members;
}

}  // namespace allianceModel
