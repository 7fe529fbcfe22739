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
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/home/mailViewModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/multiText.h"
#include "ui/rows.h"

namespace scene::home {

namespace {

constexpr double kBoxW = 710, kBoxH = 1031, kDetailH = 1100;
// Five slots take 5 * 120 + 4 * 30 = 720, so kMinSlots of them fit into the 830 of kListH.
constexpr double kSlotW = 620, kSlotH = 120, kSlotGap = 30;
constexpr double kListW = 640, kListH = 830;
constexpr int kMinSlots = 5;
constexpr const char* kReadColour = "8B4513";
constexpr const char* kDateColour = "784632";

std::string typeLabel(int64_t type) {
    const auto* t = modelTables::field(modelTables::clientTable("mail"), "tTypeString");
    return modelTables::asText(t ? modelTables::field(t, std::to_string(type)) : nullptr);
}

// An empty colour text is replaced by kReadColour, so that paintLabel gets a colour for a type the
// table does not list.
std::string typeColour(int64_t type) {
    const auto* t = modelTables::field(modelTables::clientTable("mail"), "tTypeColor");
    const std::string hex = modelTables::asText(t ? modelTables::field(t, std::to_string(type)) : nullptr);
    return hex.empty() ? kReadColour : hex;
}

// A mail slot of the list: the slot's frame, the mail's icon, its title and date.
struct MailSlotNodes : ui::Nodes {
    ui::Node<engine::DisplayObject> imgEmpty{this, "imgEmpty"};
    ui::Node<ui::Button> btn{this, "btn"};
    ui::Node<engine::Group> gIcon{this, "gIcon"};
    ui::Node<engine::Text> txtTitle{this, "txtTitle"};
    ui::Node<engine::Text> txtDate{this, "txtDate"};
};

// The box's close control in the newer button family; its inner button takes the release.
std::shared_ptr<ui::Button> boxClose(engine::Group* parent, double x, double y) {
    // Callers get the inner button, not the group around it, so the group's place and name have to
    // be set here.
    auto b = gUI::createCommonButtonNew({.btnType = 118, .parent = parent});
    b->x = x;
    b->y = y;
    b->name = "gClose";
    b->btn->name = "btnClose";
    return b->btn;
}

// Both dialogs take their frame from here. The box has its origin at its centre, so the title sits
// on the top edge at -h / 2: -515.5 for the list, -550 for the detail.
std::shared_ptr<gUI::BigBox> bigBox(gUI::Dialog& d, double h) {
    auto box = gUI::createCommonBigBox(kBoxW, h);
    box->name = "box";
    d.panel->insert(box);
    box->x = box->y = 0;
    if (auto title = fix::newImage(box.get(), "assets/image/title/title26.png", 0, -h / 2)) title->name = "imgTitle";
    return box;
}

}  // namespace

// A screen with two dialogs: the list, built in create, and a detail opened for a tapped mail.
// mails_ is a snapshot that fixes which mail stands in which slot, while the state of a mail is
// looked up in the model by its id at each fill. A mail read in the meantime therefore turns grey
// where it stands.
class mailView : public Screen {
  public:
    void create(const engine::composer::Params& params) override {
        // The reply has to be in the model before the view is built, since createMainView takes
        // both the sorted mails and the unread count from there.
        m()->mappingEnter(enterData(params));
        createMainView();
    }

    void createMainView() {
        // Sorted once per opening. Slot k and mails_[k - 1] have to stay matched, because openMail
        // later refills by slot number.
        mails_ = m()->getMail();
        auto d = gUI::openDialog({.parent = view().get(), .name = "mailBox", .maskAlpha = 0.8, .owner = owner()});
        listDialog_ = d;
        auto box = bigBox(*d, kBoxH);
        count_ = gUI::label(
            box.get(),
            {.name = "txtCount", .y = -kBoxH / 2 + 90, .size = 28, .colour = "A84A00", .anchorX = 0.5});
        drawCount();
        // Five frames at least, empty ones below the mails.
        const int slots = std::max<int>(kMinSlots, static_cast<int>(mails_.size()));
        // The count is that of slots, not of mails: two mails make five slots, three of them
        // empty, and eight mails make eight. fillSlot tells the two cases apart.
        list_ = ui::newListView(
            {.name = "list",
             .width = kListW,
             .height = kListH,
             .cellHeight = kSlotH,
             .gapY = kSlotGap,
             .count = slots,
             .rowName = "slot"},
            ui::RowTemplate<MailSlotNodes>{
                "assets/json/mail/mailSlot.json",
                owned([this](ui::Row<MailSlotNodes>& row, int k) { fillSlot(row.nodes, k); })});
        box->insert(list_);
        list_->y = 50;
        // closeOverlay is handed to close as its callback, so that the dialog goes first and the
        // screen after it.
        boxClose(box.get(), kBoxW / 2 - 45, -kBoxH / 2 + 45)->_onRelease =
            d->bind(life::with(d, owned([this](gUI::Dialog& dd, const engine::Event&) {
                                   dd.close(owned([this] { closeOverlay(params()); }));
                               })));
    }

