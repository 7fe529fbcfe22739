// The area selection screen: the preselected area, the area list, the notice, the contact
// page, the change of account, and the way in (role check, creation dialog, role login).
#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "engine/time/Transition.h"
#include "engine/widget/ScrollView.h"
#include "engine/widget/WebView.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "hotModel/hotMod.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/default/backdrop.h"
#include "scene/default/routeViewModel.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"
#include "tools/animations.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/inputField.h"
#include "ui/module/maskLayer.h"
#include "ui/nodes.h"
#include "util/numText.h"

using nlohmann::json;

namespace scene::default_ {

namespace {

constexpr double kMidX = engine::kContentWidth / 2;
constexpr double kMidY = engine::kContentHeight / 2;
// The longest the enter tap may keep input blocked, in milliseconds.
constexpr double kBlockMs = 12000;
constexpr double kFigureAheadMs = 300;  // after the screen has faded in
constexpr const char* kNoArea = "暂无可进入的区服";

// Empty when the area isn't an object or its areaType can't be read as a number, so callers must
// test it before storing an area.
std::optional<int64_t> areaTypeOf(const json& area) {
    return area.is_object() ? numText::toInt(area.value("areaType", json())) : std::nullopt;
}

// Skips a node that is null, so the wiring code need not test each one.
void onTap(const engine::ObjectPtr& obj, std::function<void()> fn) {
    if (obj) gFunc::setTap(obj, std::move(fn));
}

// An invisible full-screen group swallowing input.
std::shared_ptr<engine::Group> inputBlocker(engine::Group* parent) {
    auto group = engine::display::newGroup(parent);
    group->name = "inputBlock";
    ui::newMaskLayer(group.get(), 0.01);
    return group;
}

struct ContactNodes : ui::Nodes {
    ui::Node<ui::Button> btnBottom{this, "btnBottom"};
    ui::Node<> imgClose{this, "imgClose"};
    ui::Node<engine::Group> gList{this, "gList"};
};

}  // namespace

// The selected area lives in two places: runtimeData holds the player's choice and chosen_ what
// this screen will enter. Code that takes an area stores it with setAreaType and then calls
// refreshRoute, the only place that sets chosen_ and redraws the bar. onEnter works from chosen_
// and leads either into the home scene or into createRole, which is defined further down because
// it needs the role dialog's helpers.
class routeView : public LayoutScreen<BackdropNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        // Comes first because the wiring below already asks the model for the preselected area.
        m_ = model<routeViewModel>();
        m_->mappingEnter(enterData(params));
        runtimeData::data.isInGame = false;
        // A copy, not a reference: init resets the record it comes from, and the guid of the
        // logged-in account has to be put back afterwards.
        const std::string guid = userModel::data.guid;
        userModel::init();
        userModel::setGuid(guid);
        gMusic::playBGM("login");
        // Role creation and the story draw the player figure: decode its sheet while the
        // player picks an area, not on the enter tap, and once this screen is in (making its
        // texture of 27 MB takes most of a frame).
        timelib::after(kFigureAheadMs, owner(), [] { gUI::preloadSheet("user_figure"); });
        clearOverlays();
        dressBackdrop(*layout(), nodes, 0.3, true);
        wireAreaBar();
        wireCorner();
        showNotice();
        // The flag lives in runtimeData and is set even when no address was given, so coming back
        // to this screen doesn't repeat the check.
        if (!runtimeData::data.hadCheckHotUpdate) {
            const json& other = runtimeData::data.routeData.value("other", json::object());
            const json& url = other.is_object() ? other.value("hotUpdateUrl", json()) : json();
            hotMod::updateServerUrl = url.is_string() ? url.get<std::string>() : "";
            // A non-empty address can only have come out of an object, so other needs no second
            // type test here.
            if (!hotMod::updateServerUrl.empty()) hotMod::checkCodeVersion(other.value("hotVersion", json()));
            runtimeData::data.hadCheckHotUpdate = true;
        }
    }

  private:
    std::shared_ptr<routeViewModel> m_;
    // The area type the enter button will use; empty when there is no area to enter.
    std::optional<int64_t> chosen_;
    // The input blocker of the latest enter tap, kept as a member so that the maintenance branch
    // and the timeout can remove it.
    std::shared_ptr<engine::Group> block_;

    // ---- Area bar ----

    void wireAreaBar() {
        onTap(nodes.gChangeArea, owned([this] { createRouteView(); }));
        nodes.btnEnter->_onRelease = owned([this](const engine::Event&) { onEnter(); });
        refreshRoute();
    }

    void refreshRoute() {
        // Asked afresh on each call, so a choice just stored with setAreaType is taken up here.
        chosen_ = m_->preselectArea();
        const auto& name = nodes.txtAreaName.get();
        const auto& enter = nodes.btnEnter;
        if (!chosen_) {
            // Nothing to preselect, list or enter.
            name->setText(kNoArea);
            gColor::setColor(name, "gray");
            enter->isVisible = false;
            return;
        }
        enter->isVisible = true;
        const json area = runtimeData::getAreaConfig(chosen_);
        name->setText(reply::Value(area)["name"].written());
        // The same text object is recoloured for each area, so a state without a colour must set
        // lightWhite explicitly; otherwise the colour of the previous area, or the gray of the
        // empty case, would remain.
        const auto look = stateLook(areaState(area));
        gColor::setColor(name, look.color.empty() ? "lightWhite" : look.color);
    }

    // Blocks input, stores the area, then takes one of three ways: a maintenance message, the
    // creation dialog, or the role login followed by the home scene.
    void onEnter() {
        sdk::submitOlExtraEvent(310);
        block_ = inputBlocker(view().get());
        if (!chosen_) return;
        runtimeData::setAreaType(*chosen_);
        gMusic::playEffect("button");
        const json area = runtimeData::getAreaConfig(chosen_);
        // Reads the area's own state field and not the result of areaState, which the bar and the
        // lists use for their labels and colours.
        const auto own =
            area.is_object() && area.contains("state") ? numText::toInt(area["state"]) : std::nullopt;
        // State 1 ends the attempt with a message. The blocker is removed by hand so the player
        // can pick another area at once instead of waiting for the timeout.
        if (own == 1) {
            gUI::toast(maintenanceTips(area));
            block_->removeSelf();
            return;
        }
        // The first callback opens the creation dialog, the second logs the existing role in and
        // changes scene only when that login has answered.
        m_->reqRole(owned([this] { createRole(); }), owned([this] {
                        m_->reqRoleLogin(owned([](const json&) { gFunc::gotoScene("home.homeView"); }));
                    }));
        // Lifts the blocker after 12 seconds, so that a role request which gets no answer doesn't
        // leave the screen deaf to taps.
        timelib::after(kBlockMs, block_, life::with(block_, [](engine::Group& b) { b.removeSelf(); }));
    }

    // ---- Corner buttons ----

    void wireCorner() {
        const auto& change = nodes.imgChangeAct.get();
        // With isOurSDK at 1 the button opens a login on top of this screen. With other channels
        // it logs out, and is shown only if the channel supports that.
        if (runtimeData::data.isOurSDK == 1) {
            onTap(change, [] { sdk::login(false); });
        } else {
            change->isVisible = sdk::isSupportLogout();
            // The way back to an account is the logout handler that the login screen registered:
            // it isn't tied to that screen, and starts a new login when the logout completes.
            onTap(change, [] { sdk::logout(); });
        }
        // Test account value 2 adds a button 75 points above the change-of-account one, which
        // switches routeChange.
        if (runtimeData::data.isTestAccount == 2) {
            auto sw = engine::display::newGroup(layout().get());
            sw->name = "btnRouteSwitch";
            sw->x = change->x;
            sw->y = change->y - 75;
            fix::newImage(sw.get(), "assets/image/bg/bg4.png");
            fix::newImage(sw.get(), "assets/image/btnName/11.png");
            onTap(sw, [] {
                gMusic::playEffect("button");
                // Toggles between 1 and 0; a value other than 1 becomes 1.
                userModel::routeChange = userModel::routeChange == 1 ? 0 : 1;
                // The old route data belongs to the setting just left. It is dropped here, and
                // noGetRoute false makes the login screen request it again, after which
                // isAutoLogin true is handed on to the channel's login.
                sdk::state._routeData = nullptr;
                engine::composer::GotoOptions o;
                o.params.values = {{"isAutoLogin", true}, {"noGetRoute", false}};
                engine::composer::gotoScene("scene.default.loginView", std::move(o));
            });
        }
        const auto& contact = nodes.imgContant.get();
        // Both switches must be 1. Otherwise the button is hidden and gets no tap handler.
        const bool open = runtimeData::getIsOpenContantUS() == 1 && runtimeData::getChannelOpen() == 1;
        contact->isVisible = open;
        if (open) onTap(contact, owned([this] { createContentUs(); }));
    }

    void createContentUs() {
        auto dialog = gUI::openDialog({.parent = view().get(), .name = "contactPopup", .owner = owner()});
        // The dialog keeps the nodes, which as a local would be gone when this function returns
        // although the close buttons still refer to them.
        auto nodes = dialog->keep(std::make_shared<ContactNodes>());
        ui::load(dialog->panel.get(), "assets/json/default/contentUs.json", *nodes);
        dialog->closeOn(nodes->btnBottom);
        dialog->closeOn(nodes->imgClose);
        // Lines that run past this window are cut off. The text starts at -245 and is 490 wide, so
        // it ends at 245, inside the 550.
        auto clip = engine::display::newContainer(nodes->gList.get().get(), 550, 240);
        double y = -110;
        for (const auto& line : runtimeData::getContantUS()) {
            auto t = engine::display::newText(
                {.parent = clip.get(), .text = line, .x = -245, .y = y, .width = 490, .fontSize = 26});
            t->anchorX = 0;
            t->anchorY = 0;
            y += t->height() + 10;
        }
    }

    // ---- Notice ----

    void showNotice() {
        const json& other = runtimeData::data.routeData.value("other", json::object());
        if (runtimeData::data.hadShowNotice) return;
        // A status of 0 suppresses the notice and returns before the flag is set, so a later visit
        // with another status can still show it.
        if (other.is_object() && numText::toInt(other.value("nStatus", json())) == 0) return;
        runtimeData::data.hadShowNotice = true;
        const std::string url =
            other.is_object() && other.value("nUrl", json()).is_string() ? other["nUrl"] : "";
        // A shared slot for a page that doesn't exist yet. The close button is wired before
        // onShown creates the page, and through the slot both reach the same one.
        auto web = std::make_shared<std::shared_ptr<engine::widget::WebView>>();
        // The page comes once the panel stands; it lies in the dialog's layer and goes with it.
        auto showPage = [web, url](gUI::Dialog& d) {
            if (url.empty()) return;
            *web = engine::widget::newWebView({.parent = &d,
                                               .x = kMidX,
                                               .y = kMidY,
                                               .width = 609,
                                               .height = 601,
                                               .transparent = true,
                                               .refusedText = ui::kWebRefused,
                                               .failedText = ui::kWebFailed});
            (*web)->name = "noticeWeb";
            (*web)->request(url);
        };
        auto dialog =
            gUI::openDialog({.parent = view().get(), .name = "notice", .owner = owner(), .onShown = showPage});
        auto panel = dialog->panel;
        auto bg = fix::newImage(panel.get(), "assets/image/bg/bg159.png");
        // The fallback size keeps title and close button in place when the background can't be
        // loaded: with 660 by 720 the title sits at y -360 and the button at 310, -340.
        const double h = bg ? bg->height() : 720, w = bg ? bg->width() : 660;
        fix::newImage(panel.get(), "assets/image/title/title97.png", 0, -h / 2);
        ui::ButtonOptions o;
        o.default_ = "assets/image/button/btn7.png";
        o.over = "assets/image/button/btn7_over.png";
        o.parent = panel.get();
        o.x = w / 2 - 20;
        o.y = -h / 2 + 20;
        o.onRelease = dialog->bind(life::with(dialog, [web](gUI::Dialog& d, const engine::Event&) {
            // The page is removed before the dialog starts to close, so it doesn't stay over the
            // panel while the box pops out. The slot is still empty if there was no address or the
            // button came first.
            if (*web) (*web)->removeSelf();
            d.close();
        }));
        ui::newButton(o)->name = "btnClose";
        // Above everything the screen adds later, dialogs on the stage included (the hot-update
        // question), so that the notice can be answered first and the rest after it; it goes
        // with the screen (its owner).
        engine::stage()->insert(dialog);
        // Inserting puts the dialog in front only once, so this repeats the test each frame.
        // Children count from 1, which makes child(numChildren()) the front one, and toFront runs
        // only when something else has taken that place.
        timelib::onFrame(dialog->owner(), life::with(dialog, [](gUI::Dialog& d, const engine::frame::FrameEvent&) {
            if (d.parent() && d.parent()->child(d.parent()->numChildren()).get() != &d) d.toFront();
        }));
    }

    // ---- Area list ----

    void createRouteView() {
        gMusic::playEffect("button");
        // Its close button pops the box out; a choice closes it at once.
        auto dialog =
            gUI::openDialog({.parent = view().get(), .name = "routeList", .closeSound = "", .owner = owner()});
        auto close = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); });
        auto box = gUI::createRedCommonBox({.width = 600,
                                            .height = 850,
                                            .btnClose = life::with(dialog, [](gUI::Dialog& d) { d.close(); }),
                                            .titlePath = "assets/image/title/title157.png",
                                            .bgPath = "assets/image/image9/image9.png"});
        dialog->panel->insert(box);
        box->x = box->y = 0;
        box->name = "box";
        // The row gets the same close function as the area rows below, so a choice in either place
        // ends the dialog in the same way.
        drawLastLogin(box.get(), close);
        // Pages.
        fix::newImage(box.get(), "assets/image/title/title158.png", 0, -190);
        const auto pages = m_->getAreaListPages();
        // Both lists scroll: a full page of ten 70-point rows, or many page buttons, is taller
        // than the 560 points they have; rows and buttons hand a drag on to their list.
        auto pageList = engine::widget::newScrollView({.parent = box.get(),
                                                       .x = -190,
                                                       .y = 120,
                                                       .width = 180,
                                                       .height = 560,
                                                       .horizontalScrollDisabled = true,
                                                       .hideBackground = true});
        pageList->name = "pages";
        auto table = engine::widget::newScrollView({.parent = box.get(),
                                                    .x = 90,
                                                    .y = 120,
                                                    .width = 340,
                                                    .height = 560,
                                                    .horizontalScrollDisabled = true,
                                                    .hideBackground = true});
        table->name = "areas";
        // Holds the group of rows now in the table. The slot is shared through showPage, so each
        // page change can find and remove the rows of the previous one.
        auto tableRows = std::make_shared<std::shared_ptr<engine::Group>>();
        // The page buttons keep showPage, so a strong pointer here would let them keep the table
        // alive as well. If the table is gone, the call does nothing.
        std::weak_ptr<engine::widget::ScrollView> weakTable = table;
        auto showPage = owned([this, pages, weakTable, tableRows, close](int page) {
            // Page numbers start at 1 and the vector at 0. The pages are captured by value because
            // taps come after this function has returned.
            if (auto table = weakTable.lock()) fillAreaPage(table, *tableRows, pages[page - 1], close);
        });
        const int count = static_cast<int>(pages.size());
        // Counts down so that the highest page stands at the top: of three pages, page 3 is at y
        // 40, page 2 at 120 and page 1 at 200.
        for (int k = count; k >= 1; --k) {
            auto button = gUI::createCommonButton({.text = m_->pageLabel(k),
                                                   .onRelease =
                                                       [showPage, k](const engine::Event&) {
                                                           gMusic::playEffect("button");
                                                           showPage(k);
                                                       },
                                                   .path = "assets/image/button/btn108.png",
                                                   .pathOver = "assets/image/button/btn108_over.png",
                                                   .colorHex = "F1C3B3"});
            button->name = "page" + std::to_string(k);
            button->x = 90;
            button->y = 40 + 80.0 * (count - k);
            if (button->btn) button->btn->view = pageList;
            pageList->insert(button);
        }
        // Opens on the highest page, the one at the top of the list. Without pages the table stays
        // empty.
        if (count > 0) showPage(count);
    }

    // The last login's row: a tap takes that area.
    void drawLastLogin(engine::Group* box, const std::function<void()>& close) {
        fix::newImage(box, "assets/image/title/title159.png", 0, -340);
        const auto last = m_->getLastLogin();
        auto lastRow = engine::display::newGroup(box);
        lastRow->name = "lastLogin";
        lastRow->y = -270;
        engine::display::newRect(lastRow.get(), 0, 0, 520, 60)->setFillColor(0, 0, 0, 0.2);
        auto lastName =
            engine::display::newText({.parent = lastRow.get(), .text = last.name, .x = -60, .fontSize = 26});
        lastName->name = "txtName";
        gColor::setColor(lastName, "gray");
        // State 0 leaves the name gray and adds no label.
        if (last.state != 0) {
            const auto look = stateLook(last.state);
            gColor::setColor(lastName, look.color);
            auto label = engine::display::newText(
                {.parent = lastRow.get(), .text = look.label, .x = 150, .fontSize = 26});
            gColor::setColor(label, look.color);
        }
        onTap(lastRow, owned([this, last, close] {
                  gMusic::playEffect("button");
                  // Without an area to return to, the tap only shows a hint and the list stays
                  // open for a choice.
                  if (!last.areaType) {
                      gUI::toast("请选择一个区服");
                      return;
                  }
                  // Stored before refreshRoute, which reads the choice back through the model;
                  // closing comes last, when the bar already shows the new area.
                  runtimeData::setAreaType(*last.areaType);
                  refreshRoute();
                  close();
              }));
    }

    // One page of areas, newest at the top; a tap takes the area.
    void fillAreaPage(const std::shared_ptr<engine::widget::ScrollView>& table, std::shared_ptr<engine::Group>& rows,
                      const std::vector<json>& list, const std::function<void()>& close) {
        // The previous page's rows go as one group. The first call finds the slot empty.
        if (rows) rows->removeSelf();
        // Built without a parent and put into the table only when filled.
        rows = engine::display::newGroup(nullptr);
        rows->name = "rows";
        double y = 35;
        // Walks the list from its end: with three areas the last one is at y 35, the middle one at
        // 105 and the first at 175. The start of 35 is half the 70-point pitch, and x 170 half the
        // table's width.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const json area = *it;
            auto row = engine::display::newGroup(rows.get());
            row->name = "row";
            row->x = 170;
            row->y = y;
            y += 70;
            engine::display::newRect(row.get(), 0, 0, 330, 64)->setFillColor(0, 0, 0, 0.15);
            const auto look = stateLook(areaState(area));
            auto name = engine::display::newText(
                {.parent = row.get(), .text = reply::Value(area)["name"].written(), .x = -50, .fontSize = 24});
            name->name = "txtName";
            auto label = engine::display::newText(
                {.parent = row.get(), .text = look.label, .x = 110, .fontSize = 24});
            label->name = "txtState";
            // A state without a colour keeps the text's default; no reset is needed, because these
            // text objects are new for each page.
            if (!look.color.empty()) {
                gColor::setColor(name, look.color);
                gColor::setColor(label, look.color);
            }
            // State 2 is the one marked with the new badge.
            if (areaState(area) == 2)
                fix::newImage(row.get(), "assets/image/other/new.png", 130,
                              -20);  // inside the 340-wide list
            onTap(row, owned([this, area, close] {
                      gMusic::playEffect("button");
                      // An area whose type can't be read leaves the stored choice as it was; the
                      // bar is redrawn and the list closes all the same.
                      if (auto type = areaTypeOf(area)) runtimeData::setAreaType(*type);
                      refreshRoute();
                      close();
                  }));
            gFunc::tapFields(row).view = table;
        }
        table->insert(rows);
        // Back to the top, or a page opened after scrolling would begin partway down.
        table->setContentPosition(0, 0);
    }

    // ---- Role creation ----

    void createRole();
};

