#pragma once
// The city map's model; so far its red-dot request, which refreshes part of the hub flags.
#include <functional>

#include "gamelib/SceneModel.h"

namespace scene::map {

class mapViewModel : public SceneModel {
  public:
    // "030102", outside the queue: entries 1 to 10 of its info go to hub flag slots 2, 5, 8, 9,
    // 10, 14, 15, 16, 17 and 18, entry 11 to the claimed VIP welfare levels; then cb.
    void reqRed(std::function<void()> cb);
    // Writes such a reply into the player record (the request's handler).
    static void mappingRed(const gNet::Reply& reply);
};

}  // namespace scene::map
