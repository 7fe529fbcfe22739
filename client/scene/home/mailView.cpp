// The mail overlay: the mails in a list of slots, unread first, and the detail of one mail with
// its text, its awards and their claim.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/runtimeData.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/home/mailViewModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/multiText.h"

namespace scene::home {

namespace {

constexpr double kBoxW = 710, kBoxH = 1031, kDetailH = 1100;
constexpr double kSlotW = 620, kSlotH = 120, kSlotGap = 30;
constexpr double kListW = 640, kListH = 830;
constexpr int kMinSlots = 5;
constexpr const char* kReadColour = "8B4513";
constexpr const char* kDateColour = "784632";

std::string typeLabel(int64_t type) {
    const auto* t = modelTables::field(modelTables::clientTable("mail"), "tTypeString");
    return modelTables::asText(t ? modelTables::field(t, std::to_string(type)) : nullptr);
}

std::string typeColour(int64_t type) {
    const auto* t = modelTables::field(modelTables::clientTable("mail"), "tTypeColor");
    const std::string hex = modelTables::asText(t ? modelTables::field(t, std::to_string(type)) : nullptr);
    return hex.empty() ? kReadColour : hex;
}

std::shared_ptr<engine::Text> line(engine::Group* parent, const std::string& name, const std::string& text,
                                   double x, double y, double size, std::string_view hex, bool left = true) {
    auto t = fix::newText({.parent = parent, .text = text, .x = x, .y = y, .fontSize = size});
    t->name = name;
    if (left) t->anchorX = 0;
    gColor::setColorHex(t.get(), hex);
    return t;
}

// The box's close control in the newer button family; its inner button takes the release.
std::shared_ptr<ui::Button> closeButton(engine::Group* parent, double x, double y) {
    auto b = gUI::createCommonButtonNew({.btnType = 118, .parent = parent});
    b->x = x;
    b->y = y;
    b->name = "gClose";
    b->btn->name = "btnClose";
    return b->btn;
}

std::shared_ptr<gUI::BigBox> bigBox(gUI::Dialog& d, double h) {
    auto box = gUI::createCommonBigBox(kBoxW, h);
    box->name = "box";
    d.panel->insert(box);
    box->x = box->y = 0;
    if (auto title = fix::newImage(box.get(), "assets/image/title/title26.png", 0, -h / 2)) title->name = "imgTitle";
    return box;
}

}  // namespace

class mailView : public Screen {
  public:
    void create(const engine::composer::Params& params) override {
        m()->mappingEnter(enterData(params));
        createMainView();
    }

    void createMainView() {
        mails_ = m()->getMail();
        auto d = gUI::openDialog({.parent = view().get(), .name = "mailBox", .maskAlpha = 0.8, .owner = owner()});
        auto box = bigBox(*d, kBoxH);
        count_ = line(box.get(), "txtCount", "", 0, -kBoxH / 2 + 90, 28, "A84A00", false);
        drawCount();
        list_ = ui::newCusScrollView({.width = kListW, .height = kListH, .horizontalScrollDisabled = true});
        list_->name = "list";
        box->insert(list_);
        list_->y = 50;
        const int slots = std::max<int>(kMinSlots, static_cast<int>(mails_.size()));
        for (int i = 1; i <= slots; ++i) {
            auto slot = ui::newGroup();
            slot->name = "slot" + std::to_string(i);
            list_->insert(slot);
            slot->x = kListW / 2;
            slot->y = (i - 1) * (kSlotH + kSlotGap) + kSlotH / 2;
            drawSlot(slot, i <= static_cast<int>(mails_.size()) ? &mails_[static_cast<std::size_t>(i - 1)] : nullptr);
        }
        auto close = closeButton(box.get(), kBoxW / 2 - 45, -kBoxH / 2 + 45);
        close->_onRelease = d->bind(owned([this, weak = std::weak_ptr<gUI::Dialog>(d)](const engine::Event&) {
            auto dd = weak.lock();
            if (dd) dd->close(owned([this] { closeOverlay(params()); }));
        }));
    }

