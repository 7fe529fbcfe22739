#pragma once
// What the yamen's screen tests share: a finger held on a control and lifted, as the dialogs'
// buttons and the chest's cards want it.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "support/harness/ClientHarness.h"

namespace yamentest {

inline void press(harness::ClientHarness& app, const std::string& path) {
    auto node = app.find(path);
    ASSERT_TRUE(node) << path;
    const auto c = node->contentBounds().center();
    engine::input::injectTouch("began", c.x, c.y, 1);
    app.advance(20);
    engine::input::injectTouch("ended", c.x, c.y, 1);
    app.advance(engine::loop::kFrameMs);
}

}  // namespace yamentest
