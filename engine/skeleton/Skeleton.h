#pragma once
// Skeletal figures in a small format of our own (docs/engine-widgets.md): an atlas text file
// naming regions of page images, and a skeleton JSON with bones, slots (one atlas region each,
// drawn in slot order) and animations keyframing bone rotation, translation and scale with
// linear interpolation. Only looping figures are shown with it; no events, no meshes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/time/Frame.h"

namespace engine::skeleton {

struct AtlasRegion {
    std::string name;
    SheetPtr sheet;
    int frame = 0;  // position in the page's sheet
    int width = 0, height = 0;
};

class Atlas {
  public:
    // Page images are read from `imageDir` (absolute, or a resource folder); null with
    // `error` set when the text cannot be read or names a page that does not load.
    static std::shared_ptr<Atlas> load(const std::string& atlasPath, const std::string& imageDir,
                                       std::string& error);
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& imageDir,
                                        std::string& error);
    const AtlasRegion* findRegion(const std::string& name) const;
    std::size_t regionCount() const { return regions_.size(); }

  private:
    std::map<std::string, AtlasRegion> regions_;
};

// Data space: y up, rotations in degrees counter-clockwise.
struct BoneData {
    std::string name;
    int parent = -1;  // index into bones, parents come first
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string region;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    double width = 0, height = 0;  // 0 = the region's size (times the reading scale)
    Color color{1, 1, 1, 1};
};

struct Key {
    double time = 0;      // seconds
    double a = 0, b = 0;  // angle, or x and y
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Key> rotate, translate, scale;
};

struct Animation {
    std::string name;
    double duration = 0;
    std::vector<BoneTimeline> timelines;
};

class SkeletonData {
  public:
    // `scale` multiplies positions, translations and sizes. Null with `error` set on a bad file.
    static std::shared_ptr<SkeletonData> load(const std::string& jsonPath, std::shared_ptr<Atlas> atlas,
                                              double scale, std::string& error);
    static std::shared_ptr<SkeletonData> parse(const std::string& text, std::shared_ptr<Atlas> atlas,
                                               double scale, std::string& error);
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::map<std::string, Animation> animations;
    // Skin name -> slot name -> region name.
    std::map<std::string, std::map<std::string, std::string>> skins;
    std::shared_ptr<Atlas> atlas;
    int findBone(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
};

struct BonePose {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    // The group the slots are drawn in (one image per slot with a region).
    const GroupPtr& group() const { return group_; }
    const SkeletonData& data() const { return *data_; }
    // The data's y axis points up, the screen's down: flipY shows it upright.
    bool flipY = false;
    bool setSkin(const std::string& name);
    void setToSetupPose();
    std::vector<BonePose>& pose() { return pose_; }
    const std::vector<BonePose>& pose() const { return pose_; }
    // Computes every bone's world transform from the pose and places the slot images.
    void updateWorldTransform();
    // World transform of a bone (data space), valid after updateWorldTransform.
    const DisplayObject::Affine& boneWorld(int bone) const { return world_[bone]; }
    // The image of a slot (null when its region is missing).
    const std::shared_ptr<Image>& slotImage(int slot) const { return images_[slot]; }

  private:
    void buildImages(const std::map<std::string, std::string>* skin);

    std::shared_ptr<const SkeletonData> data_;
    GroupPtr group_;
    std::vector<BonePose> pose_;
    std::vector<DisplayObject::Affine> world_;
    std::vector<std::shared_ptr<Image>> images_;
};

// Plays animations on tracks (higher tracks apply over lower ones); changing the animation of
// a track crossfades from the old one over the mix time.
class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data, double defaultMix = 0.2);
    double defaultMix;
    // False (and nothing changes) for an unknown name.
    bool setAnimationByName(int track, const std::string& name, bool loop);
    void clearTrack(int track);
    // Seconds.
    void update(double seconds);
    void apply(Skeleton& skeleton) const;
    // The animation playing on a track, "" for none.
    std::string current(int track = 0) const;

  private:
    struct Entry {
        const Animation* animation = nullptr;
        bool loop = false;
        double time = 0;
    };
    struct Track {
        Entry now, previous;
        double mixTime = 0, mixDuration = 0;
    };
    std::shared_ptr<const SkeletonData> data_;
    std::map<int, Track> tracks_;
};

// Pose of an animation at `time` (seconds; looped or held at the end) laid over `pose`.
void sampleAnimation(const Animation& animation, const SkeletonData& data, double time, bool loop,
                     std::vector<BonePose>& pose);

// A looping figure: a group holding the skeleton's group, advanced every frame by the loop
// clock while `isAnimation`. From "<folder>/skeleton.atlas" and "<folder>/skeleton.json".
class Figure : public Group {
  public:
    const char* typeName() const override { return "figure"; }
    std::unique_ptr<Skeleton> skeleton;  // null when the files did not load
    std::unique_ptr<AnimationState> state;
    bool isAnimation = true;
    // Advances the state by `seconds`, applies it and updates the pose.
    void step(double seconds);
    void markDeadInternal() override;
    frame::FrameListenerId frameId = 0;
    double lastTime = 0;
};

struct FigureOptions {
    Group* parent = nullptr;
    double x = 0, y = 0;
    double scale = 1;
    std::string skin{};
    std::string animation = "idle";  // started looping; absent names leave the setup pose
};

// `folder` is a resource folder ("assets/bone/lvUp") or absolute. A missing or bad file gives
// an empty figure (no skeleton) and a log line, never a failure.
std::shared_ptr<Figure> newFigure(const std::string& folder, const FigureOptions& options = {});

}  // namespace engine::skeleton