    void createMailDetail(const Mail& mail, std::function<void()> onComplete) {
        auto d = gUI::openDialog({.parent = view().get(), .name = "mailDetail", .maskAlpha = 0.8, .owner = owner()});
        auto box = bigBox(*d, kDetailH);
        auto* b = box.get();
        const double top = -kDetailH / 2;
        line(b, "txtTitle", "标题:【" + typeLabel(mail.type) + "】" + mailViewModel::shortTitle(mail.title, 24), -290,
             top + 100, 30, "2c0900");
        line(b, "txtTime", "时间：" + timelib::formatDate(mail.time), -290, top + 145, 30, "2c0900");
        const bool hasAwards = !mail.awards.empty();
        const int n = static_cast<int>(mail.awards.size());
        const double stripH = !hasAwards ? 0 : (n > 5 ? 290 : 150);
        const double contentTop = top + 185;
        const double contentH = 830 - stripH - (hasAwards ? 40 : 0);
        auto content = ui::newCusScrollView({.width = 600, .height = contentH, .horizontalScrollDisabled = true});
        content->name = "content";
        b->insert(content);
        content->y = contentTop + contentH / 2;
        const std::string text = mailViewModel::filterContent(mail.content, runtimeData::getChannelOpen() == 0);
        auto body = ui::newMultiText({.texts = {text}, .width = 580, .size = 28, .yDis = 15,
                                      .defaultColor = gColor::hex("2c0900")});
        body->name = "txtContent";
        content->insert(body);
        body->x = 10;
        body->y = 10;

        std::vector<std::weak_ptr<engine::DisplayObject>> lights;
        std::weak_ptr<engine::DisplayObject> btnAt;
        if (hasAwards) {
            auto strip = ui::newCusScrollView({.width = 640, .height = stripH, .horizontalScrollDisabled = true});
            strip->name = "awardStrip";
            b->insert(strip);
            strip->y = contentTop + contentH + 20 + stripH / 2;
            if (n < 5) strip->setIsLocked(true, "vertical");
            for (int i = 0; i < n; ++i) {
                const double x = 64 + (i % 5) * 128, y = 70 + (i / 5) * 140;
                // The light lies behind its icon, not in it, so that the icon's tap area stays its own.
                if (mail.read == 0)
                    if (auto glow = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) {
                        glow->name = "light" + std::to_string(i + 1);
                        strip->insert(glow);
                        glow->x = x;
                        glow->y = y;
                        lights.push_back(glow);
                    }
                auto icon = gUI::createIconWithNum(mail.awards[static_cast<std::size_t>(i)], true);
                icon->name = "icon" + std::to_string(i + 1);
                strip->insert(icon);
                icon->x = x;
                icon->y = y;
            }
            const double btnY = kDetailH / 2 - 75;
            auto stamp = fix::newImage(b, "assets/image/tip/tip22.png", 220, btnY - 20);
            if (stamp) {
                stamp->name = "imgStamp";
                stamp->isVisible = mail.read != 0;
            }
            if (mail.read == 0) {
                auto btn = gUI::createCommonButtonNew(
                    {.text = "领取", .width = 183.0, .height = 65.0, .size = 34.0, .btnType = 117, .parent = b});
                btn->name = "btnGet";
                btn->btn->name = "btn";
                btn->y = btnY;
                const int64_t id = mail.mailID;
                const auto awards = mail.awards;
                std::weak_ptr<engine::DisplayObject> weakBtn = btn, weakStamp = stamp;
                btn->btn->_onRelease = d->bind(owned([this, d = std::weak_ptr<gUI::Dialog>(d), id, awards, weakBtn,
                                                      weakStamp, lights](const engine::Event&) {
                    gMusic::playEffect("button");
                    auto dd = d.lock();
                    if (!dd) return;
                    m()->reqReadMail(id, dd->bind([dd = d, awards, weakBtn, weakStamp, lights](const gNet::Reply&) {
                        auto btn = weakBtn.lock();
                        if (btn) btn->isVisible = false;
                        auto stamp = weakStamp.lock();
                        if (!stamp) return;
                        stamp->isVisible = true;
                        auto landed = [dd, awards, weakBtn, lights] {
                            auto open = dd.lock();
                            if (!open || !open->isOpen()) return;
                            auto gain = gUI::createAwardFullEffect(awards);
                            gain->name = "gGain";
                            open->panel->insert(gain);
                            if (auto at = weakBtn.lock()) {
                                gain->x = at->x;
                                gain->y = at->y;
                            }
                            for (const auto& l : lights)
                                if (auto o = l.lock()) o->removeSelf();
                            gUI::showUnLockServant(true);
                        };
                        animations::seal(stamp, {.onComplete = landed});
                    }));
                }));
            }
        }
        auto close = closeButton(b, kBoxW / 2 - 45, top + 45);
        close->_onRelease = d->bind([weak = std::weak_ptr<gUI::Dialog>(d), onComplete](const engine::Event&) {
            if (onComplete) onComplete();
            if (auto dd = weak.lock()) dd->close();
        });
    }

