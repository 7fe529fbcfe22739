#include "scene/home/shopViewModel.h"

#include <algorithm>
#include <limits>

#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"

using nlohmann::json;

namespace scene::home {

namespace {

// An award of exactly four numbers.
std::optional<userModel::AwardEntry> entry(const json& v) {
    if (reply::Value(v).size() != 4) return std::nullopt;
    return userModel::toAwardEntry(v);
}
// [id, count] pairs of a reply list; entries that are not two numbers are skipped.
std::vector<std::pair<int64_t, int64_t>> pairs(const reply::Value& list) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const reply::Value p : list) {
        auto id = p.num(1), count = p.num(2);
        if (id && count) out.emplace_back(*id, *count);
    }
    return out;
}

ShopPackage packageOf(const json* row) {
    ShopPackage p;
    p.giftID = reply::Value(row).num("giftID").value_or(0);
    p.name = modelTables::textField(row, "name");
    if (const auto* f = modelTables::field(row, "giftFormat"); f && f->is_array()) p.giftFormat = *f;
    for (const auto& e : p.giftFormat)
        if (auto award = entry(e)) p.shown.push_back(*award);
    p.cost = reply::Value(row).num("cost").value_or(0);
    p.startTime = reply::Value(row).num("startTime").value_or(0);
    p.endTime = reply::Value(row).num("endTime").value_or(0);
    p.buyTimes = reply::Value(row).num("buyTimes").value_or(-1);
    p.vip = reply::Value(row).num("vip").value_or(0);
    return p;
}

}  // namespace

void shopViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void shopViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    const reply::Value in(*reply);
    data.single.clear();
    for (const auto& [id, count] : pairs(in["one"])) data.single[id] = count;
    data.packageMaxBuyTimes = in["two"].num(1).value_or(0);
    data.packageBuyTimes = in["two"].num(2).value_or(0);
    data.favour = pairs(in["favour"]);
}

void shopViewModel::reqBuySingle(const ShopGift& gift, std::function<void()> done) {
    gNet::call({.data = {{"cmd", "090101"}, {"guid", userModel::data.guid}, {"giftID", gift.giftID}},
                .ackFunc = bind([this, gift, done](const gNet::Reply* reply) {
                    const reply::Value info = reply::Value(reply)["info"];
                    if (gift.prop) userModel::award(userModel::AwardList{*gift.prop});
                    if (auto gold = info.num(1)) userModel::data.gold = *gold;
                    if (auto count = info.num(2)) data.single[gift.giftID] = *count;
                    if (done) done();
                }),
                .owner = owner()});
}

void shopViewModel::reqBuyPackage(const ShopPackage& package, std::function<void()> done) {
    gNet::call({.data = {{"cmd", "090102"}, {"guid", userModel::data.guid}, {"giftID", package.giftID}},
                .ackFunc = bind([this, package, done](const gNet::Reply* reply) {
                    const reply::Value info = reply::Value(reply)["info"];
                    userModel::award(package.giftFormat);
                    if (auto gold = info.num(1)) userModel::data.gold = *gold;
                    if (auto total = info.num(2)) data.packageBuyTimes = *total;
                    auto it = std::find_if(data.favour.begin(), data.favour.end(),
                                           [&](const auto& p) { return p.first == package.giftID; });
                    if (it == data.favour.end())
                        it = data.favour.insert(data.favour.end(), {package.giftID, 0});
                    ++it->second;
                    if (done) done();
                }),
                .owner = owner()});
}

int64_t shopViewModel::left(int64_t limit, int64_t used) {
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min(), highest = std::numeric_limits<int64_t>::max();
    if (used > 0 && limit < lowest + used) return lowest;
    if (used < 0 && limit > highest + used) return highest;
    return limit - used;
}

int64_t shopViewModel::getSingleCount(int64_t giftID) const {
    auto it = data.single.find(giftID);
    return it == data.single.end() ? 0 : it->second;
}

int64_t shopViewModel::getBagLimitNum(int64_t giftID) const {
    for (const auto& [id, count] : data.favour)
        if (id == giftID) return count;
    return 0;
}

int64_t shopViewModel::getOpenBagId() {
    int64_t best = 1;
    std::optional<int64_t> latest;
    for (const auto& p : packages())
        if (!latest || p.endTime > *latest) {
            latest = p.endTime;
            best = p.giftID;
        }
    return best;
}

std::vector<ShopGift> shopViewModel::singlesOnSale(int64_t now) {
    std::vector<ShopGift> out;
    for (const auto* row : modelTables::cfgRows("gift")) {
        ShopGift g;
        g.giftID = reply::Value(row).num("giftID").value_or(0);
        const json* format = modelTables::field(row, "propFormat");
        // One entry, or a list holding it.
        if (format) {
            g.prop = entry(*format);
            if (!g.prop)
                if (const json* first = modelTables::atPosition(*format, 1)) g.prop = entry(*first);
        }
        g.startTime = reply::Value(row).num("startTime").value_or(0);
        g.endTime = reply::Value(row).num("endTime").value_or(0);
        g.cost = reply::Value(row).num("cost").value_or(0);
        g.buyTimes = reply::Value(row).num("buyTimes").value_or(-1);
        g.vip = reply::Value(row).num("vip").value_or(0);
        if (g.startTime <= now && now <= g.endTime) out.push_back(g);
    }
    return out;
}

std::vector<ShopPackage> shopViewModel::packages() {
    std::vector<ShopPackage> out;
    for (int64_t id = 1;; ++id) {
        const auto* row = modelTables::cfgRow("favourable", id);
        if (!row || !row->is_object()) break;
        out.push_back(packageOf(row));
        out.back().giftID = id;
    }
    return out;
}

std::optional<ShopPackage> shopViewModel::package(int64_t giftID) {
    const auto* row = modelTables::cfgRow("favourable", giftID);
    if (!row || !row->is_object()) return std::nullopt;
    auto p = packageOf(row);
    p.giftID = giftID;
    return p;
}

}  // namespace scene::home
