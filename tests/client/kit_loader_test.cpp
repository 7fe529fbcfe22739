/*
 * Writes small layout files, loads them with ui::load and examines the tree that results: types,
 * names, positions, colours and keyframes. A load parses the file or takes the layout it has
 * already read, builds new objects on the stage or in a given parent, and then looks up the paths
 * the caller says it needs. A fault at any of these steps arrives as a KitError with the file's
 * path, and the stage keeps no part of the failed tree. The last test loads the project's own
 * layouts instead.
 */
#include <gtest/gtest.h>

#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "kit_support.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/container.h"
#include "ui/module/progress.h"
#include "ui/module/shadowText.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"

namespace {

class Loader : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The sizes matter below: thirds of 30 give the default edges of a nine-slice image.
        image("assets/test/l_bg.png", 30, 30);
        image("assets/test/l_btn.png", 100, 40);
        image("assets/test/l_btn_over.png", 100, 40);
        image("assets/test/l_bar.png", 200, 20);
    }

    // The extra text goes into the object as it is, so it has to begin with a comma. The name is
    // not escaped, and each node made here has the ActionTag 1.
    static std::string imageNode(const std::string& name, const std::string& extra = "") {
        return R"({"Class": "Image", "Name": ")" + name + R"(", "ActionTag": 1, "Path": "assets/test/l_bg.png")" +
               extra + "}";
    }
};

TEST_F(Loader, builds_named_nodes_and_reads_each_file_once) {
    file("assets/test/tree.json", R"({"Root": {"Children": [
        )" + imageNode("imgBg", R"(, "Position": {"x": 10, "y": 20}, "Size": {"x": 60, "y": 40})") + R"(,
        {"Class": "Group", "Name": "gOk", "ActionTag": "7", "Position": {"x": 100, "y": 0}, "Children": [
            {"Class": "Button", "Name": "btn", "ActionTag": 8,
             "Default": {"Class": "Image", "Path": "assets/test/l_btn.png"},
             "Over": {"Class": "Image", "Path": "assets/test/l_btn_over.png", "IsVisible": true},
             "LabelText": "确定", "LabelSize": 28},
            {"Class": "Text", "Name": "btnName", "ActionTag": 9, "LabelText": "好", "FontSize": 24,
             "TextColor": [1, 0, 0]},
            {"Class": "Group", "Name": "gDeep", "Children": [
                {"Class": "Text", "Name": "txtDeep", "LabelText": "x"}]}
        ]},
        {"Class": "Progress", "Name": "imgBar", "Path": "assets/test/l_bar.png", "Value": 150, "Direction": 0},
        {"Class": "Rect", "Name": "rMask", "Size": {"x": 50, "y": 60}, "Color": [0, 0, 0, 0.5]},
        {"Class": "Container", "Name": "gClip", "Size": {"x": 80, "y": 80}, "Children": [
            )" + imageNode("imgInClip") + R"(]}
    ]}})");
    // Other tests may have read files already, so the check compares with this count and not with
    // zero.
    const int reads = ui::layoutFileReads();
    // The needs are paths from the root with a slash between levels; loading throws if one of them
    // leads nowhere.
    auto a = ui::load("assets/test/tree.json", {"imgBg", "gOk/btn", "gOk/btnName", "gClip/imgInClip"});
    auto b = ui::load("assets/test/tree.json");
    EXPECT_EQ(ui::layoutFileReads(), reads + 1);
    // The two loads share one read of the file but no objects, so changing one tree leaves the
    // other as it is.
    EXPECT_NE(a->f("imgBg"), b->f("imgBg"));
    EXPECT_EQ(a->jsonPath, "assets/test/tree.json");
    // Without a parent argument the tree goes on the stage.
    EXPECT_EQ(a->parent(), engine::stage().get());

    auto bg = a->f("imgBg");
    EXPECT_EQ(bg->name, "imgBg");
    EXPECT_DOUBLE_EQ(bg->x, 10);
    EXPECT_DOUBLE_EQ(bg->width(), 60);
    EXPECT_EQ(a->childObjsTag["1"], a->f("gClip") == nullptr ? nullptr : a->childObjsTag["1"]);
    // This tag was written as text and others as numbers; the map is keyed by text.
    EXPECT_EQ(a->childObjsTag["7"], a->f("gOk"));

    auto ok = a->f<ui::Group>("gOk");
    ASSERT_TRUE(ok);
    // A loaded group offers the same lookup as the root, so a screen can go down level by level.
    auto btn = ok->f<ui::Button>("btn");
    ASSERT_TRUE(btn);
    EXPECT_FALSE(btn->over->isVisible);  // hidden until pressed, whatever the node said
    EXPECT_EQ(btn->getText(), "确定");
    EXPECT_EQ(ok->f<engine::Text>("btnName")->text(), "好");
    // The node's TextColor is pure red, so the green part is 0.
    EXPECT_DOUBLE_EQ(ok->f("btnName")->fillColor.g, 0);
    // f finds direct children only.
    EXPECT_EQ(a->f("btn"), nullptr);
    EXPECT_EQ(ok->f("txtDeep"), nullptr);
    // Unlike f, find follows a path through the levels.
    EXPECT_NE(a->find("gOk/gDeep/txtDeep"), nullptr);

    // The node asks for 150, and the bar limits it to 100.
    EXPECT_DOUBLE_EQ(a->f<ui::Progress>("imgBar")->getValue(), 100);
    EXPECT_DOUBLE_EQ(a->f("rMask")->width(), 50);
    // The fourth number of a colour is its opacity.
    EXPECT_DOUBLE_EQ(a->f("rMask")->fillColor.a, 0.5);
    EXPECT_NE(a->f<ui::Container>("gClip")->f("imgInClip"), nullptr);

    // This overload takes a raw pointer, so the group is held by the local handle while the tree
    // hangs in it.
    auto parent = engine::display::newGroup();
    auto c = ui::load(parent.get(), "assets/test/tree.json");
    EXPECT_EQ(c->parent(), parent.get());
}

