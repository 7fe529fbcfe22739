// Pictures of the records: which files they show and how the parts are placed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/Paths.h"
#include "engine/display/Display.h"
#include "gamelib/gUI_sheet.h"
#include "model/downloadProgress.h"
#include "model/propIcon.h"
#include "model/servantCard.h"
#include "model_fixture.h"
#include "ui/module/strokeText.h"

using modeltest::ModelTest;
using nlohmann::json;
using userModel::data;

namespace {

// Runs against a throwaway resource tree of generated pictures, so a path or size check depends on
// these files and not on the real artwork. Tests pass what they create through keep(), and
// TearDown takes those objects off the display before the tree is deleted.
class ModelArtTest : public ModelTest {
  protected:
    // The base SetUp comes first because it resets the player record and services. The old
    // resource and documents paths must be read before they are replaced, or TearDown would have
    // nothing to restore.
    void SetUp() override {
        ModelTest::SetUp();
        // The process ID in the name keeps two test processes running at once from sharing or
        // deleting the same tree.
        root = std::filesystem::temp_directory_path() / ("model-art-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        savedRoot = engine::paths::resourceRoot();
        savedDocs = engine::paths::documentsDir();
        engine::paths::setResourceRoot(root.string());
        std::filesystem::create_directories(root / "docs");
        engine::paths::setDocumentsDir((root / "docs").string());
        // For these files the tests check the path or a size set by the model code, so one 30 by
        // 20 size serves them all.
        for (const char* p : {"assets/image/bg/bg52.png", "assets/image/office/name1/3.png",
                              "assets/image/office/name/3.png", "assets/image/user/palace/title/63.png",
                              "assets/image/user/title/63.png", "assets/image/vip/vip2.png",
                              "assets/image/servant/half/1.png", "assets/image/servant/full/1.png",
                              "assets/image/props/light_mask.png", "assets/image/servant/name1/1.png",
                              "assets/image/other/star_light.png", "assets/image/servant/ability/2.png",
                              "assets/image/wives/role/4.png", "assets/image/wives/child/adult/girl/7.png"}) {
            png(p, 30, 20);
        }
        // Sizes matter here: the portrait frame is expected to measure 103 by 150 like mask5.jpg,
        // and the count on an item icon is placed from the 100 by 100 picture.
        png("assets/image/box/box7.png", 112, 112);
        png("assets/image/other/mask5.jpg", 103, 150);
        png("assets/image/servant/cardBg/2.png", 220, 300);
        png("assets/image/bg/bg_sz/bg253.png", 90, 34);
        png("assets/image/image9/sz_image/image167.png", 60, 30);
        png("assets/image/props/icon/5.png", 100, 100);
    }
    void TearDown() override {
        // A test may have kept a null result, so empty entries are skipped.
        for (auto& o : made) {
            if (o) o->removeSelf();
        }
        // The global paths go back before the tree disappears, so later tests don't look for files
        // under a deleted directory.
        engine::paths::setResourceRoot(savedRoot);
        engine::paths::setDocumentsDir(savedDocs);
        std::filesystem::remove_all(root);
        ModelTest::TearDown();
    }
    // Writes an opaque single-colour picture and creates its parent folders first, since saving
    // does not create them. The data is PNG whatever the extension says, so mask5.jpg holds PNG
    // bytes too.
    void png(const std::string& rel, int w, int h) {
        auto path = root / rel;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        IMG_SavePNG(s, path.string().c_str());
        SDL_FreeSurface(s);
    }
    // Records the object as a base pointer but returns the caller's own type, so the call can be
    // nested, as in pathOf(keep(...)), and members of the concrete type stay reachable.
    template <class T>
    std::shared_ptr<T> keep(std::shared_ptr<T> o) {
        made.push_back(o);
        return o;
    }
    // The resource path an image shows, "" for anything else.
    std::string pathOf(const engine::ObjectPtr& o) const {
        auto img = std::dynamic_pointer_cast<engine::Image>(o);
        if (!img || !img->asset()) return "";
        // Made relative to root so that expected paths can be written as plain literals without
        // the process ID.
        return std::filesystem::relative(img->asset()->path, root).string();
    }
    std::filesystem::path root;
    std::string savedRoot, savedDocs;
    // Shared ownership keeps the objects alive until the fixture itself is destroyed, which lets
    // tests use raw references to their children.
    std::vector<engine::ObjectPtr> made;
};

TEST_F(ModelArtTest, OfficeTitleAndVipBadges) {
    // Title 0 means no title, so the office stamp is built: a group with the background first and
    // the name of office 3 over it.
    auto stamp = keep(userModel::createOfficeOrTitel(3, 0));
    auto group = std::dynamic_pointer_cast<engine::Group>(stamp);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children().size(), 2u);
    EXPECT_EQ(pathOf(group->children()[0]), "assets/image/bg/bg52.png");
    EXPECT_EQ(pathOf(group->children()[1]), "assets/image/office/name1/3.png");
    // Title 63 has its own picture, which replaces the whole office stamp with a single image.
    EXPECT_EQ(pathOf(keep(userModel::createOfficeOrTitel(3, 63))), "assets/image/user/palace/title/63.png");
    // 84 has no title picture, as the null from createHonorImg(84) below shows, so the result is a
    // group again, not an image.
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Group>(keep(userModel::createOfficeOrTitel(3, 84))));
    // createOfficeNameImg takes no argument and reads the office level from the player record.
    data.officeLV = 3;
    EXPECT_EQ(pathOf(keep(userModel::createOfficeNameImg())), "assets/image/office/name/3.png");

