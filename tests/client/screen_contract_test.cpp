// A screen's declared contract: its layout file and mandatory nodes, bound before create runs,
// and its enter command; a layout that breaks the contract fails the screen's load in front of
// the player, in "error.txt", and leaves them where they were.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "ui/nodes.h"

using nlohmann::json;

namespace contracttest {

// Shared by the good and the broken screens alike, so what makes a screen fail is its declaration
// and not a different file.
constexpr const char* kDialog = "assets/json/common/dialog.json";

// The dialog layout as a screen's: every node it has, with its kit type.
struct DialogNodes : ui::Nodes {
    // Handing over "this" lets a node enter itself in its owner's list. Members are initialised in
    // the order they are declared, and declared() returns them in that order, so moving a line
    // here changes the indexes checked in the Nodes test.
    ui::Node<ui::Sprite9Image> imgBg{this, "imgBg"};
    ui::Node<ui::Group> gOk{this, "gOk"};
    ui::Node<ui::Button> okButton{this, "gOk/btn"};
    ui::Node<ui::StrokeText> okLabel{this, "gOk/btnName"};
    ui::OptionalNode<engine::Text> txtTitle{this, "txtTitle"};
};

// Screens are created by the framework and the tests hold no pointer to them, so they report
// through these statics, which SetUp has to clear.
struct Seen {
    static inline int taps = 0;
    static inline std::string label;
    static inline json entered;
};

// Where the player stands: a screen with a button that counts taps.
class homeView : public Screen {
    void create(const engine::composer::Params&) override {
        auto button = ui::newButton({.default_ = "assets/image/button/btn6.png",
                                     .over = "assets/image/button/btn6_over.png",
                                     .parent = view().get(),
                                     .x = 375,
                                     .y = 1100});
        // The name is how the harness finds the button when a test taps "btnCount".
        button->name = "btnCount";
        button->_onRelease = [](const engine::Event&) { ++Seen::taps; };
    }
};
REGISTER_VIEW("contracttest.homeView", homeView);

class dialogView : public LayoutScreen<DialogNodes> {
    void create(const engine::composer::Params&) override {
        // Reading a node this early works because binding is finished before create is called;
        // "确定" is the text from the layout file.
        Seen::label = nodes.okLabel->text();
        nodes.okButton->_onRelease = owned([this](const engine::Event&) { nodes.okLabel->setText("好"); });
        EXPECT_FALSE(nodes.txtTitle);  // optional, and the layout has none
        EXPECT_EQ(layout()->parent(), view().get());
    }
};
REGISTER_VIEW("contracttest.dialogView", dialogView, .layout = kDialog);

// One node that exists and one that does not, so a test can also check that the node found is let
// go again when the load fails.
struct MissingNodes : ui::Nodes {
    ui::Node<ui::Group> gOk{this, "gOk"};
    ui::Node<engine::Text> txtCount{this, "gOk/txtCount"};
};
class missingView : public LayoutScreen<MissingNodes> {
    // Reaching create is itself the failure: the load has to stop before it.
    void create(const engine::composer::Params&) override { ADD_FAILURE() << "created without its nodes"; }
};
REGISTER_VIEW("contracttest.missingView", missingView, .layout = kDialog);

struct WrongNodes : ui::Nodes {
    // The layout does have imgBg, but as a Sprite9Image, so the path is found and the type is what
    // fails.
    ui::Node<ui::Button> imgBg{this, "imgBg"};
};
class wrongView : public LayoutScreen<WrongNodes> {
    void create(const engine::composer::Params&) override { ADD_FAILURE() << "created with a wrong node"; }
};
REGISTER_VIEW("contracttest.wrongView", wrongView, .layout = kDialog);

// Declares nodes but names no file.
class fileless : public LayoutScreen<DialogNodes> {};
// Registered without .layout on purpose; the fault shows when the screen is opened or checked, not
// at registration.
REGISTER_VIEW("contracttest.filelessView", fileless);

// A popup whose model sends the declared enter command without writing its own request.
class countViewModel : public SceneModel {
  public:
    // Makes the screen open as an overlay, which is where the test looks for its scene name.
    static constexpr bool isPop = true;
    struct Data {
        int count = 0;
    } data;
    void mappingEnter(const gNet::Reply* reply) override {
        // A null reply or one without "info" leaves the count at 0; "info" of [7, 8] gives 2.
        if (reply && reply->contains("info")) data.count = static_cast<int>((*reply)["info"].size());
    }
};
class countView : public Screen {
    void create(const engine::composer::Params& params) override {
        auto m = model<countViewModel>();
        m->mappingEnter(enterData(params));
        // Keeps a copy of the whole reply, or a null json when there was none, so the test can
        // compare it after the screen has been built.
        Seen::entered = enterData(params) ? *enterData(params) : json();
        engine::display::newText({.parent = view().get(), .text = std::to_string(m->data.count)})->name =
            "txtCount";
    }
};
// The command is declared here and nowhere in the model, which is what the last test relies on.
REGISTER_SCREEN("contracttest.countView", countView, countViewModel, .enter = "080300");

class Contract : public ::testing::Test {
  protected:
    void SetUp() override {
        Seen::taps = 0;
        Seen::label.clear();
        Seen::entered = nullptr;
        app.loginAs({});
    }
    // A log that does not exist yet counts as empty, so "no errors" and "no file" compare alike.
    std::string errors() const { return engine::fs::readFile(app.docs() + "/error.txt").value_or(""); }
    std::string current() const { return engine::composer::getSceneName("current"); }
    harness::ClientHarness app;
};

TEST(Nodes, bind_every_declared_node_by_path_and_type) {
    harness::ClientHarness app;
    DialogNodes nodes;
    auto root = ui::load(nullptr, kDialog, nodes);
    // Compares pointers: the handle must be the very object found by the path, not a copy with the
    // same look.
    EXPECT_EQ(nodes.okButton.get(), root->find("gOk/btn"));
    EXPECT_EQ(nodes.okLabel->text(), "确定");
    EXPECT_FALSE(nodes.txtTitle);
    const engine::ObjectPtr asObject = nodes.imgBg;  // a handle goes where its base type is taken
    EXPECT_EQ(asObject, root->find("imgBg"));
    const auto declared = nodes.declared();
    // Five are declared though four are found: the optional title is listed even when the layout
    // lacks it. Index 2 is the third member, gOk/btn, and index 4 that title.
    ASSERT_EQ(declared.size(), 5u);
    EXPECT_EQ(declared[2].path, "gOk/btn");
    EXPECT_EQ(declared[2].kind, "ui::Button");
    EXPECT_TRUE(declared[4].optional);
}

TEST(Nodes, a_missing_or_wrongly_typed_node_fails_the_load_naming_file_and_node_and_leaves_nothing) {
    harness::ClientHarness app;
    struct Case {
        std::function<void()> load;
        std::string message;
    };
    // These live outside the cases because the lambdas capture them by reference and the last
    // check looks at "missing" after its load has failed.
    MissingNodes missing;
    WrongNodes wrong;
    struct WrongOptional : ui::Nodes {
        // Optional excuses a node that is absent, not one of the wrong type: btnName exists as a
        // StrokeText, so this load must fail too.
        ui::OptionalNode<ui::Button> btnName{this, "gOk/btnName"};
    } wrongOptional;
    const std::vector<Case> cases = {
        {[&] { ui::load(nullptr, kDialog, missing); }, "layout " + std::string(kDialog) + ": missing node gOk/txtCount"},
        {[&] { ui::load(nullptr, kDialog, wrong); },
         "layout " + std::string(kDialog) + ": node imgBg is a Sprite9Image, not a ui::Button"},
        {[&] { ui::load(nullptr, kDialog, wrongOptional); },
         "layout " + std::string(kDialog) + ": node gOk/btnName is a StrokeText, not a ui::Button"},
    };
    // Counted before the first load and compared after each failure, so objects left behind by a
    // half-done load would show up as a higher number.
    const int before = engine::stage()->numChildren();
    for (const auto& c : cases) {
        try {
            c.load();
            // Reached when the load did not throw, which is a failure; an exception of another
            // type is not caught here and fails the test as well.
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const ui::KitError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(engine::stage()->numChildren(), before);
    }
    EXPECT_FALSE(missing.gOk);  // nothing stays bound after a failed load
}

TEST_F(Contract, every_screen_of_the_game_finds_its_declared_nodes_in_its_layout) {
    int checked = 0;
    for (const auto& name : screens::screenNames()) {
        // Looks at the part before the first dot: "contracttest.wrongView" gives "contracttest",
        // which ends in "test" and is skipped. Without this the deliberately broken screens above
        // would fail the check.
        if (name.substr(0, name.find('.')).ends_with("test")) continue;  // this program's own
        EXPECT_EQ(screens::checkLayout(name), "") << name;
        ++checked;
    }
    // Guards against an empty pass: if no screen were registered, or the filter skipped them all,
    // the loop would check nothing and still succeed.
    EXPECT_GE(checked, 3);
}

TEST_F(Contract, a_screen_reaches_its_declared_nodes_in_create) {
    gFunc::gotoScene("contracttest.dialogView");
    app.advance(50);
    EXPECT_EQ(current(), "scene.contracttest.dialogView");
    EXPECT_EQ(Seen::label, "确定");
    ASSERT_TRUE(app.tap("gOk/btn"));
    EXPECT_EQ(app.text("gOk/btnName"), "好");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(screens::checkLayout("contracttest.dialogView"), "");
}

TEST_F(Contract, a_layout_that_breaks_the_contract_is_a_load_error_shown_and_logged_and_the_player_goes_back) {
    struct Case {
        std::string screen, fault;
    };
    // The first two faults are the tail of a message that starts with the layout file; the third
    // is the full message, as there is no file to name.
    const std::vector<Case> cases = {
        {"contracttest.missingView", "missing node gOk/txtCount"},
        {"contracttest.wrongView", "node imgBg is a Sprite9Image, not a ui::Button"},
        {"contracttest.filelessView", "screen contracttest.filelessView declares layout nodes but no layout file"},
    };
    gFunc::gotoScene("contracttest.homeView");
    app.advance(50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // The log grows from case to case, so its length is noted here and only the text added
        // after it is searched further down.
        const std::string before = errors();
        gFunc::gotoScene(c.screen);
        app.advance(300);  // the dialog's pop-in
        // The player stays where they were and is told what failed.
        EXPECT_EQ(current(), "scene.contracttest.homeView");
        EXPECT_TRUE(app.shows("数据异常!"));
        EXPECT_TRUE(app.shows(c.screen));
        EXPECT_TRUE(app.shows(c.fault));
        if (c.screen == "contracttest.missingView") {
            std::filesystem::create_directories(testsupport::buildDir() + "/screenshots");
            EXPECT_TRUE(engine::render::screenshot(testsupport::buildDir() + "/screenshots/screen_load_error.png"));
        }
        // Tells the two message forms apart. A node fault is expected as "layout
        // assets/json/common/dialog.json: missing node gOk/txtCount", while one beginning with
        // "screen" is compared as it stands.
        if (c.fault.starts_with("screen")) {
            EXPECT_EQ(screens::checkLayout(c.screen), c.fault);
        } else {
            EXPECT_TRUE(app.shows("layout " + std::string(kDialog)));
            EXPECT_EQ(screens::checkLayout(c.screen), "layout " + std::string(kDialog) + ": " + c.fault);
        }
        // ... and the error log names the screen, the file and the node.
        const std::string added = errors().substr(before.size());
        EXPECT_NE(added.find("scene build scene." + c.screen), std::string::npos) << added;
        EXPECT_NE(added.find(c.fault), std::string::npos) << added;
        // OK closes the message; the screen beneath answers again.
        ASSERT_TRUE(app.tap("gOk/btn"));
        app.advance(50);
        EXPECT_FALSE(app.shows("数据异常!"));
        // Taps add up over the three cases, so the check is for one more than now, not for a fixed
        // number.
        const int taps = Seen::taps;
        // A leftover of the dialog that still caught touches would keep this tap from being
        // counted.
        ASSERT_TRUE(app.tap("btnCount"));
        app.advance(50);
        EXPECT_EQ(Seen::taps, taps + 1);
    }
}

TEST_F(Contract, a_model_without_its_own_request_sends_the_declared_enter_command) {
    // The answer has to be in place before the popup is opened, because opening it sends the
    // request.
    app.server().reply("080300", {{"stat", 1}, {"info", {7, 8}}});
    gFunc::gotoScene("contracttest.homeView");
    app.advance(50);
    gFunc::gotoScene("contracttest.countView");
    app.advance(200);
    // Exactly one request: the declared command is sent, and not a second time when create reads
    // the reply.
    ASSERT_EQ(app.server().received("080300").size(), 1u);
    EXPECT_EQ(engine::composer::getSceneName("overlay"), "scene.contracttest.countView");
    EXPECT_EQ(Seen::entered["info"], json({7, 8}));
    EXPECT_EQ(app.text("txtCount"), "2");
    EXPECT_EQ(gFunc::getModel("contracttest.countView")->enterCommand(), "080300");
}

}  // namespace contracttest
