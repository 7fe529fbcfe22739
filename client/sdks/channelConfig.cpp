/*
 * Turns the switches in sdk::state into a channel object and a route address, reading them afresh
 * on each call.
 */
#include "sdks/channelConfig.h"

#include "config/settings.h"
#include "model/userModel.h"
#include "sdks/channel/defaultChannel.h"
#include "sdks/channel/sdkChannel.h"
#include "sdks/sdk.h"

namespace channelConfig {

namespace {
constexpr int kFirstEditionChannel = 200;
}

std::unique_ptr<sdk::Channel> getChannelMod() {
    if (sdk::state.isOurSDK == 1) return std::make_unique<defaultChannel::DefaultChannel>();
    return std::make_unique<sdkChannel::SdkChannel>();
}

std::string getRouteUrl(int channel) {
    const auto& s = config::current();
    if (sdk::state.testNetMode == 1) {
        const auto& rows = s.testLineUrls;
        // Channel 203 takes row 3. Channels below 200 take row 0, since a negative difference
        // would wrap to a huge std::size_t. A row past the end falls back to the first, and an
        // empty table gives "".
        const std::size_t row = channel >= kFirstEditionChannel ? channel - kFirstEditionChannel : 0;
        if (row < rows.size()) return rows[row];
        return rows.empty() ? "" : rows.front();
    }
    std::string suffix;
    if (sdk::state.testPayMode == 1)
        suffix = "-1";
    else if (userModel::routeChange == 1)
        suffix = "-10";
    return s.lineUrl + suffix + ".aspx";
}

}  // namespace channelConfig