    EXPECT_EQ(userModel::createHonorImg(84), nullptr);
    EXPECT_EQ(userModel::createVipOrHonrImg(0, 0), nullptr);
    auto vip = keep(userModel::createVipOrHonrImg(2, 0));
    EXPECT_EQ(pathOf(vip), "assets/image/vip/vip2.png");
    EXPECT_DOUBLE_EQ(vip->xScale, 0.8);
    // With both a VIP level and a title given, the title picture wins.
    EXPECT_EQ(pathOf(keep(userModel::createVipOrHonrImg(2, 63))), "assets/image/user/title/63.png");
    EXPECT_EQ(userModel::createVipImg(9), nullptr);  // missing file: nothing, and a log line
    EXPECT_FALSE(logLines.empty());
}

TEST_F(ModelArtTest, PlayerPortrait) {
    // The frame takes its size and its clipping from the mask picture. It holds the figure first
    // and a touch area above it.
    auto head = keep(userModel::createHead(1005, 3));
    auto frame = std::dynamic_pointer_cast<engine::Container>(head);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 103);
    EXPECT_EQ(frame->height(), 150);
    EXPECT_EQ(frame->maskPath(), "assets/image/other/mask5.jpg");
    ASSERT_EQ(frame->children().size(), 2u);
    const auto& body = frame->children()[0];
    EXPECT_DOUBLE_EQ(body->xScale, 0.81);  // female figures are drawn smaller and higher
    EXPECT_EQ(body->y, 42);
    const auto& touch = frame->children()[1];
    EXPECT_EQ(touch->width(), 300);
    // The touch area is all but invisible and, at 300, wider than the 103 frame.
    EXPECT_LT(touch->alpha, 0.05);

    // Without arguments the figure comes from the player record, so figureID must be set before
    // the call.
    data.figureID = 2;
    auto male = keep(userModel::createHead());
    EXPECT_DOUBLE_EQ(male->children()[0]->xScale, 0.9);
    EXPECT_EQ(male->children()[0]->y, 54);

    data.honorID = 84;  // a costume without a title still dresses the figure
    EXPECT_EQ(gUI::figureFrames().body, "body/honor/84");
    EXPECT_EQ(userModel::getHonorID(data.honorID), 0);
}

