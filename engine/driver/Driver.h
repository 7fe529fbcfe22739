#pragma once
// The scripted driver: runs a whole road through the headless client, one step a line.
//
//   # comment                 blank lines and lines starting with '#' are skipped
//   wait 500                  advance the virtual clock by 500 ms (loop::advanceWaiting)
//   tap gRoute/btnEnter       tap the centre of the node at that path (names from the stage)
//   tap 375 667               tap a content point
//   type gLogin/txtName 张三   type the rest of the line into the node (through the type handler)
//   expect gTop/txtGold 1000  the node shows exactly the rest of the line
//   shot login.png            write a screenshot into the shots folder
//
// tap and type run one frame after the input, so that its handlers have run when the next step
// starts; everything else they cause needs a wait, as it would for a player.
#include <functional>
#include <optional>
#include <string>

namespace engine {
class DisplayObject;
}

namespace engine::driver {

struct Result {
    bool ok = true;
    int failedStepLine = 0;  // 1-based line of the failed step, 0 when none (or no script)
    std::string message;     // names the step and why it failed
    int steps = 0;           // steps run, the failed one included
};

// A script file when `pathOrText` names one (and holds no line break), else the script text.
Result runScript(const std::string& pathOrText, const std::string& shotsDir = "");
Result runScriptText(const std::string& text, const std::string& shotsDir = "");
Result runScriptFile(const std::string& path, const std::string& shotsDir = "");

// Text input: the text-field widget plugs in here; true when the node took the text.
using TypeHandler = std::function<bool(DisplayObject& node, const std::string& text)>;
void setTypeHandler(TypeHandler handler);

// What a node shows, for widgets that are not an engine::Text themselves (absent: not mine).
// Readers are asked before the plain Text check, newest first.
using TextReader = std::function<std::optional<std::string>(DisplayObject& node)>;
void addTextReader(TextReader reader);

// Screenshots; the default draws the stage offscreen into a PNG.
using ScreenshotHandler = std::function<bool(const std::string& path)>;
void setScreenshotHandler(ScreenshotHandler handler);

// Back to the defaults (no type handler, no readers, the offscreen screenshot).
void resetHooks();

}  // namespace engine::driver
