/*
 * Prints masked debug lines, logs errors with their scene and call stack, and draws a small
 * performance overlay. An exception caught by runGuarded goes through reportError to appendError,
 * which masks and writes the entry and trims the log; reportError may then offer an upload, and a
 * successful upload of the error log empties it. Printed items take the same masking through
 * Item::text. Links to the rest of the client sit in two shared tables, `front` and `wired`, which
 * are read at the moment of use, so wiring may come late and its absence merely turns a feature
 * off.
 */
#include "gamelib/gDebug.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <malloc.h>
#ifdef CLIENT_HAVE_BACKTRACE
#include <backtrace.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/Display.h"
#include "engine/fs/Fs.h"
#include "engine/render/Texture.h"
#include "engine/scene/Composer.h"
#include "engine/system/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Frame.h"
#include "gamelib/fix.h"
#include "tools/timelib.h"

namespace gDebug {
namespace {

// setFrontend replaces this table as a whole, so a member left empty in the new value goes back to
// its fallback.
Frontend front;
// The rest of the client as start-up wires it: what a member of `front` falls back to.
Frontend wired;

// Chooses for one member at a time. The result refers into the global tables and is still empty
// when neither side is set, so callers test it before calling.
template <class F>
const F& pick(const F& own, const F& link) {
    return own ? own : link;
}

constexpr const char* kMasked = "***";

bool isWordChar(char c) {
    // The cast matters: passing a negative char to isalnum is undefined, and bytes of UTF-8 text
    // can be negative where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// End of the value that starts at `at`: a quoted text to its closing quote, a JSON object or
// list to its matching bracket, anything else to the next delimiter.
std::size_t valueEnd(std::string_view text, std::size_t at) {
    const std::size_t n = text.size();
    if (at >= n) return n;
    const char first = text[at];
    if (first == '"' || first == '\'') {
        for (std::size_t i = at + 1; i < n; ++i) {
            // A backslash skips the next character, so an escaped quote does not end the value. A
            // quote that is never closed takes everything up to the end of the text.
            if (text[i] == '\\')
                ++i;
            else if (text[i] == first)
                return i + 1;
        }
        return n;
    }
    if (first == '{' || first == '[') return codec::scanNesting(text, at, SIZE_MAX).end;
    // For "token=abc&x=1" the value stops at the "&", so x=1 stays readable.
    std::size_t i = at;
    while (i < n && std::string_view(",;&}] \t\r\n\"'").find(text[i]) == std::string_view::npos) ++i;
    return i;
}

std::string documentsFile(const char* name) {
    return engine::paths::document(name);
}

// A source file below the client's root folder, as developers know the files.
std::string sourceName(std::string_view file) {
    // The roots are tried in this order and the last occurrence counts:
    // "/src/client/gamelib/fix.cpp" becomes "gamelib/fix.cpp". A path below none of them keeps
    // just its file name.
    for (std::string_view root : {"/client/", "/engine/", "/tests/"}) {
        auto at = file.rfind(root);
        if (at != std::string_view::npos) return std::string(file.substr(at + root.size()));
    }
    auto slash = file.rfind('/');
    return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

bool printingOn() {
    const auto& canPrint = pick(front.canPrint, wired.canPrint);
    if (!canPrint) return false;
    // An empty optional means the switch is not loaded yet, and it counts as off just like a value
    // other than 1.
    auto flag = canPrint();
    return flag && *flag == 1;
}

bool operatorOrTester() {
    const auto& is = pick(front.isOperatorOrTester, wired.isOperatorOrTester);
    return is && is();
}

void uploadFile(const std::string& name, std::function<void(bool ok)> done) {
    // Without an upload function nothing happens and `done` is not called.
    if (const auto& upload = pick(front.upload, wired.upload)) upload(name, std::move(done));
}

std::string demangled(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. A name that
    // is not a mangled one, such as main, is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

#ifdef CLIENT_HAVE_BACKTRACE
// The compiler's libbacktrace reads the binary's own debug information: function names (also
// of inlined and file-local functions), files and lines; without debug information, the names
// of the symbol table.
constexpr int kMaxFrames = 64;

// Travels through libbacktrace's void* argument: addFrame needs the state for symbol lookups and
// the count to stop at kMaxFrames.
struct Frames {
    backtrace_state* state = nullptr;
    std::string text;
    int count = 0;
};

backtrace_state* traceState() {
    // Created on the first call and kept, since libbacktrace offers no way to free a state and
    // reuses the debug information it has read. The 1 allows use from several threads.
    static backtrace_state* state = backtrace_create_state(nullptr, 1, nullptr, nullptr);
    return state;
}

// Called once per frame by backtrace_full, inlined calls included; a return value other than 0
// stops the walk.
int addFrame(void* data, uintptr_t pc, const char* file, int line, const char* function) {
    auto& frames = *static_cast<Frames*>(data);
    if (pc == static_cast<uintptr_t>(-1)) return 1;  // the outermost frame's end mark
    std::string name;
    if (function) {
        name = demangled(function);
    } else {
        // Without a function name from the debug information the symbol table is asked, and if
        // that has none either, the bare address is printed.
        backtrace_syminfo(
            frames.state, pc,
            [](void* out, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
                if (symbol) *static_cast<std::string*>(out) = demangled(symbol);
            },
            [](void*, const char*, int) {}, &name);
    }
    if (name.empty()) {
        char address[32];
        std::snprintf(address, sizeof address, "0x%llx", static_cast<unsigned long long>(pc));
        name = address;
    }
    frames.text += "\n\t" + name;
    if (file) frames.text += " (" + sourceName(file) + ":" + std::to_string(line) + ")";
    return ++frames.count >= kMaxFrames ? 1 : 0;
}
#endif

std::string demangleFrame(const char* symbol) {
    // glibc form: binary(mangled+0xoff) [0xaddr]
    std::string s(symbol);
    auto open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
    // "app(_Z3foov+0x12) [0x40]" becomes "app(foo()+0x12) [0x40]". A frame without a symbol,
    // "app(+0x12) [0x40]", has nothing to demangle and is returned as it is.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    return s.substr(0, open + 1) + demangled(s.substr(open + 1, plus - open - 1).c_str()) + s.substr(plus);
}

// Keeps the newest entries within the limit; an entry starts with "\n[".
void trimErrorLog(const std::string& path) {
    auto attrs = engine::fs::attributes(path);
    if (!attrs || attrs->size <= kErrorLogLimit) return;
    auto content = engine::fs::readFile(path);
    if (!content) return;
    std::string_view tail(*content);
    // The cut usually lands inside an entry, so the tail then moves on to the next entry start.
    // With 1,050,000 bytes the first 1,424 go, plus the rest of the entry they cut into. If no
    // start is found the file becomes empty.
    tail.remove_prefix(tail.size() - kErrorLogLimit);
    auto start = tail.find("\n[");
    tail = start == std::string_view::npos ? std::string_view{} : tail.substr(start);
    engine::fs::writeFileAtomic(path, tail);
}

std::string heapKilobytes() {
    // mallinfo2 counts in size_t, whereas the int fields of the older mallinfo wrap on large
    // heaps.
    struct mallinfo2 info = mallinfo2();
    return numlib::toText(static_cast<double>(info.uordblks) / 1024.0);
}

}  // namespace

void setFrontend(Frontend frontend) {
    front = std::move(frontend);
}

void wire(Frontend links) {
    wired = std::move(links);
}

bool isPrinting() {
    return printingOn();
}

void init() {
    engine::fs::writeFile(documentsFile(kOutputFile), "");
}

// Matches anywhere in the lower-cased name, so "accessToken" and "PWD" are both secret, and so is
// a harmless "tokenCount".
bool isSecretKey(std::string_view key) {
    std::string lower(key);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"pwd", "passw", "token", "session"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// One pass: every character is looked at a bounded number of times, whatever the text.
std::string maskText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        const bool quoted = c == '"' || c == '\'';
        if (!quoted && !isWordChar(c)) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t wordStart = quoted ? i + 1 : i;
        std::size_t wordEnd = wordStart;
        while (wordEnd < n && isWordChar(text[wordEnd])) ++wordEnd;
        std::size_t keyEnd = wordEnd;
        if (quoted) {
            // Covers an apostrophe as in "can't", an empty pair of quotes, and a quoted text of
            // more than one word.
            if (wordEnd == wordStart || wordEnd >= n || text[wordEnd] != c) {
                // Not a quoted name: the quote is ordinary text, the word is read on its own.
                out += c;
                ++i;
                continue;
            }
            ++keyEnd;
        }
        out.append(text, i, keyEnd - i);
        std::size_t at = keyEnd;
        while (at < n && isBlank(text[at])) ++at;
        if (at < n && (text[at] == ':' || text[at] == '=') &&
            isSecretKey(text.substr(wordStart, wordEnd - wordStart))) {
            ++at;
            while (at < n && isBlank(text[at])) ++at;
            out.append(text, keyEnd, at - keyEnd);
            const std::size_t end = valueEnd(text, at);
            const bool quotedValue = at < n && (text[at] == '"' || text[at] == '\'');
            if (quotedValue) out += text[at];
            out += kMasked;
            // Repeats the opening quote as the closing one, so the masked text keeps its quoted
            // form.
            if (quotedValue) out += text[at];
            i = end;
            continue;
        }
        // Only the name is consumed here. The value of an ordinary key is scanned in turn, so
        // secret names nested inside it are still found.
        i = keyEnd;
    }
    return out;
}

namespace {
nlohmann::json maskJsonAt(const nlohmann::json& value, std::size_t depth) {
    // Parsed values nest at most kMaxJsonDepth deep; anything built deeper is not walked further.
    if (depth > codec::kMaxJsonDepth) return kMasked;
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        // A secret key hides its whole value, be it a number, list or object, without walking into
        // it.
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] =
                isSecretKey(it.key()) ? nlohmann::json(kMasked) : maskJsonAt(it.value(), depth + 1);
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : value) out.push_back(maskJsonAt(v, depth + 1));
        return out;
    }
    if (value.is_string()) return maskText(std::string_view(value.get_ref<const std::string&>()));
    return value;
}
}  // namespace

