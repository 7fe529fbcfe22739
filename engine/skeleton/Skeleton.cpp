/*
 * Loads jointed 2D figures from a text atlas and a JSON skeleton and moves them by keyed
 * animations. newFigure ties the parts together: one parsed SkeletonData is shared by Skeleton,
 * which holds the pose and the images, and AnimationState, which holds the clocks. A step advances
 * the clocks, rebuilds the pose from the setup pose and the sampled keys, then turns bone matrices
 * into image positions, in that order. Parsed slots and timelines refer to bones by index, so a
 * pose must belong to the same data as the animation applied to it.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/system/Log.h"

namespace engine::skeleton {
namespace {

using Affine = DisplayObject::Affine;

// The data and the images give rotation in degrees, while cos, sin and atan2 work in radians.
constexpr double kDegrees = std::numbers::pi / 180;

// Scales first, then rotates, then shifts; (a, b) and (c, d) are where the x and y axes end up.
// Rotation 90 with scales 2 and 3 gives a = 0, b = 2, c = -3, d = 0, so the point (1, 0) goes to
// (0, 2) plus the shift.
Affine trs(double x, double y, double rotation, double sx, double sy) {
    const double c = std::cos(rotation * kDegrees), s = std::sin(rotation * kDegrees);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

// A missing key quietly gives the fallback. A value of the wrong type gives it too but also sets
// error, so the caller can read on and must look at error in the end. An error already there is
// kept: the first one is reported.
double number(const nlohmann::json& j, const char* key, double fallback, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) {
        if (error.empty()) error = std::string("\"") + key + "\" must be a number";
        return fallback;
    }
    return it->get<double>();
}

std::string text(const nlohmann::json& j, const char* key, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_string()) {
        if (error.empty()) error = std::string("\"") + key + "\" must be a text";
        return {};
    }
    return it->get<std::string>();
}

// Reads one timeline. A component missing from a key takes the fallback, which is also multiplied
// by scale; with b null only Key::a is read. A bad number inside a key sets error without ending
// the loop, so a filled list alone does not mean success.
std::vector<Key> readKeys(const nlohmann::json& j, const char* a, const char* b, double scale,
                          double fallback, std::string& error) {
    std::vector<Key> keys;
    if (!j.is_array()) {
        error = "a timeline must be a list of keys";
        return keys;
    }
    for (const auto& k : j) {
        if (!k.is_object()) {
            error = "a key must be an object";
            return keys;
        }
        Key key;
        key.time = number(k, "time", 0, error);
        key.a = number(k, a, fallback, error) * scale;
        if (b) key.b = number(k, b, fallback, error) * scale;
        keys.push_back(key);
    }
    // valueAt searches by time, so the keys must be in order. The stable sort keeps keys of equal
    // time in file order, which lets two of them make a jump: the value runs up to the first and
    // goes on from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& l, const Key& r) { return l.time < r.time; });
    return keys;
}

// The keyed value at time t (held before the first key and after the last).
Key valueAt(const std::vector<Key>& keys, double t) {
    // The list must not be empty; sampleAnimation checks that before it calls. These two returns
    // also leave t strictly between the first and last key, so the search below finds neither
    // begin() nor end() and next - 1 is valid.
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](double v, const Key& k) { return v < k.time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    const double span = k1.time - k0.time;
    // Keys of 10 at time 0 and 30 at time 2, asked at 0.5, give f = 0.25 and the value 15.
    const double f = span > 0 ? (t - k0.time) / span : 1;
    return {t, k0.a + (k1.a - k0.a) * f, k0.b + (k1.b - k0.b) * f};
}

}  // namespace

// ---- Atlas -------------------------------------------------------------------------------

std::shared_ptr<Atlas> Atlas::load(const std::string& atlasPath, const std::string& imageDir,
                                   std::string& error) {
    auto content = fs::readFile(display::resolvePath(atlasPath));
    if (!content) {
        error = "no atlas " + atlasPath;
        return nullptr;
    }
    return parse(*content, imageDir, error);
}

// Reads the atlas line by line: "page FILE" opens an image, and the "region" lines after it cut
// frames from it. Blank lines and those starting with # are skipped. Any malformed entry gives up
// the whole atlas with null and a message in error.
std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& imageDir,
                                    std::string& error) {
    auto atlas = std::make_shared<Atlas>();
    std::string page;
    std::vector<AtlasRegion> pending;
    SheetOptions frames;
    // Ends the page being read. The sheet is made from the complete list of frames, so regions
    // wait in pending until the next page or the end of the text, and only then get their sheet
    // and become findable. Before the first page there is nothing to close.
    auto closePage = [&]() -> bool {
        if (page.empty()) return true;
        if (!fs::isSafeRelative(page)) {
            error = "bad page name " + page;
            return false;
        }
        // A page without regions opens no image, so a null sheet is an error only when frames were
        // asked for.
        SheetPtr sheet = frames.frames.empty()
                             ? nullptr
                             : display::newImageSheet(display::resolvePath(imageDir) + "/" + page, frames);
        if (!sheet && !frames.frames.empty()) {
            error = "no page image " + page;
            return false;
        }
        for (auto& r : pending) {
            r.sheet = sheet;
            // A region name counts across all pages: a later region of the same name replaces the
            // earlier one.
            atlas->regions_[r.name] = r;
        }
        pending.clear();
        frames.frames.clear();
        return true;
    };
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "page") {
            if (!closePage()) return nullptr;
            std::getline(words >> std::ws, page);
            if (page.empty()) {
                error = "line " + std::to_string(lineNo) + ": page without a file";
                return nullptr;
            }
        } else if (kind == "region") {
            AtlasRegion r;
            SheetFrame f;
            if (page.empty() || !(words >> r.name >> f.x >> f.y >> f.width >> f.height) || f.width <= 0 ||
                f.height <= 0 || f.x < 0 || f.y < 0) {
                error = "line " + std::to_string(lineNo) +
                        ": expected \"region NAME X Y WIDTH HEIGHT\" after a page";
                return nullptr;
            }
            frames.frames.push_back(f);
            // Taken after the push, so frames count from 1 within their page: the first region of
            // every page is frame 1.
            r.frame = static_cast<int>(frames.frames.size());
            r.width = f.width;
            r.height = f.height;
            pending.push_back(r);
        } else {
            error = "line " + std::to_string(lineNo) + ": unknown entry \"" + kind + "\"";
            return nullptr;
        }
    }
    // No page line follows the last page, so its regions are still pending here.
    if (!closePage()) return nullptr;
    return atlas;
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

// ---- Skeleton data -----------------------------------------------------------------------

std::shared_ptr<SkeletonData> SkeletonData::load(const std::string& jsonPath, std::shared_ptr<Atlas> atlas,
                                                 double scale, std::string& error) {
    auto content = fs::readFile(display::resolvePath(jsonPath));
    if (!content) {
        error = "no skeleton " + jsonPath;
        return nullptr;
    }
    return parse(*content, std::move(atlas), scale, error);
}

// Builds the data from JSON; error must be empty on entry, since any text in it at the end makes
// the result null. Bones are read first because slots and timelines look them up by name.
// Positions and sizes are multiplied by scale; rotations and scale factors are not.
std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& content, std::shared_ptr<Atlas> atlas,
                                                  double scale, std::string& error) {
    const auto j = codec::parseJson(content);
    if (!j.is_object()) {
        error = "the skeleton is not a JSON object";
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->atlas = std::move(atlas);
    const auto list = [&](const char* key) -> const nlohmann::json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array() && !it->is_object()) error = std::string("\"") + key + "\" has the wrong type";
        return &*it;
    };
    if (const auto* bones = list("bones"); bones && bones->is_array()) {
        for (const auto& b : *bones) {
            if (!b.is_object()) {
                error = "a bone must be an object";
                return nullptr;
            }
            BoneData bone;
            bone.name = text(b, "name", error);
            const std::string parent = text(b, "parent", error);
            if (!parent.empty()) {
                // The bone itself is not in the list yet, so only an earlier bone can be its
                // parent. updateWorldTransform relies on this: it works out the matrices in one
                // pass, parents before children.
                bone.parent = data->findBone(parent);
                if (bone.parent < 0 && error.empty())
                    error = "bone " + bone.name + ": parent " + parent + " comes later or not at all";
            }
            bone.x = number(b, "x", 0, error) * scale;
            bone.y = number(b, "y", 0, error) * scale;
            bone.rotation = number(b, "rotation", 0, error);
            bone.scaleX = number(b, "scaleX", 1, error);
            bone.scaleY = number(b, "scaleY", 1, error);
            if (bone.name.empty() && error.empty()) error = "a bone without a name";
            data->bones.push_back(bone);
        }
    }
    // From here on an empty error means that at least one bone exists, which makes index 0 valid
    // for a slot that names no bone.
    if (data->bones.empty() && error.empty()) error = "no bones";
    if (const auto* slots = list("slots"); slots && slots->is_array() && error.empty()) {
        for (const auto& s : *slots) {
            if (!s.is_object()) {
                error = "a slot must be an object";
                return nullptr;
            }
            SlotData slot;
            slot.name = text(s, "name", error);
            const std::string bone = text(s, "bone", error);
            slot.bone = bone.empty() ? 0 : data->findBone(bone);
            if (slot.bone < 0 && error.empty()) error = "slot " + slot.name + ": no bone " + bone;
            slot.region = text(s, "region", error);
            // A slot without a region shows the one that bears its own name.
            if (slot.region.empty()) slot.region = slot.name;
            slot.x = number(s, "x", 0, error) * scale;
            slot.y = number(s, "y", 0, error) * scale;
            slot.rotation = number(s, "rotation", 0, error);
            slot.scaleX = number(s, "scaleX", 1, error);
            slot.scaleY = number(s, "scaleY", 1, error);
            slot.width = number(s, "width", 0, error) * scale;
            slot.height = number(s, "height", 0, error) * scale;
            if (auto c = s.find("color"); c != s.end()) {
                if (!c->is_array() || c->size() < 3 || c->size() > 4) {
                    if (error.empty())
                        error = "slot " + slot.name + ": colour must be [r, g, b] or [r, g, b, a]";
                } else {
                    // Each entry is checked before any is read, because get<double>() throws on a
                    // value that is not a number.
                    for (const auto& v : *c)
                        if (!v.is_number() && error.empty())
                            error = "slot " + slot.name + ": colour must be numbers";
                    if (error.empty())
                        slot.color = {(*c)[0].get<double>(), (*c)[1].get<double>(), (*c)[2].get<double>(),
                                      c->size() == 4 ? (*c)[3].get<double>() : 1.0};
                }
            }
            data->slots.push_back(slot);
        }
    }
    if (const auto* skins = list("skins"); skins && skins->is_object() && error.empty()) {
        for (const auto& [name, map] : skins->items()) {
            if (!map.is_object()) {
                error = "skin " + name + " must map slots to regions";
                break;
            }
            for (const auto& [slot, region] : map.items())
                if (region.is_string()) data->skins[name][slot] = region.get<std::string>();
        }
    }
    if (const auto* anims = list("animations"); anims && anims->is_object() && error.empty()) {
        for (const auto& [name, a] : anims->items()) {
            Animation anim;
            anim.name = name;
            const auto bones = a.is_object() ? a.find("bones") : a.end();
            if (!a.is_object() || bones == a.end() || !bones->is_object()) {
                error = "animation " + name + " has no bones";
                break;
            }
            for (const auto& [boneName, t] : bones->items()) {
                BoneTimeline tl;
                tl.bone = data->findBone(boneName);
                if (tl.bone < 0 || !t.is_object()) {
                    error = "animation " + name + ": no bone " + boneName;
                    // Leaves the loop over this animation's bones only; the error set here makes
                    // the final check reject the data.
                    break;
                }
                if (auto r = t.find("rotate"); r != t.end())
                    tl.rotate = readKeys(*r, "angle", nullptr, 1, 0, error);
                if (auto r = t.find("translate"); r != t.end())
                    tl.translate = readKeys(*r, "x", "y", scale, 0, error);
                // Scale keys are factors on the setup scale, so a missing component means 1
                // (unchanged) where a missing shift means 0, and the size given to the loader does
                // not apply to them.
                if (auto r = t.find("scale"); r != t.end()) tl.scale = readKeys(*r, "x", "y", 1, 1, error);
                for (const auto* keys : {&tl.rotate, &tl.translate, &tl.scale})
                    if (!keys->empty()) anim.duration = std::max(anim.duration, keys->back().time);
                anim.timelines.push_back(std::move(tl));
            }
            // The latest key of any timeline sets the length unless the file states one. With
            // rotate keys up to 0.8 and translate keys up to 1.2 it is 1.2; a stated 2 holds the
            // last keys until 2 before a loop starts again.
            anim.duration = number(a, "duration", anim.duration, error);
            data->animations[name] = std::move(anim);
        }
    }
    if (!error.empty()) return nullptr;
    return data;
}

// Gives the first bone of that name, or -1. The search is linear; here it runs only while parsing,
// after which the index is used.
int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into this data's own table, so it must not outlive the data; AnimationState
// keeps a shared hold on the data for that reason.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// ---- Skeleton ----------------------------------------------------------------------------

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), group_(std::make_shared<Group>()) {
    // updateWorldTransform writes world_ and reads pose_ and images_ by index, so all three must
    // have their sizes before it runs.
    world_.resize(data_->bones.size());
    setToSetupPose();
    buildImages(nullptr);
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    pose_.resize(data_->bones.size());
    for (std::size_t i = 0; i < pose_.size(); ++i) {
        const BoneData& b = data_->bones[i];
        pose_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
}

// Starts again from the slots' own regions, so skins do not add up: a slot that only the former
// skin changed goes back to its default. The new images have no place until the transforms are
// applied, in the pose that stands. An unknown name changes nothing.
bool Skeleton::setSkin(const std::string& name) {
    auto it = data_->skins.find(name);
    if (it == data_->skins.end()) return false;
    buildImages(&it->second);
    updateWorldTransform();
    return true;
}

// Replaces the images, in slot order. A slot the skin does not mention keeps its own region; a
// null skin means the defaults.
void Skeleton::buildImages(const std::map<std::string, std::string>* skin) {
    for (auto& image : images_)
        if (image) image->removeSelf();
    // Stays parallel to the slots: one without a usable region keeps a null entry, which
    // updateWorldTransform skips.
    images_.assign(data_->slots.size(), nullptr);
    for (std::size_t i = 0; i < data_->slots.size(); ++i) {
        const SlotData& slot = data_->slots[i];
        std::string region = slot.region;
        if (skin)
            if (auto it = skin->find(slot.name); it != skin->end()) region = it->second;
        const AtlasRegion* r = data_->atlas ? data_->atlas->findRegion(region) : nullptr;
        if (!r || !r->sheet) continue;
        auto image = std::make_shared<Image>(r->sheet, r->frame, slot.width > 0 ? slot.width : r->width,
                                             slot.height > 0 ? slot.height : r->height);
        image->fillColor = slot.color;
        image->name = slot.name;
        group_->insert(image);
        images_[i] = image;
    }
}

// Must run after any change of the pose, of flipY or of the images; until then the images stand as
// they were.
void Skeleton::updateWorldTransform() {
    for (std::size_t i = 0; i < pose_.size(); ++i) {
        const BonePose& p = pose_[i];
        const Affine local = trs(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        const int parent = data_->bones[i].parent;
        // With the parent at x = 100 turned by 90 and the child at x = 10, the child's origin
        // lands at (100, 10).
        world_[i] = parent >= 0 ? world_[parent] * local : local;
    }
    // Images have y down; the data has y up. flipY turns the whole figure upright on screen.
    const Affine imageUp{1, 0, 0, -1, 0, 0};
    const Affine screen = flipY ? Affine{1, 0, 0, -1, 0, 0} : Affine{};
    for (std::size_t i = 0; i < images_.size(); ++i) {
        if (!images_[i]) continue;
        const SlotData& s = data_->slots[i];
        // Read from the right: the image is turned to y up, placed on its slot, carried by the
        // bone, then turned for the screen. With flipY the two flips cancel in the image itself
        // but not in its place: a slot 30 above an unturned root at the origin lands at y = -30,
        // upright. A turn of 90 in the data becomes -90 on screen.
        const Affine m = screen * world_[s.bone] * trs(s.x, s.y, s.rotation, s.scaleX, s.scaleY) * imageUp;
        Image& image = *images_[i];
        const double sx = std::hypot(m.a, m.b);
        image.x = m.tx;
        image.y = m.ty;
        image.xScale = sx;
        // The image takes only a place, a rotation and two scales, so the matrix is split up. The
        // determinant divided by the x scale gives the y scale with its sign, negative for a
        // mirrored image. Any skew, as from a turned bone under an unevenly scaled one, is not
        // carried over. A zero x scale gives 0 rather than a division by zero.
        image.yScale = sx > 0 ? (m.a * m.d - m.b * m.c) / sx : 0;
        image.rotation = std::atan2(m.b, m.a) / kDegrees;
    }
}

// ---- Animation ---------------------------------------------------------------------------

void sampleAnimation(const Animation& animation, const SkeletonData& data, double time, bool loop,
                     std::vector<BonePose>& pose) {
    // Writes only the channels that have keys and leaves the rest of pose as it came. Time 2.5 in
    // an animation of length 1 becomes 0.5 when looped and 1 when not, which holds the last pose.
    double t = time;
    if (animation.duration > 0)
        t = loop ? std::fmod(time, animation.duration) : std::min(time, animation.duration);
    for (const auto& tl : animation.timelines) {
        const BoneData& setup = data.bones[tl.bone];
        BonePose& p = pose[tl.bone];
        // Keys are relative to the setup pose, not to the pose passed in, so sampling again does
        // not add up. A setup rotation of 30 with a key of 15 gives 45; a setup scale of 2 with a
        // key of 0.5 gives 1.
        if (!tl.rotate.empty()) p.rotation = setup.rotation + valueAt(tl.rotate, t).a;
        if (!tl.translate.empty()) {
            const Key k = valueAt(tl.translate, t);
            p.x = setup.x + k.a;
            p.y = setup.y + k.b;
        }
        if (!tl.scale.empty()) {
            const Key k = valueAt(tl.scale, t);
            p.scaleX = setup.scaleX * k.a;
            p.scaleY = setup.scaleY * k.b;
        }
    }
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, double mix)
    : defaultMix(mix), data_(std::move(data)) {}

// Starts the animation from time 0, also when it is already playing. An unknown name returns false
// and leaves the track as it was.
bool AnimationState::setAnimationByName(int track, const std::string& name, bool loop) {
    const Animation* animation = data_->findAnimation(name);
    if (!animation) return false;
    Track& t = tracks_[track];
    // Must come before now is overwritten. Only one outgoing animation is kept: a change during a
    // mix drops the older one, and the new mix starts from what was coming in.
    t.previous = t.now;
    t.mixTime = 0;
    t.mixDuration = t.previous.animation ? defaultMix : 0;
    // apply divides by mixDuration whenever previous is set, so previous may stay only with a
    // positive duration.
    if (t.mixDuration <= 0) t.previous = {};
    t.now = {animation, loop, 0};
    return true;
}

// There is no fade out: at the next apply the bones go to the setup pose or to what other tracks
// give.
void AnimationState::clearTrack(int track) {
    tracks_.erase(track);
}

std::string AnimationState::current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.now.animation ? "" : it->second.now.animation->name;
}

// Moves the clocks only; the pose changes in apply. The outgoing animation keeps running while it
// is mixed out. With a mix of 0.2, an update of 0.1 leaves the mix halfway and a second one ends
// it.
void AnimationState::update(double seconds) {
    for (auto& [index, t] : tracks_) {
        t.now.time += seconds;
        if (!t.previous.animation) continue;
        t.previous.time += seconds;
        t.mixTime += seconds;
        if (t.mixTime >= t.mixDuration) t.previous = {};
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Sampling leaves channels without keys alone, so without this they would keep values from an
    // earlier animation.
    skeleton.setToSetupPose();
    auto& pose = skeleton.pose();
    for (const auto& [index, t] : tracks_) {
        if (!t.now.animation) continue;
        if (!t.previous.animation) {
            sampleAnimation(*t.now.animation, *data_, t.now.time, t.now.loop, pose);
            continue;
        }
        // Both sides start from what the tracks before this one produced, so a channel keyed in
        // only one of the two animations fades from or to that value instead of jumping.
        std::vector<BonePose> from = pose, to = pose;
        sampleAnimation(*t.previous.animation, *data_, t.previous.time, t.previous.loop, from);
        sampleAnimation(*t.now.animation, *data_, t.now.time, t.now.loop, to);
        // At 0.05 of a 0.2 mix f is 0.25, and an x going from 10 to 20 stands at 12.5.
        const double f = std::clamp(t.mixTime / t.mixDuration, 0.0, 1.0);
        for (std::size_t i = 0; i < pose.size(); ++i) {
            auto mix = [f](double a, double b) { return a + (b - a) * f; };
            pose[i] = {mix(from[i].x, to[i].x), mix(from[i].y, to[i].y),
                       mix(from[i].rotation, to[i].rotation), mix(from[i].scaleX, to[i].scaleX),
                       mix(from[i].scaleY, to[i].scaleY)};
        }
    }
}

// ---- Figure ------------------------------------------------------------------------------

void Figure::step(double seconds) {
    // A figure whose files failed to load has neither part and stays an empty group.
    if (!skeleton || !state) return;
    state->update(seconds);
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
}

// Ends the frame listener with the figure. The id is cleared so that a second call does not remove
// it again.
void Figure::markDeadInternal() {
    if (frameId) frame::removeListener(frameId);
    frameId = 0;
    Group::markDeadInternal();
}

// Returns a figure in every case: when loading fails it is already placed and named, but empty and
// without a frame listener, and the reason goes to the log.
std::shared_ptr<Figure> newFigure(const std::string& folder, const FigureOptions& o) {
    auto figure = std::make_shared<Figure>();
    display::place(o.parent, figure, o.x, o.y);
    figure->name = folder + "/skeleton.json";
    std::string error;
    auto atlas = Atlas::load(folder + "/skeleton.atlas", folder, error);
    auto data = atlas ? SkeletonData::load(folder + "/skeleton.json", atlas, o.scale, error) : nullptr;
    if (!data) {
        log::warn("skeleton", folder + ": " + error);
        return figure;
    }
    figure->skeleton = std::make_unique<Skeleton>(data);
    // The constructor has already placed the images without the flip; step(0) below places them
    // again with it.
    figure->skeleton->flipY = true;
    if (!o.skin.empty() && !figure->skeleton->setSkin(o.skin))
        log::warn("skeleton", folder + ": no skin " + o.skin);
    figure->insert(figure->skeleton->group());
    figure->state = std::make_unique<AnimationState>(data);
    // The result is not checked: with an unknown name the track stays empty and the figure stands
    // in its setup pose.
    figure->state->setAnimationByName(0, o.animation, true);
    // Poses the figure at time 0 at once, so it does not wait for the first frame event in the
    // setup pose.
    figure->step(0);
    figure->lastTime = loop::now();
    // The listener holds the figure weakly, so it does not keep it alive; raw is used only once
    // the check of self has passed.
    std::weak_ptr<DisplayObject> self = figure;
    Figure* raw = figure.get();
    figure->frameId = frame::addListener(
        [raw, self](const frame::FrameEvent&) {
            if (!isAlive(self)) return;
            const double now = loop::now();
            const double seconds = (now - raw->lastTime) / 1000;
            // Also moved on while isAnimation is off, so a figure switched on again continues
            // where it stopped instead of leaping over the pause.
            raw->lastTime = now;
            if (raw->isAnimation) raw->step(seconds);
        },
        self);
    return figure;
}

}  // namespace engine::skeleton
