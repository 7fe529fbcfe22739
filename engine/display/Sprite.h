#pragma once
// Animated images: sequences of sheet frames advanced by the frame clock.
// Events: "sprite" with phase "began" (first frame after play), "next" (frame changed),
// "loop" (a run finished and another starts), "ended" (the last run finished).
#include "engine/display/Image.h"

namespace engine {

struct SpriteSequence {
    std::string name{};
    // Either a frame list (sheet positions 1..n) or start/count.
    std::vector<int> frames{};
    int start = 1, count = 1;
    double time = 0;                        // ms per run of all frames; 0 = 30 frames per second
    int loopCount = 0;                      // runs to play; 0 = for ever
    std::string loopDirection = "forward";  // or "bounce" (1..n..2, then again)
    SheetPtr sheet{};                       // null = the sprite's sheet
};

class Sprite : public Image {
  public:
    Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences);
    const char* typeName() const override { return "sprite"; }

    void play();
    void pause();
    // Switches sequence (unknown names are ignored); shows its first frame, stopped.
    void setSequence(const std::string& name);
    // Shows frame 1..numFrames of the current sequence; playing continues from there.
    void setFrame(int position);
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_ + 1; }
    int numFrames() const;
    const std::string& sequence() const;
    double timeScale = 1;

    // Width and height follow the current frame.
    void setWidth(double) override {}
    void setHeight(double) override {}

    // Engine internal: advance to the clock reading; false once it stopped playing.
    bool updateInternal(double now);

  private:
    int sheetFrameAt(int index) const;
    void show(int index);
    double frameMs() const;
    int cycleLength() const;
    const SpriteSequence* seq() const;

    std::vector<SpriteSequence> sequences_;
    size_t current_ = 0;
    bool playing_ = false;
    bool pendingBegan_ = false;
    bool finished_ = false;
    double startTime_ = 0;  // clock reading at which step 0 began
    double pausedAt_ = 0;   // elapsed steps time when paused
    long long step_ = 0;    // frames advanced since start (for loop counting)
    int frame_ = 0;         // 0-based index within the sequence
};

namespace display {
// Null when the sheet is null or no sequence is given.
std::shared_ptr<Sprite> newSprite(Group* parent, const SheetPtr& sheet,
                                  std::vector<SpriteSequence> sequences);
}  // namespace display

}  // namespace engine