nlohmann::json maskJson(const nlohmann::json& value) {
    return maskJsonAt(value, 1);
}

std::optional<std::string> Item::text() const {
    if (const auto* view = std::get_if<std::string_view>(&value_)) return maskText(*view);
    // Owned strings come from the bool and number constructors alone, so there is nothing to mask.
    if (const auto* owned = std::get_if<std::string>(&value_)) return *owned;
    // The replace handler matters for strings with invalid UTF-8: the default one would throw out
    // of the print call.
    if (const auto* json = std::get_if<const nlohmann::json*>(&value_))
        return maskJson(**json).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return std::nullopt;
}

void print(std::initializer_list<Item> items, std::source_location where) {
    if (!printingOn()) return;
    std::string line = sourceName(where.file_name()) + "   " + std::to_string(where.line()) + " >>>  \t";
    std::string console = line;
    bool fileLineEnded = false;
    for (const Item& item : items) {
        const auto masked = item.text();
        const std::string text = masked ? *masked : "nil";
        console += text + "\t";
        // Items "a", absent, "b" show as a, nil, b on the console, while the file line ends after
        // a.
        if (!masked) fileLineEnded = true;
        if (!fileLineEnded) line += text + "\t";
    }
    std::fprintf(stdout, "%s\n", console.c_str());
    std::fflush(stdout);
    engine::fs::appendFile(documentsFile(kOutputFile), line + "\n");
}