  private:
    std::shared_ptr<mailViewModel> m() const { return model<mailViewModel>(); }

    void drawCount() {
        const auto unread = m()->getNoReadNum();
        count_->setText("当前邮件：" + std::to_string(unread) + "/" + std::to_string(m()->data.mail.size()));
    }

    void drawSlot(const std::shared_ptr<ui::Group>& slot, const Mail* mail) {
        common::cleanGroups(slot, 0);
        if (!mail) {
            fix::newImage(slot.get(), "assets/image/mail/slot.png")->name = "imgEmpty";
            return;
        }
        const bool read = mail->read == 1;
        auto btn = ui::newButton({.default_ = std::string("assets/image/mail/slot.png"),
                                  .over = std::string("assets/image/mail/slot_over.png"),
                                  .parent = slot.get()});
        btn->name = "btn";
        btn->view = list_;
        if (read) gColor::setGray(btn.get());
        const std::string icon = std::string("assets/image/other/") + (mail->awards.empty() ? "letters" : "pak") +
                                 (read ? "_grey" : "") + ".png";
        if (auto img = fix::newImage(slot.get(), icon, -kSlotW / 2 + 65, 0)) img->name = "imgIcon";
        line(slot.get(), "txtTitle",
             "【" + typeLabel(mail->type) + "】" + mailViewModel::shortTitle(mail->title, 12), -kSlotW / 2 + 135, -22,
             32, read ? kReadColour : typeColour(mail->type));
        line(slot.get(), "txtDate", timelib::formatDate(mail->time), -kSlotW / 2 + 135, 30, 30, kDateColour);
        const int64_t id = mail->mailID;
        std::weak_ptr<ui::Group> weakSlot = slot;
        btn->_onRelease = owned([this, id, weakSlot](const engine::Event&) {
            gMusic::playEffect("button");
            list_->holdPosition();
            const Mail* held = m()->find(id);
            if (!held) return;
            auto openDetail = [this, id, weakSlot] {
                const Mail* now = m()->find(id);
                if (!now) return;
                createMailDetail(*now, owned([this, id, weakSlot] {
                    drawCount();
                    if (auto s = weakSlot.lock()) drawSlot(s, m()->find(id));
                }));
            };
            if (held->awards.empty() && held->read == 0)
                return m()->reqReadMail(id, owned([openDetail](const gNet::Reply&) { openDetail(); }));
            openDetail();
        });
    }

    std::vector<Mail> mails_;
    std::shared_ptr<engine::Text> count_;
    std::shared_ptr<ui::CusScrollView> list_;
};

REGISTER_SCREEN("home.mailView", mailView, mailViewModel, .enter = "080100");

}  // namespace scene::home
