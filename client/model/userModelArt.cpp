// The player's figure and portrait, and the office, title and VIP pictures.
#include "engine/display/Display.h"
#include "model/recordArt.h"
#include "model/userModel.h"
#include "ui/ui.h"

namespace userModel {

namespace {
// Only a missing level falls back to the player's own; an explicit 0 is kept and gives "0" in the
// file name.
std::string lvText(std::optional<int64_t> lv, int64_t own) {
    return std::to_string(lv.value_or(own));
}

// Empty until wireBodyBuilder runs, so createBody tests it first: calling an empty std::function
// throws std::bad_function_call.
BodyBuilder gBodyBuilder;
}  // namespace

void wireBodyBuilder(BodyBuilder builder) {
    gBodyBuilder = std::move(builder);
}

std::shared_ptr<engine::Group> createBody(std::optional<int64_t> figureID, std::optional<int64_t> officeLV,
                                          std::optional<int64_t> honorID) {
    auto body = gBodyBuilder ? gBodyBuilder(figureID, officeLV, honorID) : nullptr;
    // A builder that returns null also ends in an empty group, which lets createHead scale the
    // result without a null check.
    return body ? body : engine::display::newGroup(nullptr);
}

constexpr double kHeadDrop = 54;

std::shared_ptr<engine::Group> createHead(std::optional<int64_t> figureID, std::optional<int64_t> officeLV,
                                          std::optional<int64_t> honorID) {
    auto frame = engine::display::newContainer(nullptr, 103, 150);
    frame->setMask("assets/image/other/mask5.jpg");
    auto body = createBody(figureID, officeLV, honorID);
    // Figure 1000 still counts as male. For 1001 the body is scaled by 0.81 and placed at -12 + 54
    // = 42; for 1000 it is scaled by 0.9 and placed at 54.
    const bool female = figureID.value_or(data.figureID) > 1000;
    body->xScale = body->yScale = female ? 0.81 : 0.9;
    // Lowered so the frame holds the hair or hat down to the shoulders.
    recordArt::put(*frame, body, 0, (female ? -12 : 0) + kHeadDrop);
    // Nearly invisible, so that the whole portrait takes touches.
    auto touchArea = engine::display::newRect(frame.get(), 0, 0, 300, 300);
    touchArea->alpha = ui::kBlockerAlpha;
    return frame;
}

std::shared_ptr<engine::Image> createOfficeNameImg(std::optional<int64_t> lv) {
    return recordArt::image("assets/image/office/name/" + lvText(lv, data.officeLV) + ".png");
}

std::shared_ptr<engine::Group> createOfficeStamp(std::optional<int64_t> lv) {
    auto group = engine::display::newGroup(nullptr);
    recordArt::put(*group, recordArt::image("assets/image/bg/bg52.png"));
    recordArt::put(*group,
                   recordArt::image("assets/image/office/name1/" + lvText(lv, data.officeLV) + ".png"));
    return group;
}

std::shared_ptr<engine::DisplayObject> createOfficeOrTitel(std::optional<int64_t> lv, int64_t honorID) {
    // A title above 0 takes precedence, and the office level is then ignored. With no title the
    // stamp for lv is built instead.
    if (int64_t title = getHonorID(honorID); title > 0) {
        return recordArt::image("assets/image/user/palace/title/" + std::to_string(title) + ".png");
    }
    return createOfficeStamp(lv);
}

std::shared_ptr<engine::Image> createHonorImg(std::optional<int64_t> honorID) {
    int64_t title = getHonorID(honorID.value_or(data.honorID));
    if (title <= 0) return nullptr;
    return recordArt::image("assets/image/user/title/" + std::to_string(title) + ".png");
}

std::shared_ptr<engine::Image> createVipImg(std::optional<int64_t> vipLV) {
    return recordArt::image("assets/image/vip/vip" + lvText(vipLV, data.vipLV) + ".png");
}

std::shared_ptr<engine::Image> createVipOrHonrImg(int64_t vipLV, std::optional<int64_t> honorID) {
    // The honour badge wins over the VIP picture. When honorID is omitted, createHonorImg uses the
    // player's own honour, so a caller drawing someone else must pass that person's value, 0
    // included.
    if (auto badge = createHonorImg(honorID)) return badge;
    if (vipLV <= 0) return nullptr;
    auto img = createVipImg(vipLV);
    if (img) img->xScale = img->yScale = 0.8;
    return img;
}

}  // namespace userModel
