// Numbers from outside: numbers or numeric text, everything else absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "util/numText.h"

using nlohmann::json;

// Each row is read twice, by toInt and by toNumber. The largest int64 given as text must not pass
// through a double, which would round it up to 2^63 and out of range. Values too big for int64,
// such as 1e20, lose their whole reading but keep their number, while text with stray characters
// or a leading space loses both.
TEST(NumText, numbers_and_numeric_text_read_alike_and_the_rest_is_absent) {
    struct Case {
        json value;
        std::optional<int64_t> whole;
        std::optional<double> number;
    } cases[] = {
        {5, 5, 5},
        {-3, -3, -3},
        {2.7, 2, 2.7},
        {-2.5, -3, -2.5},  // fractions give their floor
        {"12", 12, 12},
        {"-7", -7, -7},
        {"2.5", 2, 2.5},
        {"1e3", 1000, 1000},
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), 9223372036854775807.0},
        {"99999999999999999999", std::nullopt, 1e20},
        {std::numeric_limits<uint64_t>::max(), std::nullopt, 18446744073709551615.0},
        {1e300, std::nullopt, 1e300},
        {"", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {" 12", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt},
        {json::array({1}), std::nullopt, std::nullopt},
        {json::object(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numText::toInt(c.value), c.whole) << c.value.dump();
        // The comparison is exact, so text has to give the same double as the literal beside it.
        EXPECT_EQ(numText::toNumber(c.value), c.number) << c.value.dump();
    }
    // A null pointer reads as absent instead of being followed.
    EXPECT_EQ(numText::toInt(static_cast<const json*>(nullptr)), std::nullopt);
}