    // onComplete runs from the close button, before the dialog is told to close, and lets the
    // opener redraw what the visit has changed.
    void createMailDetail(const Mail& mail, std::function<void()> onComplete) {
        // The detail's box, taller than the list's and as wide, hides the list's box whole once
        // it has popped in: the list's box is not drawn beneath it (the same picture, a cheaper
        // frame), and shows again as the detail starts to go.
        auto d = gUI::openDialog({.parent = view().get(),
                                  .name = "mailDetail",
                                  .maskAlpha = 0.8,
                                  .owner = owner(),
                                  .onShown = owned([this](gUI::Dialog&) { coverList(true); }),
                                  .onClose = owned([this] { coverList(false); })});
        auto box = bigBox(*d, kDetailH);
        auto* b = box.get();
        const double top = -kDetailH / 2;
        addDetailHead(b, mail, top);
        const bool hasAwards = !mail.awards.empty();
        const int n = static_cast<int>(mail.awards.size());
        // Up to five awards make one line and take 150. More take 290, enough for the lines at 70
        // and 210; a third line at 350 is reached by scrolling.
        const double stripH = !hasAwards ? 0 : (n > 5 ? 290 : 150);
        const double contentTop = top + 185;
        // Text and awards share a height of 830. Without awards the text has it all, with three it
        // has 830 - 150 - 40 = 640, with seven 830 - 290 - 40 = 500. Of the 40 between them, 20
        // lie above the strip.
        const double contentH = 830 - stripH - (hasAwards ? 40 : 0);
        addDetailContent(b, mail, contentTop, contentH);
        if (hasAwards) {
            addAwardStrip(b, mail, contentTop + contentH + 20 + stripH / 2, stripH);
            addClaim(d, b, mail);
        }
        boxClose(b, kBoxW / 2 - 45, top + 45)->_onRelease =
            d->bind(life::with(d, owned([this, onComplete](gUI::Dialog& dd, const engine::Event&) {
                // Shown again first, so that the list is there behind the detail while it closes.
                // onClose repeats the call for a close that does not come from this button;
                // setting the flag twice changes nothing.
                coverList(false);
                if (onComplete) onComplete();
                dd.close();
            })));
    }

  private:
    // The detail's title and time lines.
    static void addDetailHead(gUI::BigBox* b, const Mail& mail, double top) {
        // The detail has room for 24 width units of the title, where the slot in the list shows
        // 12.
        gUI::label(
            b, {.name = "txtTitle",
                .text = "标题:【" + typeLabel(mail.type) + "】" + mailViewModel::shortTitle(mail.title, 24),
                .x = -290,
                .y = top + 100,
                .size = 30,
                .colour = "2c0900"});
        gUI::label(b, {.name = "txtTime",
                       .text = "时间：" + timelib::formatDate(mail.time),
                       .x = -290,
                       .y = top + 145,
                       .size = 30,
                       .colour = "2c0900"});
    }

    // The mail's text in a scroll of its own, above the awards when it has some.
    static void addDetailContent(gUI::BigBox* b, const Mail& mail, double contentTop, double contentH) {
        auto content = ui::newCusScrollView({.width = 600, .height = contentH, .horizontalScrollDisabled = true});
        content->name = "content";
        b->insert(content);
        // y is the scroll's centre, hence the half height. contentTop is -550 + 185 = -365, so a
        // scroll 640 high is centred at -45.
        content->y = contentTop + contentH / 2;
        // The filter is on when the channel value is 0; with another value the content is shown as
        // it came.
        const std::string text = mailViewModel::filterContent(mail.content, runtimeData::getChannelOpen() == 0);
        auto body = ui::newMultiText({.texts = {text}, .width = 580, .size = 28, .yDis = 15,
                                      .defaultColor = gColor::hex("2c0900")});
        body->name = "txtContent";
        content->insert(body);
        // The text is 580 wide in a scroll of 600, which leaves 10 on either side.
        body->x = 10;
        body->y = 10;
    }

