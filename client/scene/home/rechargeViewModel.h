#pragma once
// The recharge screen's model: the orders the payment server still holds unverified, and the
// payment chain of one ingot pack (order, channel payment, verification).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/SceneModel.h"

namespace scene::home {

// What a verification changed: the VIP level, and the card end times the reply carried.
struct RechargeResult {
    bool vipChanged = false;
    std::optional<int64_t> monthEnd{}, yearEnd{};
};

class rechargeViewModel : public SceneModel {
  public:
    struct Data {
        std::vector<std::string> unVerify;  // order identifiers still awaiting verification
    } data;

    // "000001_R" to the payment server with the channel and the chosen area.
    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    // Verifies the held orders in one "990100" and forgets them; nothing is sent (and done is
    // never called) when none are held.
    void recheckOrderList(std::function<void(const RechargeResult&)> done);
    // True when the product was bought before (it has lost its first-purchase double).
    static bool isDouble(int64_t productID);
    // The payment chain of the pack at a position of the product list (from 1); done hears
    // whether the VIP level changed. A refused step ends the chain without calling done.
    void pay(int index, std::function<void(bool vipChanged)> done);
};

}  // namespace scene::home
