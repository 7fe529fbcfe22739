#pragma once
// One role of the world: what every module reads and changes. The role's own numbers, items,
// servants and wives are typed here because awards and costs reach them from every module; what
// only one module keeps (mails, missions, counters, children) lies in its part of `modules`.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

// [kind, id, sub, amount], the client's award entry: kind 1 base value (1 soldiers, 2 silver,
// 3 grain, 4 ingots, 5 merit, 6 office level, 11 honour title, 12 alliance contribution,
// 13 alliance experience, 14 alliance wealth), 2 item, 3 servant (sub: pill code, 9 level,
// 10 experience, 11 book experience, 12 skill experience, 17 the servant itself), 4 wife (sub 1
// favour, 2 charm, 3 experience), 6 production level (id 1 silver, 2 grain).
using Award = std::array<std::int64_t, 4>;
using Awards = std::vector<Award>;

// Entries of a list as a reply or table holds them; entries that are not four numbers are skipped.
Awards awardsOf(const nlohmann::json& list);
nlohmann::json toJson(const Awards& list);
// The list with every amount multiplied by n.
Awards times(const Awards& list, std::int64_t n);

struct Item {
    std::int64_t count = 0;
    std::int64_t getTime = 0;
};

struct Servant {
    std::int64_t lv = 1, exp = 0, bookExp = 0, skillExp = 0, honorID = 1;
    std::map<std::int64_t, std::int64_t> pills;   // item id -> count taken
    std::map<std::int64_t, std::int64_t> books;   // book id -> level
    std::map<std::int64_t, std::int64_t> skills;  // skill id -> level
    std::map<std::int64_t, std::int64_t> halos;   // halo id -> level
};

struct Wife {
    std::int64_t favor = 0, charm = 0, exp = 0;
    std::map<std::int64_t, std::int64_t> skills;  // skill id -> level
};

struct Player {
    std::string area, guid;
    std::int64_t userID = 0;
    bool hasRole = false;  // created on the road (or entered by a test)
    nlohmann::json nickName = "";
    std::int64_t figureID = 1;
    std::int64_t createTime = 0;

    std::int64_t vipLV = 0, officeLV = 1, foodLV = 1, moneyLV = 1;
    std::int64_t soldier = 0, money = 0, food = 0, gold = 0, exp = 0;
    std::int64_t rmb = 0;  // yuan recharged in all
    std::int64_t honorID = 0, huaAnFigureID = 0, guideID = 0, isFirstLogin = 0;
    std::int64_t monthCardEnd = 0, yearCardEnd = 0;
    std::int64_t allianceID = 0, contribution = 0, contributionAll = 0, allianceExp = 0, allianceWealth = 0;
    std::vector<std::int64_t> firstRecharge;  // recharge products bought once (their double spent)
    nlohmann::json keys = nlohmann::json::array();  // the login's feature switches

    std::map<std::int64_t, Item> items;
    std::map<std::int64_t, Servant> servants;
    std::map<std::int64_t, Wife> wives;

    // Each module's own part, by module name; saved with the role.
    nlohmann::json modules = nlohmann::json::object();
    nlohmann::json& module(const std::string& name);

    std::int64_t itemCount(std::int64_t id) const;
    // The value an award entry of kind 1 or 2 names (0 for others).
    std::int64_t amountOf(const Award& entry) const;

    // Applies one entry as the client's record does (sums held in range, resources never below 0).
    // `pillItem` turns a servant pill code into its item id (0: none).
    void apply(const Award& entry, std::int64_t now, std::int64_t pillItem);

    nlohmann::json save() const;
    static Player load(const nlohmann::json& saved);
};

}  // namespace devserver
