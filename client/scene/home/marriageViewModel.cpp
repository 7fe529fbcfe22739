/*
 * Sends the marriage requests for the player's children and folds the replies into two places:
 * this view model's data and the child records held in userModel. Entry loads the children first,
 * then pending notices and statuses, and the later requests refresh candidate lists, single
 * children or the player's goods. Code that touches data runs through bind, while changes to gold,
 * items and child records mostly run in acks owned by life::Owner::run(), which hand over to a
 * bound step where data is involved. Costs are checked before sending but taken only once a reply
 * has come. The remaining functions sort children, read costs and rewards from the identity
 * config, and do overflow-proof time sums.
 */
#include "scene/home/marriageViewModel.h"

#include <algorithm>
#include <limits>

#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_detail.h"
#include "gamelib/gUI_popups.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/home/childViewModel.h"
#include "tools/timelib.h"

namespace scene::home {

namespace {

using nlohmann::json;

// Server times and lifetimes are hostile numbers: no sum may overflow.
int64_t addSat(int64_t a, int64_t b) {
    int64_t out = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone picks
    // the limit: the largest int64 plus 1 stays the largest int64.
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

int64_t mulSat(int64_t a, int64_t b) {
    int64_t out = 0;
    // Neither factor is zero when a product overflows, so comparing signs tells which limit
    // applies. A huge positive day count times 86400 gives the maximum, a huge negative one the
    // minimum.
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return out;
}

// The child's row of a reply ("child"), read into its record.
void takeChildRow(const gNet::Reply& reply, int childID) {
    // A reply without a list under "child", or an id that userModel doesn't hold, leaves the
    // records untouched.
    const reply::Value row = reply::Value(reply)["child"];
    if (auto* c = marriageViewModel::child(childID); c && row.isList()) {
        c->initData(row.json());
        c->childID = childID;  // the record stays under its own key
    }
}

// Replaces the candidate state as a whole: a reply without rows leaves sideInfo empty, and a
// missing time reads as 0. Rows that aren't lists are still pushed as blank entries, which keeps
// positions in sideInfo in step with the reply, as reqConsentMarry erases by position.
void readLook(marriageViewModel::Data& data, const gNet::Reply& reply) {
    const reply::Value info = reply::Value(reply)["info"];
    data.lookMarryChildInfo.downTime = info.num(1).value_or(0);
    data.lookMarryChildInfo.sideInfo.clear();
    for (const reply::Value row : info.at(2))
        data.lookMarryChildInfo.sideInfo.push_back(marriageViewModel::readOther(row.json(), true));
}

int64_t totalOf(const childModel::Child* c) {
    return c->getTotalAttr();
}

}  // namespace

// The pointer is borrowed from userModel and is null for an unknown id, so callers test it before
// use.
childModel::Child* marriageViewModel::child(int childID) {
    auto it = userModel::data.childs.find(childID);
    return it != userModel::data.childs.end() ? it->second.get() : nullptr;
}

// Builds one entry from a positional row sent by the server. Both the candidate list and the
// incoming proposals use this layout; only candidates have their image read from slot 8. A row
// that isn't a list gives a default entry.
OtherChild marriageViewModel::readOther(const json& list, bool candidate) {
    OtherChild o;
    const reply::Value row(list);
    if (!row.isList()) return o;
    // An absent slot stays nullopt, so a missing sex or identity can be told apart from a real 0.
    const auto peer = [&row](int64_t k) -> std::optional<int64_t> {
        const auto v = row.at(k);
        return v ? gUI::detail::peerInteger(v.json()) : std::nullopt;
    };
    if (const auto v = row.at(2)) o.father = gUI::detail::peerText(v.json());
    if (const auto v = row.at(4)) o.nickName = gUI::detail::peerText(v.json());
    o.sex = peer(5);
    o.identityID = peer(6);
    o.total = row.num(7).value_or(0);
    if (candidate) o.imageID = peer(8);
    o.requestID = row.num(9);
    return o;
}

void marriageViewModel::reqEnter(EnterCallback done) {
    // The children are requested before the enter data because mappingEnter only updates records
    // that child() can already find.
    gReq::reqChild(bind([this, done] { sendEnter(done, {{"guid", userModel::data.guid}}); }));
}

// Notices are applied before the "child" list, so a child named in both ends with the status from
// "child" and not with 6. A null reply changes nothing.
void marriageViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value in(*reply);
    // Ids and statuses are cast to int below; this range keeps those casts lossless, and entries
    // that don't yield a value are skipped.
    constexpr reply::Range kIds{INT32_MIN, INT32_MAX};
    data.tInformMarryChild.clear();
    for (const reply::Value entry : in["notice"]) {
        const auto id = entry.num(1, kIds);
        const auto row = entry.at(2);
        if (!id || !row) continue;
        const int childID = static_cast<int>(*id);
        // The notice is kept even if its child has no record; only the family and status updates
        // need one.
        data.tInformMarryChild.emplace_back(childID, row.json());
        if (auto* c = child(childID)) {
            c->initFamily(row.json());
            c->status = 6;
        }
    }
    for (const reply::Value entry : in["child"]) {
        const auto id = entry.num(1, kIds);
        const auto status = entry.num(2, kIds);
        if (!id || !status) continue;
        if (auto* c = child(static_cast<int>(*id))) c->status = static_cast<int>(*status);
    }
    data.tMarryNum.count = in["info"].num(1).value_or(0);
    data.tMarryNum.days = in["info"].num(2).value_or(0);
}

// Only checks the balance, nothing is reserved or deducted here. Slot 3 of the cost holds the
// amount needed, so owning exactly that much is enough. On a shortage useType 2 opens the recharge
// page and other types show a toast.
bool marriageViewModel::canPay(int useType, const userModel::AwardEntry& cost) {
    if (userModel::getCurNumber(cost) >= cost[3]) return true;
    if (useType == 2)
        gUI::gotoRecharge();
    else
        gUI::toast(userModel::getFormatName(cost) + "数量不足！");
    return false;
}

// False means nothing was sent. True means only that the request went out; the outcome arrives in
// the callback.
bool marriageViewModel::reqMarry(const MarryArgs& args, std::function<void(const gNet::Reply&)> callback) {
    json goal = 0;
    // With marryType 1 no target is checked and goalUserID goes out as 0. Other types need a valid
    // number that isn't the player's own.
    if (args.marryType != 1) {
        const auto number = gFunc::checkedNumber(args.goalUserID);
        if (!number) {
            gUI::toast("请输入正确玩家编号");
            return false;
        }
        if (*number == userModel::data.userID) {
            gUI::toast("不能向自己提亲！");
            return false;
        }
        goal = args.goalUserID;
    }
    if (!canPay(args.useType, args.costFormat)) return false;
    auto req = request("150201");
    req["childID"] = args.childID;
    req["useType"] = args.useType;
    req["marryType"] = args.marryType;
    req["goalUserID"] = goal;
    const int childID = args.childID;
    // The id and cost are copied because args is a reference that may be gone when the reply
    // lands.
    const auto cost = args.costFormat;
    gNet::call({.data = req,
                .ackFunc =
                    [childID, cost, callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        userModel::reduce(userModel::AwardList{cost});
                        takeChildRow(*reply, childID);
                        // The callback isn't wrapped in bind here, so whatever it captures must
                        // cope with the asking screen being closed.
                        if (callback) callback(*reply);
                    },
                // The cost and the child are the player's, whatever screen is shown when it lands.
                .owner = life::Owner::run()});
    return true;
}

void marriageViewModel::reqLookMarryObject(int childID, std::function<void(const gNet::Reply&)> callback) {
    auto req = request("150202");
    req["childID"] = childID;
    gNet::call({.data = req, .ackFunc = bind([this, callback](const gNet::Reply* reply) {
                    if (!reply) return;
                    readLook(data, *reply);
                    if (callback) callback(*reply);
                })});
}

void marriageViewModel::reqRefreshMarryObject(int childID, std::function<void(const gNet::Reply&)> callback) {
    auto req = request("150203");
    req["childID"] = childID;
    // The part that writes data is bound on its own, apart from the payment, which the outer ack
    // makes.
    auto finish = bind([this, callback](const gNet::Reply& reply) {
        readLook(data, reply);
        if (callback) callback(reply);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        // The price is fixed: whatever the reply holds, exactly this is spent.
                        userModel::data.gold -= kRefreshCost;
                        // Runs after the deduction, so the callback already sees the reduced gold.
                        finish(*reply);
                    },
                .owner = life::Owner::run()});
}

