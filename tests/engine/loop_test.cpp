#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Loop.h"

using namespace engine;

TEST(Loop, phases_run_in_fixed_order_and_posted_tasks_after_network_poll) {
    loop::resetForTests();
    std::vector<std::string> order;
    std::vector<loop::HookId> ids;
    ids.push_back(loop::addHook(loop::Phase::Render, [&] { order.push_back("render"); }));
    ids.push_back(loop::addHook(loop::Phase::Timers, [&] { order.push_back("timers"); }));
    ids.push_back(loop::addHook(loop::Phase::Network, [&] { order.push_back("network"); }));
    ids.push_back(loop::addHook(loop::Phase::Input, [&] { order.push_back("input"); }));
    loop::post([&] { order.push_back("posted"); });
    loop::advance(loop::kFrameMs);
    for (auto id : ids) loop::removeHook(id);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "network", "posted", "timers", "render"}));
}

TEST(Loop, advance_lands_on_target_time_and_hooks_may_remove_themselves) {
    const double start = loop::now();
    int runs = 0;
    loop::HookId id = 0;
    id = loop::addHook(loop::Phase::Frame, [&] {
        if (++runs == 3) loop::removeHook(id);
    });
    loop::advance(100);
    EXPECT_DOUBLE_EQ(loop::now(), start + 100);
    EXPECT_EQ(runs, 3);
}
