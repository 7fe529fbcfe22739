#include "scene/home/shopViewModel.h"

#include <algorithm>
#include <limits>

#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "util/numText.h"

using nlohmann::json;

namespace scene::home {

namespace {

std::optional<int64_t> num(const json* v) {
    return v ? numText::toInt(*v) : std::nullopt;
}
int64_t field(const json* row, const char* name, int64_t fallback = 0) {
    return modelTables::intField(row, name).value_or(fallback);
}
std::optional<userModel::AwardEntry> entry(const json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    userModel::AwardEntry e{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto n = numText::toInt(v[i]);
        if (!n) return std::nullopt;
        e[i] = *n;
    }
    return e;
}
// [id, count] pairs of a reply list; entries that are not two numbers are skipped.
std::vector<std::pair<int64_t, int64_t>> pairs(const json& list) {
    std::vector<std::pair<int64_t, int64_t>> out;
    if (!list.is_array()) return out;
    for (const auto& p : list) {
        auto id = num(modelTables::atPosition(p, 1)), count = num(modelTables::atPosition(p, 2));
        if (id && count) out.emplace_back(*id, *count);
    }
    return out;
}
const json& at(const json* reply, const char* key) {
    static const json none;
    if (!reply || !reply->is_object()) return none;
    auto it = reply->find(key);
    return it == reply->end() ? none : *it;
}

ShopPackage packageOf(const json* row) {
    ShopPackage p;
    p.giftID = field(row, "giftID");
    p.name = modelTables::textField(row, "name");
    if (const auto* f = modelTables::field(row, "giftFormat"); f && f->is_array()) p.giftFormat = *f;
    for (const auto& e : p.giftFormat)
        if (auto award = entry(e)) p.shown.push_back(*award);
    p.cost = field(row, "cost");
    p.startTime = field(row, "startTime");
    p.endTime = field(row, "endTime");
    p.buyTimes = field(row, "buyTimes", -1);
    p.vip = field(row, "vip");
    return p;
}

}  // namespace

void shopViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void shopViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    data.single.clear();
    for (const auto& [id, count] : pairs(at(reply, "one"))) data.single[id] = count;
    const json& two = at(reply, "two");
    data.packageMaxBuyTimes = num(modelTables::atPosition(two, 1)).value_or(0);
    data.packageBuyTimes = num(modelTables::atPosition(two, 2)).value_or(0);
    data.favour = pairs(at(reply, "favour"));
}

void shopViewModel::reqBuySingle(const ShopGift& gift, std::function<void()> done) {
    gNet::call({.data = {{"cmd", "090101"}, {"guid", userModel::data.guid}, {"giftID", gift.giftID}},
                .ackFunc = bind([this, gift, done](const gNet::Reply* reply) {
                    const json& info = at(reply, "info");
                    if (gift.prop) userModel::award(userModel::AwardList{*gift.prop});
                    if (auto gold = num(modelTables::atPosition(info, 1))) userModel::data.gold = *gold;
                    if (auto count = num(modelTables::atPosition(info, 2))) data.single[gift.giftID] = *count;
                    if (done) done();
                }),
                .owner = owner()});
}

void shopViewModel::reqBuyPackage(const ShopPackage& package, std::function<void()> done) {
    gNet::call({.data = {{"cmd", "090102"}, {"guid", userModel::data.guid}, {"giftID", package.giftID}},
                .ackFunc = bind([this, package, done](const gNet::Reply* reply) {
                    const json& info = at(reply, "info");
                    userModel::award(package.giftFormat);
                    if (auto gold = num(modelTables::atPosition(info, 1))) userModel::data.gold = *gold;
                    if (auto total = num(modelTables::atPosition(info, 2))) data.packageBuyTimes = *total;
                    auto it = std::find_if(data.favour.begin(), data.favour.end(),
                                           [&](const auto& p) { return p.first == package.giftID; });
                    if (it == data.favour.end()) it = data.favour.insert(data.favour.end(), {package.giftID, 0});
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
        g.giftID = field(row, "giftID");
        const json* format = modelTables::field(row, "propFormat");
        // One entry, or a list holding it.
        if (format) {
            g.prop = entry(*format);
            if (!g.prop)
                if (const json* first = modelTables::atPosition(*format, 1)) g.prop = entry(*first);
        }
        g.startTime = field(row, "startTime");
        g.endTime = field(row, "endTime");
        g.cost = field(row, "cost");
        g.buyTimes = field(row, "buyTimes", -1);
        g.vip = field(row, "vip");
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
