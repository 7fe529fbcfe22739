// Office, title and VIP pictures of the player.
#include "engine/display/Display.h"
#include "model/recordArt.h"
#include "model/userModel.h"

namespace userModel {

namespace {
std::string lvText(std::optional<int64_t> lv, int64_t own) {
    return std::to_string(lv.value_or(own));
}
}  // namespace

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
    if (auto badge = createHonorImg(honorID)) return badge;
    if (vipLV <= 0) return nullptr;
    auto img = createVipImg(vipLV);
    if (img) img->xScale = img->yScale = 0.8;
    return img;
}

}  // namespace userModel
