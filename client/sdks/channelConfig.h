#pragma once
// Chooses the channel of this run and computes the route-line address.
#include <memory>
#include <string>

#include "sdks/channel/baseChannel.h"

namespace channelConfig {

// The own-account channel when sdk::state.isOurSDK is 1, else the native SDK channel.
std::unique_ptr<sdk::Channel> getChannelMod();

// Test network: the development table's row for the channel (200 is the first row). Otherwise
// lineUrl + suffix + ".aspx": "-1" in a test-payment build, else "-10" after a route switch.
std::string getRouteUrl(int channel);

}  // namespace channelConfig
