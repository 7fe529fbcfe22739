// The player's profile: figure, name, office, attributes and resources, the expansion with
// item 20, and the promotion view with its animation, one office at a time.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/home/userViewMerit.h"
#include "scene/home/userViewModel.h"
#include "sdks/sdk.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/user/userView.json";
constexpr const char* kUpLayout = "assets/json/user/userUpView.json";
constexpr const char* kEffectLayout = "assets/json/user/userUpEffect.json";
constexpr int kExpansionProp = 20;
// The promotion gains slide this far in from the left, out from behind an edge left of them.
constexpr double kSlide = 300, kRevealEdge = -220;

using modelTables::intField;
using modelTables::textField;

std::string servantName(int64_t id) {
    return servantModel::getName(static_cast<int>(id));
}

int64_t salary(const nlohmann::json* row) {
    const auto* format = modelTables::field(row, "salaryFormat");
    const auto list = format ? userModel::toAwardList(*format) : userModel::AwardList{};
    return list.empty() ? 0 : list.front()[3];
}

// The numbered gains of an office row as (text, value); the servant line only when it has one.
// The promotion view ends with the salary in ingots, the animation puts it second.
std::vector<std::pair<std::string, std::string>> gains(const nlohmann::json* row, bool forAnimation) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!row) return out;
    if (auto s = intField(row, "unLockServantID"); s && *s > 0)
        out.push_back({"、解锁门客-", servantName(*s)});
    auto cap = [row](const char* f) { return numlib::toText(intField(row, f).value_or(0)); };
    const std::string pay = numlib::toText(salary(row));
    if (forAnimation) out.push_back({"、每日官品俸禄", pay});
    out.push_back({"、经营商产累积上限提升至", cap("moneyMaxTimes")});
    out.push_back({"、经营农产累积上限提升至", cap("foodMaxTimes")});
    out.push_back({"、招募士兵累积上限提升至", cap("soldierMaxTimes")});
    out.push_back(
        {forAnimation ? "、处理政务累积上限提升至" : "、处理政务累计上限提升至", cap("affairsMaxTimes")});
    if (!forAnimation) out.push_back({"、每日官品俸禄", pay + "元宝"});
    return out;
}

void setText(const engine::ObjectPtr& node, const std::string& value) {
    if (auto t = std::dynamic_pointer_cast<engine::Text>(node)) return t->setText(value);
    if (auto s = std::dynamic_pointer_cast<ui::StrokeText>(node)) s->setText(value);
}

}  // namespace

struct userNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gTop{this, "gTop"};
    ui::Node<engine::Text> txtName{this, "gTop/txtName"};
    ui::Node<engine::Text> txtOfficeName{this, "gTop/txtOfficeName"};
    ui::Node<engine::Text> txtServantNum{this, "gTop/txtServantNum"};
    ui::Node<ui::Button> btn{this, "gTop/btn"};
    ui::Node<engine::DisplayObject> btnTip{this, "gTop/btnTip"};
    ui::Node<engine::Group> gRole{this, "gTop/gRole"};
    ui::Node<engine::Group> gCenter{this, "gCenter"};
    ui::Node<engine::Text> txtTitle{this, "gCenter/txtTitle"};
    ui::Node<engine::Group> gBottom{this, "gBottom"};
    ui::Node<engine::DisplayObject> imgAddMoney{this, "gBottom/imgAddMoney"};
    ui::Node<engine::DisplayObject> imgAddFood{this, "gBottom/imgAddFood"};
};

// The promotion view's nodes.
struct userUpNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gRole{this, "gRole"};
    ui::Node<engine::Text> leftName{this, "gLeft/txtLongName"};
    ui::Node<engine::Group> leftDetail{this, "gLeft/gDetail"};
    ui::Node<engine::Text> rightName{this, "gRight/txtLongName"};
    ui::Node<engine::Group> rightDetail{this, "gRight/gDetail"};
    ui::Node<engine::DisplayObject> imgProgress{this, "imgProgress"};
    ui::Node<engine::Text> txtProgress{this, "txtProgress"};
    ui::Node<ui::Button> btnUp{this, "btnUp"};
};