TEST_F(Loader, texts_nine_slices_and_group_colour) {
    file("assets/test/texts.json", R"({"Root": {"Children": [
        {"Class": "Text", "Name": "txtBoth", "LabelText": "a", "OutlineEnabled": true, "ShadowEnabled": true,
         "OutLineColor": [0, 0, 0]},
        {"Class": "Text", "Name": "txtShadow", "LabelText": "b", "ShadowEnabled": true, "ShadowOffset": [3, 4]},
        {"Class": "Image", "Name": "imgFrame", "Path": "assets/test/l_bg.png", "Scale9Enable": true,
         "Size": {"x": 300, "y": 90}},
        {"Class": "Group", "Name": "gTint", "Color": [0.5, 0.25, 1], "Children": [
            {"Class": "Group", "Name": "gInner", "Children": [)" + imageNode("imgA") + R"(]},
            {"Class": "Text", "Name": "txtB", "LabelText": "c"}]}
    ]}})");
    auto root = ui::load("assets/test/texts.json");
    // With outline and shadow both enabled the outline decides the type; a ShadowText comes from
    // the shadow flag alone.
    auto both = root->f<ui::StrokeText>("txtBoth");
    ASSERT_TRUE(both);
    EXPECT_DOUBLE_EQ(both->strokeObjects[0]->fillColor.r, 0);
    auto shadow = root->f<ui::ShadowText>("txtShadow");
    ASSERT_TRUE(shadow);
    // ShadowOffset is [x, y], so the second number, 4, is the vertical one.
    EXPECT_DOUBLE_EQ(shadow->shadowObj->y, 4);
    auto frame = root->f<ui::Sprite9Image>("imgFrame");
    ASSERT_TRUE(frame);
    // The node gives no Edge, so each edge is a third of the 30-point picture.
    EXPECT_EQ(frame->edge, (ui::Edge{10, 10, 10, 10}));
    frame->setHeight(120);
    // Index 4 is the middle of the nine parts. It takes what the fixed edges leave: 120 - 10 - 10
    // = 100.
    EXPECT_DOUBLE_EQ(frame->subImg[4]->height(), 100);
    auto tint = root->f<ui::Group>("gTint");
    auto leaf = tint->f<ui::Group>("gInner")->f("imgA");
    // A group's colour goes down to the leaves, also through a group in between, and takes the
    // place of their own.
    EXPECT_DOUBLE_EQ(leaf->fillColor.g, 0.25);
    EXPECT_DOUBLE_EQ(tint->f("txtB")->fillColor.g, 0.25);
    // The group itself keeps the default of 1 and does not store the colour it handed on.
    EXPECT_DOUBLE_EQ(tint->fillColor.g, 1);
}