void print(const Item& item, std::source_location where) {
    // Passes `where` on; without it the default argument would name this line instead of the
    // caller's.
    print({item}, where);
}

std::string traceback() {
#ifdef CLIENT_HAVE_BACKTRACE
    if (auto* state = traceState()) {
        Frames frames{state, "\nstack traceback:", 0};
        // Skips this function.
        backtrace_full(
            state, 1, addFrame, [](void*, const char*, int) {}, &frames);
        if (frames.count > 0) return frames.text + "\n";
    }
#endif
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    // backtrace_symbols returns one malloc block holding the array and its strings, so a single
    // free releases it all. If it returns null, each frame prints as "?".
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, n), std::free);
    std::string out = "\nstack traceback:";
    // Frame 0 is this function.
    for (int i = 1; i < n; ++i)
        out += "\n\t" + (symbols ? demangleFrame(symbols.get()[i]) : std::string("?"));
    return out + "\n";
}

namespace {
void appendError(const std::string& message, const std::string& trace) {
    const std::string path = documentsFile(kErrorFile);
    const auto& currentScene = pick(front.currentScene, wired.currentScene);
    const std::string scene = currentScene ? currentScene() : engine::composer::getSceneName("current");
    // The leading "\n[" is what trimErrorLog searches for to find entry starts; change the two
    // together.
    const std::string entry = "\n[" +
                              engine::clock::formatLocal("%Y-%m-%d %H:%M:%S", engine::clock::epochSeconds()) +
                              "]\t" + scene + "\t" + maskText(message) + maskText(trace);
    if (engine::fs::appendFile(path, entry)) trimErrorLog(path);
}
}  // namespace