// The index is a position in sideInfo counted from 1.
bool marriageViewModel::reqConsentMarry(const ConsentArgs& args, std::function<void(const gNet::Reply&)> callback) {
    if (!canPay(args.useType, args.costFormat)) return false;
    auto req = request("150204");
    req["childID"] = args.childID;
    req["requestID"] = args.requestID;
    req["useType"] = args.useType;
    req["index"] = args.index;
    const int childID = args.childID, index = args.index;
    const auto cost = args.costFormat;
    auto finish = bind([this, index, callback](const Data::Result& result, const gNet::Reply& reply) {
        data.tMarryResult = result;
        auto& side = data.lookMarryChildInfo.sideInfo;
        // Index 1 erases the first row; 0 or a value past the end erases nothing. The row goes for
        // every result code, not just a successful one.
        if (index >= 1 && index <= static_cast<int>(side.size())) side.erase(side.begin() + (index - 1));
        if (callback) callback(reply);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [childID, cost, finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        Data::Result result;
                        result.code = info.num(1).value_or(0);
                        result.awards = userModel::toAwardList(info.at(2).json());
                        // Read before the code is tested, so the child's record is updated on
                        // refusals as well.
                        takeChildRow(*reply, childID);
                        // Only code 4 grants the awards and takes the cost; the other codes just
                        // show a toast. A missing code reads as 0 and lands in the last branch.
                        if (result.code == 4) {
                            userModel::award(result.awards);
                            userModel::reduce(userModel::AwardList{cost});
                        } else if (result.code == 3) {
                            gUI::toast("联姻请求已超时");
                        } else if (result.code == 2) {
                            gUI::toast("对方已与别人联姻");
                        } else {
                            gUI::toast("对方已终止联姻");
                        }
                        finish(result, *reply);
                    },
                .owner = life::Owner::run()});
    return true;
}

