#pragma once
// The channel interface both channels build on, the product list and the payment record.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct Product {
    int64_t id = 0;
    std::string productName;
    int64_t gold = 0;
    int64_t price = 0;  // fen
};

// The record a channel's pay receives.
struct PayRecord {
    int64_t productID = 0;
    std::string productName, productDesc;
    int64_t price = 0;
    nlohmann::json extension = nlohmann::json::object();
    std::string uid;
    int64_t roleID = 0;
    nlohmann::json zoneID, serverID;
    std::string roleName;
    int64_t roleLevel = 0;
    std::string serverName;
    std::function<void(const std::string& channelOrderID)> onComplete;
};

struct PayResult {
    std::vector<std::string> orderList;
};

// The channel interface; both channels override what they need.
class Channel {
  public:
    virtual ~Channel() = default;
    std::string uid;
    const std::vector<Product>& productList() const;
    virtual void showBuoy();
    virtual void hideBuoy();
    virtual void appResume() { showBuoy(); }
    virtual void appSuspend() { hideBuoy(); }
    virtual void appExit();
    virtual void init(std::optional<nlohmann::json> review);
    virtual void checkAccount(const std::string& account, const std::string& token);
    virtual void login(bool isAutoLogin);
    virtual void setSdkLogout() {}
    virtual void pay(const PayRecord& record);
    virtual const char* name() const { return "baseChannel"; }
};

}  // namespace sdk
