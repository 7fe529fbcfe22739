#include "engine/render/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/display/Rect.h"

namespace engine::render {
namespace {

// The picture of a flagged group, and what it was taken of.
struct PictureCache {
    SDL_Texture* texture = nullptr;  // straight alpha, streaming (the software fast paths copy it)
    Target target = Target::Offscreen;
    std::uint64_t generation = 0;
    std::array<double, 10> key{};
    SDL_Rect at{0, 0, 0, 0};  // where it lies in target pixels in the rest pose
    ~PictureCache() { release(); }
    void release() {
        if (texture && generation == rendererGeneration(target)) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
};

int gTaken = 0;

// The flagged groups: what rest pose each is pictured in, and its picture.
struct Flagged {
    std::weak_ptr<DisplayObject> object;
    Point rest{1, 1};
    std::shared_ptr<PictureCache> cache = std::make_shared<PictureCache>();
    int liveDraws = 0;      // drawn live before the first picture
    bool retaken = false;   // the last draw took the picture again
    bool gaveUp = false;    // it changes frame after frame: drawn live
};
std::unordered_map<const DisplayObject*, Flagged>& flagged() {
    static std::unordered_map<const DisplayObject*, Flagged> map;
    return map;
}

// The entry of a live flagged object, or null.
Flagged* entryOf(const DisplayObject& o) {
    auto& map = flagged();
    if (map.empty()) return nullptr;
    const auto it = map.find(&o);
    if (it == map.end()) return nullptr;
    const auto object = it->second.object.lock();
    if (object.get() != &o || o.isDead()) {  // gone (the address may be another's now)
        map.erase(it);
        return nullptr;
    }
    return &it->second;
}

void dropGone() {
    std::erase_if(flagged(), [](const auto& entry) {
        const auto object = entry.second.object.lock();
        return !object || object->isDead();
    });
}

// Beyond this a picture costs more memory than the draws it saves.
constexpr int kMostSide = 4096;
constexpr std::int64_t kMostPixels = 4 * 1024 * 1024;

// Half the widest stroke below `o` (strokes straddle the bounds), in its own units.
double strokeReach(const DisplayObject& o) {
    double reach = 0;
    if (const auto* r = dynamic_cast<const Rect*>(&o); r && r->strokeWidth > 0)
        reach = r->strokeWidth / 2 * std::max(std::abs(o.xScale), std::abs(o.yScale));
    if (const Group* g = o.asGroup())
        for (const auto& c : g->children())
            if (c->isVisible) reach = std::max(reach, strokeReach(*c) * std::max(std::abs(o.xScale), std::abs(o.yScale)));
    return reach;
}

// The rest pose: the group's transform with its scales put back to those it rests at.
std::optional<Affine> restPose(const DisplayObject& o, const Point& rest, const Affine& m) {
    if (o.xScale == rest.x && o.yScale == rest.y) return m;
    if (o.xScale == 0 || o.yScale == 0 || rest.x == 0 || rest.y == 0) return std::nullopt;  // nothing shows
    // Its transform scales after the children's anchor offset: rescale there.
    const Group* g = o.asGroup();
    const Point at = g && g->anchorChildren ? g->childrenAnchorOffset() : Point{};
    const Affine rescale{rest.x / o.xScale, 0, 0, rest.y / o.yScale, 0, 0};
    return m * Affine{1, 0, 0, 1, -at.x, -at.y} * rescale * Affine{1, 0, 0, 1, at.x, at.y};
}

// The picture's pixels in the rest pose: the children's bounds, with a margin for rounding and
// strokes. Empty when nothing shows.
SDL_Rect restArea(const DisplayObject& o, const Affine& rest) {
    Bounds b;
    if (!o.boundsIn(rest, b)) return {0, 0, 0, 0};
    double reach = 0;
    for (const auto& c : o.asGroup()->children())
        if (c->isVisible) reach = std::max(reach, strokeReach(*c));
    const double pad = 2 + std::ceil(reach * std::max(std::hypot(rest.a, rest.b), std::hypot(rest.c, rest.d)));
    const double x0 = std::floor(b.xMin - pad), y0 = std::floor(b.yMin - pad);
    const double x1 = std::ceil(b.xMax + pad), y1 = std::ceil(b.yMax + pad);
    if (!(x1 - x0 <= kMostSide && y1 - y0 <= kMostSide) || !(std::abs(x0) < 1e6 && std::abs(y0) < 1e6))
        return {0, 0, -1, -1};  // too large to keep
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// Premultiplied pixels of the children drawn over clear pixels, straight into the software
// target's own surface where the area lies inside it (its pixels put back after), else through
// a texture of its own. False when they cannot be read.
bool drawInto(DrawContext& ctx, const SDL_Rect& area, const Affine& rest, const DrawChildren& drawChildren,
              std::vector<std::uint32_t>& pixels) {
    pixels.assign(static_cast<std::size_t>(area.w) * area.h, 0);
    const std::size_t row = static_cast<std::size_t>(area.w) * 4;
    SDL_Surface* s = ctx.surface;
    DrawContext inner = ctx;
    inner.holes = nullptr, inner.holeCount = 0;
    inner.exactScale = false;
    if (ctx.software && s && !SDL_MUSTLOCK(s) && area.x >= 0 && area.y >= 0 && area.x + area.w <= s->w &&
        area.y + area.h <= s->h) {
        SDL_RenderFlush(ctx.renderer);
        auto line = [s, &area](int y) {
            return static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(area.y + y) * s->pitch +
                   static_cast<std::size_t>(area.x) * 4;
        };
        std::vector<std::uint32_t> under(pixels.size());
        for (int y = 0; y < area.h; ++y) {
            std::memcpy(under.data() + static_cast<std::size_t>(y) * area.w, line(y), row);
            std::memset(line(y), 0, row);
        }
        // Inside the clip of the live draw, the draws see that clip, as they will at rest (the
        // plates' kept pixel runs are found again); the renderer's clip keeps them in the area.
        SDL_Rect within;
        if (!SDL_IntersectRect(&area, &ctx.clip, &within) || !SDL_RectEquals(&within, &area))
            inner.clip = inner.region = area;
        SDL_RenderSetClipRect(ctx.renderer, &area);
        drawnAgainInternal() = true;
        drawChildren(inner, rest);
        drawnAgainInternal() = false;
        SDL_RenderFlush(ctx.renderer);
        for (int y = 0; y < area.h; ++y) {
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * area.w, line(y), row);
            std::memcpy(line(y), under.data() + static_cast<std::size_t>(y) * area.w, row);
        }
        SDL_RenderSetClipRect(ctx.renderer, &ctx.clip);
        return true;
    }
    SDL_Texture* scratch =
        SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
    if (!scratch) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(ctx.renderer);
    const SDL_Rect all{0, 0, area.w, area.h};
    SDL_SetRenderTarget(ctx.renderer, scratch);
    SDL_RenderSetClipRect(ctx.renderer, &all);
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(ctx.renderer, &all);
    inner.clip = inner.region = all;
    inner.surface = nullptr;
    drawChildren(inner, Affine{1, 0, 0, 1, -static_cast<double>(area.x), -static_cast<double>(area.y)} * rest);
    const bool read =
        SDL_RenderReadPixels(ctx.renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4) == 0;
    SDL_SetRenderTarget(ctx.renderer, previous);
    SDL_RenderSetClipRect(ctx.renderer, &ctx.clip);
    SDL_DestroyTexture(scratch);
    return read;
}

// Picture pixels to target pixels: into the rest pose, then to the group's pose now.
Affine pictureToTarget(const SDL_Rect& area, const Affine& rest, const Affine& m) {
    const Affine corner{1, 0, 0, 1, static_cast<double>(area.x), static_cast<double>(area.y)};
    const bool resting = rest.a == m.a && rest.b == m.b && rest.c == m.c && rest.d == m.d && rest.tx == m.tx &&
                         rest.ty == m.ty;
    return resting ? corner : m * rest.inverse() * corner;
}

}  // namespace

void drawFromPicture(const ObjectPtr& group, double restXScale, double restYScale) {
    if (!group || !group->asGroup()) return;
    dropGone();
    Flagged& entry = flagged()[group.get()];
    if (entry.object.lock() != group) entry = {};
    entry.object = group;
    entry.rest = {restXScale, restYScale};
}

void drawLive(const DisplayObject& group) {
    flagged().erase(&group);
    dropGone();
}

bool pictureBounds(const DisplayObject& o, const Affine& m, Bounds& out) {
    const Flagged* entry = entryOf(o);
    if (!entry) return o.boundsIn(m, out);
    const std::optional<Affine> rest = restPose(o, entry->rest, m);
    const SDL_Rect area = rest ? restArea(o, *rest) : SDL_Rect{0, 0, 0, 0};
    if (area.w < 0) return o.boundsIn(m, out);
    const Affine to = pictureToTarget(area, rest.value_or(m), m);
    out = {1e300, 1e300, -1e300, -1e300};
    for (const Point p : {to.apply(0, 0), to.apply(area.w, 0), to.apply(0, area.h), to.apply(area.w, area.h)})
        out = {std::min(out.xMin, p.x), std::min(out.yMin, p.y), std::max(out.xMax, p.x), std::max(out.yMax, p.y)};
    return area.w > 0 && area.h > 0;
}

int picturesTakenInternal() {
    return gTaken;
}

bool drawnFromPicture(const DisplayObject& o) {
    return !flagged().empty() && !o.maskImage() && o.effect.empty() && entryOf(o);
}

bool drawPicture(DrawContext& ctx, const DisplayObject& o, const Affine& m, double alpha,
                 std::optional<std::uint64_t> stamp, const DrawChildren& drawChildren) {
    Flagged* entry = entryOf(o);
    if (!entry || !stamp || entry->gaveUp) return false;  // what changes by itself is drawn as it is
    // The first draw is live: a new panel's texts and images are made then, small and cheaply,
    // and the picture's draw, the frame after, finds them made.
    if (!entry->cache->texture && entry->liveDraws++ < 1) return false;
    const std::optional<Affine> rest = restPose(o, entry->rest, m);
    if (!rest) return true;
    // Held while it draws: a child's draw may flag or drop groups.
    const std::shared_ptr<PictureCache> held = entry->cache;
    PictureCache* cache = held.get();
    // The rest pose is worked out from the pose of the moment: what rounding moves is no change.
    const auto steady = [](double v) { return std::round(v * 4096) / 4096; };
    const std::array<double, 10> key{steady(rest->a),  steady(rest->b),  steady(rest->c),
                                     steady(rest->d),  steady(rest->tx), steady(rest->ty),
                                     ctx.pixelScale, static_cast<double>(ctx.target),
                                     static_cast<double>(*stamp & 0xFFFFFFFFFFFFu), static_cast<double>(*stamp >> 48)};
    const bool taken = cache->texture != nullptr;
    if (!taken || cache->target != ctx.target || cache->generation != rendererGeneration(ctx.target) ||
        cache->key != key) {
        // Taken again in two frames running: what changes every frame is cheaper drawn live.
        if (taken && entry->retaken) {
            entry->gaveUp = true;
            cache->release();
            return false;
        }
        entry->retaken = taken;
        cache->release();
        const SDL_Rect area = restArea(o, *rest);
        if (area.w < 0) return false;
        if (area.w == 0 || area.h == 0) return true;
        if (static_cast<std::int64_t>(area.w) * area.h > kMostPixels) return false;
        std::vector<std::uint32_t> pixels;
        if (!drawInto(ctx, area, *rest, drawChildren, pixels)) return false;
        unpremultiplyInternal(pixels);
        cache->texture =
            SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
        if (!cache->texture) return false;
        SDL_UpdateTexture(cache->texture, nullptr, pixels.data(), area.w * 4);
        cache->target = ctx.target;
        cache->generation = rendererGeneration(ctx.target);
        cache->key = key;
        cache->at = area;
        ++gTaken;
    } else {
        entry->retaken = false;
        // Frames drawn from the picture are cheap: they make what the live draw at rest needs.
        makeLaterCoverageInternal(3);
    }
    const Affine toTarget = pictureToTarget(cache->at, *rest, m);
    const SDL_Color c = toSdl(Color{}, alpha);
    drawTexture(ctx, cache->texture, nullptr, toTarget,
                {0, 0, static_cast<double>(cache->at.w), static_cast<double>(cache->at.h)}, c, c, o.blendMode);
    return true;
}

}  // namespace engine::render
