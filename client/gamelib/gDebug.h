#pragma once
// Diagnostics for developers and testers: the debug print (console and "output.txt", only in
// plain mode), the error log "error.txt" with time, scene and trace of every error that escapes
// a turn of the main loop, the upload offer for operator and test accounts, and the
// performance overlay.
//
// Every printed item is masked first: values of password, token and session fields never reach
// the console or a file, whatever their form (JSON, key=value).
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/DisplayObject.h"
#include "util/numlib.h"

namespace gDebug {

inline constexpr const char* kOutputFile = "output.txt";
inline constexpr const char* kErrorFile = "error.txt";
// "error.txt" keeps its newest entries within this size.
inline constexpr std::uint64_t kErrorLogLimit = 1024 * 1024;
inline constexpr const char* kUploadQuestion = "异常出现，是否提交错误信息？";

// What the log uses of the rest of the client. Empty members fall back to what start-up wired
// (`wire`: the runtime state's switches, the request queue's upload); start-up also sets the text
// dialog (without it no upload is offered).
struct Frontend {
    // canPrint; absent: not loaded yet (nothing is printed).
    std::function<std::optional<int>()> canPrint;
    // isOperation or isTestAccount is 1.
    std::function<bool()> isOperatorOrTester;
    // Full name of the current scene; the scene manager's when not given.
    std::function<std::string()> currentScene;
    // The two-button text dialog; onConfirm runs on its OK button.
    std::function<void(const std::vector<std::string>& lines, std::function<void()> onConfirm)> askQuestion;
    // Uploads a documents file; done(true) when the upload succeeded.
    std::function<void(const std::string& fileName, std::function<void(bool ok)> done)> upload;
    // Texture memory in use, in bytes. Default: the engine's texture accounting.
    std::function<std::uint64_t()> textureBytes;
};
void setFrontend(Frontend frontend);
// The higher layers' part, wired once by start-up (startup::wire).
void wire(Frontend links);

// The debug print is on (canPrint is 1).
bool isPrinting();

// One printed item. Absent (std::nullopt) ends the line of "output.txt" there; the console
// still shows the rest. Items refer to their values (they live for the print call) and turn
// them into masked text only when printing is on: with printing off a print costs nothing.
class Item {
  public:
    Item(std::nullopt_t) {}
    Item(const char* text) : value_(text ? Value(std::string_view(text)) : Value()) {}
    Item(std::string_view text) : value_(text) {}
    Item(const std::string& text) : value_(std::string_view(text)) {}
    Item(bool v) : value_(std::string(v ? "true" : "false")) {}
    template <class T>
    requires(std::integral<T> || std::floating_point<T>) Item(T v) : value_(numlib::toText(v)) {}
    Item(const nlohmann::json& value) : value_(&value) {}
    template <class T>
    Item(const std::optional<T>& v) : Item(v ? Item(*v) : Item(std::nullopt)) {}

    bool absent() const { return std::holds_alternative<std::monostate>(value_); }
    // The masked text of the item; absent for an absent item.
    std::optional<std::string> text() const;

  private:
    using Value = std::variant<std::monostate, std::string_view, std::string, const nlohmann::json*>;
    Value value_;
};

// Empties "output.txt" for this run. Start-up calls it when it loads the module.
void init();

// The debug print: in plain mode only, writes the caller's place and the items to the console
// and appends them as one line to "output.txt".
void print(std::initializer_list<Item> items, std::source_location where = std::source_location::current());
void print(const Item& item, std::source_location where = std::source_location::current());

// Masks the values of password, token and session fields (names holding "pwd", "passw",
// "token" or "session", any case). On JSON by key, and in every text value of it; on text in
// one linear pass over `key: value`, `key=value` and quoted forms (JSON text, 'key': 'value').
std::string maskText(std::string_view text);
nlohmann::json maskJson(const nlohmann::json& value);
bool isSecretKey(std::string_view key);

// Appends an entry (time, scene, message) to "error.txt" without offering an upload: faults
// the client handled itself and that testers should still hear of (an unreadable save).
void writeError(const std::string& message);

// The error report: appends the entry to "error.txt" and, for operator and test accounts,
// offers the upload. True when the error counts as handled (the offer was shown).
bool reportError(const std::string& message, const std::string& trace);
// The current call stack as text, one frame per line.
std::string traceback();

// Runs one turn of the main loop. An exception that escapes it is reported as above; when it
// is not handled it is also written to standard error. The client goes on either way.
// False when an error was caught. `what` names what was being done ("timer", "net listener");
// the entry reads "<scene>\t<what>: <message>" (without `what`: "<scene>\t<message>").
// The engine's guard (engine::loop::setGuard) is this function.
bool runGuarded(std::string_view what, const std::function<void()>& turn);
bool runGuarded(const std::function<void()>& turn);
// Makes runGuarded the engine's guard. The client's entry point and the test harness call it.
void installGuard();

// Empties "error.txt" (after a successful upload of it).
void cleanError();

// The performance overlay: memory, texture memory and frame rate, refreshed every frame.
engine::GroupPtr createSystemInfo();

}  // namespace gDebug
