// The no-alliance screen's dialogs: the create form, the search popup and the joined popup.
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_labels.h"
#include "model/allianceModel.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/map/allianceArt.h"
#include "scene/map/allianceParts.h"
#include "scene/map/allianceView.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/timelib.h"
#include "util/numlib.h"

namespace scene::map {

using namespace allianceArt;
using namespace allianceParts;
namespace rules = allianceRules;

namespace {

// The form moves this far up while the declaration is edited, so that the keyboard leaves it.
constexpr double kRaise = 530;

// A tap beside the form takes the keyboard away while the declaration is edited; the form rises
// over the keyboard meanwhile. Answers the one-line fields' listener and the declaration's.
std::pair<engine::widget::UserInputListener, engine::widget::UserInputListener> keyboardListeners(
    const std::shared_ptr<gUI::Dialog>& dialog) {
    // 750 by 1334 centred on 375, 667 covers that whole area. The near-zero alpha keeps the form
    // looking the same while the catcher is up, and it stays hidden until the declaration is being
    // edited.
    auto catcher = std::make_shared<engine::Rect>(750, 1334);
    catcher->name = "keyboardCatcher";
    catcher->alpha = 0.01;
    catcher->isVisible = false;
    dialog->insert(1, catcher);
    catcher->x = 375;
    catcher->y = 667;
    // This handler leaves the panel and the catcher alone: both are put back in settle, once the
    // field reports "ended" or "submitted".
    catcher->addEventListener("tap", [](engine::Event&) {
        keyBoardNil();
        return true;
    });
    // Sets the resting height outright instead of adding kRaise back, so a second closing event,
    // or one from a one-line field that raised nothing, changes nothing.
    const auto settle = life::with(dialog, [catcher](gUI::Dialog& d, const engine::widget::UserInputEvent& e) {
        if (e.phase != "ended" && e.phase != "submitted") return;
        d.panel->y = 667;
        catcher->isVisible = false;
    });
    // "began" lifts the panel from 667 to 137. The event then goes on to settle, which ignores
    // that phase and acts on the closing ones, so one listener serves the whole edit.
    const auto raise = life::with(dialog, [catcher, settle](gUI::Dialog& d, const engine::widget::UserInputEvent& e) {
        if (e.phase == "began") {
            d.panel->y = 667 - kRaise;
            timelib::after(100, catcher, [catcher] { catcher->isVisible = true; });
        }
        settle(e);
    });
    return {settle, raise};
}

// The creation's price in ingots, centred under the form.
void drawCost(engine::Group* p, int64_t price) {
    auto cost = ui::newGroup(p);
    cost->name = "gCost";
    auto ingot = fix::newImage(cost.get(), "assets/image/res/4.png");
    ingot->xScale = ingot->yScale = 0.6;
    auto amount = gUI::label(cost.get(), {.name = "txtCost", .text = std::to_string(price), .size = 26,
                                          .colour = kInk});
    // The pair is placed as one line because the width of the amount varies with its digits. 325
    // lies between the switch at 260 and the create button at 395.
    layout::Objects line{ingot, amount};
    layout::centerInX(0, 6, line);
    layout::setY(325, line);
}

}  // namespace

// The form gathers five texts by position (name, VX, QQ, password, declaration), has the model
// check them and sends the same copies. The order in which the fields are pushed is therefore part
// of the request.
void allianceView::openCreate() {
    auto box = openBox({.parent = main(), .owner = owner(), .name = "createForm", .width = 640, .height = 900,
                        .title = "创建联盟"});
    auto* p = box.panel;
    auto dialog = box.dialog;
    const auto [settle, raise] = keyboardListeners(dialog);

    struct Row {
        const char* name;
        const char* label;
        const char* holder;
        double y;
    };
    // These rows become texts[0] to texts[3] in this order. A row moved or added here shifts the
    // arguments of reqCreateAlliance and what checkName receives.
    const Row rows[] = {{"inputName", "联盟名称：(必填)", "请输入8个字以内名称(必填)", -320},
                        {"inputVX", "盟主VX：", "请输入15位以内盟主VX", -215},
                        {"inputQQ", "联盟Q群：", "请输入15位以内联盟QQ", -110},
                        {"inputPwd", "联盟密码：(必填)", "请输入6~15位字母或数字(必填)", -5}};
    // Weak pointers let the button's handler read the fields without owning them. The vector
    // itself is shared, so the handler sees the declaration too, which is pushed after the loop.
    auto inputs = std::make_shared<std::vector<std::weak_ptr<ui::InputField>>>();
    for (const auto& r : rows) {
        gUI::label(p, {.name = std::string(r.name) + "Label", .text = r.label, .x = -260, .y = r.y - 42, .size = 24,
                       .colour = kInk});
        inputs->push_back(field(p, {.name = r.name, .holder = r.holder, .y = r.y, .width = 520,
                                    .secure = std::string(r.name) == "inputPwd", .listener = settle}));
    }
    gUI::label(p, {.name = "inputDeclarationLabel", .text = "对外宣言：", .x = -260, .y = 58, .size = 24, .colour = kInk});
    // Pushed last, so it is texts[4]. It takes raise instead of settle because it sits lowest,
    // spanning y 70 to 220 on the panel.
    inputs->push_back(field(p, {.name = "inputDeclaration", .holder = "点击编辑文本，40字以内", .y = 145, .width = 520,
                                .height = 150, .multiline = true, .listener = raise}));

    gUI::label(p, {.name = "txtRandom", .text = "允许其他玩家随机加入:", .x = -260, .y = 260, .size = 24, .colour = kInk});
    auto random = gUI::createSwitch({.isON = true});
    random->name = "switchRandom";
    p->insert(random);
    random->x = 180;
    random->y = 260;

    drawCost(p, m()->data.createCost);

    std::weak_ptr<gUI::Switch> weakRandom = random;
    textButton(p, "btnCreate", "创建联盟", 0, 395,
               dialog->bind(owned([this, inputs, weakRandom] {
                   keyBoardNil();
                   std::vector<std::string> texts;
                   // A field that is gone yields an empty string instead of being skipped, so the
                   // later texts keep their index.
                   for (const auto& in : *inputs) texts.push_back(in.lock() ? in.lock()->text() : std::string());
                   if (auto message = m()->checkName(texts, rules::Form::create)) return void(gUI::toast(*message));
                   // Anything but a plain true stops here, before a request is sent.
                   if (m()->isCreate(texts) != true) return;
                   const auto sw = weakRandom.lock();
                   // If the switch no longer exists, true is sent, which is also the state it
                   // starts in.
                   m()->reqCreateAlliance({texts[0], texts[1], texts[2], texts[3], texts[4], !sw || sw->isON},
                                          owned([this] {
                                              // An alliance number still at 0 after the reply
                                              // means nothing was created: the form stays as it is
                                              // and a toast tells the player.
                                              if (m()->data.allianceInfo.allianceID == 0)
                                                  return void(gUI::toast("申请失败"));
                                              mainView();
                                              showEffect(2);
                                          }));
               })));
}

// A query fills the shared record and the list; the apply button then works from that record and
// not from the input. Typing another number without querying again does not change which alliance
// is applied to.
void allianceView::openSearch() {
    auto box = openBox({.parent = main(), .owner = owner(), .name = "search", .width = 640, .height = 820,
                        .title = "查找联盟"});
    auto* p = box.panel;
    auto dialog = box.dialog;
    gUI::label(p, {.name = "txtQueryLabel", .text = "联盟ID查询：", .x = -270, .y = -320, .size = 24, .colour = kInk});
    auto input = field(p, {.name = "inputID", .holder = "请输入联盟ID", .x = -45, .y = -265, .width = 380});
    gUI::label(p, {.name = "txtInfoLabel", .text = "联盟信息：", .x = -270, .y = -195, .size = 24, .colour = kInk});
    fix::newImageRect(p, "assets/image/box/box92.png", 560, 410)->y = 20;
    auto list = ui::newGroup(p);
    list->name = "gInfo";
    // Created without a handler, which is set at the end of the method once the record and show
    // exist. It shares its place with the red label below, so one of the two is hidden at a time.
    auto apply = textButton(p, "btnApply", "申请入盟", 0, 320, nullptr);
    auto applied = gUI::label(p, {.name = "txtApplied", .text = "已申请", .y = 320, .size = 30, .colour = "red", .anchorX = 0.5});
    applied->isVisible = false;

    // The last alliance queried: its number, members and member cap.
    struct Queried {
        // Number 0 stands for "nothing found yet", which is what the apply button tests first.
        int64_t allianceID = 0, members = 0, cap = 0;
    };
    auto queried = dialog->keep(std::make_shared<Queried>());
    const auto show = [apply = std::weak_ptr(apply), applied = std::weak_ptr(applied)](bool waiting) {
        if (auto a = apply.lock()) a->isVisible = !waiting;
        if (auto t = applied.lock()) t->isVisible = waiting;
    };
    textButton(p, "btnQuery", "查询", 215, -265,
               dialog->bind(owned(life::with(input, list, [this, queried, show](ui::InputField& in, engine::Group& g) {
                   keyBoardNil();
                   const auto id = m()->isCheck(in.text());
                   // Without a usable number no request goes out, and the last result stays both
                   // on screen and in the record.
                   if (!id) return;
                   m()->reqCheck(*id, 2, life::with(g, [queried, show](engine::Group& g, const nlohmann::json& found,
                                                                          const nlohmann::json& request) {
                                     const auto a = allianceModel::allianceBaseOf(found);
                                     const auto caps = rules::capsOf(a.lv);
                                     *queried = {a.allianceID, a.curMemberNum, caps.maxNum};
                                     // Empties the group but keeps it, as the new labels go into
                                     // the same one. Without this a second query would draw over
                                     // the first.
                                     common::cleanGroups(g.shared_from_this(), 0);
                                     const auto next = rules::nextLevelExp(a.lv);
                                     // The loop below styles by index: row 0 is the yellow name
                                     // and row 7, the declaration, gets a fixed width of 370.
                                     // Inserting a row means changing those numbers. The rows run
                                     // from y -160 to 155.
                                     const std::pair<std::string, std::string> rows[] = {
                                         {"联盟名称：", a.name + "（等级：" + std::to_string(a.lv) + "）"},
                                         {"联盟盟主：", a.ownerNickName},
                                         {"联盟经验：", std::to_string(a.exp) + "/" + (next ? std::to_string(*next) : "MAX")},
                                         {"联盟财富：", std::to_string(a.wealth)},
                                         {"联盟势力：", numlib::Y(a.totalInfluence)},
                                         {"联盟人数：", std::to_string(a.curMemberNum) + "/" + std::to_string(caps.maxNum)},
                                         {"联盟qq群：", a.qq},
                                         {"对外宣言：", a.declaration}};
                                     double y = -160;
                                     for (std::size_t i = 0; i < std::size(rows); ++i) {
                                         gUI::label(&g, {.name = "txtLabel", .text = rows[i].first, .x = -250, .y = y,
                                                         .size = 24, .colour = "orange"});
                                         gUI::label(&g, {.name = i == 0 ? "txtName" : "txtValue", .text = rows[i].second,
                                                         .x = -130, .y = y, .size = 24,
                                                         .colour = i == 0 ? "yellow" : "white", .width = i == 7 ? 370.0 : 0.0});
                                         y += 45;
                                     }
                                     // Set anew for each reply, so after an alliance with a
                                     // waiting application the button comes back for one without.
                                     show(reply::Value(request).num(1) == 1);
                                 }));
               }))));
    apply->btn->_onRelease = dialog->bind(owned([this, queried, show](const engine::Event&) {
        gMusic::playEffect("button");
        // This test has to come before the member count: in an unused record both counts are 0, so
        // 0 >= 0 would report a full alliance.
        if (queried->allianceID == 0) return void(gUI::toast("联盟不存在"));
        if (queried->members >= queried->cap) return void(gUI::toast("联盟人数已满，无法申请"));
        // Copied out because another query may overwrite the record before the reply arrives; the
        // number remembered must be the one applied for.
        const int64_t id = queried->allianceID;
        m()->reqApply(id, owned([this, id, show](const nlohmann::json&) {
            // Still without an alliance after the reply means the application waits for an answer.
            // Otherwise the player was taken in at once, and the main view opens with the joined
            // popup.
            if (userModel::data.alliance.allianceID == 0) {
                gUI::toast("已申请，请等候结果");
                m()->data.tApplyID.push_back(id);
                show(true);
                return;
            }
            mainView();
            showJoined();
        }));
    }));
}

// Has no button of its own: a tap on the mask closes it. The name is read from allianceInfo, which
// must be filled by the time this is called.
void allianceView::showJoined() {
    auto dialog = gUI::openDialog({.name = "joined", .maskAlpha = 0.5, .maskCloses = true, .owner = owner()});
    fix::newImageRect(dialog->panel.get(), art("other/joinedBg.png"), 560, 150)->name = "imgJoined";
    gUI::segments(dialog->panel.get(), {.name = "gJoined", .size = 28, .colour = "white", .anchorX = 0.5},
                  {{"恭喜大人成功加入联盟"}, {m()->data.allianceInfo.name, kGreen}});
}

}  // namespace scene::map
