// The mail overlay as a player meets it, against the local game server: the slots in their
// order, the header count, a mail read on opening, a claim with its stamp and gains, and the
// texts as the slots and the detail cut and filter them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "sdks/nativeBridge.h"
#include "engine/scene/Composer.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/mailViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_support.h"

using nlohmann::json;
using scene::home::mailViewModel;

namespace {

using hometest::faultList;

// Drives the mail overlay through a client harness and a local game server, with a new fixture,
// and so a new harness, for each test. A test first overrides any server reply it needs, then
// calls open(), then taps by scene path and advances the clock so that replies and transitions can
// run before it checks anything. Checks read three places: the display tree, the requests the
// server received and the global userModel. The tests below the fixture that use plain TEST call
// the view model directly.
class MailBox : public ::testing::Test {
  protected:
    // Logs in, loads the tables, fills the user data and only then enters the scene. The mail list
    // is requested on the way in, so a reply for "080100" set after this call comes too late.
    void open(bool withRefresh = false) {
        // The counter lives as long as the test process, so each call gets its own player:
        // G-mail-1, then G-mail-2, and so on. Gold starts at 0, which lets a test read a gain
        // straight from the balance.
        static int next = 0;
        app.loginAs({{"guid", "G-mail-" + std::to_string(++next)}, {"gold", 0}});
        hometest::loadServerTables(app);
        userModel::initUserData();
        engine::composer::Params params;
        if (withRefresh) params.callbacks["refresh"] = [this] { ++refreshed; };
        gFunc::gotoScene("home.mailView", {.params = params});
        app.advance(400);
    }
    // Slots are numbered from 1 in the scene path, while the returned vector starts at 0: slot 1
    // is element 0.
    std::vector<std::string> titles(int slots) const {
        std::vector<std::string> out;
        for (int i = 1; i <= slots; ++i) out.push_back(app.text("mailBox/list/slot" + std::to_string(i) + "/txtTitle"));
        return out;
    }
    bool visible(const std::string& path) const { return app.drawn(path); }
    // A failed ASSERT here returns only from this helper, not from the test that called it, so the
    // test's later checks still run.
    void closeDetail() {
        ASSERT_TRUE(app.tap("mailDetail/box/gClose/btnClose"));
        app.advance(400);
    }
    // What a slot shows of its mail's state: its icon, the colour of its title, a greyed button.
    struct SlotLook {
        std::string icon;
        // -1 is outside the range of a colour channel, so a title that was not found cannot be
        // taken for one in the read colour.
        double titleRed = -1;
        bool grey = false;
    };
    // Parts that are missing or of another type leave their defaults in place: an empty icon path,
    // -1 for the red channel and false for grey.
    SlotLook look(int slot) const {
        const std::string at = "mailBox/list/slot" + std::to_string(slot) + "/";
        SlotLook out;
        auto icon = std::dynamic_pointer_cast<engine::Image>(app.find(at + "imgIcon"));
        if (icon && icon->asset()) out.icon = icon->asset()->path;
        if (auto t = std::dynamic_pointer_cast<engine::Text>(app.find(at + "txtTitle"))) out.titleRed = t->fillColor.r;
        out.grey = allGrey(app.find(at + "btn"));
        return out;
    }
    // Walks the tree down to its leaves. One leaf without the filter makes the whole button count
    // as not grey, and a missing node is not grey either.
    static bool allGrey(const engine::ObjectPtr& node) {
        if (!node) return false;
        auto* g = node->asGroup();
        // Only a leaf or an empty group is judged by its own effect. A group with children is
        // judged by them alone, so a filter set on the group itself is not looked at.
        if (!g || g->children().empty()) return node->effect == "filter.grayscale";
        for (const auto& c : g->children())
            if (!allGrey(c)) return false;
        return true;
    }
    harness::ClientHarness app;
    int refreshed = 0;
};

TEST_F(MailBox, unread_mails_come_first_each_group_newest_first_with_the_count_in_the_header) {
    open();
    ASSERT_EQ(engine::composer::getSceneName("overlay"), "scene.home.mailView");
    // Unread over total: three of the six mails are unread, and readState below holds the same 3.
    EXPECT_EQ(app.text("mailBox/box/txtCount"), "当前邮件：3/6");
    EXPECT_EQ(userModel::data.readState, 3);
    // Times come as numbers and as digit texts; both order as numbers.
    EXPECT_EQ(titles(6), (std::vector<std::string>{"【活动】活动奖励", "【系统】系统补偿", "【系统】欢迎来到京城",
                                                   "【系统】升官贺礼", "【联盟】联盟公告", "【活动】新春贺礼"}));
    EXPECT_EQ(app.text("mailBox/list/slot1/txtDate"), "2026年12月31日");
    EXPECT_TRUE(app.find("mailBox/list/slot6/btn"));
    EXPECT_EQ(faultList(), "");
    EXPECT_NE(drawn::screenshot("mail_list"), "");
}

TEST_F(MailBox, an_unread_mail_without_awards_is_read_once_before_its_detail_opens) {
    open();
    ASSERT_TRUE(app.tap("mailBox/list/slot3/btn"));
    app.advance(400);
    const auto sent = app.server().received("080101");
    // This stops the test before sent[0] is read from an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["mailID"], 303);
    ASSERT_TRUE(app.find("mailDetail"));
    EXPECT_EQ(app.text("mailDetail/box/txtTitle"), "标题:【系统】欢迎来到京城");
    EXPECT_FALSE(app.find("mailDetail/awardStrip"));
    EXPECT_FALSE(app.find("mailDetail/box/btnGet"));
    closeDetail();
    EXPECT_EQ(app.text("mailBox/box/txtCount"), "当前邮件：2/6");
    // Opened again: nothing more is sent.
    ASSERT_TRUE(app.tap("mailBox/list/slot3/btn"));
    app.advance(400);
    // The server's list keeps the earlier request, so a size of 1 still means that the second
    // opening sent nothing.
    EXPECT_EQ(app.server().received("080101").size(), 1u);
    EXPECT_TRUE(app.find("mailDetail"));
}

TEST_F(MailBox, claiming_stamps_the_mail_raises_the_gains_and_greys_its_slot_in_place) {
    open();
    ASSERT_TRUE(app.tap("mailBox/list/slot2/btn"));  // 系统补偿: 100 ingots and 5 items
    app.advance(400);
    ASSERT_TRUE(app.find("mailDetail"));
    EXPECT_TRUE(app.server().received("080101").empty());  // a mail with awards is not read by opening
    EXPECT_TRUE(app.find("mailDetail/box/awardStrip/light2"));
    EXPECT_FALSE(visible("mailDetail/box/imgStamp"));
    EXPECT_NE(drawn::screenshot("mail_detail"), "");
    ASSERT_TRUE(app.tap("mailDetail/box/btnGet/btn"));
    // Long enough for the reply to arrive and be applied, while the gains popup is looked for only
    // after a further 500.
    app.advance(100);
    ASSERT_EQ(app.server().received("080101").size(), 1u);
    EXPECT_EQ(app.server().received("080101")[0]["mailID"], 301);
    // The player logged in with 0 gold, so the balance is exactly what the mail paid.
    EXPECT_EQ(userModel::data.gold, 100);
    EXPECT_EQ(userModel::data.props[1].number, 5);
    EXPECT_FALSE(visible("mailDetail/box/btnGet"));
    EXPECT_TRUE(visible("mailDetail/box/imgStamp"));
    app.advance(500);
    EXPECT_TRUE(app.find("mailDetail/gGain"));
    EXPECT_FALSE(app.find("mailDetail/box/awardStrip/light2"));
    closeDetail();
    EXPECT_EQ(app.text("mailBox/box/txtCount"), "当前邮件：2/6");
    // The slot keeps its place, now read: the grey parcel, the read colour, a greyed button.
    EXPECT_EQ(app.text("mailBox/list/slot2/txtTitle"), "【系统】系统补偿");
    const auto read = look(2);
    EXPECT_TRUE(read.icon.ends_with("assets/image/other/pak_grey.png")) << read.icon;
    EXPECT_DOUBLE_EQ(read.titleRed, gColor::hex("8B4513").r);
    EXPECT_TRUE(read.grey);
    EXPECT_NE(drawn::screenshot("mail_claimed"), "");
}

TEST_F(MailBox, slots_show_each_mails_kind_and_state) {
    open();
    const struct {
        int slot;
        const char* icon;
        bool read;
    } cases[] = {{2, "pak.png", false}, {3, "letters.png", false}, {4, "pak_grey.png", true},
                 {5, "letters_grey.png", true}};
    for (const auto& c : cases) {
        const auto l = look(c.slot);
        EXPECT_TRUE(l.icon.ends_with("assets/image/other/" + std::string(c.icon))) << c.slot << " " << l.icon;
        EXPECT_EQ(l.grey, c.read) << c.slot;
        // An exact comparison: a read title must carry the very value that gColor::hex gives, and
        // an unread one must differ from it.
        EXPECT_EQ(l.titleRed == gColor::hex("8B4513").r, c.read) << c.slot;
    }
}

TEST_F(MailBox, a_detail_closed_while_its_stamp_falls_changes_nothing_more_but_the_mail_is_claimed) {
    open();
    ASSERT_TRUE(app.tap("mailBox/list/slot2/btn"));
    app.advance(400);
    ASSERT_TRUE(app.tap("mailDetail/box/btnGet/btn"));
    app.advance(100);  // the reply is in; the stamp is still falling
    ASSERT_TRUE(app.tap("mailDetail/box/gClose/btnClose"));
    // Gives the work still running when the detail closed time to act on it; a late gains popup or
    // a fault would show in the checks that follow.
    app.advance(1500);
    EXPECT_FALSE(app.find("mailDetail"));
    EXPECT_FALSE(app.find("gGain"));
    EXPECT_EQ(userModel::data.gold, 100);
    EXPECT_EQ(app.text("mailBox/box/txtCount"), "当前邮件：2/6");
    // The slot is grey although the detail closed before its stamp had landed, so the read state
    // does not wait for the animation.
    EXPECT_TRUE(look(2).grey);
    EXPECT_EQ(faultList(), "");
}

TEST_F(MailBox, a_refused_claim_keeps_the_mail_unread_and_the_button) {
    // A stat of 0 is a refusal, and its msg is what the player gets to see. Only the claim is
    // refused; the list still loads as usual.
    app.server().reply("080101", {{"stat", 0}, {"msg", "邮件已过期"}});
    open();
    ASSERT_TRUE(app.tap("mailBox/list/slot2/btn"));
    app.advance(400);
    ASSERT_TRUE(app.tap("mailDetail/box/btnGet/btn"));
    app.advance(300);
    EXPECT_TRUE(app.shows("邮件已过期"));
    EXPECT_EQ(userModel::data.gold, 0);
    EXPECT_TRUE(visible("mailDetail/box/btnGet"));
}

TEST_F(MailBox, no_mail_shows_five_empty_frames_and_zero_of_zero) {
    // A stat of 1 with an empty array is a success with nothing in it, unlike the refused enter in
    // the next test.
    app.server().reply("080100", {{"stat", 1}, {"mail", json::array()}});
    open();
    EXPECT_EQ(app.text("mailBox/box/txtCount"), "当前邮件：0/0");
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(app.find("mailBox/list/slot" + std::to_string(i) + "/imgEmpty")) << i;
    // The list is filled up to five frames and no further; a sixth slot appears only when there is
    // a sixth mail.
    EXPECT_FALSE(app.find("mailBox/list/slot6"));
}

TEST_F(MailBox, a_refused_enter_shows_the_servers_message_and_no_overlay) {
    app.server().reply("080100", {{"stat", 0}, {"msg", "邮件系统维护中"}});
    open();
    EXPECT_TRUE(app.shows("邮件系统维护中"));
    EXPECT_NE(engine::composer::getSceneName("overlay"), "scene.home.mailView");
    EXPECT_FALSE(app.find("mailBox"));
}

TEST_F(MailBox, closing_hides_the_overlay_and_calls_the_openers_refresh) {
    open(true);
    ASSERT_TRUE(app.tap("mailBox/box/gClose/btnClose"));
    app.advance(500);
    EXPECT_EQ(refreshed, 1);
    EXPECT_NE(engine::composer::getSceneName("overlay"), "scene.home.mailView");
}

// Joins the texts under a node in child order, so content built from several text objects compares
// as one string. Hidden nodes are skipped with everything below them, but the visibility of the
// node's own ancestors is not checked.
std::string drawnText(const engine::ObjectPtr& node) {
    if (!node || !node->isVisible) return "";
    if (auto* t = dynamic_cast<engine::Text*>(node.get())) return t->text();
    std::string out;
    if (auto* g = node->asGroup())
        for (const auto& c : g->children()) out += drawnText(c);
    return out;
}

TEST_F(MailBox, with_the_channel_filter_on_the_braced_part_of_the_content_is_not_shown) {
    open();
    const auto& bridge = nativeBridge::current();
    ASSERT_TRUE(bridge.getChannelID);
    // The list holds channel ids as text, hence to_string. Naming the current channel in it makes
    // getChannelOpen() return 0, the state in which the braces are filtered.
    runtimeData::data.routeData["other"]["exceptChannel"] = json::array({std::to_string(bridge.getChannelID())});
    ASSERT_EQ(runtimeData::getChannelOpen(), 0);
    ASSERT_TRUE(app.tap("mailBox/list/slot3/btn"));
    app.advance(400);
    EXPECT_EQ(drawnText(app.find("mailDetail/txtContent")), "大人初入仕途，望勤勉为政。如有疑问请联系客服。");
    closeDetail();
    // With the entry gone, the same mail shows its braces again without being reloaded: the filter
    // works on what is shown and leaves the stored content whole.
    runtimeData::data.routeData["other"].erase("exceptChannel");
    ASSERT_TRUE(app.tap("mailBox/list/slot3/btn"));
    app.advance(400);
    EXPECT_EQ(drawnText(app.find("mailDetail/txtContent")),
              "大人初入仕途，望勤勉为政。{客服QQ:10000}如有疑问请联系客服。");
}

TEST(MailText, titles_cut_by_width_and_the_brace_filter_drops_one_span) {
    struct Cut {
        std::string title;
        int units;
        std::string shown;
    };
    // A Chinese character takes two units and a Latin letter one. Six characters make 12 and fit;
    // seven make 14, so six are kept and "..." is added. The dots are not counted in the 12.
    for (const auto& c : std::vector<Cut>{{"六个汉字标题", 12, "六个汉字标题"},
                                          {"七个汉字的标题", 12, "七个汉字的标..."},
                                          {"abcdefghijkl", 12, "abcdefghijkl"},
                                          {"abcdefghijklm", 12, "abcdefghijkl..."},
                                          {"", 12, ""}})
        EXPECT_EQ(mailViewModel::shortTitle(c.title, c.units), c.shown) << c.title;
    struct Filter {
        std::string content;
        bool on;
        std::string shown;
    };
    // The span runs from the first opening brace to the last closing one, across line breaks, so 丙
    // between two pairs goes as well. Without a closing brace after an opening one, the text stays
    // as it is.
    for (const auto& f : std::vector<Filter>{{"甲{乙}丙{丁}戊", true, "甲戊"},
                                             {"甲{乙\n丙}丁", true, "甲丁"},
                                             {"没有括号", true, "没有括号"},
                                             {"只有{开头", true, "只有{开头"},
                                             {"反}向{", true, "反}向{"},
                                             {"甲{乙}丙", false, "甲{乙}丙"}})
        EXPECT_EQ(mailViewModel::filterContent(f.content, f.on), f.shown) << f.content;
}

TEST(MailModel, rows_are_read_safely_and_times_compare_as_numbers) {
    mailViewModel m;
    // In each row the sixth entry is the read mark and the seventh the time, given as a number or
    // as digits. The bare string and the row without a numeric id are dropped; row 4 is kept
    // despite its ill-typed title and awards.
    const json reply = {{"mail",
                         {{1, "a", "", json::array(), 1, 1, "900"},
                          {2, "b", "", {{1, 4, 0, 5}}, 1, 0, 100},
                          {3, "c", "", json::array(), 1, 0, "1000"},
                          "not a row",
                          {"x", "no id"},
                          {4, 5, json::object(), "bad", "1", 1, 950}}}};
    m.mappingEnter(&reply);
    ASSERT_EQ(m.data.mail.size(), 4u);
    std::vector<int64_t> order;
    for (const auto& mail : m.getMail()) order.push_back(mail.mailID);
    // Unread mails 3 and 2 lead with times 1000 and 100, then the read ones, 4 at 950 before 1 at
    // "900".
    EXPECT_EQ(order, (std::vector<int64_t>{3, 2, 4, 1}));
    EXPECT_EQ(m.getNoReadNum(), 2);
    EXPECT_TRUE(m.data.mail[3].awards.empty());
}

// A claim answered after the overlay and its model have gone still pays the player.
TEST(MailModel, a_claim_answered_after_the_overlay_closed_still_pays) {
    harness::ClientHarness app;
    app.loginAs({{"guid", "G-mail-late"}, {"gold", 0}});
    hometest::loadServerTables(app);
    {
        // The inner block ends this test's hold on the model before the clock moves on.
        auto m = gFunc::getModel<mailViewModel>("home.mailView");
        ASSERT_TRUE(m);
        const json reply = {{"mail", {{301, "补偿", "", {{1, 4, 0, 100}}, 1, 0, 1}}}};
        m->mappingEnter(&reply);
        // The request goes out with an empty callback and is still unanswered when the block ends.
        // The reply comes in during the advance below, so paying the player must not depend on
        // this model.
        m->reqReadMail(301, {});
    }
    app.advance(300);
    EXPECT_EQ(app.server().received("080101").size(), 1u);
    EXPECT_EQ(userModel::data.gold, 100);
    EXPECT_EQ(faultList(), "");
}

}  // namespace
