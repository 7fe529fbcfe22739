/*
 * Runs registered callbacks from a Frame-phase hook that the first state() call installs. Entries
 * stay sorted by their growing ids, which allows a binary search. Removal only marks an entry, and
 * run() erases marked ones after its pass.
 */
#include "engine/time/Frame.h"

#include <algorithm>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/time/Owner.h"

namespace engine::frame {
namespace {

struct Entry {
    FrameListenerId id;
    std::shared_ptr<FrameListener> fn;  // shared, so a frame pins it without copying the closure
    detail::OwnerRef owner;
    bool removed = false;
};

struct State {
    std::vector<Entry> entries;
    FrameListenerId nextId = 1;
    State() {
        loop::addHook(loop::Phase::Frame, [this] { run(); });
        loop::addResetHook(
            [this] {
                // Moved out first, so a closure's destructor that calls back in finds an empty
                // list.
                auto dropped = std::move(entries);
                entries.clear();
            },
            loop::Teardown::Listeners);
    }

    // A marked entry counts as absent. The pointer holds only until the list next changes.
    Entry* find(FrameListenerId id) {
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Entry& e, FrameListenerId v) { return e.id < v; });
        return it != entries.end() && it->id == id && !it->removed ? &*it : nullptr;
    }

    void run() {
        const FrameEvent event{loop::now(), loop::frameCount(), loop::frameDelta()};
        const size_t count = entries.size();  // listeners added now start next frame
        // Indices survive a listener growing the vector; the second bound covers a reset that
        // empties it mid-pass.
        for (size_t i = 0; i < count && i < entries.size(); ++i) {
            if (entries[i].removed) continue;
            if (!entries[i].owner.alive()) {
                entries[i].removed = true;
                continue;
            }
            auto fn = entries[i].fn;  // the listener may add listeners or remove itself
            loop::guarded("frame listener", [&] { (*fn)(event); });
        }
        std::erase_if(entries, [](const Entry& e) { return e.removed; });
    }
};

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    return s;
}

}  // namespace

FrameListenerId addListener(FrameListener listener, std::weak_ptr<DisplayObject> owner) {
    // Ids start at 1, so 0 can mean that nothing was added.
    if (!listener) return 0;
    auto& s = state();
    s.entries.push_back({s.nextId++, std::make_shared<FrameListener>(std::move(listener)),
                         detail::OwnerRef(std::move(owner))});
    return s.entries.back().id;
}

void removeListener(FrameListenerId id) {
    // Erasing here would shift entries under a running pass.
    if (Entry* e = state().find(id)) e->removed = true;
}

bool hasListener(FrameListenerId id) {
    return state().find(id) != nullptr;
}

}  // namespace engine::frame
