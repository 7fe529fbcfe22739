// Player requests shared by several screens: player information, children, item use, payment
// order and verification, servant restore.
#include "gamelib/gReq.h"

#include "data/runtimeData.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"

namespace gReq {

namespace {
using nlohmann::json;
// Builds player requests from the player's records, the run's settings and the channel record kept
// here, and hands them to the gNet queue. Replies about children, item use, payment verification
// and servant restore are written into userModel::data before the caller's callback runs, so the
// callback can read the new values there. Those requests carry a run-long owner, while the
// player-info and order requests name none and serve the screen shown when they are made.
// setChannel has to come before an order: with an empty product list reqBefoRecharge returns at
// once.
Channel gChannel;
}  // namespace

void setChannel(Channel c) {
    gChannel = std::move(c);
}
// The reference stays good for the run, but setChannel replaces the product list, so a reference
// to a single product must not be kept across that call.
const Channel& channel() {
    return gChannel;
}

// Requests that change the player's records belong to the run: what the server did lands
// whatever screen is shown by then. The caller's callback is bound to its own owner.
const life::Owner kRecords = life::Owner::run();

void reqUserInfo(int64_t userID, std::optional<int64_t> areaType, InfoCallback done) {
    // The presence of areaType picks the command: with an area the request is "0005_CT" and
    // carries it, without one it is "120102" and the field is left out altogether.
    json r = {{"cmd", areaType ? "0005_CT" : "120102"}, {"guid", userModel::data.guid}, {"userID", userID}};
    if (areaType) r["areaType"] = *areaType;
    gNet::call({.data = r, .ackFunc = [done](const gNet::Reply* reply) {
                    // A reply without `info` still reaches the caller, as an empty array.
                    if (reply && done) done(reply->value("info", json::array()));
                }});
}

void reqChild(std::function<void()> done) {
    // The flag is set once a reply has been applied, so later calls run done synchronously, before
    // reqChild returns. A failed request leaves it unset and the next call asks again.
    if (userModel::data.isCallChild == 1) {
        if (done) done();
        return;
    }
    gNet::call({.data = {{"cmd", "150100"}, {"guid", userModel::data.guid}},
                .ackFunc =
                    [done](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value in(*reply);
                        if (auto seats = in["info"].num(1)) userModel::data.childSeat = *seats;
                        for (const reply::Value row : in["child"]) {
                            auto id = row.num(1);
                            if (!id) continue;
                            // Rows update children already in the record; an id with no entry, or
                            // with a null one, is skipped rather than created.
                            auto it = userModel::data.childs.find(static_cast<int>(*id));
                            if (it != userModel::data.childs.end() && it->second)
                                it->second->initData(row.json());
                        }
                        userModel::data.isCallChild = 1;
                        if (done) done();
                    },
                .owner = kRecords});
}

void reqUseProp(const UsePropArgs& args,
                std::function<void(const json& awards, const userModel::AwardList& newItems)> done) {
    auto owned = userModel::data.props.find(args.propID);
    // Asks for at least one held item and does not compare args.num with the count. On refusal the
    // toast is the sole answer: done does not run.
    if (owned == userModel::data.props.end() || owned->second.number <= 0) {
        gUI::toast("道具不足");
        return;
    }
    // Copied because args is a reference that may be gone when the reply arrives.
    const int propID = args.propID;
    gNet::call({.data = {{"cmd", "050100"}, {"propID", propID}, {"num", args.num}, {"attach", args.attach}},
                .ackFunc =
                    [propID, done](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        const json awards = info.at(2).isList() ? info.at(2).json() : json::array();
                        // Counts are read before anything is applied.
                        userModel::AwardList fresh;
                        // An entry counts as new when its kind is 2 and the player holds none of
                        // it yet. With 0 held and 3 awarded it is listed; after award() the count
                        // would no longer be 0 and the list would come out empty.
                        for (const auto& e : userModel::toAwardList(awards))
                            if (e[0] == 2 && userModel::getCurNumber(e) == 0) fresh.push_back(e);
                        // The reply's count replaces the held number instead of being subtracted
                        // from it. It is set before award(), since setting it afterwards would
                        // overwrite what the awards add to the same item. The item is looked up
                        // again because the records may have changed while waiting.
                        if (auto count = info.num(1)) {
                            auto& props = userModel::data.props;
                            if (auto own = props.find(propID); own != props.end())
                                own->second.number = *count;
                        }
                        userModel::award(awards);
                        if (done) done(awards, fresh);
                    },
                .owner = kRecords});
}

void reqBefoRecharge(int index, std::function<void(const std::string&)> done) {
    // Positions run from 1: with 6 products, 1 to 6 are accepted and 0 or 7 return without a
    // request or a callback.
    if (index < 1 || index > static_cast<int>(gChannel.products.size())) return;
    const Product& product = gChannel.products[index - 1];
    // Player, generated id and product position joined by "-": player 1001 buying product 3 gets
    // an id that starts with "1001-" and ends with "-3".
    const std::string orderID =
        std::to_string(userModel::data.userID) + "-" + common::generalGUID() + "-" + std::to_string(index);
    json r = {{"cmd", "000003_R"},
              {"guid", userModel::data.guid},
              {"userID", userModel::data.userID},
              {"channelID", gChannel.channelID},
              {"areaType", runtimeData::data.areaType ? json(*runtimeData::data.areaType) : json("")},
              {"deviceID", runtimeData::data.deviceID},
              {"orderID", orderID},
              {"productID", product.id},
              {"productName", product.productName}};
    gNet::call({.data = r, .ackFunc = [orderID, done](const gNet::Reply*) {
                    // The caller gets the id made here; the reply's content is not read, its
                    // arrival is enough.
                    if (done) done(orderID);
                }});
}

void checkRecharge(const std::vector<std::string>& orderList, RechargeCallback done) {
    std::string joined;
    // Joins the ids with commas and no trailing one: "a", "b" gives "a,b". An empty list gives an
    // empty string, and the request still goes out.
    for (const auto& id : orderList) joined += (joined.empty() ? "" : ",") + id;
    // Keeps the player from acting between the payment screen closing and the verification.
    auto mask = ui::newMaskLayer(nullptr, 0.01);
    // Held weakly, so the waiting timer does not keep the mask alive; if it is already gone after
    // the 500 ms, the removal is skipped.
    engine::WeakObject weakMask = mask;
    // A verification always goes out: the payment is made whatever the screen does meanwhile.
    timelib::after(500, life::Owner::run(), [weakMask, joined, done] {
        if (auto m = weakMask.lock()) common::cleanGroups(m);
        json r = {{"cmd", "990100"},
                  {"userAccount", gChannel.uid},
                  {"channelID", gChannel.channelID},
                  {"cVer", runtimeData::data.ver},
                  {"gameID", gChannel.gameID},
                  {"subAppID", gChannel.subAppID},
                  {"orderList", joined}};
        gNet::call({.data = r,
                    .ackFunc =
                        [done](const gNet::Reply* reply) {
                            if (!reply) return;
                            const reply::Value info = reply::Value(*reply)["info"];
                            auto& d = userModel::data;
                            const auto vip = info.num(2);
                            // Compared before vipLV is overwritten below, or the two would be
                            // equal. Going from 3 to 4 gives true; a reply without the level gives
                            // false.
                            const bool changed = vip && *vip != d.vipLV;
                            // A value the reply does not carry keeps what the record holds.
                            d.gold = info.num(1).value_or(d.gold);
                            d.vipLV = vip.value_or(d.vipLV);
                            d.RMB = info.num(3).value_or(d.RMB);
                            if (done) done(changed, info.num(4), info.num(5));
                        },
                    .owner = kRecords});
    });
}

void reqRestoreServant(int servantID, int attackType, int propID, std::function<void()> done) {
    gNet::call({.data = {{"cmd", "100000"},
                         {"guid", userModel::data.guid},
                         {"servantID", servantID},
                         {"attackType", attackType},
                         {"propID", propID}},
                .ackFunc =
                    [done](const gNet::Reply*) {
                        // Only a held token is spent: no record is made up for an item the player lacks.
                        auto& props = userModel::data.props;
                        if (auto token = props.find(71); token != props.end()) token->second.number -= 1;
                        if (done) done();
                    },
                .owner = kRecords});
}

void resetForTests() {
    // Also resets the chat state, which this namespace shares with the chat requests. Fresh lists
    // are put in place, so a request still under way merges into the list it captured earlier.
    data = Data{};
    gChannel = Channel{};
}

}  // namespace gReq
