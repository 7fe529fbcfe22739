// The headless engine with the build's resource folder (beside bin/) and the client's tables,
// set up once for every benchmark of a binary.
#pragma once

#include <filesystem>

#include "data/clientData.h"
#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "model/modelTables.h"
#include "model/userModel.h"

namespace bench {

inline void headlessClient() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::backend::initHeadless();
    engine::loop::resetForTests();
    const auto exe = std::filesystem::canonical("/proc/self/exe");
    engine::paths::setResourceRoot((exe.parent_path().parent_path() / "res").string());
    clientData::init();
    modelTables::clientTables = &clientData::data;
    userModel::init();
}

}  // namespace bench
