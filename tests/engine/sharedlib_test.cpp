// Libraries opened at run time: a table bound from a real library, and the two ways it can be
// missing (no such library, no such function) reported instead of crashing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/system/SharedLib.h"

namespace {

using engine::system::SharedLib;

TEST(SharedLibTest, binds_a_table_or_says_why_it_cannot) {
    struct Case {
        const char* soname;
        const char* function;
        bool ok;
        const char* error;  // part of the message when not ok
    };
    const Case cases[] = {
        {"libm.so.6", "cos", true, ""},
        {"libdoes-not-exist-4711.so.0", "cos", false, "cannot open libdoes-not-exist-4711.so.0"},
        {"libm.so.6", "no_such_function_4711", false, "libm.so.6: no function no_such_function_4711"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.function);
        double (*fn)(double) = nullptr;
        SharedLib lib(c.soname, [&](SharedLib& l) { return l.bindTo(fn, c.function); });
        EXPECT_FALSE(lib.ready());
        lib.start();
        lib.start();  // a second start loads nothing twice
        EXPECT_EQ(lib.wait(), c.ok);
        EXPECT_TRUE(lib.ready());
        EXPECT_EQ(lib.ok(), c.ok);
        if (c.ok) {
            ASSERT_NE(fn, nullptr);
            EXPECT_DOUBLE_EQ(fn(0.0), std::cos(0.0));
            EXPECT_EQ(lib.error(), "");
        } else {
            EXPECT_EQ(fn, nullptr);
            EXPECT_NE(lib.error().find(c.error), std::string::npos) << lib.error();
        }
    }
}

TEST(SharedLibTest, wait_alone_loads_and_many_waiters_see_one_load) {
    int binds = 0;
    SharedLib lib("libm.so.6", [&](SharedLib&) { return ++binds == 1; });
    std::vector<std::thread> waiters;
    std::atomic<int> ok{0};
    for (int i = 0; i < 4; ++i) waiters.emplace_back([&] { ok += lib.wait() ? 1 : 0; });
    for (auto& t : waiters) t.join();
    EXPECT_EQ(ok, 4);
    EXPECT_EQ(binds, 1);
}

}  // namespace
