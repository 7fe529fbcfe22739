// The book upgrade popup of the servant detail: a try with the specialty's item, a sure rise with
// book experience, and the show of the result.
#include <string>

#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_sheet.h"
#include "model/bookModel.h"
#include "model/modelTables.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/home/servantView.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::home {

// The popup's state, kept by its dialog: its nodes and which book of which servant it shows.
struct servantView::BookUp {
    bookUpNodes nodes;
    // Weak because the dialog itself keeps this state; a strong pointer back would make a cycle
    // and neither would be freed.
    std::weak_ptr<gUI::Dialog> dialog;
    // Ids are kept instead of pointers, so each use finds the record as it is after the latest
    // reply.
    int servantID = 0, bookID = 0, propID = 0;

    servantModel::Servant* servant() const {
        auto& all = userModel::data.servants;
        auto it = all.find(servantID);
        return it == all.end() ? nullptr : &it->second;
    }
    // Null when either the servant or the book is gone. A book that is found therefore proves that
    // servant() is not null as well, and callers rely on this when they use servant() untested.
    bookModel::Book* book() const {
        auto* s = servant();
        if (!s) return nullptr;
        for (auto& b : s->books)
            if (b.bookID == bookID) return &b;
        return nullptr;
    }
    // The cost goes by the book's star, not by its level. A star without a row or without an "exp"
    // field costs 0, which any experience of 0 or more meets.
    int64_t expNeed(const bookModel::Book& b) const {
        return modelTables::intField(modelTables::cfgRow("bookExp", b.star), "exp").value_or(0);
    }
};

// Nothing opens unless the shown servant has this book. The dialog keeps the state, while the
// button handlers hold it weakly, so closing the popup can free it.
void servantView::createBookUpLv(int bookID) {
    auto* s = shown();
    auto up = std::make_shared<BookUp>();
    up->servantID = s ? s->servantID : 0;
    up->bookID = bookID;
    auto* book = up->book();
    if (!book) return;
    auto* prop = m()->getStrongBookProp(book->specialtyID);
    up->propID = prop ? prop->propID : 0;
    auto dialog =
        gUI::openDialog({.parent = view().get(), .name = "bookUpLv", .maskAlpha = 0.5, .owner = owner()});
    up->dialog = dialog;
    dialog->keep(up);
    // The nodes must be loaded before closeOn, showBook and the handlers below use them.
    ui::load(dialog->panel.get(), "assets/json/servant/bookUpLv.json", up->nodes);
    dialog->closeOn(up->nodes.btnClose);
    showBook(*up);
    up->nodes.btnGet1->_onRelease = owned([this, weak = std::weak_ptr<BookUp>(up)](const engine::Event&) {
        gMusic::playEffect("button");
        auto u = weak.lock();
        // refuseAtCap is also true when the book has gone, so this one test covers both a book at
        // its cap and a missing one.
        if (!u || refuseAtCap(*u)) return;
        auto* b = u->book();
        auto& props = userModel::data.props;
        auto pit = props.find(u->propID);
        if (!b || pit == props.end()) {
            gUI::toast("道具不足！");
            return;
        }
        // The popup may be closed before the reply comes. The weak pointer is locked again here,
        // and without a popup no result is shown.
        m()->reqUpBookLv(*b, pit->second, owned([this, weak](bool success) {
            auto held = weak.lock();
            if (!held) return;
            // The button rests a moment so that a quick second tap does not send again.
            held->nodes.btnGet1->setEnabled(false);
            timelib::after(200, held->nodes.btnGet1.get(),
                           life::with(held->nodes.btnGet1.get(), [](ui::Button& b) { b.setEnabled(true); }));
            bookResult(held, success);
        }));
    });
    up->nodes.btnGet2->_onRelease = owned([this, weak = std::weak_ptr<BookUp>(up)](const engine::Event&) {
        auto u = weak.lock();
        if (!u || refuseAtCap(*u)) return;
        auto* b = u->book();
        if (!b) return;
        // servant() needs no test here because book() has just found a book through it. Experience
        // equal to the need is enough: 200 of 200 passes, 199 is refused.
        if (u->servant()->bookExp < u->expNeed(*b)) {
            gUI::toast("书籍经验不足！");
            return;
        }
        m()->reqBookUPByExp(*b, owned([this, weak](bool) {
            if (auto held = weak.lock()) bookResult(held, true);
        }));
    });
}