TEST_F(Loader, faults_name_the_file_and_the_node) {
    file("assets/test/bad_json.json", "{ not json");
    file("assets/test/bad_class.json", R"({"Root": {"Children": [{"Class": "Sprocket", "Name": "gX"}]}})");
    file("assets/test/bad_attr.json", R"({"Root": {"Children": [{"Class": "Rect", "Name": "rNoSize"}]}})");
    file("assets/test/bad_image.json",
         R"({"Root": {"Children": [{"Class": "Image", "Name": "imgGone", "Path": "assets/test/gone.png"}]}})");
    // Includes itself directly; the two ring files below do so by way of each other. Without a
    // check either would load without end.
    file("assets/test/self.json",
         R"({"Root": {"Children": [{"Class": "ProjectGroup", "Name": "gMe", "FileData": "assets/test/self.json"}]}})");
    file("assets/test/ring_a.json",
         R"({"Root": {"Children": [{"Class": "ProjectGroup", "Name": "gB", "FileData": "assets/test/ring_b.json"}]}})");
    file("assets/test/ring_b.json",
         R"({"Root": {"Children": [{"Class": "ProjectGroup", "Name": "gA", "FileData": "assets/test/ring_a.json"}]}})");
    file("assets/test/small.json", R"({"Root": {"Children": [)" + imageNode("imgBg") + "]}}");
    struct Case {
        const char* path;
        std::vector<std::string> needs;
        const char* message;
    };
    // The messages are compared whole, so a change of wording in the loader has to be made here
    // too. A chain of includes is listed from the file that was opened to the one that closes the
    // ring. The first path is never written, and the last case has a good need before the missing
    // one, to show that the message names the one that failed.
    const Case cases[] = {
        {"assets/test/none.json", {}, "layout assets/test/none.json: cannot be read"},
        {"assets/test/bad_json.json", {}, "layout assets/test/bad_json.json: not a JSON object"},
        {"assets/test/bad_class.json", {}, "layout assets/test/bad_class.json, node gX: no builder for class Sprocket"},
        {"assets/test/bad_attr.json", {}, "layout assets/test/bad_attr.json, node rNoSize: missing Size"},
        {"assets/test/bad_image.json", {},
         "layout assets/test/bad_image.json, node imgGone: Failed to find image 'assets/test/gone.png'"},
        {"assets/test/self.json", {},
         "layout assets/test/self.json includes itself: assets/test/self.json -> assets/test/self.json"},
        {"assets/test/ring_a.json", {},
         "layout assets/test/ring_a.json includes itself: assets/test/ring_a.json -> assets/test/ring_b.json -> "
         "assets/test/ring_a.json"},
        {"assets/test/small.json", {"imgBg", "gOk/btnName"}, "layout assets/test/small.json: missing node gOk/btnName"},
    };
    // One test covers all faults in turn, which also shows that a failed load does not disturb the
    // next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int before = engine::stage()->numChildren();
        try {
            ui::load(c.path, c.needs);
            // Reached when no error is thrown. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "loaded";
        } catch (const ui::KitError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(engine::stage()->numChildren(), before);  // nothing half-built is left behind
    }
    // A file that includes another (not itself) is fine.
    file("assets/test/outer.json",
         R"({"Root": {"Children": [{"Class": "ProjectGroup", "Name": "gIn", "FileData": "assets/test/small.json"},
                                   {"Class": "ProjectGroup", "Name": "gIn2", "FileData": "assets/test/small.json"}]}})");
    auto outer = ui::load("assets/test/outer.json", {"gIn/imgBg", "gIn2/imgBg"});
    // The same file twice side by side is no ring: the first include has ended before the second
    // begins. Each include builds objects of its own.
    EXPECT_NE(outer->find("gIn/imgBg"), outer->find("gIn2/imgBg"));
}

