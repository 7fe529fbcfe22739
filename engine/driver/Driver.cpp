/*
 * Reads a script line by line and turns each step into calls on the loop, the input layer, the
 * stage and the renderer. A file is loaded whole and handed to the text runner, which stops at the
 * first step that gives a reason for failing. The hooks sit in one process-wide object and are
 * looked up while a step runs, so a newly set handler counts from the next step on. Neither the
 * stage nor the virtual clock is reset between steps or runs.
 */
#include "engine/driver/Driver.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine::driver {
namespace {

struct Hooks {
    TypeHandler type;
    std::vector<TextReader> readers;
    ScreenshotHandler screenshot;
};

Hooks& hooks() {
    static Hooks& h = *new Hooks;  // never destroyed: see loop::shutdown()
    return h;
}

// The result points into the caller's buffer and lives no longer than it. Cutting '\r' at the end
// lets scripts with CRLF line ends work, since getline leaves that character in place.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// First word and the rest of the line after it.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    // Trimming first means the word is empty only when the whole input is blank. "tap 375 667"
    // gives "tap" and "375 667"; splitting that rest again gives "375" and "667".
    s = trim(s);
    const size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) return {s, {}};
    return {s.substr(0, end), trim(s.substr(end))};
}

std::optional<double> number(std::string_view s) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "375px" is no number, and neither is an empty view.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

ObjectPtr findNode(std::string_view path) {
    return stage()->findPath(path);
}

std::optional<std::string> shownText(DisplayObject& node) {
    const auto& readers = hooks().readers;
    // Newest first lets a later reader override an earlier one. An empty string is an answer too
    // and ends the search; only nullopt passes the node on.
    for (auto it = readers.rbegin(); it != readers.rend(); ++it)
        if (auto text = (*it)(node)) return text;
    if (auto* text = dynamic_cast<Text*>(&node)) return text->text();
    return std::nullopt;
}

// Waits go through advanceWaiting: the virtual clock never outruns a reply on the wire, and
// the reply is delivered in its frame's Network phase as in the window.
void oneFrame() {
    loop::advanceWaiting(loop::kFrameMs);
}

// Runs one step; "" when it passed, else why it failed.
std::string runStep(std::string_view command, std::string_view rest, const std::string& shotsDir) {
    if (command == "wait") {
        const auto ms = number(rest);
        if (!ms || *ms < 0) return "wait needs a number of milliseconds";
        loop::advanceWaiting(*ms);
        return {};
    }
    if (command == "tap") {
        if (rest.empty()) return "tap needs a node path or x y";
        const auto [first, second] = splitWord(rest);
        const auto x = number(first), y = number(second);
        // Both words must be numbers to make a point. Otherwise the whole rest is one path, so
        // node names with spaces work here, and "tap 375" looks for a node named 375.
        if (x && y) {
            input::tapAt(*x, *y);
        } else {
            auto node = findNode(rest);
            if (!node) return "no node " + std::string(rest);
            if (!input::tapObject(node)) return std::string(rest) + " is not on the stage";
        }
        oneFrame();
        return {};
    }
    if (command == "type" || command == "expect") {
        // The path ends at the first blank, unlike in tap. The text keeps its inner spaces but not
        // its outer ones; with no text, expect compares against an empty string.
        const auto [path, text] = splitWord(rest);
        if (path.empty()) return std::string(command) + " needs a node path";
        auto node = findNode(path);
        if (!node) return "no node " + std::string(path);
        if (command == "expect") {
            const auto shown = shownText(*node);
            if (!shown) return std::string(path) + " shows no text";
            if (*shown != text) return "shows \"" + *shown + "\"";
            return {};
        }
        // Calling an empty std::function would throw, so the step fails with its own reason
        // instead.
        if (!hooks().type) return "no text input is available";
        if (!hooks().type(*node, std::string(text))) return std::string(path) + " takes no text";
        oneFrame();
        return {};
    }
    if (command == "shot") {
        const std::string name(rest);
        // The empty test must come before front(), which needs at least one character. The leading
        // dot rules out a bare ".png" as well.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.front() == '.' ||
            !name.ends_with(".png"))
            return "shot needs a file name ending in .png, without folders";
        const std::filesystem::path dir(shotsDir.empty() ? std::string(".") : shotsDir);
        // With an error code create_directories does not throw; the step's outcome rests on the
        // screenshot call alone.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / name).string();
        const auto& take = hooks().screenshot;
        if (!(take ? take(file) : render::screenshot(file))) return "cannot write " + file;
        return {};
    }
    return "unknown step";
}

}  // namespace

Result runScriptText(const std::string& text, const std::string& shotsDir) {
    Result result;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view view = line;
        if (number == 1 && view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);  // UTF-8 mark
        view = trim(view);
        if (view.empty() || view.front() == '#') continue;
        ++result.steps;
        const auto [command, rest] = splitWord(view);
        std::string why;
        // The hooks are the client's code: a failing one fails its step, not the run.
        if (!loop::guarded("script step", [&] { why = runStep(command, rest, shotsDir); }))
            why = "the step failed with an error";
        if (!why.empty()) {
            result.ok = false;
            result.failedStepLine = number;
            result.message = "line " + std::to_string(number) + ": " + std::string(view) + ": " + why;
            return result;
        }
    }
    return result;
}

Result runScriptFile(const std::string& path, const std::string& shotsDir) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, 0, "cannot read script " + path, 0};
    std::ostringstream text;
    text << in.rdbuf();
    return runScriptText(text.str(), shotsDir);
}

Result runScript(const std::string& pathOrText, const std::string& shotsDir) {
    std::error_code ec;
    // A single line such as "wait 500" runs as text unless a regular file has that very name. The
    // error code makes a failed lookup count as "no file" instead of throwing.
    if (pathOrText.find('\n') == std::string::npos && std::filesystem::is_regular_file(pathOrText, ec))
        return runScriptFile(pathOrText, shotsDir);
    return runScriptText(pathOrText, shotsDir);
}

void setTypeHandler(TypeHandler handler) {
    hooks().type = std::move(handler);
}
void addTextReader(TextReader reader) {
    // shownText calls the readers without testing them, so an empty one must not get into the
    // list.
    if (reader) hooks().readers.push_back(std::move(reader));
}
void setScreenshotHandler(ScreenshotHandler handler) {
    hooks().screenshot = std::move(handler);
}
void resetHooks() {
    hooks() = {};
}

}  // namespace engine::driver
