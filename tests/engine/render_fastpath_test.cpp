// The drawing fast paths change no pixel: a scene through the tree (opaque copies without
// blending, translucent rectangles blended straight into the offscreen surface) equals the same
// scene drawn by plain blended SDL calls. Also: invisible sensors, turned images, texts that
// share a layout or grow at their end, images converted in place and held once, sheets
// preloaded straight into a software texture, and masked groups processed over their mask alone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "display_fixture.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/system/System.h"

using namespace engine;

namespace {

class FastPaths : public enginetest::HeadlessTest {
  protected:
    // A bare software renderer over a target of the content size, cleared to black: a scene
    // drawn by hand with SDL's own calls.
    struct Plain {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
        Plain() {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        ~Plain() {
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(target);
        }
        Plain(const Plain&) = delete;
        Plain& operator=(const Plain&) = delete;
        std::vector<Uint32> pixels() {
            SDL_RenderFlush(r);
            return pixelsOf(target);
        }
    };

    // The file as a texture SDL makes itself (static, so drawn by SDL's own paths), blended.
    SDL_Texture* plainTexture(SDL_Renderer* r, const char* name) {
        SDL_Surface* decoded = IMG_Load((dir / "assets" / name).c_str());
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, argb);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(decoded);
        return t;
    }

    static Uint32 at(SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    }
};

TEST_F(FastPaths, opaque_copies_and_translucent_fills_give_the_pixels_of_plain_blending) {
    writeNoise("bg.png", 750, 1334);
    writeNoise("tile.png", 97, 61);
    auto bg = display::newImage(nullptr, "assets/bg.png", 375, 667);
    struct Copy {
        double x, y, w, h, alpha;
    };
    const Copy copies[] = {{100.3, 200.7, 97, 61, 1}, {300.5, 400.2, 213.4, 130.2, 1}, {500.8, 90.1, 40.5, 30.2, 1},
                           {200, 900, 97, 61, 0.6}};
    for (const auto& c : copies) {
        auto img = display::newImageRect(nullptr, "assets/tile.png", c.w, c.h);
        img->x = c.x, img->y = c.y, img->alpha = c.alpha;
    }
    struct Fill {
        double x, y, w, h;
        Color colour;
    };
    const Fill fills[] = {{375, 667, 750, 1334, {0, 0, 0, 0.5}},     // a dim layer
                          {120.6, 300.3, 201.7, 99.5, {1, 0.2, 0.4, 0.3}},
                          {600.2, 1200.9, 300, 300, {0.1, 0.9, 0.5, 0.77}},  // cut by the edge
                          {50, 50, 0.4, 0.4, {1, 1, 1, 0.5}},                 // under a pixel
                          {400, 700, 80, 40, {0.3, 0.3, 0.3, 1}}};            // opaque
    for (const auto& f : fills) {
        auto r = display::newRect(nullptr, f.x, f.y, f.w, f.h);
        r->setFillColor(f.colour.r, f.colour.g, f.colour.b, f.colour.a);
    }
    // Inside a clipping container too.
    auto box = display::newContainer(nullptr, 200, 100, 375, 1000);
    auto inBox = display::newRect(box.get(), 30.5, 20.5, 300, 300);
    inBox->setFillColor(0, 0, 1, 0.4);
    const auto tree = pixelsOf(render::renderOffscreen());

    // The same by hand, every copy and fill blended.
    Plain plain;
    SDL_Renderer* r = plain.r;
    SDL_Texture* bgTex = plainTexture(r, "bg.png");
    SDL_Texture* tileTex = plainTexture(r, "tile.png");
    SDL_FRect whole{0, 0, 750, 1334};
    SDL_RenderCopyF(r, bgTex, nullptr, &whole);
    for (const auto& c : copies) {
        const SDL_FRect d{float(c.x - c.w / 2), float(c.y - c.h / 2), float(c.w), float(c.h)};
        SDL_SetTextureAlphaMod(tileTex, static_cast<Uint8>(std::lround(c.alpha * 255)));
        SDL_RenderCopyF(r, tileTex, nullptr, &d);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    auto fill = [&](const Fill& f) {
        SDL_SetRenderDrawColor(r, Uint8(std::lround(f.colour.r * 255)), Uint8(std::lround(f.colour.g * 255)),
                               Uint8(std::lround(f.colour.b * 255)), Uint8(std::lround(f.colour.a * 255)));
        const SDL_FRect d{float(f.x - f.w / 2), float(f.y - f.h / 2), float(f.w), float(f.h)};
        SDL_RenderFillRectF(r, &d);
    };
    for (const auto& f : fills) fill(f);
    const SDL_Rect clip{275, 950, 200, 100};
    SDL_RenderSetClipRect(r, &clip);
    fill({375 + 30.5, 1000 + 20.5, 300, 300, {0, 0, 1, 0.4}});
    EXPECT_EQ(differing(tree, plain.pixels()), 0);
    (void)bg;
}

// Turned and skewed copies are blended by hand from an unblended layer: the pixels of SDL's own
// triangles, whatever the turn, tint, fade, place between pixels and clip.
TEST_F(FastPaths, turned_and_skewed_copies_give_the_pixels_of_sdls_own_triangles) {
    writeNoise("bg.png", 750, 1334);
    writeNoise("frame.png", 120, 120, false);  // translucent texels of every alpha
    display::newImage(nullptr, "assets/bg.png", 375, 667);
    struct Copy {
        double x, y, w, h, rotation, alpha;
        Color tint;
    };
    const Copy copies[] = {{375.3, 500.6, 770, 520, 90, 1, {1, 1, 1, 1}},   // a nine-slice middle on its side
                           {200.5, 1000.25, 300, 140, 270, 0.6, {1, 1, 1, 1}},
                           {560.7, 300.1, 180, 90, 90, 1, {1, 0.5, 0.2, 1}},  // tinted
                           {120, 1200, 200, 200, 33, 0.8, {1, 1, 1, 1}},      // turned, not a quarter
                           {700, 80, 300, 100, 90, 1, {1, 1, 1, 1}}};         // past the edge: SDL's own
    for (const auto& c : copies) {
        auto img = display::newImageRect(nullptr, "assets/frame.png", c.w, c.h);
        img->x = c.x, img->y = c.y, img->rotation = c.rotation, img->alpha = c.alpha;
        img->setFillColor(c.tint.r, c.tint.g, c.tint.b, c.tint.a);
    }
    auto skewed = display::newImageRect(nullptr, "assets/frame.png", 200, 100);
    skewed->x = 400, skewed->y = 800, skewed->xScale = 1.3, skewed->rotation = 90;
    // Inside a clipping container: cut by it, SDL's own; wholly inside it, by hand.
    auto box = display::newContainer(nullptr, 300, 300, 375, 1000);
    auto cut = display::newImageRect(box.get(), "assets/frame.png", 400, 200);
    cut->rotation = 90;
    auto inside = display::newImageRect(box.get(), "assets/frame.png", 100, 60);
    inside->rotation = 270, inside->x = 40.5, inside->y = -30.25;
    const auto byHand = pixelsOf(render::renderOffscreen());
    render::setPlainTrianglesInternal(false);
    const auto bySdl = pixelsOf(render::renderOffscreen());
    render::setPlainTrianglesInternal(true);
    EXPECT_EQ(differing(byHand, bySdl), 0);
}

TEST_F(FastPaths, scaled_copies_past_the_edge_give_the_pixels_of_the_whole_copy) {
    writeNoise("under.png", 750, 1334);
    writeNoise("layer.png", 613, 157, false);
    display::newImage(nullptr, "assets/under.png", 375, 667);
    struct Copy {
        double x, y, w, h, alpha;
        BlendMode blend;
    };
    const Copy copies[] = {
        {375, 300, 3951, 949.3, 1, BlendMode::Normal},       // a street five screens wide
        {-200.6, 700.2, 1300.7, 400.1, 0.7, BlendMode::Normal},  // off the left, translucent
        {700.3, 1250.8, 613.5, 300.2, 1, BlendMode::Add},      // off the right and the bottom
        {375, 20.4, 400.2, 90.6, 1, BlendMode::Normal},        // off the top, shrunk in x
        {375, 667, 5000, 3000, 0.5, BlendMode::Normal},        // past every edge
    };
    for (const auto& c : copies) {
        auto img = display::newImageRect(nullptr, "assets/layer.png", c.w, c.h);
        img->x = c.x, img->y = c.y, img->alpha = c.alpha;
        img->blendMode = c.blend;
    }
    // Cut by a clip as well.
    auto box = display::newContainer(nullptr, 300, 200, 375, 1000);
    auto inBox = display::newImageRect(box.get(), "assets/layer.png", 1500.4, 700.7);
    inBox->x = 100.2;
    const auto tree = pixelsOf(render::renderOffscreen());

    Plain plain;
    SDL_Renderer* r = plain.r;
    SDL_Texture* under = plainTexture(r, "under.png");
    SDL_Texture* layer = plainTexture(r, "layer.png");
    SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, under, nullptr, nullptr);
    auto copy = [&](const Copy& c) {
        const SDL_FRect d{float(c.x - c.w / 2), float(c.y - c.h / 2), float(c.w), float(c.h)};
        SDL_SetTextureBlendMode(layer, c.blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(layer, static_cast<Uint8>(std::lround(c.alpha * 255)));
        SDL_RenderCopyF(r, layer, nullptr, &d);
    };
    for (const auto& c : copies) copy(c);
    const SDL_Rect clip{225, 900, 300, 200};
    SDL_RenderSetClipRect(r, &clip);
    copy({375 + 100.2, 1000, 1500.4, 700.7, 1, BlendMode::Normal});
    EXPECT_EQ(differing(tree, plain.pixels()), 0);
}

TEST_F(FastPaths, scaled_and_tinted_translucent_copies_give_the_pixels_of_sdls_own_blitter) {
    writeNoise("under.png", 750, 1334, false);
    writeNoise("panel.png", 120, 120, false);
    display::newImage(nullptr, "assets/under.png", 375, 667);
    struct Copy {
        double x, y, w, h, alpha;
        Color fill;
        BlendMode blend;
    };
    const Copy copies[] = {
        {375, 667, 655.4, 835.2, 1, {1, 1, 1, 1}, BlendMode::Normal},         // a popup's panel
        {200.7, 300.3, 61.2, 47.9, 1, {1, 1, 1, 1}, BlendMode::Normal},       // shrunk
        {500.2, 900.6, 300, 120, 0.45, {1, 1, 1, 1}, BlendMode::Normal},      // translucent
        {300, 1100, 240.5, 200.5, 0.8, {0.9, 0.4, 0.2, 1}, BlendMode::Normal},  // tinted too
        {600, 200, 130, 260, 1, {1, 1, 1, 1}, BlendMode::Add},               // added: SDL's own
        {150.2, 1200.7, 120, 120, 0.6, {1, 1, 1, 1}, BlendMode::Normal},     // unscaled, faded
        {650.5, 600.4, 120, 120, 1, {0.3, 0.8, 0.5, 1}, BlendMode::Normal},  // unscaled, tinted
        {700, 1300, 120, 120, 0.7, {0.5, 0.5, 1, 1}, BlendMode::Normal},    // both, past the corner
        {450, 450, 120, 120, 1, {1, 1, 1, 1}, BlendMode::Normal},           // unscaled: SDL's own
    };
    for (const auto& c : copies) {
        auto img = display::newImageRect(nullptr, "assets/panel.png", c.w, c.h);
        img->x = c.x, img->y = c.y, img->alpha = c.alpha;
        img->setFillColor(c.fill.r, c.fill.g, c.fill.b);
        img->blendMode = c.blend;
    }
    // Cut by a container's clip: SDL's steps of a clipped copy, and a faded one unscaled.
    auto box = display::newContainer(nullptr, 300, 200, 375, 1000);
    display::newImageRect(box.get(), "assets/panel.png", 400.4, 150.7);
    auto faded = display::newImageRect(box.get(), "assets/panel.png", 120, 120);
    faded->x = 130, faded->alpha = 0.5;
    const auto tree = pixelsOf(render::renderOffscreen());

    Plain plain;
    SDL_Renderer* r = plain.r;
    SDL_Texture* under = plainTexture(r, "under.png");
    SDL_Texture* panel = plainTexture(r, "panel.png");
    SDL_RenderCopy(r, under, nullptr, nullptr);
    auto copy = [&](const Copy& c) {
        const SDL_FRect d{float(c.x - c.w / 2), float(c.y - c.h / 2), float(c.w), float(c.h)};
        SDL_SetTextureBlendMode(panel, c.blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(panel, static_cast<Uint8>(std::lround(c.alpha * 255)));
        SDL_SetTextureColorMod(panel, static_cast<Uint8>(std::lround(c.fill.r * 255)),
                               static_cast<Uint8>(std::lround(c.fill.g * 255)),
                               static_cast<Uint8>(std::lround(c.fill.b * 255)));
        SDL_RenderCopyF(r, panel, nullptr, &d);
    };
    for (const auto& c : copies) copy(c);
    const SDL_Rect clip{225, 900, 300, 200};
    SDL_RenderSetClipRect(r, &clip);
    copy({375, 1000, 400.4, 150.7, 1, {1, 1, 1, 1}, BlendMode::Normal});
    copy({375 + 130, 1000, 120, 120, 0.5, {1, 1, 1, 1}, BlendMode::Normal});
    EXPECT_EQ(differing(tree, plain.pixels()), 0);
}

TEST_F(FastPaths, a_rounded_plate_keeps_the_pixels_sdl_fills_it_with) {
    writeNoise("under.png", 750, 1334, false);
    display::newImage(nullptr, "assets/under.png", 375, 667);
    struct Plate {
        double x, y, w, h, radius;
        Color fill;
    };
    const Plate plates[] = {
        {375.3, 600.6, 660, 1000, 20, {0.2, 0.1, 0.05, 0.85}},  // a popup's face
        {200, 300.5, 196.4, 286, 12, {1, 0.9, 0.6, 1}},          // opaque
        {700, 1300, 300, 120, 16, {0.3, 0.6, 0.9, 0.5}},         // past the corner
    };
    for (const auto& p : plates) {
        auto r = display::newRoundedRect(nullptr, p.x, p.y, p.w, p.h, p.radius);
        r->setFillColor(p.fill.r, p.fill.g, p.fill.b, p.fill.a);
    }
    auto box = display::newContainer(nullptr, 300, 200, 375, 1000);  // cut by a clip
    display::newRoundedRect(box.get(), 40.5, 0, 400, 150, 18)->setFillColor(0, 1, 0, 0.4);
    auto moving = display::newRoundedRect(nullptr, 100, 1000, 120, 80, 10);
    moving->setFillColor(1, 0, 0, 0.6);
    // SDL's own fill of every plate, as the window's draw of changes leaves polygons to SDL; the
    // whole draws fill or blend the runs it covers, translucent plates from their first sight.
    Plain sdl;
    auto bySdl = [&sdl] {
        render::drawStageChanges(sdl.r, render::Target::Window, 750, 1334, sdl.target);
        return sdl.pixels();
    };
    const auto still = bySdl();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(differing(still, pixelsOf(render::renderOffscreen())), 0) << "draw " << i;
    // One that moves is drawn where it is now.
    moving->x = 140.25;
    const auto moved = bySdl();
    EXPECT_GT(differing(still, moved), 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(differing(moved, pixelsOf(render::renderOffscreen())), 0) << "draw " << i;
    render::rendererChanged(render::Target::Window);
}

TEST_F(FastPaths, render_blend_fill_matches_the_software_renderer_at_every_alpha) {
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 257, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 257, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(a);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    std::mt19937 rng(3);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int i = 0; i < 257 * 3; ++i) static_cast<Uint32*>(a->pixels)[i] = static_cast<Uint32*>(b->pixels)[i] = rng();
        const SDL_Color c{Uint8(rng()), Uint8(rng()), Uint8(rng()), Uint8(alpha)};
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r, nullptr);
        SDL_RenderFlush(r);
        render::blendFill(b, {0, 0, 257, 3}, c);
        ASSERT_EQ(differing(pixelsOf(a), pixelsOf(b)), 0) << "alpha " << alpha;
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST_F(FastPaths, an_invisible_sensor_takes_touches_but_is_not_drawn) {
    writeNoise("bg.png", 200, 200);
    display::newImage(nullptr, "assets/bg.png", 375, 667);
    const auto without = pixelsOf(render::renderOffscreen());
    for (double alpha : {0.01, 0.005}) {
        auto sensor = display::newRect(nullptr, 375, 667, 750, 1334);
        sensor->setFillColor(0, 0, 0);
        sensor->alpha = alpha;
        int taps = 0;
        sensor->addEventListener("tap", [&taps](Event&) {
            ++taps;
            return true;
        });
        EXPECT_EQ(differing(pixelsOf(render::renderOffscreen()), without), 0) << alpha;
        input::tapAt(375, 667);
        loop::advance(loop::kFrameMs);
        EXPECT_EQ(taps, 1) << alpha;
        sensor->removeSelf();
    }
    // Just above the sensors' alpha a layer is drawn.
    auto dim = display::newRect(nullptr, 375, 667, 750, 1334);
    dim->setFillColor(0, 0, 0, 0.02);
    EXPECT_GT(differing(pixelsOf(render::renderOffscreen()), without), 0);
}

TEST_F(FastPaths, a_turned_image_is_drawn_turned_and_quarter_turns_keep_their_edges) {
    writeStripes("bar.png", 200, 20, {0xFFFF0000u});
    auto bar = display::newImage(nullptr, "assets/bar.png", 375, 667);
    bar->rotation = 45;
    SDL_Surface* s = render::renderOffscreen();
    EXPECT_EQ(at(s, 375, 667), 0xFFFF0000u);        // the middle
    EXPECT_EQ(at(s, 375 + 60, 667 + 60), 0xFFFF0000u);  // along the diagonal
    EXPECT_EQ(at(s, 375 + 90, 667), 0xFF000000u);    // where the unturned bar would be
    bar->rotation = 90;
    s = render::renderOffscreen();
    EXPECT_EQ(at(s, 375, 667 - 99), 0xFFFF0000u);
    EXPECT_EQ(at(s, 375, 667 - 101), 0xFF000000u);
    EXPECT_EQ(at(s, 375 - 10, 667), 0xFFFF0000u);
    EXPECT_EQ(at(s, 375 + 10, 667), 0xFF000000u);  // 20 wide: 365 .. 384
}

TEST_F(FastPaths, a_masked_group_is_kept_until_something_in_it_changes) {
    writeStripes("white.png", 100, 100, {0xFFFFFFFFu});
    writeStripes("halfmask.png", 100, 100, {0xFFFFFFFFu, 0xFF000000u});  // shows the left half
    auto group = display::newGroup(nullptr);
    group->x = 375, group->y = 667;
    auto child = display::newImage(group.get(), "assets/white.png", 0, 0);
    group->setMask("assets/halfmask.png");
    auto lit = [](SDL_Surface* s, int x, int y) { return (at(s, x, y) & 0xFFFFFF) == 0xFFFFFF; };
    SDL_Surface* s = render::renderOffscreen();
    EXPECT_TRUE(lit(s, 375 - 20, 667));
    EXPECT_FALSE(lit(s, 375 + 20, 667));
    child->x = 60;  // a child moves out of the shown half
    s = render::renderOffscreen();
    EXPECT_FALSE(lit(s, 375 - 20, 667));
    child->x = 0;
    group->x = 200;  // the whole group moves and fades: drawn again from what was kept
    group->alpha = 0.5;
    s = render::renderOffscreen();
    EXPECT_FALSE(lit(s, 375 - 20, 667));
    EXPECT_EQ(at(s, 200 - 20, 667) & 0xFF, 0x80u);
}

// An upright mask skips the columns it leaves whole and is read back into the kept texture; a
// mask turned a whole turn takes every pixel through the general pass, and a stage drawn whole
// keeps nothing: all three give the same pixels.
TEST_F(FastPaths, an_upright_mask_gives_the_pixels_of_the_pixel_by_pixel_pass) {
    writeNoise("under.png", 750, 1334);
    writeNoise("glass.png", 500, 300, false);
    writeNoise("solid.png", 200, 120);
    // An edge fade (white between its ramps), and a white mask with one grey spot in the middle.
    writeStripes("fade.png", 400, 260,
                 {0xFF000000u, 0xFF303030u, 0xFF707070u, 0xFFB0B0B0u, 0xFFF0F0F0u, 0xFFFFFFFFu, 0xFFFFFFFFu,
                  0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFF909090u, 0xFF404040u});
    SDL_Surface* spot = SDL_CreateRGBSurfaceWithFormat(0, 400, 260, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(spot, nullptr, 0xFFFFFFFFu);
    const SDL_Rect grey{190, 120, 9, 7};
    SDL_FillRect(spot, &grey, 0xFF606060u);
    ASSERT_EQ(IMG_SavePNG(spot, (dir / "assets" / "spot.png").c_str()), 0);
    SDL_FreeSurface(spot);
    display::newImage(nullptr, "assets/under.png", 375, 667);
    const auto under = pixelsOf(render::renderOffscreen());
    for (const char* maskFile : {"assets/fade.png", "assets/spot.png"}) {
        SCOPED_TRACE(maskFile);
        std::vector<std::shared_ptr<Group>> groups;
        // A second one further down: the scratch layer is made once for both.
        for (const double y : {500.0, 1150.0}) {
            auto group = display::newGroup(nullptr);
            group->x = 375, group->y = y;
            display::newImage(group.get(), "assets/glass.png", 10, 5);
            display::newImage(group.get(), "assets/solid.png", -60, 20);
            group->setMask(maskFile);
            groups.push_back(group);
        }
        auto frame = [&groups](double turn) {
            for (const auto& g : groups) g->maskRotation = turn;
            return pixelsOf(render::renderOffscreen());
        };
        const auto upright = frame(0);
        EXPECT_GT(differing(upright, under), 100000);
        EXPECT_EQ(differing(frame(360), upright), 0);
        render::setDrawAllInternal(true);
        EXPECT_EQ(differing(frame(0), upright), 0);
        render::setDrawAllInternal(false);
        EXPECT_EQ(differing(frame(0), upright), 0);  // drawn again from what was kept
        for (const auto& g : groups) g->removeSelf();
    }
}

TEST_F(FastPaths, outline_copies_share_one_layout_and_follow_its_text) {
    auto main = display::newText({.text = "名字", .fontSize = 24});
    auto copy = display::newText({.text = "", .fontSize = 24});
    copy->shareLayoutWith(*main);
    EXPECT_TRUE(copy->sharesLayoutWith(*main));
    EXPECT_EQ(copy->text(), "名字");
    main->setText("更长的名字");
    EXPECT_EQ(copy->text(), "更长的名字");
    EXPECT_DOUBLE_EQ(copy->width(), main->width());
    // Colours stay each its own.
    copy->setFillColor(1, 0, 0);
    main->setFillColor(0, 1, 0);
    main->x = copy->x = 375;
    main->y = 600;
    copy->y = 700;
    SDL_Surface* s = render::renderOffscreen();
    bool red = false, green = false;
    for (int x = 300; x < 450; ++x) {
        for (int y = 585; y < 615; ++y) green |= (at(s, x, y) & 0xFFFFFF) == 0x00FF00;
        for (int y = 685; y < 715; ++y) red |= (at(s, x, y) & 0xFFFFFF) == 0xFF0000;
    }
    EXPECT_TRUE(green);
    EXPECT_TRUE(red);
}

TEST_F(FastPaths, a_text_typed_out_shows_what_the_whole_text_shows_at_every_step) {
    struct Case {
        const char* text;
        double width;
        TextAlign align;
    };
    const Case cases[] = {
        {"少年，你终于醒了。江湖路远，此去经年，愿你归来仍是少年！再会，再会。", 300, TextAlign::Left},
        {"The quick brown fox jumps over the lazy dog again and again, 一二三四五六七八九十。", 260,
         TextAlign::Center},
        {"第一行\n第二行很长很长很长很长很长很长很长很长\n\n末行", 200, TextAlign::Right},
        {"一行不换行的字", 0, TextAlign::Left},
    };
    for (const auto& c : cases) {
        auto typed = display::newText({.text = "", .x = 375, .y = 400, .width = c.width, .fontSize = 26});
        typed->setAlign(c.align);
        std::string shown;
        const std::string all = c.text;
        for (auto it = all.begin(); it != all.end();) {
            auto next = it;
            do ++next;
            while (next != all.end() && (static_cast<unsigned char>(*next) & 0xC0) == 0x80);
            shown.append(it, next);
            it = next;
            typed->setText(shown);
            typed->isVisible = true;
            const auto grown = pixelsOf(render::renderOffscreen());
            typed->isVisible = false;
            auto fresh = display::newText({.text = shown, .x = 375, .y = 400, .width = c.width, .fontSize = 26});
            fresh->setAlign(c.align);
            ASSERT_EQ(typed->lines(), fresh->lines()) << shown;
            ASSERT_EQ(differing(grown, pixelsOf(render::renderOffscreen())), 0) << shown;
            fresh->removeSelf();
        }
        typed->removeSelf();
    }
}

TEST_F(FastPaths, images_are_converted_in_place_and_held_once) {
    // Four layouts a decoder hands over: RGBA, RGB, palette (PNG) and JPEG (whole, and cut short
    // as a broken download leaves it); small ones decoded at once, larger ones on a worker while
    // the screen builds.
    for (const auto& [w, h] : {std::pair{40, 30}, {200, 150}}) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        std::mt19937 rng(5);
        for (int i = 0; i < w * h; ++i) static_cast<Uint32*>(src->pixels)[i] = rng() | 0x01000000u;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB24, 0);
        SDL_Surface* pal = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        const std::string size = std::to_string(w);
        ASSERT_EQ(IMG_SavePNG(src, (dir / "assets" / (size + "rgba.png")).c_str()), 0);
        ASSERT_EQ(IMG_SavePNG(rgb, (dir / "assets" / (size + "rgb.png")).c_str()), 0);
        ASSERT_EQ(IMG_SavePNG(pal, (dir / "assets" / (size + "pal.png")).c_str()), 0);
        ASSERT_EQ(IMG_SaveJPG(rgb, (dir / "assets" / (size + "photo.jpg")).c_str(), 90), 0);
        const auto photo = dir / "assets" / (size + "photo.jpg");
        std::filesystem::copy_file(photo, dir / "assets" / (size + "cut.jpg"));
        std::filesystem::resize_file(dir / "assets" / (size + "cut.jpg"), std::filesystem::file_size(photo) / 2);
        SDL_FreeSurface(src);
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(pal);
        for (const char* kind : {"rgba.png", "rgb.png", "pal.png", "photo.jpg", "cut.jpg"}) {
            render::releaseRetainedImages();  // the one before, with the pixels asked for below
            const std::string name = size + kind;
            const std::string path = (dir / "assets" / name).string();
            SDL_Surface* decoded = IMG_Load(path.c_str());
            SDL_Surface* want = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
            auto asset = render::loadImage(path);
            ASSERT_TRUE(asset) << name;
            EXPECT_EQ(asset->width, w) << name;
            EXPECT_EQ(asset->height, h) << name;
            SDL_Surface* got = asset->pixels();
            ASSERT_TRUE(got) << name;
            EXPECT_EQ(got->format->format, SDL_PIXELFORMAT_ARGB8888) << name;
            EXPECT_EQ(differing(pixelsOf(got), pixelsOf(want)), 0) << name;
            EXPECT_EQ(asset->opaque, std::string(kind) != "rgba.png") << name;
            // Drawn once, the texture holds the pixels; they come back from the file when asked.
            auto img = display::newImageRect(nullptr, asset, w, h);
            img->x = 150, img->y = 150;
            render::renderOffscreen();
            EXPECT_FALSE(asset->holdsPixels()) << name;
            EXPECT_EQ(render::imageStats().pixelBytes, 0u) << name;
            EXPECT_EQ(differing(pixelsOf(asset->pixels()), pixelsOf(want)), 0) << name;
            img->removeSelf();
            SDL_FreeSurface(want);
            SDL_FreeSurface(decoded);
        }
    }
}

TEST_F(FastPaths, an_image_no_one_uses_is_kept_for_a_return_but_the_largest_go_at_once) {
    writeNoise("small.png", 64, 48);
    writeNoise("large.png", 1800, 1800);  // 13 MB decoded
    const std::string small = (dir / "assets/small.png").string(), large = (dir / "assets/large.png").string();
    std::weak_ptr<render::ImageAsset> keptSmall, keptLarge;
    {
        auto a = render::loadImage(small);
        auto b = render::loadImage(large);
        keptSmall = a, keptLarge = b;
    }
    EXPECT_FALSE(keptSmall.expired());
    EXPECT_TRUE(keptLarge.expired());
    EXPECT_EQ(render::loadImage(small), keptSmall.lock());  // not decoded again
    EXPECT_EQ(render::imageStats().count, 1);
    system::emitMemoryWarning();
    EXPECT_TRUE(keptSmall.expired());
    EXPECT_EQ(render::imageStats().count, 0);
    // A large one decoded ahead waits for the load that asks for it.
    render::preloadImage(large);
    for (int i = 0; i < 400 && render::imageStats().count == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    loop::runFrame();  // the decode hands over what it made
    EXPECT_EQ(render::imageStats().count, 1);
    EXPECT_EQ(render::loadImage(large)->width, 1800);
}

TEST_F(FastPaths, a_preloaded_image_is_the_one_a_later_load_gets) {
    writeNoise("sheet.png", 300, 200, false);
    const std::string path = (dir / "assets/sheet.png").string();
    render::preloadImage(path);
    render::preloadImage(path);  // once is enough
    auto asset = render::loadImage(path);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->width, 300);
    EXPECT_FALSE(asset->opaque);
    EXPECT_EQ(render::loadImage(path), asset);
    const auto stats = render::imageStats();
    EXPECT_EQ(stats.count, 1);
    EXPECT_EQ(stats.bytes, 300u * 200 * 4);
    render::preloadImage((dir / "assets/missing.png").string());  // nothing to do
    EXPECT_EQ(render::loadImage((dir / "assets/missing.png").string()), nullptr);
}

// A screen that shows a new picture on every visit (the next city of a voyage) leaves the cache
// no larger than the pictures in use and a few it kept.
TEST_F(FastPaths, the_cache_forgets_the_paths_of_images_no_one_holds) {
    constexpr int kPictures = 300;
    render::ImagePtr held;  // one still on a screen
    std::string heldPath;
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = (dir / "assets" / ("city" + std::to_string(i) + ".png")).string();
        writeNoise("city" + std::to_string(i) + ".png", 8, 8);
        auto image = render::loadImage(path);
        ASSERT_TRUE(image);
        if (i == 7) held = image, heldPath = path;
        image.reset();
        render::releaseRetainedImages();  // as a memory warning would: nothing kept for a return
    }
    const auto stats = render::imageStats();
    EXPECT_EQ(stats.count, 1);
    EXPECT_LT(stats.paths, 130u);
    EXPECT_EQ(render::loadImage(heldPath), held);  // the one in use is still found, not decoded again
}

TEST_F(FastPaths, a_texture_made_ahead_for_an_image_gone_before_its_first_draw_is_let_go) {
    render::renderOffscreen();  // the software renderer textures are made ahead on
    for (int i = 0; i < 12; ++i) {
        const std::string name = "city" + std::to_string(i) + ".png";
        writeNoise(name, 128, 128);  // large enough to decode on a worker
        auto image = render::loadImage((dir / "assets" / name).string());
        ASSERT_TRUE(image);
        image.reset();  // the screen went before drawing it
        render::releaseRetainedImages();
    }
    EXPECT_LE(render::imageStats().prepared, 1u);
    auto shown = display::newImage(nullptr, "assets/city3.png", 64, 64);
    ASSERT_TRUE(shown);
    SDL_Surface* s = render::renderOffscreen();
    EXPECT_EQ(render::imageStats().prepared, 0u);  // the one drawn took its own
    EXPECT_NE(s ? at(s, 64, 64) : 0u, 0u);
    shown->removeSelf();
}

}  // namespace