void marriageViewModel::reqStopMarry(int childID, int64_t requestID,
                                     std::function<void(int64_t, const userModel::AwardList&)> callback) {
    auto req = request("150205");
    req["childID"] = childID;
    req["requestID"] = requestID;
    gNet::call({.data = req,
                .ackFunc =
                    [childID, callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        takeChildRow(*reply, childID);
                        const reply::Value info = reply::Value(*reply)["info"];
                        const userModel::AwardList back = userModel::toAwardList(info.at(2).json());
                        // Whatever slot 2 of "info" lists is credited to the player before the
                        // callback receives the same list along with the code from slot 1.
                        userModel::award(back);
                        if (callback) callback(info.num(1).value_or(0), back);
                    },
                .owner = life::Owner::run()});
}

void marriageViewModel::reqTurnDownMarry(int64_t requestID, std::function<void(const gNet::Reply&)> callback) {
    auto req = request("150206");
    req["requestID"] = requestID;
    gNet::call({.data = req, .ackFunc = bind([this, requestID, callback](const gNet::Reply* reply) {
                    if (!reply) return;
                    auto& rows = data.tMarryInfo;
                    // Id 0 stands for all proposals at once, so the whole list is emptied.
                    if (requestID == 0) {
                        rows.clear();
                    } else {
                        // Entries read without a request id never equal a number, so they stay,
                        // and an id that isn't found changes nothing.
                        auto it = std::find_if(rows.begin(), rows.end(),
                                               [requestID](const OtherChild& o) { return o.requestID == requestID; });
                        if (it != rows.end()) rows.erase(it);
                    }
                    if (callback) callback(*reply);
                })});
}

void marriageViewModel::reqLookMarry(std::function<void(const gNet::Reply&)> callback) {
    gNet::call({.data = request("150207"), .ackFunc = bind([this, callback](const gNet::Reply* reply) {
                    if (!reply) return;
                    data.tMarryInfo.clear();
                    for (const reply::Value row : reply::Value(*reply)["info"])
                        data.tMarryInfo.push_back(readOther(row.json(), false));
                    // The count now follows the rows just read and replaces the one mappingEnter
                    // stored.
                    data.tMarryNum.count = static_cast<int64_t>(data.tMarryInfo.size());
                    if (callback) callback(*reply);
                })});
}

// Splits the adult children into married, newest marriage first, and unmarried. The pointers are
// borrowed from userModel.
marriageViewModel::AdultLists marriageViewModel::getadultChildList() {
    AdultLists out;
    std::vector<childModel::Child*> open, free;
    for (auto& [id, c] : userModel::data.childs) {
        if (!c || c->isAdult != 1) continue;
        if (c->getIsMarriage())
            out.married.push_back(c.get());
        else if (c->status >= 1 && c->status <= 4)
            open.push_back(c.get());
        else
            free.push_back(c.get());
    }
    std::stable_sort(out.married.begin(), out.married.end(),
                     [](auto* a, auto* b) { return a->family.marriageTime > b->family.marriageTime; });
    const auto byTotal = [](auto* a, auto* b) { return totalOf(a) > totalOf(b); };
    std::stable_sort(open.begin(), open.end(), byTotal);
    std::stable_sort(free.begin(), free.end(), byTotal);
    // That group stays ahead of the rest whatever the totals: 50 and 90 in it with a free child at
    // 200 gives 90, 50, 200.
    out.unmarried = open;
    out.unmarried.insert(out.unmarried.end(), free.begin(), free.end());
    return out;
}

