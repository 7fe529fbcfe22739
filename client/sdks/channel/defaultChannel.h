#pragma once
// The own-account channel: accounts on the game's user centre, entered in the game's own
// account box; payments complete at once and are settled by the server's verification.
#include "sdks/channel/baseChannel.h"

namespace defaultChannel {

class DefaultChannel : public sdk::Channel {
  public:
    void init(std::optional<nlohmann::json> review) override;
    void login(bool isAutoLogin) override;
    void pay(const sdk::PayRecord& record) override;
    void appExit() override;
    const char* name() const override { return "defaultChannel"; }
};

// The exit confirmation both channels show; onConfirm runs on "确定".
void confirmExit(std::function<void()> onConfirm);
// sdkRelease when the native offers it, else the application ends.
void releaseOrEnd();

}  // namespace defaultChannel