    // The awards, five a line; an unclaimed mail's glow behind each.
    static void addAwardStrip(gUI::BigBox* b, const Mail& mail, double y, double stripH) {
        const int n = static_cast<int>(mail.awards.size());
        auto strip = ui::newCusScrollView({.width = 640, .height = stripH, .horizontalScrollDisabled = true});
        strip->name = "awardStrip";
        b->insert(strip);
        strip->y = y;
        // Up to four awards the strip is locked in place; from five on it can be dragged.
        if (n < 5) strip->setIsLocked(true, "vertical");
        for (int i = 0; i < n; ++i) {
            // Five columns lie 128 apart, and the whole division gives the line. The seventh award
            // has i = 6, so x = 64 + 128 = 192 and iconY = 70 + 140 = 210.
            const double x = 64 + (i % 5) * 128, iconY = 70 + (i / 5) * 140;
            // The light lies behind its icon, not in it, so that the icon's tap area stays its own.
            if (mail.read == 0)
                if (auto glow = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) {
                    // claim finds the lights by these names, counting up from 1 until a number is
                    // missing.
                    glow->name = "light" + std::to_string(i + 1);
                    strip->insert(glow);
                    glow->x = x;
                    glow->y = iconY;
                }
            auto icon = gUI::createIconWithNum(mail.awards[static_cast<std::size_t>(i)], true);
            icon->name = "icon" + std::to_string(i + 1);
            strip->insert(icon);
            icon->x = x;
            icon->y = iconY;
        }
    }

    // The claimed stamp, shown once read, and the claim button of an unread mail.
    void addClaim(const std::shared_ptr<gUI::Dialog>& d, gUI::BigBox* b, const Mail& mail) {
        const double btnY = kDetailH / 2 - 75;
        // Made for an unread mail too, but hidden, because claim looks it up by name and reveals
        // it.
        auto stamp = fix::newImage(b, "assets/image/tip/tip22.png", 220, btnY - 20);
        if (stamp) {
            stamp->name = "imgStamp";
            stamp->isVisible = mail.read != 0;
        }
        if (mail.read != 0) return;
        auto btn = gUI::createCommonButtonNew(
            {.text = "领取", .width = 183.0, .height = 65.0, .size = 34.0, .btnType = 117, .parent = b});
        btn->name = "btnGet";
        btn->btn->name = "btn";
        btn->y = btnY;
        // The id and the awards are copied. mail can refer to an entry of the model's list, which
        // the next enter reply clears, while this handler lives as long as the button.
        btn->btn->_onRelease =
            d->bind(life::with(d, owned([this, id = mail.mailID, awards = mail.awards](gUI::Dialog& dd,
                                                                                      const engine::Event&) {
                                   gMusic::playEffect("button");
                                   claim(dd, id, awards);
                               })));
    }

    std::shared_ptr<mailViewModel> m() const { return model<mailViewModel>(); }

    // Touches nothing but the panel's visibility, so the list keeps its rows and need not be built
    // again. Once the list's dialog has gone there is nothing to do.
    void coverList(bool covered) {
        if (auto list = listDialog_.lock(); list && list->panel) list->panel->isVisible = !covered;
    }

    // The claim: the button goes, the stamp seals the mail, then the gains rise where the button was.
    void claim(gUI::Dialog& d, int64_t id, const userModel::AwardList& awards) {
        // reqReadMail applies the awards itself. This callback changes what the dialog shows and
        // is bound to it, so the gains do not depend on the dialog still being open.
        m()->reqReadMail(id, d.bind(life::with(d, [awards](gUI::Dialog& open, const gNet::Reply&) {
            auto* box = open.panel.get();
            auto btn = box->findPath("btnGet");
            auto stamp = box->findPath("imgStamp");
            // Hidden, not removed: the gains take their position from it once the seal is done.
            if (btn) btn->isVisible = false;
            // The gains and the unlock show hang on the end of the stamp's animation, so without a
            // stamp neither of them starts.
            if (!stamp) return;
            stamp->isVisible = true;
            animations::seal(
                stamp, {.onComplete = open.bind(life::with(open, [awards](gUI::Dialog& shown) {
                    auto gain = gUI::createAwardFullEffect(awards);
                    gain->name = "gGain";
                    shown.panel->insert(gain);
                    if (auto at = shown.panel->findPath("btnGet")) {
                        gain->x = at->x;
                        gain->y = at->y;
                    }
                    // The glow marks awards still to be claimed, so it goes now.
                    if (auto strip = shown.panel->findPath("awardStrip"))
                        for (int k = 1; auto light = strip->asGroup()->findPath("light" + std::to_string(k));
                             ++k)
                            light->removeSelf();
                    gUI::showUnLockServant(true);
                }))});
        })));
    }

