/*
 * Plays sheet frame sequences against the frame clock. play() enrols a sprite in a shared
 * registry, whose frame hook calls updateInternal on each enrolled sprite; that derives the step
 * from the elapsed time, shows the matching frame and dispatches the "sprite" event. Listeners may
 * start, stop or release sprites during a pass, so the registry holds weak handles and is walked
 * through a copy.
 */
#include "engine/display/Sprite.h"

#include <cmath>

#include "engine/core/Loop.h"

namespace engine {
namespace {

struct Registry {
    std::vector<std::weak_ptr<Sprite>> playing;
    bool hooked = false;
};

Registry& registry() {
    static Registry& r = *new Registry;  // never destroyed: see loop::shutdown()
    return r;
}

void advanceAll() {
    auto& r = registry();
    if (r.playing.empty()) return;
    const double now = loop::now();
    static std::vector<std::weak_ptr<Sprite>> batch;  // reused: no allocation per frame
    batch.assign(r.playing.begin(), r.playing.end());  // listeners may start or stop sprites
    for (auto& w : batch) {
        auto s = w.lock();
        if (s && !s->isDead()) s->updateInternal(now);
    }
    batch.clear();  // keeps the capacity, lets go of the handles
    // Pruning waits until the listeners have run, so a sprite restarted by its own "ended"
    // listener keeps its place.
    std::erase_if(r.playing, [](const std::weak_ptr<Sprite>& w) {
        auto s = w.lock();
        return !s || s->isDead() || !s->isPlaying();
    });
}

void enroll(const std::shared_ptr<Sprite>& s) {
    auto& r = registry();
    if (!r.hooked) {
        r.hooked = true;
        loop::addHook(loop::Phase::Frame, advanceAll);
        loop::addResetHook([] { registry().playing.clear(); }, loop::Teardown::Display);
    }
    // pause() leaves the handle in place until the next pass, so play() may find it still here. A
    // second entry would update the sprite twice per frame.
    for (auto& w : r.playing)
        if (w.lock() == s) return;
    r.playing.push_back(s);
}

}  // namespace

Sprite::Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences) : sequences_(std::move(sequences)) {
    sheet_ = std::move(sheet);
    asset_ = sheet_ ? sheet_->asset() : nullptr;
    show(0);
}

// Null only when the sprite has no sequences.
const SpriteSequence* Sprite::seq() const {
    return current_ < sequences_.size() ? &sequences_[current_] : nullptr;
}

int Sprite::numFrames() const {
    const SpriteSequence* s = seq();
    if (!s) return 0;
    return s->frames.empty() ? std::max(1, s->count) : static_cast<int>(s->frames.size());
}

const std::string& Sprite::sequence() const {
    static const std::string kNone;
    return seq() ? seq()->name : kNone;
}

// The index is 0-based, the result a 1-based sheet position: with frames {3, 5, 4} index 1 gives
// 5, with start 4 index 2 gives 6. The index is not checked, so it must be below numFrames().
int Sprite::sheetFrameAt(int index) const {
    const SpriteSequence* s = seq();
    if (!s) return 1;
    return s->frames.empty() ? s->start + index : s->frames[index];
}

// frame_ moves even if the sheet lacks that frame; the picture then stays as it was.
void Sprite::show(int index) {
    frame_ = index;
    const SpriteSequence* s = seq();
    const SheetPtr& sheet = s && s->sheet ? s->sheet : sheet_;  // a sequence may use its own sheet
    if (!sheet) return;
    if (const SheetFrame* f = sheet->frame(sheetFrameAt(index))) showFrame(*sheet, *f, true);
}

double Sprite::frameMs() const {
    const SpriteSequence* s = seq();
    const int n = numFrames();
    if (!s || n == 0) return 1000.0 / 30;
    return s->time > 0 ? s->time / n : 1000.0 / 30;
}

// Steps in one run. A bounce over 4 frames has 6 (0 1 2 3 2 1), as neither end frame is repeated.
int Sprite::cycleLength() const {
    const int n = numFrames();
    const SpriteSequence* s = seq();
    if (s && s->loopDirection == "bounce" && n > 1) return 2 * n - 2;
    return std::max(1, n);
}

