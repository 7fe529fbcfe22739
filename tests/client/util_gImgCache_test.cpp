/*
 * Exercises the image cache that lists paths with fixed sizes and keeps textures for them. The
 * fixture points the resource root at a temporary folder, and the tests write small PNG files
 * there whose pixel sizes differ from the listed ones, so an image's width shows whether it came
 * from the file or from the cache. Requests go straight to gImgCache or through fix::newImage,
 * which reaches it by a hook.
 */
#include <gtest/gtest.h>

#include "client/util_png.h"
#include "engine/TempDir.h"
#include "engine/core/Paths.h"
#include "gamelib/fix.h"
#include "gamelib/gImgCache.h"

namespace {

class GImgCache : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = engine::paths::resourceRoot();
        engine::paths::setResourceRoot(dir / "res/assets");
        gImgCache::init();
    }
    void TearDown() override {
        // SetUp needs nothing but init for newImage to reach the cache, so the hook has to be
        // cleared after this second init, not before it.
        gImgCache::init();
        fix::setImageCacheHook(nullptr);
        engine::paths::setResourceRoot(savedRoot_);
    }
    testsupport::TempDir dir;
    std::string savedRoot_;
};

TEST_F(GImgCache, registers_the_listed_sizes) {
    // The sum is 69 + 94 + 4 + 3 = 170, so a missing or an extra path both fail here.
    EXPECT_EQ(gImgCache::tNeedPath.size(), 23u * 3 + 47u * 2 + 4 + 3);
    auto at = [](const std::string& p) { return gImgCache::tNeedPath.at(p); };
    EXPECT_EQ(at("assets/image/wives/role_1/23.png").height, 971);
    EXPECT_EQ(at("assets/image/servant/half/47.png").width, 203);
    EXPECT_EQ(at("assets/image/homeBg/4.png").height, 346);
    EXPECT_EQ(at("assets/image/city/bg/bg3.png").height, 673);
    EXPECT_EQ(gImgCache::tNeedPath.count("assets/image/homeBg/1.png"), 0u);
    EXPECT_TRUE(gImgCache::tImageCache.empty());
}

TEST_F(GImgCache, first_showing_keeps_the_texture_later_ones_use_the_registered_size) {
    const std::string path = "assets/image/servant/full/3.png";
    ASSERT_TRUE(testsupport::writePng(engine::display::resolvePath(path), 40, 30));
    EXPECT_EQ(gImgCache::throughCache(path), nullptr);  // made the ordinary way this once
    // The null result above still left an entry behind; that entry is what lets the next call
    // return an image.
    ASSERT_EQ(gImgCache::tImageCache.count(path), 1u);
    auto a = gImgCache::throughCache(path);
    auto b = gImgCache::newCacheImage(path);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width(), 451);
    EXPECT_EQ(a->height(), 511);
    EXPECT_EQ(a->parent(), nullptr);    // inserted nowhere
    EXPECT_EQ(a->asset(), b->asset());  // one texture
    EXPECT_EQ(a->asset()->width, 40);
}

TEST_F(GImgCache, the_image_constructor_goes_through_the_cache) {
    const std::string path = "assets/image/homeBg/2.png";
    ASSERT_TRUE(testsupport::writePng(engine::display::resolvePath(path), 64, 32));
    auto first = fix::newImage(path);
    auto second = fix::newImage(path);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->width(), 64);  // the file's own size the first time
    EXPECT_EQ(second->width(), 1432);
    EXPECT_EQ(second->height(), 1057);
    // newImage puts even a cached image on the shared stage, whereas throughCache leaves it
    // without a parent, so both images are removed by hand below.
    EXPECT_EQ(second->parent(), engine::stage().get());
    first->removeSelf();
    second->removeSelf();
}

TEST_F(GImgCache, unlisted_or_missing_images_are_not_kept) {
    const std::string other = "assets/image/other/x.png";
    ASSERT_TRUE(testsupport::writePng(engine::display::resolvePath(other), 4, 4));
    EXPECT_EQ(gImgCache::throughCache(other), nullptr);
    EXPECT_EQ(gImgCache::throughCache("assets/image/wives/head/5.png"), nullptr);  // listed, no file
    EXPECT_TRUE(gImgCache::tImageCache.empty());
    // Listing a path by hand also loads it: newCacheImage succeeds at once, with height 20 from
    // the entry instead of the file's 4.
    gImgCache::cacheImg({other, 10, 20});
    ASSERT_TRUE(gImgCache::newCacheImage(other));
    EXPECT_EQ(gImgCache::newCacheImage(other)->height(), 20);
}

}  // namespace
