/*
 * Tracks unverified orders and runs purchases for the recharge screen. The enter reply fills
 * data.unVerify; recheckOrderList sends that list and empties it once answered. A purchase passes
 * through nested callbacks for order, channel payment and verification, and ends by recording the
 * product in userModel::data.firstRecharge, which isDouble reads.
 */
#include "scene/home/rechargeViewModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "model/userModel.h"
#include "sdks/sdk.h"
#include "util/numText.h"

using nlohmann::json;

namespace scene::home {

void rechargeViewModel::reqEnter(EnterCallback done) {
    const auto& area = runtimeData::data.areaType;
    sendEnter(std::move(done),
              {{"channelID", std::to_string(sdk::getChannel())}, {"areaType", area ? json(*area) : json("")}});
}

void rechargeViewModel::mappingEnter(const gNet::Reply* reply) {
    // Returns before the clear, so a missing or non-object reply leaves the held orders alone,
    // while an object without an "unVerify" array empties them.
    if (!reply || !reply->is_object()) return;
    data.unVerify.clear();
    const auto it = reply->find("unVerify");
    if (it == reply->end() || !it->is_array()) return;
    // A list of "A1", 77, "" and null leaves "A1" and "77".
    for (const auto& id : *it) {
        // Order identifiers are texts; a whole number is taken as its digits, anything else is dropped.
        if (id.is_string() && !id.get<std::string>().empty())
            data.unVerify.push_back(id.get<std::string>());
        else if (id.is_number_integer())
            data.unVerify.push_back(id.dump());
    }
}

void rechargeViewModel::recheckOrderList(std::function<void(const RechargeResult&)> done) {
    if (data.unVerify.empty()) return;
    gReq::checkRecharge(data.unVerify,
                        bind([this, done](bool changed, std::optional<int64_t> month, std::optional<int64_t> year) {
                            data.unVerify.clear();
                            if (done) done({changed, month, year});
                        }));
}

bool rechargeViewModel::isDouble(int64_t productID) {
    const auto& bought = userModel::data.firstRecharge;
    return std::find(bought.begin(), bought.end(), productID) != bought.end();
}

void rechargeViewModel::pay(int index, std::function<void(bool vipChanged)> done) {
    const auto& products = sdk::getProductList();
    if (index < 1 || index > static_cast<int>(products.size())) return;
    // Looked up here so that the later callbacks hold the id itself and don't need the product
    // list again.
    const int64_t productID = products[index - 1].id;
    gReq::reqBefoRecharge(index, bind([index, productID, done](const std::string& orderID) {
        sdk::payByIndex(index, orderID, [productID, done](const sdk::PayResult& paid) {
            gReq::checkRecharge(paid.orderList, [productID, done](bool changed, std::optional<int64_t>,
                                                                  std::optional<int64_t>) {
                // The verification was answered: the pack counts as bought, whatever the screen does.
                if (!isDouble(productID)) userModel::data.firstRecharge.push_back(productID);
                // Called after the product is recorded, since the screen's refreshDouble asks
                // isDouble straight away and hides the tag on its answer.
                if (done) done(changed);
            });
        });
    }));
}

}  // namespace scene::home