// The promotion animation's nodes.
struct userUpEffectNodes : ui::Nodes {
    ui::Node<engine::Group> gBack{this, "gBack"};
    ui::Node<engine::DisplayObject> imgTitle{this, "gBack/imgTitle"};
    ui::Node<engine::DisplayObject> imgRoleBg{this, "gBack/imgRoleBg"};
    ui::Node<engine::DisplayObject> imgOfficeNameBg{this, "gBack/imgOfficeNameBg"};
    ui::Node<engine::Group> gRole{this, "gBack/gRole"};
    ui::Node<engine::Group> gContent{this, "gBack/gContent"};
    ui::Node<engine::Group> gContentR{this, "gBack/gContentR"};
    ui::Node<engine::DisplayObject> imgMask{this, "gBack/imgMask"};
};

class userView : public LayoutScreen<userNodes> {
  public:
    void create(const engine::composer::Params&) override { createView(); }

  private:
    userViewModel& m() { return *model<userViewModel>(); }

    void createView() {
        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gFunc::gotoScene(userModel::sceneData.inHome ? "home.homeView" : "map.mapView");
        });
        nodes.btn->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            createUpView();
        });
        gFunc::setTap(nodes.imgAddMoney, owned([this] { expand(1); }));
        gFunc::setTap(nodes.imgAddFood, owned([this] { expand(2); }));
        refreshUserDetail();
    }

    void refreshUserDetail() {
        refreshHead();
        refreshAttributes();
        refreshResources();
    }

    void refreshHead() {
        auto& n = nodes;
        common::cleanGroups(n.gRole, 0);
        if (auto body = userModel::createBody()) {
            body->name = "body";
            n.gRole->insert(body);
            body->xScale = body->yScale = 1.2;
            body->setMask("assets/image/other/mask1.png");
        }
        if (auto vip =
                fix::newImage(n.gRole.get().get(),
                              "assets/image/vip/vip" +
                                  std::to_string(std::clamp<int64_t>(userModel::data.vipLV, 0, 15)) + ".png",
                              -150, -230))
            vip->name = "imgVip";
        n.txtName->setText(userModel::data.nickName);
        n.txtOfficeName->setText(userModel::getOfficeName());
        n.txtServantNum->setText("编号：" + numlib::toText(userModel::data.userID));
        if (auto glow = n.gTop->findPath("gGlow")) glow->removeSelf();
        if (userModel::getIsCanUp()) {
            auto glow = gUI::createEffectSprite({.name = "circle_light_2", .time = 1500, .loop = 0});
            glow->name = "gGlow";
            n.gTop->insert(glow);
            glow->x = n.btn->x;
            glow->y = n.btn->y;
            glow->xScale = glow->yScale = 2.5;
            n.btn->toFront();
            n.btnTip->toFront();
        }
        const bool hasNext = userModel::getNextOfficeCfg() != nullptr;
        n.btn->isVisible = hasNext;
        n.btnTip->isVisible = hasNext;
    }

    void refreshAttributes() {
        nodes.txtTitle->setText("我的势力：" + numlib::toText(userModel::getInfluence()));
        const auto& d = userModel::data;
        const std::pair<const char*, int64_t> lines[] = {
            {"武力：", d.force}, {"智力：", d.brains}, {"政治：", d.political}, {"魅力：", d.charm}};
        for (int i = 1; i <= 4; ++i)
            setText(nodes.gCenter->findPath("txtField" + std::to_string(i)),
                    lines[i - 1].first + numlib::toText(lines[i - 1].second));
    }

    void refreshResources() {
        const auto& d = userModel::data;
        const std::string lines[] = {"银两：" + numlib::toText(d.money), "粮草：" + numlib::toText(d.food),
                                     "士兵：" + numlib::toText(d.soldier),
                                     "政绩：" + meritBar::of(d.exp, d.officeLV).text};
        for (int i = 1; i <= 4; ++i)
            setText(nodes.gBottom->findPath("txtField" + std::to_string(i)), lines[i - 1]);
    }

    void expand(int attach) {
        gMusic::playEffect("button");
        const auto item = propModel::heldRecord(kExpansionProp);
        gUI::createItemFrameNew(
            {.prop = item,
             .num = int64_t{1},
             .text1 = "是否使用",
             .text2 = "进行扩建？",
             .okListener = owned([this, attach] {
                 gReq::reqUseProp({.propID = kExpansionProp, .num = 1, .attach = std::to_string(attach)},
                                  owned([this](const nlohmann::json&, const userModel::AwardList&) {
                                      gUI::toast("扩建成功！");
                                      refreshResources();
                                  }));
             })});
    }

    // ---- Promotion view ----

    void createUpView() {
        auto layer =
            gUI::openOverlay({.parent = view().get(), .name = "gUp", .maskAlpha = 1, .maskName = "upMask"});
        upNodes_ = std::make_shared<userUpNodes>();
        auto root = ui::load(layer->panel.get(), kUpLayout, *upNodes_);
        if (!root) {
            layer->closeNow();
            return;
        }
        up_ = layer;
        upBar_ = gUI::pakProgress(upNodes_->imgProgress);
        upNodes_->btnClose->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            closeUp();
        });
        upNodes_->btnUp->_onRelease = owned([this](const engine::Event&) { promote(); });
        refreshUp();
    }

    void closeUp() {
        refreshUserDetail();
        if (auto u = up_.lock()) u->closeNow();
        upNodes_.reset();
        upBar_.reset();
    }

    void fillDetail(engine::Group* detail, const nlohmann::json* row) {
        common::cleanGroups(std::static_pointer_cast<engine::Group>(detail->shared_from_this()), 0);
        int k = 0;
        for (const auto& [label, value] : gains(row, false)) {
            ++k;
            gUI::label(detail, {.name = "txtLine" + std::to_string(k),
                                .text = std::to_string(k) + label + value,
                                .y = (k - 1) * 36.0,
                                .size = 20,
                                .colour = "lightWhite"});
        }
    }

    void refreshUp() {
        if (!upNodes_) return;
        auto& u = *upNodes_;
        const auto* cur = userModel::getOfficeCfg();
        const auto* next = userModel::getNextOfficeCfg();
        u.leftName->setText(textField(cur, "name"));
        u.rightName->setText(textField(next, "name"));
        fillDetail(u.leftDetail.get().get(), cur);
        fillDetail(u.rightDetail.get().get(), next);
        common::cleanGroups(u.gRole, 0);
        const auto lv = userModel::data.officeLV;
        const auto fig = static_cast<int64_t>(userModel::data.figureID);
        const double xs[] = {-170, 170};
        const int64_t lvs[] = {lv, lv + 1};
        for (int i = 0; i < 2; ++i) {
            auto body = userModel::createBody(fig, lvs[i], 0);
            if (!body) continue;
            body->name = i == 0 ? "bodyNow" : "bodyNext";
            u.gRole->insert(body);
            body->x = xs[i];
            body->setMask("assets/image/other/mask2.jpg");
        }
        const auto need = intField(next, "exp");
        upBar_->setValue(meritBar::percent(userModel::data.exp, need));
        u.txtProgress->setText("政绩：" + numlib::toText(userModel::data.exp) + "/" +
                               numlib::toText(need.value_or(0)));
    }

    void promote() {
        gMusic::playEffect("button");
        const auto need = intField(userModel::getNextOfficeCfg(), "exp");
        if (!need || userModel::data.exp < *need)
            return void(gUI::showTextOption({.texts = {"政绩不足，无法升官！"}, .showType = 2}));
        m().reqOfficeUp(owned([this] {
            if (!upNodes_) return;
            upNodes_->btnUp->setEnabled(false);
            sdk::submitExtraData(1);
            const int64_t lv = userModel::data.officeLV;
            if (lv == 5 || lv == 10) sdk::submitExtraData(10);
            const double target =
                meritBar::percent(userModel::data.exp, intField(userModel::getOfficeCfg(), "exp"));
            const double from = upBar_->value();
            auto bar = upBar_;
            animations::changeValue(
                upNodes_->imgProgress.get(),
                {.fromValue = from,
                 .toValue = target,
                 .time = 500,
                 .onChange = [bar](const animations::ValueEvent& e) { bar->setValue(e.value); },
                 .onComplete = owned([this, lv](const animations::ValueEvent&) {
                     if (up_.lock()) playUpAnimation(lv);
                 })});
        }));
    }

    void afterAnimation() {
        if (auto u = up_.lock()) u->isVisible = true;
        if (!upNodes_) return;
        if (userModel::getNextOfficeCfg()) {
            upNodes_->btnUp->setEnabled(true);
            return refreshUp();
        }
        closeUp();
    }

    // ---- Promotion animation ----

    // The old figure wearing the new robes, almost transparent at first; answers the robes.
    static std::shared_ptr<engine::DisplayObject> dressForPromotion(userUpEffectNodes& e, int64_t lv) {
        const auto fig = static_cast<int64_t>(userModel::data.figureID);
        auto oldBody = userModel::createBody(fig, lv - 1, 0);
        auto newBody = userModel::createBody(fig, lv, 0);
        std::shared_ptr<engine::DisplayObject> newRobes;
        if (oldBody && newBody) {
            oldBody->name = "bodyOld";
            e.gRole->insert(oldBody);
            oldBody->xScale = oldBody->yScale = 1.2;
            // The new robes lie between the old robes and the head, almost transparent at first.
            if (auto robes = newBody->findPath("body")) {
                robes->name = "newRobes";
                robes->alpha = 0.01;
                oldBody->insert(robes);
                if (auto head = oldBody->findPath("head")) head->toFront();
                newRobes = robes;
            }
        }
        return newRobes;
    }

    // The old office name and, hidden, the new one in its place.
    static std::pair<std::shared_ptr<engine::Image>, std::shared_ptr<engine::Image>> officeNames(userUpEffectNodes& e, int64_t lv) {
        const auto nameAt = e.imgOfficeNameBg->localToContent(0, 0);
        auto* back = e.gBack.get().get();
        const auto backAt = back->localToContent(0, 0);
        auto oldName = fix::newImage(
            back, "assets/image/office/name1/" + std::to_string(std::max<int64_t>(lv - 1, 0)) + ".png",
            nameAt.x - backAt.x, nameAt.y - backAt.y);
        auto newName = fix::newImage(back, "assets/image/office/name1/" + std::to_string(lv) + ".png",
                                     nameAt.x - backAt.x, nameAt.y - backAt.y);
        if (oldName) oldName->name = "imgOldName";
        if (newName) {
            newName->name = "imgNewName";
            newName->isVisible = false;
        }
        return {oldName, newName};
    }

    // The new office's title and its gains, one line each.
    static void promotionGains(engine::Group* content, int64_t lv) {
        if (auto title = fix::newImage(content,
                                       "assets/image/office/up_title/" + std::to_string(lv) + ".png", 0, -60))
            title->name = "imgUpTitle";
        int k = 0;
        for (const auto& [label, value] : gains(userModel::getOfficeCfg(lv), true)) {
            ++k;
            auto line = ui::newGroup(content);
            line->name = "line" + std::to_string(k);
            line->y = k * 40.0;
            line->x = -200;
            auto a = gUI::label(
                line.get(),
                {.name = "txtText", .text = std::to_string(k) + label, .size = 26, .colour = "000000"});
            auto v = gUI::label(
                line.get(),
                {.name = "txtValue", .text = value, .x = a->width(), .size = 26, .colour = "b00000"});
            if (label == "、每日官品俸禄")
                gUI::label(line.get(), {.name = "txtUnit",
                                        .text = "元宝",
                                        .x = a->width() + v->width(),
                                        .size = 26,
                                        .colour = "000000"});
        }
    }

    // The promotion's timeline, kept whole: its steps share one set of timings.
    void playUpAnimation(int64_t lv) {
        // The animation covers the whole screen; the view beneath waits hidden.
        if (auto u = up_.lock()) u->isVisible = false;
        auto layer = gUI::openOverlay(
            {.parent = view().get(), .name = "gUpEffect", .maskAlpha = 0.9, .maskName = "effectShade"});
        auto mask = ui::newMaskLayer(layer->panel.get(), 0.01);
        mask->name = "effectMask";
        auto e = std::make_shared<userUpEffectNodes>();
        if (!ui::load(layer->panel.get(), kEffectLayout, *e)) return afterAnimation();
        e->imgMask->isVisible = false;  // marks where the gains are uncovered; nothing to draw
        const auto channel = gMusic::playEffect("up_bgm");
        namespace tr = engine::transition;
        tr::to(e->imgRoleBg.get(),
               {.props = {{"rotation", 360}}, .time = 25000, .iterations = 0, .delta = true});
        const auto newRobes = dressForPromotion(*e, lv);
        const auto [oldName, newName] = officeNames(*e, lv);
        promotionGains(e->gContent.get().get(), lv);
        // The gains wait left of a fixed edge, behind the turned mask, and slide out from it.
        const double contentX = e->gContent->x;
        e->gContent->x = contentX - kSlide;
        e->gContent->setMask("assets/image/other/mask.jpg");
        e->gContent->maskRotation = 180;
        e->gContent->maskScaleX = e->gContent->maskScaleY = 4;
        e->gContent->maskY = 90;
        e->gContent->maskX = kRevealEdge + kSlide;
        e->gContentR->x -= 300;
        animations::seal(e->imgTitle.get());
        layer->alpha = 0;
        tr::to(layer, {.props = {{"alpha", 1}}, .time = 300});
        // The robes fade in, the old office name gives way to the new one, stamped.
        auto swap = [showRobes = life::with(newRobes, [](engine::DisplayObject& r) { tr::to(r, {.props = {{"alpha", 1}}, .time = 1000}); }),
                     hideOld = life::with(oldName, [](engine::DisplayObject& o) { o.isVisible = false; }),
                     stampNew = life::with(newName, [](engine::DisplayObject& n) {
                         n.isVisible = true;
                         animations::seal(n.shared_from_this());
                     })] {
            showRobes();
            hideOld();
            stampNew();
        };
        auto slide = life::with(layer, [e, swap, contentX](gUI::Dialog&) {
            animations::changeValue(e->gContent.get(),
                                    {.fromValue = 0,
                                     .toValue = 1,
                                     .time = 1000,
                                     .onChange = life::with(e->gContent.get(), [contentX](engine::Group& c,
                                                                                          const animations::ValueEvent& v) {
                                         c.x = contentX - kSlide * (1 - v.value);
                                         c.maskX = kRevealEdge + kSlide * (1 - v.value);
                                     })});
            tr::to(e->gContentR.get(), {.props = {{"x", e->gContentR->x + 300}},
                                        .time = 1000,
                                        .onComplete = [e, swap] {
                                            swap();
                                            animations::seal(e->imgOfficeNameBg.get());
                                        }});
        });
        timelib::after(500, layer, slide);
        gFunc::setTap(
            mask, owned([this, closeIt = life::with(layer, [](gUI::Dialog& l) { l.closeNow(); }), channel] {
                gMusic::playEffect("button");
                gMusic::stopChannel(channel);
                closeIt();
                afterAnimation();
            }));
        mask->toFront();
        effects_ = e;
    }

    std::shared_ptr<userUpNodes> upNodes_;
    std::shared_ptr<gUI::ProgressBar> upBar_;
    std::weak_ptr<gUI::Dialog> up_;
    std::shared_ptr<userUpEffectNodes> effects_;
};

REGISTER_SCREEN("home.userView", userView, userViewModel, .layout = kLayout);

}  // namespace scene::home