void writeError(const std::string& message) {
    appendError(message, "\n");
}

bool reportError(const std::string& message, const std::string& trace) {
    // Logged before the checks below, so the entry is written for every account, whether or not an
    // upload is offered.
    appendError(message, trace);

    const auto& askQuestion = pick(front.askQuestion, wired.askQuestion);
    if (!operatorOrTester() || !askQuestion) return false;
    askQuestion({kUploadQuestion}, [] {
        uploadFile(kOutputFile, [](bool) {});
        // The error log is emptied only once its own upload has succeeded; after a failure its
        // entries stay for a later try.
        uploadFile(kErrorFile, [](bool ok) {
            if (ok) cleanError();
        });
    });
    return true;
}

bool runGuarded(std::string_view what, const std::function<void()>& turn) {
    // With what = "timer" and an exception text "bad index" the entry reads "timer: bad index".
    std::string message = what.empty() ? std::string() : std::string(what) + ": ";
    try {
        turn();
        return true;
    } catch (const std::exception& e) {
        message += e.what();
    } catch (...) {
        message += "unknown error";
    }
    // appendError masks its own copy, so the message has to be masked again for the engine's log.
    if (!reportError(message, traceback())) engine::log::warn("error", maskText(message));
    return false;
}

bool runGuarded(const std::function<void()>& turn) {
    return runGuarded({}, turn);
}

void installGuard() {
    // The lambda selects one of the two runGuarded overloads and drops its bool result.
    engine::loop::setGuard(
        [](std::string_view what, const std::function<void()>& fn) { runGuarded(what, fn); });
}

void cleanError() {
    engine::fs::writeFile(documentsFile(kErrorFile), "");
}

engine::GroupPtr createSystemInfo() {
    auto group = engine::display::newGroup();
    group->name = "systemInfo";
    group->alpha = 0.7;
    double y = 10;
    std::shared_ptr<engine::Text> texts[3];
    const char* const labels[] = {"内存:", "纹理:", "帧数:"};
    for (int i = 0; i < 3; ++i) {
        engine::TextOptions opts;
        opts.parent = group.get();
        opts.text = labels[i];
        opts.font = engine::kSystemFont;
        opts.fontSize = 24;
        opts.x = 10;
        opts.y = y;
        texts[i] = fix::newText(opts);
        texts[i]->anchorX = 0;
        texts[i]->anchorY = 0;
        y += texts[i]->height();
    }
    // Held by shared_ptr so that the counts outlive this function and are common to all copies of
    // the frame handler.
    struct Counter {
        int frames = 0;
        double lastUpdate = 0;
    };
    auto counter = std::make_shared<Counter>();
    counter->lastUpdate = engine::clock::msSinceStart();
    // Weak references keep the handler from prolonging the life of the texts; once one of them is
    // gone, the handler returns early.
    std::weak_ptr<engine::Text> memory = texts[0], texture = texts[1], rate = texts[2];
    timelib::onFrame(group, [memory, texture, rate, counter](const engine::frame::FrameEvent& e) {
        auto m = memory.lock(), t = texture.lock(), r = rate.lock();
        if (!m || !t || !r) return;
        m->setText("内存：" + heapKilobytes());
        const double bytes =
            static_cast<double>(front.textureBytes ? front.textureBytes() : engine::render::textureBytes());
        t->setText("纹理：" + numlib::toText(bytes / 1000000) + "   mb");
        // Memory and texture texts change every frame, but the frame count is shown and restarted
        // only after more than 1000 ms, so the rate text keeps its bare label until then.
        if (e.time - counter->lastUpdate > 1000) {
            r->setText("帧数：" + std::to_string(counter->frames));
            counter->lastUpdate = e.time;
            counter->frames = 0;
        } else {
            ++counter->frames;
        }
    });
    return group;
}

}  // namespace gDebug