namespace {

struct RoleNodes : ui::Nodes {
    ui::Node<ui::Button> btnCreate{this, "btnCreate"};
    ui::Node<engine::Group> gCreateBtn{this, "gCreateBtn"};
    ui::Node<ui::Button> btnRandomName{this, "gCreateBtn/btnRandomName"};
    ui::Node<engine::Group> gRole{this, "gRole"};
    ui::Node<engine::Group> gHead{this, "gHead"};
};

// The figure dialog's state, kept by the dialog.
struct RoleDialog {
    std::shared_ptr<ui::LayoutRoot> root;
    RoleNodes nodes;
    std::shared_ptr<ui::InputField> input;
    // The grid holds the ten cells of the current tab and is replaced on a tab change; shown is
    // the large figure now standing in the stage.
    std::shared_ptr<engine::Group> grid, shown;
    std::shared_ptr<engine::Container> stage;  // the large figure's window, inside the panel
    std::vector<std::shared_ptr<engine::Group>> tabs;
    int tab = 1;
    // The figure that the create button sends, updated with each newly chosen cell.
    int figureID = 0;
    // Cells count from 1, so 0 means none chosen yet; pressCell then swaps the figure without a
    // slide.
    int chosenCell = 0;
};

// The large figure stands in a window between the title and the grid, so that at 1.6 times its
// size it stays inside the panel: its head and shoulders show, lowered under the title.
constexpr double kStageWidth = 660, kStageHeight = 600, kFigureDrop = 50;
// The grid's cells, five a row, both ways this far apart.
constexpr double kCellPitch = 150;
// The figure stands this far below a cell's clip centre, so the clip holds its head and shoulders.
constexpr double kHeadCropDrop = 60;

// Turns a tab and a cell into a figure id: cell 3 is figure 3 on the first tab and 1003 on the
// second.
int figureOf(int tab, int cell) {
    return tab == 1 ? cell : 1000 + cell;
}

// Makes a cell the chosen one: records it and its figure, moves the mark, then replaces the large
// figure. The cell already chosen is ignored, which also spares rebuilding its body.
void pressCell(const std::shared_ptr<RoleDialog>& d, int cell) {
    if (cell == d->chosenCell) return;
    gMusic::playEffect("button");
    const int previous = d->chosenCell;
    d->chosenCell = cell;
    d->figureID = figureOf(d->tab, cell);
    // Works because the cells are the grid's only children and were added in order, so child i is
    // cell i. Anything else put into the grid would shift the mark.
    for (int i = 1; i <= d->grid->numChildren(); ++i) {
        auto c = std::dynamic_pointer_cast<engine::Group>(d->grid->child(i));
        if (auto frame = c ? c->findChild("imgChosen") : nullptr) frame->isVisible = (i == cell);
    }
    auto body = userModel::createBody(d->figureID, 18, 0);
    if (!body) return;
    d->stage->insert(body);
    body->xScale = body->yScale = 1.6;
    body->y = kFigureDrop;
    body->name = "figure";
    if (d->shown && !d->shown->isDead() && previous != 0) {
        // The slide follows the cell order. From cell 2 to cell 5 the old figure leaves to x -400,
        // and the new one waits at 400 and comes in 100 ms later, when the old has gone. From 5 to
        // 2 both directions are reversed.
        const double dir = cell > previous ? -1 : 1;
        auto old = d->shown;
        engine::transition::to(
            old, {.props = {{"x", dir * 400}}, .time = 100, .onComplete = [old] { old->removeSelf(); }});
        body->x = -dir * 400;
        engine::transition::to(body, {.props = {{"x", 0}}, .time = 100, .delay = 100});
    } else if (d->shown) {
        // After a tab change no earlier cell counts, so the other tab's figure is removed at once.
        d->shown->removeSelf();
    }
    d->shown = body;
}

void buildGrid(const std::shared_ptr<RoleDialog>& d) {
    if (d->grid) d->grid->removeSelf();
    const auto& head = d->nodes.gHead.get();
    d->grid = engine::display::newGroup(head.get());
    d->grid->name = "grid";
    // Must be cleared before pressCell at the end. If the random pick equalled the old tab's cell,
    // it would return early, and the new grid would have neither a mark nor its figure.
    d->chosenCell = 0;
    for (int cell = 1; cell <= 10; ++cell) {
        auto c = engine::display::newGroup(d->grid.get());
        c->name = "cell" + std::to_string(cell);
        c->xScale = c->yScale = 0.85;
        // Five columns, then the next row: cell 7 lands in the second column of the second row, at
        // 150, 150.
        c->x = ((cell - 1) % 5) * kCellPitch;
        c->y = ((cell - 1) / 5) * kCellPitch;
        fix::newImage(c.get(), "assets/image/bg/bg166.png");
        auto clip = engine::display::newContainer(c.get(), 120, d->tab == 1 ? 140 : 130);
        if (auto body = userModel::createBody(figureOf(d->tab, cell), 18, 0)) {
            clip->insert(body);
            body->y = kHeadCropDrop;
            if (d->tab == 2) body->xScale = body->yScale = 0.9;
        }
        // Added after the clip so that it is drawn over the figure, and hidden until pressCell
        // marks the cell.
        auto frame = fix::newImage(c.get(), "assets/image/image9/image84.png");
        frame->name = "imgChosen";
        frame->isVisible = false;
        // The state owns the grid and the grid its cells, so a strong pointer in the tap handler
        // would close a circle and none of them would be freed.
        std::weak_ptr<RoleDialog> weak = d;
        gFunc::setTap(c, [weak, cell] {
            if (auto dd = weak.lock()) pressCell(dd, cell);
        });
    }
    // Choosing a cell at random means a figure is already set when the player goes straight to the
    // create button.
    pressCell(d, static_cast<int>(fix::random(10)));
}

// Shows the chosen tab at full size and the other at 0.8, then rebuilds the grid, which also draws
// a new random cell. d->tab has to be set first, since the grid takes its figures from it.
void selectTab(const std::shared_ptr<RoleDialog>& d, int tab) {
    gMusic::playEffect("button");
    d->tab = tab;
    for (int i = 0; i < 2; ++i) {
        const double s = (i + 1 == tab) ? 1.0 : 0.8;
        d->tabs[i]->xScale = d->tabs[i]->yScale = s;
    }
    buildGrid(d);
}

}  // namespace