TEST_F(ModelArtTest, ServantPictures) {
    auto icon = keep(servantModel::createHeadIcon(1));
    // Children are drawn in list order: box at the bottom, then the half portrait, then the light
    // mask on top.
    ASSERT_EQ(icon->children().size(), 3u);
    EXPECT_EQ(pathOf(icon->children()[0]), "assets/image/box/box7.png");
    const auto& half = icon->children()[1];
    EXPECT_EQ(pathOf(half), "assets/image/servant/half/1.png");
    // The file is 30 wide, so 102 proves that the portrait is resized to fit inside the 112 box.
    EXPECT_EQ(half->width(), 102);
    EXPECT_EQ(half->y, 3);
    EXPECT_EQ(pathOf(icon->children()[2]), "assets/image/props/light_mask.png");

    auto body = keep(servantModel::createFullBody(1));
    // The colour is set on the group but must reach the image inside it, which is what the cast
    // below lets the test read.
    body->setFillColor(0.5, 0.5, 0.5);
    auto figure = std::dynamic_pointer_cast<engine::Image>(body->children().at(0));
    EXPECT_EQ(figure->fillColor.r, 0.5);

    EXPECT_EQ(pathOf(keep(servantModel::createImageName(1))), "assets/image/servant/name1/1.png");
    // With no picture to show, the result is an empty group, not null, so a caller can still place
    // it.
    auto none = std::dynamic_pointer_cast<engine::Group>(keep(servantModel::createImageInfo(1)));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->children().empty());
}

TEST_F(ModelArtTest, ServantCardAndItsSmallForm) {
    // addServant returns a reference to the stored record, so the changes below reach the card,
    // which looks the servant up by ID. honorID 2 selects cardBg/2.png.
    auto& s = addServant(1, 7, 0);
    s.honorID = 2;
    s.name = "张三";
    auto card = keep(servantModel::newCardImg(1));
    EXPECT_EQ(pathOf(card->children().at(0)), "assets/image/servant/cardBg/2.png");
    EXPECT_EQ(pathOf(card->children().at(1)), "assets/image/servant/half/1.png");
    auto lv = std::dynamic_pointer_cast<ui::StrokeText>(card->txtLv);
    ASSERT_TRUE(lv);
    EXPECT_EQ(lv->text(), "Lv:7");
    auto name = std::dynamic_pointer_cast<engine::Text>(card->imgName);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "张三");
    EXPECT_EQ(card->mask->width(), 200);
    EXPECT_EQ(card->mask->height(), 40);
    // y grows downwards, so the larger value is the lower plate.
    EXPECT_GT(card->mask->y, card->imgLvBg->y);  // name plate below, level plate above

    // The small form is the same card at 0.7 scale with its level text and mask hidden. Child 1,
    // the half portrait, must stay visible.
    auto head = keep(servantModel::createHead(1));
    EXPECT_DOUBLE_EQ(head->xScale, 0.7);
    EXPECT_FALSE(head->txtLv->isVisible);
    EXPECT_FALSE(head->mask->isVisible);
    EXPECT_TRUE(head->children().at(1)->isVisible);
}

TEST_F(ModelArtTest, ItemIconWithCount) {
    auto p = propModel::create();
    p.propID = 5;
    p.number = 12345;
    data.props[5] = p;
    auto icon = keep(propModel::createIconWithNum(5));
    // 12345 / 10000 is 1.2345, and the count is shown with three decimals before 万.
    EXPECT_EQ(icon->imgNum->text(), "1.234万");
    // The count is placed from the centre of the 100 wide picture: 100 / 2 - 6 = 44 across and 100
    // / 2 - 4 = 46 down.
    EXPECT_EQ(icon->imgNum->x, 44);
    EXPECT_EQ(icon->imgNum->y, 46);
    // The stored record is changed, not the local p, because refresh() reads the count again from
    // the player's props.
    data.props[5].number = 3;
    icon->refresh();
    EXPECT_EQ(icon->imgNum->text(), "3");
    // Still picture and count: a refresh must not add a second count on top of the first.
    EXPECT_EQ(icon->children().size(), 2u);
    auto other = keep(propModel::createIconWithNum(8, 2));  // no built-in icon: the file cache's icon
    auto inner = std::dynamic_pointer_cast<engine::Group>(other->children().at(0));
    auto cached = std::dynamic_pointer_cast<engine::Container>(inner->children().at(0));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->width(), 115);
    // The same placing rule with the 115 wide cached icon: 57.5 - 6 = 51.5.
    EXPECT_EQ(other->imgNum->x, 115.0 / 2 - 6);
}

