#pragma once
// Celebrations: the halo popup of a servant or a servant set, the recruit effect of a new
// servant, the unlock show that greets every newly gained servant, the wife arrival popup and
// the miracle banner. The popups lie on top of the whole stage, take all input while shown and
// go when the player dismisses them; the banner takes no input and removes itself.
#include <functional>
#include <memory>
#include <optional>

#include "ui/module/group.h"

namespace servantModel {
struct Servant;
}

namespace gUI {

// What the unlock show asks of the servant screen's model ("home.servantView"), which it
// loads by name; the model implements it.
class ServantVoices {
  public:
    virtual ~ServantVoices() = default;
    // Plays the servant's voice line: its channel, 0 when no channel was free, absent when the
    // servant has no line.
    virtual std::optional<int> getVoice(int servantID) = 0;
};

// Halo kinds: 1 to 3 the halo of one servant (type 7, type 6, servant 39), 4 the set of the
// type-7 servants 30 to 34, 5 the set of the type-6 servants 35 to 38. For the sets the level
// shown is the number of set members owned; `level` is ignored. Closable by a touch from
// 1000 ms after opening. Null for a kind outside 1 to 5.
std::shared_ptr<ui::Group> upgradeHalo(int kind, int level, int servantID);

struct RecruitingEffectOptions {
    const servantModel::Servant* tServantModel = nullptr;  // read while building only
    std::function<void()> onComplete{};                    // after the player dismissed it
    bool showTitle = false;                                // the recruit title at the top
};
// The new servant with the total and the list of its books, to "up_bgm". A tap dismisses it
// once it has faded in; the music stops then. Null without a servant.
std::shared_ptr<ui::Group> showRecruitingEffect(const RecruitingEffectOptions& options);

// Greets every servant of userModel::data.unLockServantList (servant speaks, the player
// answers), then presents each with the recruit effect and, for set members, the set's halo
// popup; removes the greeted ids from the list and calls onComplete. Servants listed while it
// runs are greeted in the same show. Null (and nothing called) when the list is empty or a
// show is already running.
std::shared_ptr<ui::Group> showUnLockServant(bool showTitle = false, std::function<void()> onComplete = {});
// Whether an unlock show is on the stage.
bool isUnLockShowRunning();

// The wife who just joined: figure, name, greeting and her identity, charm and biography. A
// tap from 100 ms after the call closes it and calls onDone once. Nothing is shown for a wife
// without a record (onDone is then called at once).
void marryAnimations(int wifeID, std::function<void()> onDone = {});

// The banner of a multiplied gain (row miracleID of the miracle table), running by itself for
// about 5.2 s and then removing itself; the caller inserts it into its view.
std::shared_ptr<ui::Group> miracle(int miracleID);

}  // namespace gUI
