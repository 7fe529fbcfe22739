/*
 * Turns packed sheets into display objects along two routes. Effects and battle figures load a
 * descriptor by path, turn its frame names into ordered frame lists and play them as sprites.
 * Single images go by registered name through a cache shared by newImage, newImageRect and
 * figureFrames. When a sheet or frame cannot be had, both routes end in an empty group, so callers
 * get an object they can place and remove. The main group is held weakly and replaced by the stage
 * once it has gone.
 */
#include "gamelib/gUI_sheet.h"

#include <charconv>
#include <map>

#include "assets/sheet/sheetDescriptor.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "gamelib/gDebug.h"
#include "model/userModel.h"
#include "tools/life.h"
#include "tools/timelib.h"

namespace gUI {
namespace {

// A decimal whole number with nothing else ("01" reads 1); absent otherwise.
std::optional<int> readNumber(std::string_view text) {
    // from_chars must consume the whole text: "12" gives 12, while "12a", "+1", " 1" and a number
    // too large for int give nothing. The sign check comes afterwards because from_chars accepts a
    // leading minus.
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

engine::ObjectPtr emptyGroup(engine::Group* parent) {
    return engine::display::newGroup(parent);
}

// One cache entry. A null sheet records a failed attempt, and the descriptor may then be null too,
// so test the sheet before using either.
struct CachedSheet {
    std::shared_ptr<const sheetDescriptor::Descriptor> descriptor;
    engine::SheetPtr sheet;
};

const std::map<std::string, std::string, std::less<>> kRegisteredSheets = {
    {"user_figure", "assets/sheet/user_figure/user_figure"},
};

// A function-local static, built on first call. The map keeps its nodes in place, so pointers to
// entries stay valid while other sheets are added, until resetSheetsForTests clears it.
std::map<std::string, CachedSheet, std::less<>>& sheetCache() {
    static std::map<std::string, CachedSheet, std::less<>> cache;
    return cache;
}

// The cached sheet of a registered name, built on first use; null sheet when it cannot be.
const CachedSheet* registeredSheet(const std::string& sheetName) {
    auto& cache = sheetCache();
    // A remembered failure returns null here without another load, so a bad name is reported once,
    // not at each call.
    if (auto it = cache.find(sheetName); it != cache.end()) return it->second.sheet ? &it->second : nullptr;
    CachedSheet entry;
    if (auto path = kRegisteredSheets.find(sheetName); path != kRegisteredSheets.end()) {
        entry.descriptor = sheetDescriptor::load(path->second);
        if (entry.descriptor) entry.sheet = sheetDescriptor::buildSheet(path->second, *entry.descriptor);
    } else {
        gDebug::print("newImage: no sheet registered as " + sheetName);
    }
    // Stored even when loading failed or the name is unknown; that is what makes the early return
    // above work for failures.
    auto& kept = cache[sheetName] = std::move(entry);
    return kept.sheet ? &kept : nullptr;
}

// Sets sheet as a second result. A returned number implies that sheet is non-null, which newImage
// and newImageRect rely on when they dereference it. The reverse does not hold: sheet may be set
// while the frame is missing.
std::optional<int> frameOf(const std::string& sheetName, const std::string& frameName,
                           const CachedSheet*& sheet) {
    sheet = registeredSheet(sheetName);
    if (!sheet) return std::nullopt;
    auto number = sheet->descriptor->getFrameIndex(frameName);
    if (!number) gDebug::print("newImage: sheet " + sheetName + " has no frame " + frameName);
    return number;
}

// Weak, so that registering a main group does not keep it alive.
std::weak_ptr<engine::Group>& mainGroupSlot() {
    static std::weak_ptr<engine::Group> group;
    return group;
}

}  // namespace

std::vector<int> effectFrames(const sheetDescriptor::Descriptor& descriptor) {
    // A frame 0 is left out; the names form a run from 1, so the map's order is the pass.
    std::map<int, int> byNumber;
    // Keyed by number, not by name, because text order would put "10" before "2". Names "10", "2",
    // "0" and "1" give the frames of 1, 2 and 10. Names that are not numbers are skipped, and of
    // "1" and "01" the one met later wins.
    for (const auto& [name, frame] : descriptor.frameIndex)
        if (auto v = readNumber(name); v && *v > 0) byNumber[*v] = frame;
    std::vector<int> frames;
    for (const auto& [v, frame] : byNumber) frames.push_back(frame);
    return frames;
}

// Groups names at their first slash: "f_walk/2" becomes position 2 of "f_walk". The inner map
// sorts by number, so position 10 follows 9. Unlike effectFrames, position 0 is kept.
std::map<std::string, std::vector<int>> roleSequences(const sheetDescriptor::Descriptor& descriptor) {
    std::map<std::string, std::map<int, int>> byPosition;  // prefix -> position -> frame
    for (const auto& [frameName, frame] : descriptor.frameIndex) {
        const auto slash = frameName.find('/');
        if (slash == std::string::npos) continue;
        // Names without a slash, or with a tail that is not a plain number ("a/b/1" has the tail
        // "b/1"), belong to no sequence.
        if (auto position = readNumber(std::string_view(frameName).substr(slash + 1)))
            byPosition[frameName.substr(0, slash)][*position] = frame;
    }
    std::map<std::string, std::vector<int>> sequences;
    for (const auto& [prefix, frames] : byPosition)
        for (const auto& [position, frame] : frames) sequences[prefix].push_back(frame);
    return sequences;
}

// Each failing step (no sheet, no numbered frames, no sprite) leaves through an empty group. In
// those cases onComplete is not called, so a caller must not wait for it.
engine::ObjectPtr createEffectSprite(const EffectSpriteOptions& options) {
    const std::string path = "assets/sheet/effect/" + options.name;
    auto descriptor = sheetDescriptor::load(path);
    engine::SheetPtr sheet = descriptor ? sheetDescriptor::buildSheet(path, *descriptor) : nullptr;
    if (!sheet) return emptyGroup(nullptr);

    engine::SpriteSequence sequence{.name = "effect",
                                    .frames = effectFrames(*descriptor),
                                    .time = options.time,
                                    .loopCount = options.loop,
                                    .loopDirection = options.loopDirection};
    if (sequence.frames.empty()) return emptyGroup(nullptr);

    auto sprite = engine::display::newSprite(nullptr, sheet, {sequence});
    if (!sprite) return emptyGroup(nullptr);
    sprite->anchorX = options.xAnchor;
    sprite->anchorY = options.yAnchor;
    // start counts from 1 within the pass, not within the sheet. A value outside 1..numFrames is
    // ignored and the effect begins at its first frame.
    if (options.start && *options.start >= 1 && *options.start <= sprite->numFrames())
        sprite->setFrame(*options.start);
    // An endless effect (loop 0) gets no listener, so it is neither removed nor reported here.
    if (options.loop > 0) {
        // The sprite holds this listener, so a strong pointer inside it would form a cycle. The
        // options are copied into the lambda because the caller's object may be gone when the last
        // pass ends.
        std::weak_ptr<engine::Sprite> weak = sprite;
        sprite->addEventListener(
            "sprite", [weak, noRemove = options.noRemove, onComplete = options.onComplete](engine::Event& e) {
                if (e.phase != "ended") return false;
                // Removal comes before onComplete, so the callback finds the finished effect
                // already off the display unless noRemove is set.
                if (auto s = weak.lock(); s && !noRemove) s->removeSelf();
                if (onComplete) onComplete();
                return false;
            });
    }
    if (options.delayTime > 0) {
        // The timer is tied to the sprite, and the callback reaches it through life::with rather
        // than by owning it.
        timelib::after(options.delayTime, sprite, life::with(sprite, [](engine::Sprite& s) { s.play(); }));
    } else {
        sprite->play();
    }
    return sprite;
}

engine::ObjectPtr createRole(const std::string& name) {
    const std::string path = "assets/sheet/role/" + name;
    auto descriptor = sheetDescriptor::load(path);
    engine::SheetPtr sheet = descriptor ? sheetDescriptor::buildSheet(path, *descriptor) : nullptr;
    if (!sheet) return emptyGroup(nullptr);

    std::vector<engine::SpriteSequence> list;
    // The temporary map lives until the loop ends, which is why its frame lists can be moved out
    // instead of copied.
    for (auto& [prefix, frames] : roleSequences(*descriptor)) {
        // A substring test, so it covers each facing: "f_dead" and "b_fight" both play once. Loop
        // count 0 means endless, and such a sequence does not reach "ended".
        const bool once =
            prefix.find("dead") != std::string::npos || prefix.find("fight") != std::string::npos;
        list.push_back({.name = prefix, .frames = std::move(frames), .time = 500, .loopCount = once ? 1 : 0});
    }
    if (list.empty()) return emptyGroup(nullptr);
    // Built directly because newSprite would not make a RoleSprite; hence the explicit insert into
    // the stage below.
    auto sprite = std::make_shared<RoleSprite>(sheet, std::move(list));
    engine::stage()->insert(sprite);
    // Raw, because the listener belongs to the sprite itself and a shared pointer would keep the
    // figure alive forever.
    RoleSprite* raw = sprite.get();
    sprite->addEventListener("sprite", [raw](engine::Event& e) {
        if (e.phase == "ended" && raw->onSpriteComplete) {
            auto handler = raw->onSpriteComplete;  // the handler may replace itself
            handler(e);
        }
        return false;
    });
    return sprite;
}

engine::ObjectPtr newImage(engine::Group* parent, const std::string& sheetName, const std::string& frameName,
                           double x, double y) {
    const CachedSheet* sheet = nullptr;
    auto frame = frameOf(sheetName, frameName, sheet);
    engine::ObjectPtr object;
    if (frame) object = engine::display::newImage(parent, sheet->sheet, *frame);
    if (!object) object = emptyGroup(parent);
    // The position is set on the empty group as well, so a layout stays the same when the image is
    // missing.
    object->x = x;
    object->y = y;
    return object;
}

engine::ObjectPtr newImage(const std::string& sheetName, const std::string& frameName, double x, double y) {
    // The shared pointer returned by mainGroup lasts to the end of this statement, so the group
    // stays alive during the call.
    return newImage(mainGroup().get(), sheetName, frameName, x, y);
}

engine::ObjectPtr newImageRect(engine::Group* parent, const std::string& sheetName,
                               const std::string& frameName, double width, double height) {
    const CachedSheet* sheet = nullptr;
    auto frame = frameOf(sheetName, frameName, sheet);
    engine::ObjectPtr object;
    if (frame) object = engine::display::newImageRect(parent, sheet->sheet, *frame, width, height);
    // The replacement group gets no width or height; callers that measure the result must allow
    // for that.
    return object ? object : emptyGroup(parent);
}

void setMainGroup(const std::shared_ptr<engine::Group>& group) {
    mainGroupSlot() = group;
}

std::shared_ptr<engine::Group> mainGroup() {
    auto group = mainGroupSlot().lock();
    // A group can still be referenced elsewhere after it was removed, so isDead is asked as well
    // as the weak pointer.
    return group && !group->isDead() ? group : engine::stage();
}

void preloadSheet(const std::string& sheetName) {
    // A cached failure counts as cached too. Preloading itself adds no entry; the first newImage
    // still builds the sheet.
    if (sheetCache().count(sheetName)) return;
    if (auto path = kRegisteredSheets.find(sheetName); path != kRegisteredSheets.end())
        engine::render::preloadImage(engine::display::resolvePath(path->second + ".png"));
}

// Gives names only and creates nothing on the display. With no figureID the other two arguments
// are ignored, even when given.
FigureFrames figureFrames(std::optional<int64_t> figureID, std::optional<int64_t> officeLV,
                          std::optional<int64_t> honorID) {
    int64_t figure = 0, office = 0, honor = 0;
    if (!figureID) {
        figure = userModel::data.figureID;
        office = userModel::data.officeLV;
        honor = userModel::data.honorID;
    } else {
        figure = *figureID;
        office = officeLV.value_or(1);
        honor = honorID.value_or(0);
    }
    FigureFrames frames;
    // An honour wears its costume only where the sheet has one; other honours keep the office's robe.
    const std::string costume = "body/honor/" + std::to_string(honor);
    const auto* sheet = honor > 0 ? registeredSheet("user_figure") : nullptr;
    // When the sheet cannot be loaded the costume cannot be checked, and the honour's name is kept
    // as it is. Otherwise honour 3 with office 5 gives "body/honor/3" if the sheet has that frame
    // and "body/normal/5" if not.
    const bool dressed = honor > 0 && (!sheet || sheet->descriptor->getFrameIndex(costume));
    frames.body = dressed ? costume : "body/normal/" + std::to_string(office);
    frames.head = "head/" + std::to_string(figure);
    return frames;
}

std::shared_ptr<engine::Group> createBody(std::optional<int64_t> figureID, std::optional<int64_t> officeLV,
                                          std::optional<int64_t> honorID) {
    const auto frames = figureFrames(figureID, officeLV, honorID);
    auto group = engine::display::newGroup(nullptr);
    // newImage does not return null, so the name can be set straight away, even on an empty group.
    // Body must come first, since later children are drawn on top.
    newImage(group.get(), "user_figure", frames.body)->name = "body";
    newImage(group.get(), "user_figure", frames.head)->name = "head";
    return group;
}

void resetSheetsForTests() {
    // Invalidates each pointer that registeredSheet has handed out. The descriptors' own state is
    // reset along with it.
    sheetCache().clear();
    sheetDescriptor::resetForTests();
}

}  // namespace gUI