namespace {

TEST_F(FastPaths, a_sheet_preloaded_for_the_software_renderer_draws_the_pixels_of_a_plain_load) {
    writeNoise("sheet.png", 320, 700, false);
    std::filesystem::copy_file(dir / "assets/sheet.png", dir / "assets/plain.png");
    render::renderOffscreen();  // the renderer the preload prepares a texture on
    const std::string path = (dir / "assets/sheet.png").string();
    render::preloadImage(path);
    loop::runFrame();  // the upload, when the decode is done
    auto preloaded = display::newImage(nullptr, "assets/sheet.png", 200, 400);
    SDL_Surface* s = render::renderOffscreen();
    const auto drawn = pixelsOf(s);
    EXPECT_EQ(render::imageStats().pixelBytes, 0u);
    preloaded->removeSelf();
    auto plain = display::newImage(nullptr, "assets/plain.png", 200, 400);
    s = render::renderOffscreen();
    EXPECT_EQ(differing(drawn, pixelsOf(s)), 0);
    plain->removeSelf();
}

// The largest pictures' textures are made in a block whose pages a worker touched first: the
// texture made from it draws the pixels of a plain load.
TEST_F(FastPaths, a_large_preload_makes_its_texture_in_a_block_touched_ahead_and_draws_as_a_plain_load) {
    writeNoise("atlas.png", 2100, 2000, false);  // 16.8 MB decoded
    std::filesystem::copy_file(dir / "assets/atlas.png", dir / "assets/plain.png");
    render::renderOffscreen();
    const int before = render::reservesTakenInternal();
    const std::string path = (dir / "assets/atlas.png").string();
    render::preloadImage(path);
    render::preloadImage(path);  // asked again while reserving: once is enough
    for (int i = 0; i < 400 && render::imageStats().prepared == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop::runFrame();  // the reserve's frame, then the decode's
    }
    if (before >= 0) EXPECT_EQ(render::reservesTakenInternal(), before + 1);
    auto preloaded = display::newImage(nullptr, "assets/atlas.png", 375, 667);
    ASSERT_TRUE(preloaded);
    const auto drawn = pixelsOf(render::renderOffscreen());
    preloaded->removeSelf();
    auto plain = display::newImage(nullptr, "assets/plain.png", 375, 667);
    EXPECT_EQ(differing(drawn, pixelsOf(render::renderOffscreen())), 0);
    plain->removeSelf();
}

TEST_F(FastPaths, a_masked_group_larger_than_its_mask_shows_what_the_mask_lets_through) {
    writeNoise("under.png", 750, 1334);
    writeStripes("over.png", 750, 1334, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu});
    writeStripes("white.png", 100, 60, {0xFFFFFFFFu});
    display::newImage(nullptr, "assets/under.png", 375, 667);
    auto group = display::newGroup(nullptr);
    group->x = 300, group->y = 500;
    display::newImage(group.get(), "assets/over.png", 75, 167);  // covers the whole screen
    group->setMask("assets/white.png");
    group->maskScaleX = 1.5;
    group->maskRotation = 30;
    group->maskX = 20;
    auto argb = [this](const char* name) {
        SDL_Surface* loaded = IMG_Load((dir / "assets" / name).c_str());
        SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        return converted;
    };
    SDL_Surface* under = argb("under.png");
    SDL_Surface* over = argb("over.png");
    ASSERT_TRUE(under && over);
    SDL_Surface* s = render::renderOffscreen();
    // Mask units of a pixel's centre (the mask sits on the group's origin, moved by maskX).
    const double rad = 30 * 3.14159265358979323846 / 180, cs = std::cos(rad), sn = std::sin(rad);
    long inside = 0, outside = 0, wrong = 0;
    for (int y = 0; y < 1334; y += 3)
        for (int x = 0; x < 750; x += 3) {
            const double dx = x + 0.5 - 320, dy = y + 0.5 - 500;
            const double u = (cs * dx + sn * dy) / 1.5, v = -sn * dx + cs * dy;
            const double margin = std::min(50 - std::abs(u), 30 - std::abs(v));
            if (std::abs(margin) < 2) continue;  // the edge's own sampling
            const Uint32 want = margin > 0 ? at(over, x, y) : at(under, x, y);
            (margin > 0 ? inside : outside)++;
            wrong += at(s, x, y) != want;
        }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 50000);
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(under);
    SDL_FreeSurface(over);
}

}  // namespace