    void drawCount() {
        // The call also writes the count to the player record, so a redraw of this label brings
        // the record up to date too.
        const auto unread = m()->getNoReadNum();
        count_->setText("当前邮件：" + std::to_string(unread) + "/" + std::to_string(m()->data.mail.size()));
    }

    // Slot k shows the k-th mail as the list was opened, or an empty frame below the mails.
    void fillSlot(MailSlotNodes& n, int k) {
        // k counts from 1: slot 3 shows mails_[2], and with two mails it is past the end and gets
        // no mail.
        const Mail* listed =
            k <= static_cast<int>(mails_.size()) ? &mails_[static_cast<std::size_t>(k - 1)] : nullptr;
        // Looked up afresh, because mails_ holds copies whose read field stays as it was when the
        // model marks a mail.
        const Mail* mail = listed ? m()->find(listed->mailID) : nullptr;
        n.imgEmpty->isVisible = !mail;
        for (const engine::ObjectPtr& o : {engine::ObjectPtr(n.btn), engine::ObjectPtr(n.gIcon),
                                           engine::ObjectPtr(n.txtTitle), engine::ObjectPtr(n.txtDate)})
            o->isVisible = mail != nullptr;
        // A refill works on the same nodes, so the earlier icon has to go before the new one is
        // added.
        common::cleanGroups(n.gIcon, 0);
        if (!mail) return;
        const bool read = mail->read == 1;
        if (read) gColor::setGray(n.btn.get().get());
        // An unread mail with awards gives pak.png, a read one without awards letters_grey.png.
        const std::string icon = std::string("assets/image/other/") + (mail->awards.empty() ? "letters" : "pak") +
                                 (read ? "_grey" : "") + ".png";
        if (auto img = fix::newImage(n.gIcon.get().get(), icon)) img->name = "imgIcon";
        n.txtTitle->setText("【" + typeLabel(mail->type) + "】" + mailViewModel::shortTitle(mail->title, 12));
        gUI::paintLabel(*n.txtTitle, read ? kReadColour : typeColour(mail->type));
        n.txtDate->setText(timelib::formatDate(mail->time));
        gUI::paintLabel(*n.txtDate, kDateColour);
        // The handler keeps the id, not the pointer, which is good only until the model's list
        // changes.
        const int64_t id = mail->mailID;
        n.btn->_onRelease = owned([this, id, k](const engine::Event&) { openMail(id, k); });
    }

    void openMail(int64_t id, int k) {
        gMusic::playEffect("button");
        list_->holdPosition();
        const Mail* held = m()->find(id);
        if (!held) return;
        auto openDetail = [this, id, k] {
            // Searched for again because this may run from the answer to a request, when the
            // pointer found before sending could be out of date.
            const Mail* now = m()->find(id);
            if (!now) return;
            createMailDetail(*now, owned([this, k] {
                // The mail may have been read or claimed by now, so the count and this one slot
                // are drawn again.
                drawCount();
                list_->refill(k);
            }));
        };
        // A mail without awards counts as read by being opened: the request goes first, and its
        // answer opens the detail with read already 1. One with awards stays unread until it is
        // claimed, so it opens at once, as does a mail already read.
        if (held->awards.empty() && held->read == 0)
            return m()->reqReadMail(id, owned([openDetail](const gNet::Reply&) { openDetail(); }));
        openDetail();
    }

    // Copies from the moment of opening, used for the order and the ids of the slots.
    std::vector<Mail> mails_;
    // Weak, so that the screen does not keep a closed dialog alive; coverList locks it before use.
    std::weak_ptr<gUI::Dialog> listDialog_;
    std::shared_ptr<engine::Text> count_;
    std::shared_ptr<ui::ListView> list_;
};

REGISTER_SCREEN("home.mailView", mailView, mailViewModel, .enter = "080100");

}  // namespace scene::home