TEST_F(Loader, show_effect_runs_keyframes_in_turn) {
    file("assets/test/anim.json", R"({"Root": {"Children": [
        {"Class": "Image", "Name": "imgA", "ActionTag": 5, "Path": "assets/test/l_bg.png"},
        {"Class": "Image", "Name": "imgB", "ActionTag": 6, "Path": "assets/test/l_bg.png"}]},
      "Animation": {"5": [{"Position": {"x": 100, "y": 0}}, {"Alpha": 0.5, "Scale": {"x": 2, "y": 2}}],
                    "6": [{"Position": {"x": 0, "y": 50}}]}})");
    // The keys under Animation are ActionTags: "5" drives imgA and "6" drives imgB.
    auto root = ui::load("assets/test/anim.json");
    auto a = root->f("imgA"), b = root->f("imgB");
    root->showEffect();
    // Just past the end of the first keyframe, so its position has been reached while the change
    // of alpha and scale has barely started.
    advance(110);
    EXPECT_DOUBLE_EQ(a->x, 100);
    EXPECT_DOUBLE_EQ(b->y, 50);  // side by side
    EXPECT_GT(a->alpha, 0.9);  // the second keyframe has only begun
    // Long enough for the second keyframe to finish; its values are then exact and not on the way.
    advance(300);
    EXPECT_DOUBLE_EQ(a->alpha, 0.5);
    EXPECT_DOUBLE_EQ(a->xScale, 2);
    EXPECT_DOUBLE_EQ(a->x, 100);  // a value the keyframe lacks keeps the current one
}

}  // namespace

namespace {

// Writes no files and no pictures, so the paths below have to lead to the layouts the project
// ships.
class ProjectLayouts : public kittest::KitTest {};

// Every layout the login road and the shared dialogs open, with the nodes their screens reach.
TEST_F(ProjectLayouts, carry_the_nodes_their_screens_need) {
    struct Case {
        const char* path;
        std::vector<std::string> needs;
    };
    // When a screen starts to use another node, its path belongs in this list; a layout that loses
    // the node then fails here and not when the screen is opened.
    const Case cases[] = {
        {"assets/json/common/dialog.json", {"imgBg", "gOk/btn", "gOk/btnName", "gCancel/btn", "gCancel/btnName"}},
        {"assets/json/common/commonBox.json",
         {"gBack/imgBlack", "gBack/imgBg", "gBack/imgBgFlower", "gBack/gContainer/imgFlower", "gBack/imgTitlebg",
          "btnClose"}},
        {"assets/json/routeView.json",
         {"gSky", "txtVersion", "gRoute", "gRoute/gChangeArea/txtAreaName", "gRoute/btnEnter", "imgChangeAct",
          "imgContant"}},
        {"assets/json/roleCreateView.json",
         {"btnCreate", "gCreateBtn", "gCreateBtn/btnRandomName", "gCreateBtn/imgInputBg", "gRole", "gHead",
          "imgTitle"}},
        {"assets/json/default/accountBox.json",
         {"gReg/btn", "gReg/btnName", "gLogin/btn", "gLogin/btnName", "gTopTitle/imgTitleReg",
          "gTopTitle/imgTitleLogin", "btnBottom", "txtBottomTip", "imgHistory", "imgHistoryBg", "gHistory",
          "imgClose"}},
        {"assets/json/default/gameProtocol.json",
         {"imgClose", "btnBack", "btnOk", "gCheckBox/default", "gCheckBox/over"}},
        {"assets/json/default/contentUs.json", {"btnBottom", "imgClose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Loading builds the whole tree before the needs are looked up, so a fault in a node that
        // isn't listed shows up here as well.
        EXPECT_NO_THROW(ui::load(c.path, c.needs));
    }
    auto route = ui::load("assets/json/routeView.json");
    // need also converts to the type a screen expects, which the plain paths above don't test.
    EXPECT_TRUE(route->need<ui::Button>("gRoute/btnEnter"));
    EXPECT_TRUE(route->need<engine::Text>("gRoute/gChangeArea/txtAreaName"));
    // The node exists, as the case above requires it, but it is not a button. need throws for the
    // wrong type and does not return null.
    EXPECT_THROW(route->need<ui::Button>("txtVersion"), ui::KitError);
    auto account = ui::load("assets/json/default/accountBox.json");
    // The close picture is hidden straight after loading, before any screen code has touched it.
    EXPECT_FALSE(account->f("imgClose")->isVisible);
}

}  // namespace