std::vector<childModel::Child*> marriageViewModel::getNoMarry(int order, int sex, int identityID) {
    std::vector<childModel::Child*> out;
    // Stricter than the free group above: the status must be exactly 0, the sex must differ from
    // the one passed in and the identity must match it.
    for (auto& [id, c] : userModel::data.childs)
        if (c && c->isAdult == 1 && c->status == 0 && c->sex != sex && c->identityID == identityID)
            out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [order](auto* a, auto* b) {
        // Order 0 puts the highest total first, any other value the lowest. Equal totals keep
        // their order, as the sort is stable and the comparison strict.
        return order == 0 ? totalOf(a) > totalOf(b) : totalOf(a) < totalOf(b);
    });
    return out;
}

// The blank record serves only to reach the config lookup. Callers treat null as having no row and
// return an empty result.
const json* marriageViewModel::identityRow(int identityID) {
    childModel::Record r;
    return r.getIdentityConfig(identityID);
}

userModel::AwardList marriageViewModel::marryReward(int identityID) {
    const auto* row = identityRow(identityID);
    // The contains test must come first, because indexing a const json object with a missing key
    // is undefined.
    if (!row || !row->is_object() || !row->contains("marryRewardFormat")) return {};
    return userModel::toAwardList((*row)["marryRewardFormat"]);
}

userModel::AwardList marriageViewModel::getChildMarryCost(int childID) {
    const auto* c = child(childID);
    const auto* row = c ? identityRow(c->identityID) : nullptr;
    if (!row || !row->is_object()) return {};
    // The gold entry is always present, with 0 if marryGold is missing, and comes before any
    // items. Its amount sits in slot 3, where canPay looks for it.
    userModel::AwardList out{{1, 4, 0, modelTables::intField(row, "marryGold").value_or(0)}};
    if (row->contains("marryFormat")) {
        const auto items = userModel::toAwardList((*row)["marryFormat"]);
        out.insert(out.end(), items.begin(), items.end());
    }
    return out;
}

std::string marriageViewModel::getCostStr(int identityID) {
    const auto* row = identityRow(identityID);
    if (!row || !row->is_object()) return {};
    // Gold amount, a slash, then the first item only: a marryGold of 500 without items gives
    // "500/".
    std::string out = std::to_string(modelTables::intField(row, "marryGold").value_or(0)) + "/";
    if (row->contains("marryFormat")) {
        const auto items = userModel::toAwardList((*row)["marryFormat"]);
        if (!items.empty()) out += userModel::getFormatName(items.front());
    }
    return out;
}

void marriageViewModel::setLight(int index, const std::vector<engine::ObjectPtr>& entries) {
    childViewModel::setLight(index, entries);
}

// A request made at 1000 with 2 days allowed expires at 1000 + 172800 = 173800. Both steps
// saturate, so extreme server values can't wrap round into the past.
int64_t marriageViewModel::expiryOf(const childModel::Child& c) const {
    return addSat(c.requestTime, mulSat(data.tMarryNum.days, 86400));
}

// Negative once the moment has passed. Overflow needs operands of opposite sign, so the sign of at
// shows which limit to return.
int64_t marriageViewModel::secondsUntil(int64_t at) {
    int64_t out = 0;
    if (__builtin_sub_overflow(at, timelib::getCurTime(), &out))
        return at < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return out;
}

// The upper bound is raised to at least 0 because std::clamp requires low not above high, which
// negative days would break. With 2 days, 200000 becomes 172800 and -5 becomes 0.
double marriageViewModel::clampLeft(int64_t left, int64_t days) {
    return static_cast<double>(std::clamp<int64_t>(left, 0, std::max<int64_t>(0, mulSat(days, 86400))));
}

// Counts from the downTime of the last candidate reply, so it moves each time readLook runs with a
// new time.
int64_t marriageViewModel::freeRefreshAt() const {
    return addSat(data.lookMarryChildInfo.downTime, kFreeRefreshAfter);
}

}  // namespace scene::home