// Builds the dialog in the order its parts need: the state is handed to the dialog, the layout
// fills the nodes, then the stage and tabs are made, and selectTab comes last because it uses all
// of these.
void routeView::createRole() {
    auto d = std::make_shared<RoleDialog>();
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "roleCreate", .popIn = false, .owner = owner()});
    // The dialog is what keeps the state alive after this function; the tab and cell handlers only
    // hold it weakly.
    dialog->keep(d);
    d->root = ui::load(dialog->panel.get(), "assets/json/roleCreateView.json", d->nodes);
    d->stage = engine::display::newContainer(d->nodes.gRole.get().get(), kStageWidth, kStageHeight);
    d->stage->name = "stage";
    for (int i = 1; i <= 2; ++i) {
        auto tab = engine::display::newGroup(d->root.get());
        tab->name = "tab" + std::to_string(i);
        tab->x = i == 1 ? -160 : 160;
        tab->y = -420;
        fix::newImage(tab.get(),
                      i == 1 ? "assets/image/button/btn80_over.png" : "assets/image/button/btn81_over.png");
        std::weak_ptr<RoleDialog> weak = d;
        gFunc::setTap(tab, [weak, i] {
            auto dd = weak.lock();
            // A tap on the tab already open is ignored, so it doesn't replace the player's chosen
            // figure with a random one.
            if (dd && dd->tab != i) selectTab(dd, i);
        });
        d->tabs.push_back(tab);
    }
    const auto& group = d->nodes.gCreateBtn.get();
    // Read once, before the group can move, so that repeated edits always return to the same place
    // and the shifts don't add up.
    const double baseY = group->y;
    ui::InputFieldOptions io;
    io.width = 360;
    io.height = 55;
    io.x = -40;
    io.size = 30;
    io.align = "center";
    io.holder = "请输入昵称";
    io.text = gFunc::getName();
    io.textColor = *gColor::getColor("lightWhite");
    // Clear of the keyboard while editing.
    io.inputListener = life::with(group, [baseY](engine::Group& g, const engine::widget::UserInputEvent& e) {
        // Moves the group to 0.8 of its resting y: from 400 it goes up to 320, and back when
        // editing ends or the text is submitted.
        if (e.phase == "began") engine::transition::to(g, {.props = {{"y", baseY * 0.8}}, .time = 100});
        if (e.phase == "ended" || e.phase == "submitted")
            engine::transition::to(g, {.props = {{"y", baseY}}, .time = 100});
    });
    d->input = ui::newInputField(io);
    group->insert(d->input);
    d->input->name = "inputName";
    d->nodes.btnRandomName->_onRelease = owned(life::with(d, [](RoleDialog& dd, const engine::Event&) {
        // Ends editing first, so that the name isn't replaced while the player is still typing in
        // the field.
        engine::widget::setKeyboardFocus(nullptr);
        dd.input->setText(gFunc::getName());
    }));
    d->nodes.btnCreate->_onRelease = owned(life::with(d, [this](RoleDialog& dd, const engine::Event&) {
        engine::widget::setKeyboardFocus(nullptr);
        const std::string name = dd.input->text();
        // checkNickName returns the text of its objection, or nothing when the name will do. On an
        // objection no request is sent and the dialog stays open with the name in it.
        if (auto refusal = userModel::checkNickName(name, userModel::kNickNameLimit)) {
            gUI::toast(*refusal);
            return;
        }
        // Sends the name with the figure last chosen in the grid; the story scene follows only
        // after the registration has answered.
        m_->reqRoleReg({.nickName = name, .figureID = dd.figureID},
                       owned([](const json&) { gFunc::gotoScene("default.storyView"); }));
    }));
    d->tab = 0;
    selectTab(d, 1);
}

// The login screen goes to this name once an account is in. Both screens load the same layout,
// which is why they share BackdropNodes.
REGISTER_SCREEN("default.routeView", routeView, routeViewModel, .layout = kBackdropLayout);

}  // namespace scene::default_
