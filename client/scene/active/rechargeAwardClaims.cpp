// The recharge-award claims: the seal stamped on the row, the award rising from it and the masks
// that keep taps away while they run; a tier revealed behind a claimed one fades in.
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_icons.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/rechargeAwardView.h"
#include "tools/animations.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"

using nlohmann::json;

namespace scene::active {

namespace {

// index is the 1-based row number used by the tier lists, so row 1 is rows[0]. An index outside
// the table gives an empty list, which rise() then ignores.
userModel::AwardList rewardsOf(const char* table, int index) {
    const auto rows = modelTables::cfgRows(table);
    if (index < 1 || index > static_cast<int>(rows.size())) return {};
    return userModel::toAwardList(reply::Value(*rows[static_cast<std::size_t>(index - 1)])["rewardFormat"].json());
}

// Accepts a null row or a missing child and does nothing then, so callers can pass the result of a
// weak lock straight in.
void setShown(const std::shared_ptr<engine::Group>& row, const char* name, bool shown) {
    if (auto o = row ? row->findChild(name) : nullptr) o->isVisible = shown;
}

// Hides the looping lights on the row's reward icons.
void dimLights(const std::shared_ptr<engine::Group>& row) {
    if (!row) return;
    for (const auto& c : row->children())
        if (auto* icon = c->asGroup())
            if (auto glint = icon->findChild("imgGlint")) glint->isVisible = false;
}

// at is in content coordinates; two of the callers get it from the seal's localToContent.
void rise(engine::Group* parent, const userModel::AwardList& list, engine::Point at) {
    if (list.empty()) return;
    auto gain = gUI::createAwardFullEffect(list);
    gain->name = "gGain";
    parent->insert(gain);
    gain->x = at.x;
    gain->y = at.y;
}

// The mask's parent owns it and callbacks hold it weakly, so this does nothing once the mask has
// been freed together with the screen.
void drop(const std::weak_ptr<engine::DisplayObject>& mask) {
    if (auto mk = mask.lock()) mk->removeSelf();
}

}  // namespace

// Puts a mask over the whole view. Whoever calls this must see that drop() is reached on each
// path, including refusals and early returns, or the mask stays over the screen.
std::shared_ptr<engine::DisplayObject> rechargeAwardView::mask() {
    auto mk = ui::newMaskLayer(view().get());
    mk->name = "inputMask";
    return mk;
}

// Runs in the order scroll, request, stamp, award, next tier. The list can be rebuilt by a tab
// change between any two of these steps, so each callback looks up the column and row again
// through weak pointers instead of keeping the ones found here.
void rechargeAwardView::claimDaily(int index, int64_t rmb) {
    auto col = column_;
    if (!col) return;
    auto mk = mask();
    std::weak_ptr<engine::DisplayObject> weakMask = mk;
    std::weak_ptr<TierColumn> weakCol = col;
    // At rest first, so the stamp lands where the row stands.
    col->view()->scrollToPosition({.time = 0, .onComplete = owned([this, index, rmb, weakMask, weakCol] {
        // The mask is hidden while the request is out and shown again just before the stamp plays.
        if (auto m0 = weakMask.lock()) m0->isVisible = false;
        m()->reqRechargeAward(
            rmb,
            owned([this, index, weakMask, weakCol](const json&) {
                auto col = weakCol.lock();
                auto row = col ? col->row(index) : nullptr;
                auto seal = row ? row->findChild("imgSeal") : nullptr;
                // Without a row or seal there is nothing to stamp, so the mask goes and the
                // remaining steps are skipped.
                if (!seal) return drop(weakMask);
                setShown(row, "btnGet", false);
                if (auto m1 = weakMask.lock()) m1->isVisible = true;
                std::weak_ptr<engine::Group> weakRow = row;
                animations::sealEffect({.group = row.get(), .obj = seal, .onListener = owned([this, index, weakMask, weakCol, weakRow] {
                    // Dropped before anything else, as the return below would otherwise leave it
                    // up, and reveal() brings a mask of its own.
                    drop(weakMask);
                    auto row = weakRow.lock();
                    auto col = weakCol.lock();
                    if (!row || !col) return;
                    auto seal = row->findChild("imgSeal");
                    if (seal) {
                        seal->isVisible = true;
                        rise(view().get(), rewardsOf("activityDayRecharge", index), seal->localToContent(0, 0));
                    }
                    dimLights(row);
                    refreshRed();
                    // Zero means that no tier follows. A following tier that is already on show is
                    // left alone, so it neither fades nor scrolls.
                    const int next = m()->isHadNextLevel(index);
                    if (auto* s = next ? col->slot(next) : nullptr; s && !s->shown) reveal(next, true);
                })});
            }),
            owned([weakMask] { drop(weakMask); }));
    })});
}

// Unlike claimDaily, this hides the button before sending, which keeps a second tap from claiming
// again, and puts up the mask only once the reply has arrived. index must be a valid 1-based row
// of activityRecharge, because the table lookup below has no range check.
void rechargeAwardView::claimRebate(int index, int64_t rmb) {
    auto col = column_;
    auto row = col ? col->row(index) : nullptr;
    if (!row) return;
    setShown(row, "btnGet", false);
    col->view()->holdPosition();
    std::weak_ptr<TierColumn> weakCol = col;
    std::weak_ptr<engine::Group> weakRow = row;
    const int64_t gold = reply::Value(*modelTables::cfgRows("activityRecharge")[static_cast<std::size_t>(index - 1)])
                             .num("gold")
                             .value_or(0);
    m()->reqRechargeRebateGetAward(
        rmb,
        owned([this, index, gold, weakCol, weakRow](const json&) {
            refreshRed();
            auto row = weakRow.lock();
            auto seal = row ? row->findChild("imgSeal") : nullptr;
            if (!seal) return;
            // A weak pointer is enough here because the view holds the mask as its child.
            std::weak_ptr<engine::DisplayObject> weakMask = mask();
            animations::sealEffect({.group = row.get(), .obj = seal, .onListener = owned([this, index, gold, weakCol, weakRow, weakMask] {
                auto row = weakRow.lock();
                auto col = weakCol.lock();
                if (row)
                    if (auto seal = row->findChild("imgSeal")) {
                        seal->isVisible = true;
                        auto at = seal->localToContent(0, 0);
                        at.y -= 30;
                        rise(view().get(), {userModel::AwardEntry{1, 4, 0, gold}}, at);
                    }
                drop(weakMask);
                if (!col) return;
                // After the last tier slot() returns null and nothing is revealed. The false means
                // that the new row appears without a fade.
                if (auto* s = col->slot(index + 1); s && !s->shown) reveal(index + 1, false);
            })});
        }),
        // Refused: the button again, so the player can try once more.
        owned([weakRow] { setShown(weakRow.lock(), "btnGet", true); }));
}

// day is the tier's required day count, as passed by buildDays, and identifies the tier to the
// server; index finds its row on the screen.
void rechargeAwardView::claimDays(int index, int64_t day) {
    auto col = column_;
    if (!col) return;
    std::weak_ptr<TierColumn> weakCol = col;
    m()->reqAccumulativeRechargeAward(day, owned([this, index, weakCol](const json&) {
        auto col = weakCol.lock();
        auto row = col ? col->row(index) : nullptr;
        auto seal = row ? row->findChild("imgSeal") : nullptr;
        if (!seal) return;
        setShown(row, "btnGet", false);
        std::weak_ptr<engine::DisplayObject> weakMask = mask();
        std::weak_ptr<engine::Group> weakRow = row;
        animations::sealEffect({.group = row.get(), .obj = seal, .onListener = owned([this, index, weakCol, weakRow, weakMask] {
            // The award rises from a fixed point, 60 above the middle of the 750 by 1334 screen,
            // so it shows even if the row has gone.
            rise(view().get(), rewardsOf("accumulativeRechargeConfig", index), {375, 667 - 60});
            if (auto row = weakRow.lock()) {
                setShown(row, "imgSeal", true);
                dimLights(row);
            }
            // The mask stays up through this pause and the 800 ms scroll that follows, and falls
            // when the scroll ends or when the list is found to be gone.
            timelib::after(300, owner(), [this, weakCol, weakMask] {
                gUI::toast("领取成功");
                refreshRed();
                auto col = weakCol.lock();
                if (!col) return drop(weakMask);
                col->scrollTo(m()->getScrollLayer(), 800, owned([weakMask] { drop(weakMask); }));
            });
        })});
    }));
}

// Opens a hidden slot and brings it into view. layout() has to run before scrollTo(), because it
// sets the slot's top and the list length that the scroll target is worked out from. An unknown
// index does nothing.
void rechargeAwardView::reveal(int index, bool fade) {
    auto col = column_;
    auto* s = col ? col->slot(index) : nullptr;
    if (!s) return;
    s->shown = true;
    col->layout();
    auto row = col->row(index);
    // Made transparent before the scroll starts, so the row does not flash up before its fade.
    if (fade && row) row->alpha = 0;
    std::weak_ptr<engine::DisplayObject> weakMask = mask();
    std::weak_ptr<engine::Group> weakRow = row;
    col->scrollTo(index, 400, owned([weakMask, weakRow, fade] {
        // Captures by value because the fade may call it after this callback has returned. It also
        // runs when no fade is wanted or the row has gone, so the mask is dropped in those cases
        // too.
        auto done = [weakMask] {
            drop(weakMask);
            gUI::toast("恭喜你解锁新的档次");
        };
        auto r = weakRow.lock();
        if (!fade || !r) return done();
        engine::transition::to(r, {.props = {{"alpha", 1}}, .time = 200, .onComplete = done});
    }));
}

}  // namespace scene::active
