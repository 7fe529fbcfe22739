#pragma once
// The model half of a screen: its state, one request function per server command, and the
// mapping of the enter reply. Models are made only through the screen registry
// (gFunc::getModel), fresh on every call.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "tools/life.h"

namespace gNet {
using Reply = nlohmann::json;
}

// Called by reqEnter once the enter request succeeded: with the reply, or with nothing when
// the model needs no request this time (its state is already held in the shared records).
using EnterCallback = std::function<void(const gNet::Reply* reply)>;

class SceneModel {
  public:
    virtual ~SceneModel() = default;

    // Sends the screen's enter command through the request queue and calls `done` on success
    // (never on a failure: the queue shows its dialog and the player stays where they are).
    // The default sends the enter command the screen declares (ScreenOptions::enter) with no
    // fields of its own, maps the reply and calls `done`; without a declared command it stands
    // for "no enter request": navigation then opens the screen at once.
    virtual void reqEnter(EnterCallback done);
    // Copies an enter reply into the model or the shared records. An absent reply keeps what the
    // model holds. Running it twice with the same reply changes nothing more.
    virtual void mappingEnter(const gNet::Reply* reply);

    // Navigation's door to reqEnter: false (and `done` never called) when the model has no enter
    // request of its own.
    bool startEnter(EnterCallback done);

    // The enter command its screen declares ("" when none); the registry sets it.
    const std::string& enterCommand() const { return enterCommand_; }
    void setEnterCommand(std::string cmd) { enterCommand_ = std::move(cmd); }

    // The model as an owner: what is tied to it does nothing once the model is gone.
    life::Owner owner() const { return life_.owner(); }
    // fn, run only while the model lives. Every callback a model hands out (replies, timers)
    // goes through it: `.ackFunc = bind([this, done](const gNet::Reply* r) { ... })`.
    template <class F>
    auto bind(F fn) const {
        return life::bind(owner(), std::move(fn));
    }

  protected:
    // The body of a command of the player's: {"cmd": cmd, "guid": the player's}; fields are added
    // to it (`auto req = request("150101"); req["childID"] = id;`).
    static nlohmann::json request(std::string_view cmd);
    // Sends the declared enter command with these fields, maps the reply and calls `done`: what
    // a reqEnter that adds fields of its own calls (`sendEnter(done, {{"id", id}})`).
    void sendEnter(EnterCallback done);
    void sendEnter(EnterCallback done, const nlohmann::json& fields);

  private:
    std::string enterCommand_;
    bool lacksEnter_ = false;
    life::Token life_;
};