TEST_F(ModelArtTest, BookPicturesAndStars) {
    // The picture is found through the configuration row: book 1 has specialty 2, which gives
    // ability/2.png. The row must exist before the icon is created.
    serverData::data["books"] = json::parse(R"([{"bookID":1,"specialtyID":2}])");
    auto icon = keep(bookModel::createIconWithBg(1, 50));
    EXPECT_EQ(pathOf(icon), "assets/image/servant/ability/2.png");
    EXPECT_EQ(icon->width(), 50);
    // No stars gives an empty group, so children() can be called on the result without a null
    // check.
    EXPECT_TRUE(keep(bookModel::createStar(0))->children().empty());
    auto stars = keep(bookModel::createStar(3));
    ASSERT_EQ(stars->children().size(), 3u);
    EXPECT_EQ(stars->children()[2]->x, 40);
    EXPECT_DOUBLE_EQ(stars->children()[0]->xScale, 0.8);
}

TEST_F(ModelArtTest, WifeHeadIconAndChildPicture) {
    auto icon = keep(wifeModel::createHeadIcon(4));
    ASSERT_EQ(icon->children().size(), 3u);
    // The middle child is a container that clips the tall body to the 102 square inside the box.
    // The body itself is shrunk to 0.18 and moved down by 25.
    auto clip = std::dynamic_pointer_cast<engine::Container>(icon->children()[1]);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->width(), 102);
    EXPECT_EQ(clip->height(), 102);
    const auto& body = clip->children().at(0);
    EXPECT_EQ(pathOf(body), "assets/image/wives/role/4.png");
    EXPECT_DOUBLE_EQ(body->xScale, 0.18);
    EXPECT_EQ(body->y, 25);
    EXPECT_EQ(icon->children()[2]->x, 1);
    EXPECT_EQ(icon->children()[2]->y, -7);

    childModel::BodyOptions adult;
    // An identity alone is enough for the adult picture. The sex is left at its default, which
    // leads to the girl folder.
    adult.identityID = 7;
    EXPECT_EQ(pathOf(keep(childModel::createChildBody(adult))), "assets/image/wives/child/adult/girl/7.png");
}

TEST_F(ModelArtTest, DownloadProgressFill) {
    auto bar = keep(userModel::createDownloadProgress());
    EXPECT_EQ(bar->bg->width(), 750);
    EXPECT_EQ(bar->bg->strokeWidth, 5);
    // The fill is 750 × current / maximum, so 0.01 of 100 gives 0.075.
    EXPECT_NEAR(bar->fill->width(), 0.075, 1e-9);  // held at 0.01 of 100
    bar->setCurProgress(50);
    EXPECT_EQ(bar->fill->width(), 375);
    // Raises the maximum from 100 to 200. Calling setCurProgress() without a value keeps the
    // current 50, so the fill becomes 750 × 50 / 200 = 187.5.
    bar->addMaxProgress(100);
    bar->setCurProgress();
    EXPECT_EQ(bar->fill->width(), 187.5);
    // A value above the maximum of 200 is held at the full width.
    bar->setProgressValue(999);
    EXPECT_EQ(bar->fill->width(), 750);
    // A maximum of 0 must give an empty bar instead of a division by zero.
    bar->setMaxProgress(0);
    bar->setCurProgress(5);
    EXPECT_EQ(bar->fill->width(), 0);
}

}  // namespace