void Sprite::play() {
    if (playing_ || isDead() || numFrames() == 0) return;
    if (finished_) {  // playing again after the end starts over
        finished_ = false;
        step_ = 0;
        pausedAt_ = 0;
        show(0);
    }
    playing_ = true;
    pendingBegan_ = true;
    // Backdating the start by the time already played makes a paused sprite resume where it
    // stopped.
    startTime_ = loop::now() - pausedAt_;
    // Only a sprite owned by a shared_ptr can be enrolled; otherwise the lock gives null and no
    // frame pass advances it.
    if (auto self = std::static_pointer_cast<Sprite>(weak_from_this().lock())) enroll(self);
}

void Sprite::pause() {
    if (!playing_) return;
    playing_ = false;
    pausedAt_ = (loop::now() - startTime_);
}

// Naming the current sequence also rewinds and stops it. With duplicate names the first one wins.
void Sprite::setSequence(const std::string& seqName) {
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].name == seqName) {
            current_ = i;
            playing_ = false;
            finished_ = false;
            pausedAt_ = 0;
            step_ = 0;
            show(0);
            return;
        }
}

void Sprite::setFrame(int position) {
    const int n = numFrames();
    if (n == 0) return;
    // Out-of-range positions go to the nearest end: of 5 frames, 0 shows the first and 99 the
    // last.
    const int index = std::clamp(position, 1, n) - 1;
    finished_ = false;
    step_ = index;
    pausedAt_ = index * frameMs();
    if (playing_) startTime_ = loop::now() - pausedAt_;
    show(index);
}

bool Sprite::updateInternal(double now) {
    if (!playing_) return false;
    // Keeps the sprite alive if a listener drops the last other handle to it.
    auto pin = weak_from_this().lock();
    Event e;
    e.name = "sprite";
    if (pendingBegan_) {
        pendingBegan_ = false;
        e.phase = "began";
        dispatchEvent(e);
        if (!playing_ || isDead()) return false;
    }
    // Read after "began" has been dispatched, since its listener may have switched the sequence.
    const SpriteSequence* s = seq();
    const int n = numFrames();
    const int cycle = cycleLength();
    const double elapsed = (now - startTime_) * timeScale;
    // The small term absorbs rounding: 0.3 / 0.1 comes out just below 3 and would floor to 2. A
    // late frame may jump several steps but dispatches a single event.
    const long long step = static_cast<long long>(std::floor(elapsed / frameMs() + 1e-9));
    if (step == step_) return true;
    const bool bounce = s && s->loopDirection == "bounce" && n > 1;
    // Two forward runs of 4 frames end at step 8. -1 stands for endless play.
    const long long total = s && s->loopCount > 0 ? static_cast<long long>(s->loopCount) * cycle : -1;
    if (total >= 0 && step >= total) {
        // The state is settled before the dispatch, so that a listener calling play() starts over
        // from the first frame.
        playing_ = false;
        finished_ = true;
        step_ = total;
        show(bounce ? 0 : n - 1);
        e.phase = "ended";
        dispatchEvent(e);
        return false;
    }
    const long long oldLoop = step_ / cycle;
    step_ = step;
    const int pos = static_cast<int>(step % cycle);
    // On the way back positions are mirrored: with 4 frames, 4 shows index 2 and 5 shows index 1.
    show(bounce && pos >= n ? 2 * n - 2 - pos : pos);
    e.phase = step / cycle > oldLoop ? "loop" : "next";
    dispatchEvent(e);
    return playing_;
}

namespace display {

std::shared_ptr<Sprite> newSprite(Group* parent, const SheetPtr& sheet,
                                  std::vector<SpriteSequence> sequences) {
    if (!sheet || sequences.empty()) return nullptr;
    return place(parent, std::make_shared<Sprite>(sheet, std::move(sequences)), 0, 0);
}

}  // namespace display
}  // namespace engine
