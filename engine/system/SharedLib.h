#pragma once
// Libraries the client needs only after its first frame (the mixer, the HTTP stack) are opened
// at run time, so the dynamic loader does not resolve their whole dependency chains before main.
// A `SharedLib` opens one by soname on a background thread and binds its functions into a table
// of pointers; callers either poll `ready()` or `wait()` for it.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace engine::system {

class SharedLib {
public:
    // `bind` runs on the loading thread once the library is open; it fills the caller's table
    // through `symbol()` and returns false when something is missing.
    SharedLib(std::string soname, std::function<bool(SharedLib&)> bind);
    SharedLib(const SharedLib&) = delete;
    SharedLib& operator=(const SharedLib&) = delete;

    // Starts loading on a thread of its own; later calls do nothing.
    void start();
    // Loading has ended, either way (never blocks).
    bool ready() const;
    // Blocks until loading has ended (loading on the calling thread when it had not started);
    // true when the table is bound.
    bool wait();
    // True when the table is bound (after `ready()`).
    bool ok() const;
    // Why it is unusable ("" when it is), after `ready()`.
    std::string error() const;
    const std::string& soname() const { return soname_; }

    // For `bind`: the address of a function of the library, or nullptr (and the error noted).
    void* symbol(const char* name);
    // For `bind`: one symbol into a typed pointer; false when it is absent.
    template <typename F>
    bool bindTo(F*& slot, const char* name) {
        slot = reinterpret_cast<F*>(symbol(name));
        return slot != nullptr;
    }

private:
    void load();

    std::string soname_;
    std::function<bool(SharedLib&)> bind_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool started_ = false;
    bool ready_ = false;
    bool ok_ = false;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine::system

// A table of a library's functions, typed as its header declares them: `LIST(X)` names each one
// as X(prefix, name) (the function prefix##name becomes the member `name`); `bind` fills the table
// from a `SharedLib` as its bind function.
#define ENGINE_SHARED_SLOT(prefix, name) decltype(&prefix##name) name = nullptr;
#define ENGINE_SHARED_BIND(prefix, name) ok = lib.bindTo(table.name, #prefix #name) && ok;
#define ENGINE_SHARED_TABLE(Table, LIST)                 \
    struct Table {                                       \
        LIST(ENGINE_SHARED_SLOT)                         \
        bool bind(::engine::system::SharedLib& lib) {    \
            auto& table = *this;                         \
            bool ok = true;                              \
            LIST(ENGINE_SHARED_BIND)                     \
            return ok;                                   \
        }                                                \
    };
// That table as `var`, and `fn()`: the library of `soname` that binds it (never destroyed).
#define ENGINE_SHARED_LIBRARY(Table, LIST, var, fn, soname)                                        \
    ENGINE_SHARED_TABLE(Table, LIST)                                                               \
    Table var;                                                                                     \
    ::engine::system::SharedLib& fn() {                                                            \
        static auto& lib = *new ::engine::system::SharedLib(                                       \
            soname, [](::engine::system::SharedLib& l) { return var.bind(l); });                   \
        return lib;                                                                                \
    }