// Fills the whole popup from the current records and can be called again at any time: the picture
// and icon groups are emptied first so that nothing piles up.
void servantView::showBook(BookUp& up) {
    auto& n = up.nodes;
    auto* b = up.book();
    if (!b) return;
    const auto& sv = *up.servant();
    common::cleanGroups(n.gBook, 0);
    if (auto icon = bookModel::createIconWithBg(up.bookID, 120)) n.gBook->insert(icon);
    if (auto stars = bookModel::createStar(b->star)) {
        n.gBook->insert(stars);
        stars->x = -40, stars->y = 80;
    }
    n.txtBookName->setText("《" + b->name + "》Lv." + std::to_string(b->bookLV));
    const int academy = b->getHanlinBookLV();
    n.txtAcademyLv->setText(" 翰林加成：Lv+" + std::to_string(academy));
    n.txtAcademyLv->isVisible = academy != 0;
    const auto spec = bookModel::getSpecialtyName(b->specialtyID);
    n.txtCurtAttr->setText("当前效果：" + spec + "资质 ");
    n.txtCurtAttrValue->setText(numlib::toText(b->getAttr()));
    n.txtUpAttr->setText("升级效果：" + spec + "资质 ");
    // The preview is the attribute worked out for one level higher; it is hidden below when the
    // book is at its cap.
    n.txtUpAttrValue->setText(numlib::toText(b->getAttr(b->bookLV + 1)));
    // Each value follows its label.
    for (const auto& [name, value] : {std::pair{n.txtCurtAttr.get(), n.txtCurtAttrValue.get()},
                                      std::pair{n.txtUpAttr.get(), n.txtUpAttrValue.get()}})
        value->x = name->x + name->width() + 4;
    const auto cap = b->getBookMaxLV();
    // A book without a known cap never counts as being at it, the same rule as in refuseAtCap.
    const bool atCap = cap && b->bookLV >= *cap;
    n.txtUpAttr->isVisible = !atCap;
    n.txtUpAttrValue->isVisible = !atCap;
    common::cleanGroups(n.gIcon1, 0);
    const auto& props = userModel::data.props;
    const auto pit = props.find(up.propID);
    // An item missing from the records counts as 0 and is shown in red, without icon or name.
    const int64_t count = pit == props.end() ? 0 : pit->second.number;
    if (pit != props.end())
        if (auto icon = gUI::createIcon(userModel::AwardEntry{2, up.propID, 0, 1})) n.gIcon1->insert(icon);
    n.txtNeedNum1->setText((pit == props.end() ? std::string() : pit->second.name) + "（" +
                           std::to_string(count) + "/1）");
    gColor::setColor(n.txtNeedNum1.get(), count <= 0 ? "red" : "green");
    n.txtUpRatio1->setText("升级概率：" + std::to_string(bookModel::getBookUpRatio(b->star).value_or(0)) +
                           "%");
    common::cleanGroups(n.gIcon2, 0);
    fix::newImage(n.gIcon2.get().get(), "assets/image/props/servant_prop/11.png");
    const int64_t need = up.expNeed(*b);
    n.txtNeedNum2->setText("书籍经验（" + std::to_string(sv.bookExp) + "/" + std::to_string(need) + "）");
    gColor::setColor(n.txtNeedNum2.get(), sv.bookExp >= need ? "green" : "red");
    n.txtUpRatio2->setText("升级概率：100%");
}

// The cap refusal both rows share; true when refused.
bool servantView::refuseAtCap(const BookUp& up) {
    auto* b = up.book();
    if (!b) return true;
    const auto cap = b->getBookMaxLV();
    if (!cap || b->bookLV < *cap) return false;
    const auto rows = static_cast<int64_t>(modelTables::rowsOf(modelTables::cfgTable("servantHonor")).size());
    // The honour is compared with the number of rows in the honour table. With 6 rows, a servant
    // of honour 6 is told only that the cap is reached, while one of honour 5 also reads that a
    // promotion raises it.
    gUI::toast(up.servant()->honorID >= rows ? "等级已达上限！" : "等级已达上限，封爵后提升上限！");
    return true;
}

