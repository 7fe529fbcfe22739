#pragma once
// What the household screen tests share: the local server's configuration tables in the
// player's records, the own-account channel with its product list, and what a screenshot shows.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "sdks/sdk.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"

namespace hometest {

// The configuration tables the local server sends, fetched by the sync as the login road does
// (the version total its login reply names).
inline void loadServerTables(harness::ClientHarness& app) {
    const auto login = app.roleLogin(userModel::data.guid);
    bool done = false;
    serverData::checkConfigTotalVer(login.value("ver", nlohmann::json(0)), [&done] { done = true; });
    for (int i = 0; i < 100 && !done; ++i) app.advance(20);
}

// The own-account channel, as start-up makes it, and its products handed to the payment requests.
inline void useOwnChannel(const nlohmann::json& routeData) {
    sdk::resetForTests();
    sdk::state._routeData = routeData;  // cached: the channel needs no route request
    sdk::init({.isOurSDK = 1});
    sdk::shareChannel();
}

// Every fault of the drawn frame, one a line ("" when it is honest).
inline std::string faultList() {
    std::string out;
    for (const auto& f : drawn::faults()) out += f.node + ": " + f.what + "\n";
    return out;
}


// A screenshot of the stage, kept under build/screenshots for review; pixels read back from it.
class Shot {
  public:
    explicit Shot(const std::string& name) : path_(testsupport::buildDir() + "/screenshots/" + name) {
        engine::fs::makeDirs(engine::fs::parentOf(path_));
        ok_ = engine::render::screenshot(path_);
        SDL_Surface* loaded = ok_ ? IMG_Load(path_.c_str()) : nullptr;
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return ok_ && surface_; }
    // The colour at a content point as 0xRRGGBB (the shot is of the content area).
    uint32_t at(int x, int y) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    // Whether the colour is within tolerance of 0xRRGGBB.
    bool near(int x, int y, uint32_t rgb, int tolerance = 40) const {
        const uint32_t c = at(x, y);
        for (int shift : {16, 8, 0}) {
            const int a = static_cast<int>((c >> shift) & 0xFF), b = static_cast<int>((rgb >> shift) & 0xFF);
            if (std::abs(a - b) > tolerance) return false;
        }
        return true;
    }

  private:
    std::string path_;
    bool ok_ = false;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace hometest
