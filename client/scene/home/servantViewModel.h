#pragma once
// The servant screen's model. For now it answers the servants' voice lines, which the unlock
// show asks of it by name.
#include <optional>

#include "gamelib/SceneModel.h"
#include "gamelib/gUI_celebrate.h"

namespace scene::home {

class servantViewModel : public SceneModel, public gUI::ServantVoices {
  public:
    // Plays "servant" + id: its channel, 0 when no channel was free, absent without such a sound.
    std::optional<int> getVoice(int servantID) override;
};

}  // namespace scene::home