// Shows how a try ended, then refreshes the detail behind the popup. On success the popup keeps
// its old values until the show is over; on failure they are redrawn at once, so the new item
// count appears straight away.
void servantView::bookResult(const std::shared_ptr<BookUp>& up, bool success) {
    auto d = up ? up->dialog.lock() : nullptr;
    if (!d) return;
    auto* b = up->book();
    if (success && b) {
        // The popup takes no taps until the show is over; then the values pulse.
        auto block = ui::newMaskLayer(d.get());
        timelib::after(
            1300 + 200.0 * b->star, block,
            life::with(
                up, owned([this, block](BookUp& shown) {
                    // The block goes first and the texts are set next, so the pulse, to double
                    // size and back in 150 ms each way, runs on the new values.
                    block->removeSelf();
                    showBook(shown);
                    for (const engine::ObjectPtr& value :
                         {engine::ObjectPtr(shown.nodes.txtCurtAttrValue.get()),
                          engine::ObjectPtr(shown.nodes.txtUpAttrValue.get())})
                        engine::transition::to(
                            value,
                            {.props = {{"xScale", 2}, {"yScale", 2}}, .time = 150, .onComplete = [value] {
                                 engine::transition::to(
                                     value, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 150});
                             }});
                })));
        bookRises(up, b->star);
    } else {
        gMusic::playEffect("up_fail");
        if (auto tip = fix::newImage(d->panel.get(), "assets/image/tip/tip27.png", 0, 0)) {
            tip->name = "imgFail";
            tip->xScale = tip->yScale = 0.5;
            // The picture drifts up for 1500 ms and fades during the last 500 of them, so both end
            // together and it can then be removed.
            engine::transition::to(tip, {.props = {{"y", -100}}, .time = 1500});
            engine::transition::to(tip,
                                   {.props = {{"alpha", 0}}, .time = 500, .delay = 1000, .onComplete = [tip] {
                                        tip->removeSelf();
                                    }});
        }
        showBook(*up);
    }
    // Both refreshers are empty until the code that sets them has run, hence the tests.
    if (refreshServantDetail) refreshServantDetail();
    if (refreshBottom) refreshBottom();
}

// The light over the book, the rising "up" and a copy of the book rising per star.
void servantView::bookRises(const std::shared_ptr<BookUp>& up, int star) {
    // The effects stand over the book picture but outside its holder, which each refresh empties.
    auto top = up->nodes.gTopTxt.get();
    const double bookX = up->nodes.gBook->x;
    if (auto light = gUI::createEffectSprite({.name = "light_down", .time = 900, .loop = 2})) {
        top->insert(light);
        light->x = bookX;
        light->xScale = light->yScale = 3;
    }
    if (auto rise = gUI::createEffectSprite({.name = "up", .time = 1500, .loop = 1})) {
        top->insert(rise);
        rise->x = bookX;
        // More stars start the effect higher: with three it rises from -90 to -190, with one from
        // -30 to -130.
        rise->y = -30.0 * star;
        engine::transition::to(rise, {.props = {{"y", -30.0 * star - 100}}, .time = 1500});
    }
    // The copies start 300 ms apart: at 0, 300 and 600 ms for three stars. Without stars there is
    // none.
    for (int i = 1; i <= star; ++i)
        timelib::after(
            (i - 1) * 300.0, top, life::with(top, [bookID = up->bookID, bookX](engine::Group& holder) {
                gMusic::playEffect("bookLvUp");
                auto copy = bookModel::bookUp(bookID);
                if (!copy) return;
                holder.insert(copy);
                copy->x = bookX;
                // Each copy starts unseen, is full after 300 ms, ends its rise at 1500, fades from
                // 2000 to 2500 and is then removed.
                copy->alpha = 0;
                engine::transition::to(copy, {.props = {{"alpha", 1}}, .time = 300});
                engine::transition::to(copy, {.props = {{"y", -200}}, .time = 1500});
                engine::transition::to(
                    copy, {.props = {{"alpha", 0}}, .time = 500, .delay = 2000, .onComplete = [copy] {
                               copy->removeSelf();
                           }});
            }));
}

}  // namespace scene::home