namespace {

TEST_F(FastPaths, a_preloaded_file_that_is_no_image_after_its_header_loads_as_nothing) {
    writeNoise("sheet.png", 64, 48);
    render::renderOffscreen();
    const auto file = dir / "assets/sheet.png";
    std::filesystem::resize_file(file, 40);  // the header alone
    render::preloadImage(file.string());
    loop::runFrame();
    EXPECT_EQ(render::loadImage(file.string()), nullptr);
    loop::runFrame();
    EXPECT_EQ(render::imageStats().count, 0);
    render::renderOffscreen();
}

}  // namespace

namespace {

// A large image decoded on a worker is copied there into the texture prepared for it: the first
// draw finds it filled, with the file's pixels, and no decoded pixels are kept beside it; a
// renderer that goes while a decode runs has its texture left alone.
TEST_F(FastPaths, a_texture_filled_on_the_decode_worker_draws_the_pixels_of_its_file) {
    writeNoise("sheet.png", 320, 700, false);
    SDL_Surface* rgb = IMG_Load((dir / "assets/sheet.png").c_str());
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_EQ(IMG_SaveJPG(opaque, (dir / "assets/photo.jpg").c_str(), 90), 0);
    SDL_FreeSurface(opaque);
    SDL_FreeSurface(rgb);
    render::renderOffscreen();  // the renderer the textures are prepared on
    for (const char* name : {"sheet.png", "photo.jpg"}) {
        for (bool rendererGoes : {false, true}) {
            SCOPED_TRACE(std::string(name) + (rendererGoes ? " renderer gone" : ""));
            render::clearImageCache();
            const std::string path = (dir / "assets" / name).string();
            auto asset = render::loadImage(path);
            ASSERT_TRUE(asset);
            if (rendererGoes) render::rendererChanged(render::Target::Offscreen);
            auto img = display::newImageRect(nullptr, asset, 320, 700);
            img->x = 375, img->y = 667;
            const auto drawn = pixelsOf(render::renderOffscreen());
            EXPECT_FALSE(asset->holdsPixels());
            img->removeSelf();
            SDL_Surface* decoded = IMG_Load(path.c_str());
            auto plain = display::newImageRect(
                nullptr, render::adoptSurface(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0), "plain"),
                320, 700);
            SDL_FreeSurface(decoded);
            plain->x = 375, plain->y = 667;
            EXPECT_EQ(differing(drawn, pixelsOf(render::renderOffscreen())), 0);
            plain->removeSelf();
        }
    }
}


// A mask large enough to decode on a worker has its grey levels worked out there, the same as
// those of its pixels worked out on first need; the picture loaded from the file after it (the
// same asset) keeps drawing its own pixels.
TEST_F(FastPaths, a_mask_decoded_on_a_worker_brings_its_grey_levels) {
    writeNoise("fade.png", 300, 400, false);
    const std::string path = (dir / "assets/fade.png").string();
    render::clearImageCache();
    auto mask = render::loadImage(path, render::ImageUse::Mask);
    ASSERT_TRUE(mask);
    SDL_Surface* decoded = IMG_Load(path.c_str());
    auto plain = render::adoptSurface(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0), "plain");
    SDL_FreeSurface(decoded);
    const auto want = plain->luminance();
    ASSERT_EQ(want.size(), 300u * 400u);
    EXPECT_EQ(mask->luminance(), want);
    EXPECT_EQ(render::loadImage(path), mask);
    EXPECT_EQ(differing(pixelsOf(mask->pixels()), pixelsOf(plain->pixels())), 0);
}

}  // namespace
