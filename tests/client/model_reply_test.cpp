// The reply reader: what a server may send in place of a number, a list or a member.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "model/reply.h"

namespace {

using nlohmann::json;

TEST(Reply, numbers_come_as_numbers_or_digit_text_and_anything_else_is_absent) {
    struct Case {
        json value;
        std::optional<int64_t> num;
    };
    const std::optional<int64_t> none;
    // Fractions are rounded down, not towards zero, which is why -2.5 gives -3. Text must be a
    // number from end to end, so a leading space or trailing letters make it absent. Values too
    // large for int64_t are absent too, not cut to the limit.
    for (const auto& c : std::vector<Case>{{12, 12},
                                           {"12", 12},
                                           {"-3", -3},
                                           {2.9, 2},
                                           {"2.5", 2},
                                           {-2.5, -3},
                                           {"", none},
                                           {"12abc", none},
                                           {" 12", none},
                                           {true, none},
                                           {nullptr, none},
                                           {json::array({1}), none},
                                           {json::object(), none},
                                           {std::numeric_limits<uint64_t>::max(), none},
                                           {"99999999999999999999", none},
                                           {1e300, none}})
        EXPECT_EQ(reply::Value(c.value).num(), c.num) << c.value.dump();
    // The constructor makes a JSON string here; it does not parse. So this checks digit text, not
    // a number.
    EXPECT_EQ(reply::Value(json("0.25")).real(), 0.25);
    EXPECT_EQ(reply::Value(json("x")).real(), std::nullopt);
}

TEST(Reply, positions_count_from_one_and_a_missing_step_stays_absent_to_the_end) {
    // Braces whose items are all pairs starting with a text become an object. The others become
    // lists, so "info" is a list of four and {7, 8} is a list inside it.
    const json r = {{"info", {10, "20", nullptr, {7, 8}}}, {"name", "甲"}};
    // The Value only refers to r, so r has to outlive it and everything reached from it.
    const reply::Value in(r);
    EXPECT_EQ(in["info"].num(1), 10);
    EXPECT_EQ(in["info"].num(2), 20);
    // Counting starts at one, so 0 is as much outside the list as 5 is.
    EXPECT_EQ(in["info"].num(0), std::nullopt);
    EXPECT_EQ(in["info"].num(5), std::nullopt);
    EXPECT_FALSE(in["info"].at(3));  // null is absent
    EXPECT_EQ(in["info"].at(4).num(2), 8);
    // The null still takes up a place: it is absent when read but counted in the size, so later
    // positions do not shift.
    EXPECT_EQ(in["info"].size(), 4u);
    // Absent through any number of further steps, never a crash or a 0.
    EXPECT_EQ(in["nothing"]["deeper"].at(3).num(1), std::nullopt);
    // A step of the wrong kind is absent as well: a position in a text here, and a name in a list
    // on the next line.
    EXPECT_EQ(in["name"].at(1).text(), "");
    EXPECT_EQ(in["info"]["name"].text(), "");
    // A Value made from a null pointer is absent from the start and takes further steps like the
    // others.
    EXPECT_EQ(reply::Value(static_cast<const json*>(nullptr))["info"].num(1), std::nullopt);
    EXPECT_EQ(in.text("name"), "甲");
    EXPECT_EQ(in["info"].text(1), "10");
    // A list has no text form, so it gives an empty text and not its JSON.
    EXPECT_EQ(in["info"].at(4).text(), "");
}

TEST(Reply, texts_are_texts_or_numbers_written_out_and_only_written_keeps_a_fraction) {
    struct Case {
        json value;
        // The two columns differ just for fractions: text() gives nothing for 2.5, while written()
        // gives "2.5".
        std::string text, written;
    };
    for (const auto& c : std::vector<Case>{{"甲", "甲", "甲"},
                                           {12, "12", "12"},
                                           {-3, "-3", "-3"},
                                           {2.5, "", "2.5"},
                                           {0.1, "", "0.1"},
                                           {true, "", ""},
                                           {nullptr, "", ""},
                                           {json::array({1}), "", ""}}) {
        EXPECT_EQ(reply::Value(c.value).text(), c.text) << c.value.dump();
        EXPECT_EQ(reply::Value(c.value).written(), c.written) << c.value.dump();
    }
}

TEST(Reply, a_rank_is_its_whole_number_or_its_text_and_anything_else_says_what_absent_means) {
    struct Case {
        json value;
        std::string shown;  // with "未上榜" for absent
    };
    // Whatever reads as a number is shown as a whole number, so "007" loses its zeros and 2.9
    // becomes 2. Other text is shown as it is, and an empty text counts as absent.
    for (const auto& c : std::vector<Case>{{3, "3"},
                                           {"12", "12"},
                                           {"007", "7"},
                                           {2.9, "2"},
                                           {"第一", "第一"},
                                           {"", "未上榜"},
                                           {nullptr, "未上榜"},
                                           {true, "未上榜"},
                                           {json::array({1}), "未上榜"},
                                           {json::object(), "未上榜"}}) {
        EXPECT_EQ(reply::rankText(c.value, "未上榜"), c.shown) << c.value.dump();
        // Without a second argument absent is shown as an empty text, so the expected value is
        // swapped for those rows.
        EXPECT_EQ(reply::rankText(c.value), c.shown == "未上榜" ? "" : c.shown) << c.value.dump();
    }
    // Braces around one number make a list of one, so position 2 is past its end.
    const json row = {5};
    EXPECT_EQ(reply::rankText(reply::Value(row).at(2), "-"), "-");
}

TEST(Reply, ranges_hold_a_number_and_leave_absent_absent) {
    const json row = {-5, 5, 500, "x"};
    const reply::Value r(row);
    // The range holds a value at its nearer end: -5 becomes 0 and 500 becomes 100. Text that is no
    // number and a position past the end stay absent and are not turned into 0.
    EXPECT_EQ(r.num(1, {0, 100}), 0);
    EXPECT_EQ(r.num(2, {0, 100}), 5);
    EXPECT_EQ(r.num(3, {0, 100}), 100);
    EXPECT_EQ(r.num(4, {0, 100}), std::nullopt);
    EXPECT_EQ(r.num(9, {0, 100}), std::nullopt);
}

TEST(Reply, only_lists_give_items) {
    // A Value only looks at a reply it does not own: the replies stand in variables.
    const json object = {{"a", 1}}, text = "list", list = {3, "4", nullptr, "x"};
    int n = 0;
    // Looping over an object or a text runs zero times, so n stays 0 without the caller checking
    // the kind first.
    for (const reply::Value item : reply::Value(object)) n += item.present();
    for (const reply::Value item : reply::Value(text)) n += item.present();
    EXPECT_EQ(n, 0);
    std::vector<int64_t> seen;
    // Null and unreadable items are still visited and show up as -1. The loop keeps the list's
    // length and order, so a caller can match items to their positions.
    for (const reply::Value item : reply::Value(list)) seen.push_back(item.num().value_or(-1));
    EXPECT_EQ(seen, (std::vector<int64_t>{3, 4, -1, -1}));
}

}  // namespace
