/*
 * Checks the list helpers of tablelib and the point geometry of mathlib on small inputs with known
 * answers. Positions in lists count from 1 and ranges include both ends, and the sort's handling
 * of ties is held to an exact order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "util/mathlib.h"
#include "util/tablelib.h"

namespace {

TEST(Tablelib, copy_takes_a_range_of_positions) {
    std::vector<int> list(50);
    // Each value equals its position, so the page from 21 to 40 can be checked by its ends. A
    // range running past the end is shortened: 41 to 60 gives the 10 items that exist.
    std::iota(list.begin(), list.end(), 1);
    auto page = tablelib::copy(list, 21, 40);
    ASSERT_EQ(page.size(), 20u);
    EXPECT_EQ(page.front(), 21);
    EXPECT_EQ(page.back(), 40);
    EXPECT_EQ(tablelib::copy(list, 41, 60).size(), 10u);
    EXPECT_EQ(tablelib::copy(list).size(), 50u);
    EXPECT_TRUE(tablelib::copy(list, 60).empty());
}

TEST(Tablelib, reverse_and_combine) {
    const std::vector<int> a{1, 2, 3}, b{4}, c{};
    EXPECT_EQ(tablelib::reverse(a), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(tablelib::combineArray(a, b, c, a), (std::vector<int>{1, 2, 3, 4, 1, 2, 3}));
}

TEST(Tablelib, bubbleSort_keeps_its_exact_order_of_ties) {
    std::vector<int> v{1, 3, 2};
    tablelib::bubbleSort(v, [](int a, int b) { return a > b; });
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));

    struct Item {
        std::string name;
        int key;
    };
    std::vector<Item> items{{"A", 1}, {"B", 0}, {"C", 0}};
    // The equal items B and C come out swapped, where a stable sort would give BCA. The longer
    // ranking below likewise gives aecbd and not acebd, so putting a standard sort in its place
    // would change what is displayed.
    tablelib::bubbleSort(items, [](const Item& a, const Item& b) { return a.key < b.key; });
    EXPECT_EQ(items[0].name + items[1].name + items[2].name, "CBA");

    // Ties of a longer ranking: the order this sequence of swaps gives.
    std::vector<Item> rank{{"a", 2}, {"b", 1}, {"c", 2}, {"d", 1}, {"e", 2}};
    tablelib::bubbleSort(rank, [](const Item& a, const Item& b) { return a.key > b.key; });
    std::string order;
    for (auto& r : rank) order += r.name;
    EXPECT_EQ(order, "aecbd");

    nlohmann::json arr = {3, 1, 2};
    tablelib::bubbleSort(arr, [](const nlohmann::json& a, const nlohmann::json& b) { return a < b; });
    EXPECT_EQ(arr, nlohmann::json({1, 2, 3}));
}

TEST(Tablelib, deepclone_shares_nothing) {
    // A braced pair that starts with a string becomes a key and value, while {1, 2} stays an
    // array; that gives the nested data the copy is tested on.
    nlohmann::json orig = {{"a", {{"b", {1, 2}}}}, {"n", 5}};
    nlohmann::json copy = tablelib::deepclone(orig);
    copy["a"]["b"][0] = 99;
    copy["n"] = 6;
    EXPECT_EQ(orig["a"]["b"][0], 1);
    EXPECT_EQ(orig["n"], 5);
    EXPECT_EQ(tablelib::deepclone(orig), orig);
}

TEST(Mathlib, angles_and_distances) {
    using mathlib::p;
    EXPECT_DOUBLE_EQ(mathlib::pGetBaseAngle(p(0, 1)), 90);
    EXPECT_DOUBLE_EQ(mathlib::pGetBaseAngle(p(-1, 0)), 180);
    // The angle is that of the first point seen from the second: (1,1) less (2,2) is (-1,-1),
    // hence -135 degrees. With one argument it is taken from the origin.
    EXPECT_DOUBLE_EQ(mathlib::pGetAngle(p(1, 1), p(2, 2)), -135);
    EXPECT_DOUBLE_EQ(mathlib::pGetAngle(p(1, 1)), 45);
    EXPECT_DOUBLE_EQ(mathlib::pGetDistance(p(4, 6), p(1, 2)), 5);
    EXPECT_DOUBLE_EQ(mathlib::pGetBaseDistance(p(3, 4)), 5);
    auto d = mathlib::pSub(p(5, 7), p(2, 3));
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 4);
}

}  // namespace
