#pragma once
// The native SDK channel: the phone channel's SDK behind the native bridge logs the player
// in (its token verified by the user centre) and takes the payments.
#include "sdks/channel/baseChannel.h"
#include "tools/life.h"

namespace sdkChannel {

class SdkChannel : public sdk::Channel {
  public:
    void init(std::optional<nlohmann::json> review) override;
    void login(bool isAutoLogin) override;
    void checkAccount(const std::string& account, const std::string& token) override;
    void setSdkLogout() override;
    void appExit() override;
    void pay(const sdk::PayRecord& record) override;
    const char* name() const override { return "sdkChannel"; }

  private:
    life::Token life_;  // the SDK may answer after the facade replaced this channel
};

// The native SDK's answer to sdkInit (1 = success).
void onSDKInitComplete(int code);

// How long a payment may stay unanswered before the spinners go (not on iOS).
inline constexpr double kPayTimeoutMs = 10000;
inline constexpr double kPayFailResetMs = 2000;

}  // namespace sdkChannel
