/*
 * Cuts an image into nine frames and lays them out in a group that can take other sizes. The
 * source is measured first, because the frames are computed from its pixel size and the edge
 * widths. Once all nine pieces exist, setSize does the layout, both at creation and on later
 * changes of width or height.
 */
#include "ui/module/sprite9Image.h"

#include <algorithm>
#include <map>

#include "engine/render/Texture.h"
#include "gamelib/fix.h"

namespace ui {

// A 32 by 20 image gives top 6, right 10, bottom 8, left 12.
Edge defaultEdge(int w, int h) {
    return {h / 3, w / 3, h - 2 * (h / 3), w - 2 * (w / 3)};
}

namespace {

struct SourceSize {
    int width = 0, height = 0;
};

// Measured once per path for the whole run.
const SourceSize* sourceSize(const std::string& path) {
    // Map entries do not move when others are added, so the returned pointers stay valid.
    static std::map<std::string, SourceSize> measured;
    if (auto it = measured.find(path); it != measured.end()) return &it->second;
    auto probe = fix::newImage(nullptr, path);
    // A failure is not remembered, so the next call for this path tries again.
    if (!probe) return nullptr;
    SourceSize size{static_cast<int>(probe->width()), static_cast<int>(probe->height())};
    probe->removeSelf();
    return &(measured[path] = size);
}

}  // namespace

void Sprite9Image::setFillColor(double r, double g, double b, double a) {
    for (auto& piece : subImg) piece->setFillColor(r, g, b, a);
}

// With 10 pixel corners and a size of 100 by 50, columns start at 0, 10 and 90, rows at 0, 10 and
// 40, and the centre becomes 80 by 30.
void Sprite9Image::setSize(std::optional<double> width, std::optional<double> height) {
    const double w = width.value_or(w_), h = height.value_or(h_);
    auto& p = subImg;
    const double colX[3] = {0, p[0]->width(), w - p[2]->width()};
    const double rowY[3] = {0, p[0]->height(), h - p[6]->height()};
    // Below the width of two corners the middle collapses to 0 and the corners overlap: at width
    // 15 with 10 pixel corners the right column starts at 5.
    p[1]->setWidth(std::max(0.0, w - p[0]->width() - p[2]->width()));
    p[4]->setWidth(std::max(0.0, w - p[3]->width() - p[5]->width()));
    p[7]->setWidth(p[4]->width());
    for (int k : {3, 4, 5}) p[k]->setHeight(std::max(0.0, h - p[0]->height() - p[6]->height()));
    for (int k = 0; k < 9; ++k) {
        p[k]->x = colX[k % 3];
        p[k]->y = rowY[k / 3];
    }
    w_ = w;
    h_ = h;
    // The group anchors its children's bounds, so it stays anchored at the same point.
}

void Sprite9Image::setAnchor(double ax, double ay) {
    anchorChildren = true;
    anchorX = ax;
    anchorY = ay;
}

std::shared_ptr<Sprite9Image> newSprite9Image(const Sprite9ImageOptions& options) {
    const SourceSize* source = sourceSize(options.path);
    if (!source) throw KitError("Failed to find image '" + options.path + "'");
    const int W = source->width, H = source->height;
    const Edge e = options.edge.value_or(defaultEdge(W, H));
    // The second edge gets at most what the first leaves, so the middle is never negative: height
    // 30 with top 20 and bottom 20 gives 20, 10 and a middle of 0.
    const int T = std::clamp(e.top, 0, H), B = std::clamp(e.bottom, 0, H - T);
    const int L = std::clamp(e.left, 0, W), R = std::clamp(e.right, 0, W - L);
    const int cols[3][2] = {{0, L}, {L, W - L - R}, {W - R, R}};
    const int rows[3][2] = {{0, T}, {T, H - T - B}, {H - B, B}};
    engine::SheetOptions sheet;
    for (auto& row : rows)
        for (auto& col : cols) sheet.frames.push_back({col[0], row[0], col[1], row[1]});
    auto frames = engine::display::newImageSheet(options.path, sheet);
    if (!frames) throw KitError("Failed to find image '" + options.path + "'");

    auto frame = std::make_shared<Sprite9Image>();
    frame->edge = e;
    frame->x = options.x;
    frame->y = options.y;
    parentOrStage(options.parent).insert(frame);
    // Corners first, then edges, then the centre: the centre draws above the edges and the
    // edges above the corners.
    for (int n : {1, 3, 9, 7, 2, 6, 8, 4, 5}) {
        auto piece = fix::newImage(frame.get(), frames, n);
        // setSize places pieces by their top left corners.
        piece->anchorX = piece->anchorY = 0;
        frame->subImg[n - 1] = piece;
    }
    const auto& p = frame->subImg;
    frame->corner_t = {p[0], p[2], p[8], p[6]};
    frame->border_t = {p[1], p[5], p[7], p[3]};
    frame->center = p[4];
    frame->setAnchor(options.anchorX, options.anchorY);
    // Has to follow the loop, as setSize reads the sizes of the pieces.
    frame->setSize(options.width.value_or(W), options.height.value_or(H));
    return frame;
}

}  // namespace ui
