#pragma once
// What a callback serves, and callbacks that do nothing once it is gone. A reply, timer, frame
// listener or widget callback that outlives the call that made it carries an Owner:
//   - a display object (a screen's view, a dialog's group, a widget): alive until removed;
//   - a Token, the liveness mark of a model or any other object: alive while its holder lives;
//   - Owner::run(): module-level work that lasts the whole run (the guide, hints, records).
// bind(owner, fn) answers a callable that runs fn only while the owner is alive.
#include <concepts>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/display/DisplayObject.h"

namespace life {

class Token;

class Owner {
  public:
    // A display object; an absent one is never alive.
    template <class T>
    requires std::derived_from<T, engine::DisplayObject> Owner(const std::shared_ptr<T>& object)
        : kind_(Kind::Display), display_(object) {}
    Owner(std::weak_ptr<engine::DisplayObject> object) : kind_(Kind::Display), display_(std::move(object)) {}
    Owner(const Token& token);
    // Work of a module that lives for the run.
    static Owner run() { return Owner(Kind::Run); }

    bool alive() const;
    // Owner::run(): alive for the whole run, nothing to watch.
    bool lastsTheRun() const { return kind_ == Kind::Run; }
    // The display object, for engine timers and listeners that drop themselves when it goes
    // (empty for other owners).
    std::weak_ptr<engine::DisplayObject> display() const { return display_; }

  private:
    enum class Kind { Run, Display, Token };
    explicit Owner(Kind kind) : kind_(kind) {}
    Kind kind_;
    std::weak_ptr<engine::DisplayObject> display_;
    std::weak_ptr<const void> token_;
};

// The liveness mark of the object it is a member of: alive while that object lives. A copy of
// the object gets a token of its own, so callbacks bound to the original never run for the copy.
class Token {
  public:
    Token() : mark_(std::make_shared<char>()) {}
    Token(const Token&) : Token() {}
    Token& operator=(const Token&) { return *this; }
    Owner owner() const { return Owner(*this); }

  private:
    friend class Owner;
    std::shared_ptr<const void> mark_;
};

inline Owner::Owner(const Token& token) : kind_(Kind::Token), token_(token.mark_) {}

inline bool Owner::alive() const {
    switch (kind_) {
        case Kind::Run:
            return true;
        case Kind::Display:
            return engine::isAlive(display_);
        case Kind::Token:
            return !token_.expired();
    }
    return false;
}

// The screen a request or popup that names no owner serves (its view): the screen whose own
// callback is running (actingFor below), even beneath an overlay; else the overlay while one is
// shown, else the current scene; the run when there is no scene yet.
Owner shownScreen();

// While one lives, `screen` is the screen whose callback runs (innermost first).
class Acting {
  public:
    explicit Acting(const Owner& screen);
    ~Acting();
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;
};

namespace detail {
template <bool Acts, class F>
auto bound(Owner owner, F fn) {
    return [owner = std::move(owner), fn = std::move(fn)](auto&&... args) {
        using Result = std::invoke_result_t<const F&, decltype(args)...>;
        if (!owner.alive()) {
            if constexpr (std::is_void_v<Result>)
                return;
            else
                return Result{};
        }
        if constexpr (Acts) {
            Acting acting(owner);
            return fn(std::forward<decltype(args)>(args)...);
        } else {
            return fn(std::forward<decltype(args)>(args)...);
        }
    };
}
}  // namespace detail

// fn, run only while the owner is alive; otherwise nothing happens (a function that answers a
// value then answers a value-initialised one).
template <class F>
auto bind(Owner owner, F fn) {
    return detail::bound<false>(std::move(owner), std::move(fn));
}

// bind() for a screen's own callbacks: while fn runs, what it asks for serves that screen.
template <class F>
auto actingFor(Owner screen, F fn) {
    return detail::bound<true>(std::move(screen), std::move(fn));
}

namespace detail {
template <class T>
bool liveObject(const T& object) {
    if constexpr (std::is_base_of_v<engine::DisplayObject, T>)
        return !object.isDead();
    else
        return true;
}

template <class T>
std::weak_ptr<T> watched(const std::shared_ptr<T>& object) {
    return object;
}
template <class T>
std::weak_ptr<T> watched(const std::weak_ptr<T>& object) {
    return object;
}
// A display object at hand (a dialog, a row).
template <class T>
requires std::derived_from<T, engine::DisplayObject>
std::weak_ptr<T> watched(T& object) {
    return std::static_pointer_cast<T>(object.shared_from_this());
}
template <class P>
concept Watchable = requires(P&& p) { detail::watched(p); };

// fn(objects..., args...) while every object lives; nothing (or a value-initialised result) once
// any of them is gone.
template <class F, class... T>
auto withAll(F fn, std::weak_ptr<T>... objects) {
    return [fn = std::move(fn), weak = std::make_tuple(std::move(objects)...)](auto&&... args) {
        using Result = std::invoke_result_t<const F&, T&..., decltype(args)...>;
        auto live = std::apply([](const auto&... w) { return std::make_tuple(w.lock()...); }, weak);
        const bool all = std::apply([](const auto&... p) { return ((p && liveObject(*p)) && ...); }, live);
        if (!all) {
            if constexpr (std::is_void_v<Result>)
                return;
            else
                return Result{};
        }
        return std::apply([&](const auto&... p) { return fn(*p..., std::forward<decltype(args)>(args)...); },
                          live);
    };
}
}  // namespace detail

// fn with the object it serves, while that lives: fn(object, args...). Once the object is gone
// (a display object: removed) nothing happens, as with bind. Held weakly, so a callback stored
// in the object's own tree does not keep it. The object: a shared or weak pointer, or a display
// object at hand (a dialog, a row).
//   close->_onRelease = life::with(dialog, [](gUI::Dialog& d, const engine::Event&) { d.close(); });
//   timelib::after(1000, row, life::with(label, [](engine::Text& t) { t.setText("已过期"); }));
template <detail::Watchable P, class F>
auto with(P&& object, F fn) {
    return detail::withAll(std::move(fn), detail::watched(object));
}
// Several objects served together: fn(a, b, args...) while both live, nothing once either is
// gone (a row's label and the dialog it sits in).
//   life::with(dialog, txtGold, [](gUI::Dialog& d, engine::Text& t, const gNet::Reply&) { ... });
template <detail::Watchable A, detail::Watchable B, class F>
auto with(A&& a, B&& b, F fn) {
    return detail::withAll(std::move(fn), detail::watched(a), detail::watched(b));
}
template <detail::Watchable A, detail::Watchable B, detail::Watchable C, class F>
auto with(A&& a, B&& b, C&& c, F fn) {
    return detail::withAll(std::move(fn), detail::watched(a), detail::watched(b), detail::watched(c));
}

}  // namespace life
