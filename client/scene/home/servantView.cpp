// The servant screen: grid, detail with levelling and promotion, and the training tabs.
#include "scene/home/servantView.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/core/Loop.h"
#include "engine/display/Text.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_popups.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/propModel.h"
#include "model/servantCard.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::home {

namespace {

constexpr const char* kRed = "assets/image/other/red.png";
constexpr double kGridTop = 224;

std::shared_ptr<engine::Text> label(engine::Group* parent, const std::string& text, double x, double y,
                                    double size = 24, const char* colour = "lightWhite", bool left = true) {
    auto t = fix::newText({.parent = parent, .text = text, .x = x, .y = y, .fontSize = size});
    if (left) t->anchorX = 0;
    gColor::setColor(t, colour);
    return t;
}

void setNode(const ui::Node<engine::Text>& node, const std::string& text) {
    node->setText(text);
}

void clear(const std::shared_ptr<engine::Group>& g) {
    if (!g) return;
    // Positions count from 1.
    while (g->numChildren() > 0) g->child(g->numChildren())->removeSelf();
}

// Moves a percent bar to `to` over `ms`, frame by frame, then calls `then`; tied to the bar.
void tweenBar(const std::shared_ptr<gUI::ProgressBar>& bar, double to, double ms, std::function<void()> then) {
    auto image = bar ? bar->image() : nullptr;
    if (!image) return;
    const double from = bar->value();
    const int frames = std::max(1, static_cast<int>(ms / engine::loop::kFrameMs));
    auto step = std::make_shared<int>(0);
    timelib::every(ms / frames, image,
                   [bar, from, to, frames, step, then](const engine::timer::TimerEvent&) {
                       ++*step;
                       bar->setValue(from + (to - from) * *step / frames);
                       if (*step == frames && then) then();
                   },
                   frames);
}

std::string num(double v) {
    return numlib::toText(v);
}

int64_t amountOf(const userModel::AwardEntry& e) {
    return e[3];
}

const std::vector<double>* setTable(const servantModel::Servant& s, int& n, std::string& effect,
                                    std::string& cond, std::string& name, int& picture) {
    static std::vector<double> t4(servantModel::tAdd4.begin(), servantModel::tAdd4.end());
    static std::vector<double> t5(servantModel::tAdd5.begin(), servantModel::tAdd5.end());
    static std::vector<double> t6(servantModel::tAdd6.begin(), servantModel::tAdd6.end());
    static std::vector<double> t7(servantModel::tAdd7.begin(), servantModel::tAdd7.end());
    if (s.servantType == 6) {
        n = static_cast<int>(userModel::getExistServantByType(6).size());
        effect = "武力、政治属性增加", name = "四大奸臣", picture = 6;
        cond = "解锁" + std::to_string(n + 1) + "名四大奸臣";
        return &t4;
    }
    if (s.servantType == 7) {
        n = static_cast<int>(userModel::getExistServantByType(7).size());
        effect = "武力属性增加", name = "巾帼五虎", picture = 7;
        cond = "解锁" + std::to_string(n + 1) + "名巾帼五虎";
        return &t5;
    }
    if (s.servantID == 50 || s.servantID == 51) {
        n = 1;
        effect = "全属性增加", cond = "解锁门客";
        name = s.servantID == 50 ? "三朝元老" : "县衙师爷";
        picture = s.servantID == 50 ? 9 : 10;
        return s.servantID == 50 ? &t6 : &t7;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<servantViewModel> servantView::m() {
    return model<servantViewModel>();
}

servantModel::Servant* servantView::shown() {
    auto& all = userModel::data.servants;
    auto it = all.find(servantID_);
    return it == all.end() ? nullptr : &it->second;
}

void servantView::create(const engine::composer::Params& params) {
    m()->mappingEnter(enterData(params));
    createView();
    gGuide::checkRun({5}, owned([](bool) { gGuide::checkTrigger({6}); }));
}

void servantView::createView() {
    if (gridHolder_) gridHolder_->removeSelf();
    if (auto count = view()->findPath("txtCount")) count->removeSelf();
    label(view().get(), "门客数量：" + std::to_string(userModel::getUnLockServant().size()), 375, 170, 26,
          "lightWhite", false)
        ->name = "txtCount";
    nodes.btnClose->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gFunc::gotoScene(userModel::sceneData.inHome ? "home.homeView" : "map.mapView");
    });
    gridHolder_ = ui::newGroup(view().get());
    gridHolder_->name = "servantGrid";
    refreshServant = owned([this] { buildGrid(); });
    buildGrid();
}

void servantView::buildGrid() {
    clear(gridHolder_);
    grid_ = ui::newCusScrollView({.width = 750, .height = 1110, .horizontalScrollDisabled = true,
                                  .bottomPadding = 20});
    gridHolder_->insert(grid_);
    // The view is placed by its centre.
    grid_->x = engine::kContentWidth / 2;
    grid_->y = kGridTop + 1110.0 / 2;
    if (gGuide::guideID() == 5) grid_->setIsLocked(true);
    const auto list = m()->getUnLockServantsBySort();
    auto& fresh = userModel::data.needShowServantRed;
    engine::ObjectPtr target;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* s = list[i];
        const double x = 15 + static_cast<double>(i % 3) * 245, y = static_cast<double>(i / 3) * 315;
        auto cell = ui::newGroup(nullptr);
        cell->name = "cell" + std::to_string(s->servantID);
        cell->x = x, cell->y = y;
        grid_->insert(cell);
        auto card = s->newCardImg();
        if (card) {
            cell->insert(card);
            card->x = 115, card->y = 150;
        }
        const int id = s->servantID;
        auto press = ui::newPressArea(cell.get(), "card" + std::to_string(id), 220, 300, grid_,
                                      "assets/image/servant/cardFrame.png");
        press->x = 115;
        press->y = 150;
        press->_onRelease = owned([this, id](const engine::Event&) {
            gGuide::checkRun({6});
            gMusic::playEffect("button");
            createServantDetail(id, owned([this] { if (refreshServant) refreshServant(); }));
        });
        auto red = fix::newImage(cell.get(), kRed, 210, 12);
        if (red) {
            red->name = "imgRed";
            red->isVisible = m()->isCanShowRed(id);
        }
        if (!fresh.empty()) {
            target = cell;
            if (std::find(fresh.begin(), fresh.end(), id) != fresh.end()) {
                auto frame = fix::newImage(cell.get(), "assets/image/servant/cardFrame.png", 115, 150);
                if (frame) {
                    frame->name = "imgBlink";
                    using engine::transition::to;
                    to(frame, {.props = {{"alpha", 0}}, .time = 500, .delay = 500});
                    to(frame, {.props = {{"alpha", 1}}, .time = 500, .delay = 1000});
                    to(frame, {.props = {{"alpha", 0}}, .time = 500, .delay = 1500});
                }
            }
        }
    }
    if (target) gFunc::scrollToItem({.view = grid_, .item = target});
    fresh.clear();
}

void servantView::createServantDetail(int servantID, std::function<void()> onClose) {
    servantID_ = servantID;
    tab_ = 1;
    countUp_.reset();
    voice_ = m()->getVoice(servantID);
    if (detailLayer_) detailLayer_->closeNow();
    // The detail's own background covers the whole screen, so the mask beneath it dims nothing
    // the player sees; it keeps the grid beneath out of play.
    detailLayer_ = gUI::openDialog({.parent = view().get(),
                                    .name = "servantDetail",
                                    .maskAlpha = 0.5,
                                    .popIn = false,
                                    .popOut = false,
                                    .closeSound = "",
                                    .owner = owner()});
    detail_ = detailLayer_->keep(std::make_shared<servantDetailNodes>());
    // The layout is drawn in screen points; the dialog's panel stands at the screen's centre.
    auto root = ui::load(detailLayer_->panel.get(), "assets/json/servant/servantDetailView.json", *detail_);
    root->x = -engine::kContentWidth / 2, root->y = -engine::kContentHeight / 2;
    detail_->imgServantBg.get()->isVisible = false;
    bar_ = gUI::pakProgress(detail_->imgProgress.get());
    detail_->btnClose->_onRelease = owned([this, onClose](const engine::Event&) {
        gMusic::stopChannel(voice_);
        gMusic::playEffect("button");
        auto layer = detailLayer_;
        detailLayer_.reset();
        detail_.reset();
        if (onClose) onClose();
        if (layer) layer->closeNow();
    });
    detail_->btnGet.get()->_onRelease = owned([this](const engine::Event&) { levelUp(); });
    detail_->btnTba.get()->_onRelease = owned([this](const engine::Event&) {
        auto* s = shown();
        if (!s || !s->getHonorConfig(s->honorID + 1)) return;
        gMusic::playEffect("button");
        openPromotion();
    });
    detail_->btnPart.get()->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        openAttrSheet();
    });
    refreshMoney = owned([this] {
        if (detail_) setNode(detail_->txtMoney, numlib::Y(userModel::data.money));
    });
    refreshServantTopDetail = owned([this] { buildTopPanel(); });
    refreshServantDetail = owned([this] {
        buildTopPanel();
        buildTabs();
        refreshMoney();
    });
    refreshServantDetail();
    if (gGuide::guideID() == 7) runGuidePages();
}

void servantView::buildTopPanel() {
    auto* record = shown();
    if (!record || !detail_) return;
    // During a level-up's count-up the panel shows the level it has counted to; the record
    // already holds the server's.
    servantModel::Servant counting;
    servantModel::Servant* s = record;
    if (countUp_ && countUp_->servantID == record->servantID) {
        counting = *record;
        counting.lv = countUp_->lv;
        s = &counting;
    }
    auto role = detail_->gRole.get();
    auto backdrop = detail_->gServantRole.get();
    clear(role);
    clear(backdrop);
    const char* bg = s->servantType == 6   ? "assets/image/bg/bg_sz/bg286.jpg"
                     : s->servantType == 7 ? "assets/image/bg/bg_sz/bg287.jpg"
                                           : "assets/image/bg/bg_sz/bg288.jpg";
    fix::newImage(backdrop.get(), bg);
    if (auto body = servantModel::createFullBody(s->servantID)) {
        role->insert(body);
        body->xScale = body->yScale = 0.8;
    }
    auto honor = detail_->gHonor.get();
    clear(honor);
    if (s->honorID >= 2) fix::newImage(honor.get(), "assets/image/servant/honor/" + std::to_string(s->honorID) + ".png");
    setNode(detail_->txtName, s->name);
    setNode(detail_->txtLv, "等级：" + std::to_string(s->lv));
    setNode(detail_->txtAttr, "属性：" + std::to_string(s->getTotalAttr()));
    setNode(detail_->txtSpec, "特长：" + s->getSpecialtyName());
    const char* names[] = {"武力：", "智力：", "政治：", "魅力："};
    const ui::Node<engine::Text>* nodes[] = {&detail_->txtForce, &detail_->txtBrains, &detail_->txtPolitical,
                                             &detail_->txtCharm};
    for (int i = 0; i < 4; ++i) (*nodes[i])->setText(names[i] + std::to_string(s->getAttr(i + 1).total));

    auto get = detail_->btnGet.get();
    auto tba = detail_->btnTba.get();
    auto tip = detail_->txtBtnTip.get();
    auto redTba = detail_->imgRedTba.get();
    const auto cap = s->getMaxLv();
    gColor::setColor(tip, "lightWhite");
    if (!cap || s->lv < *cap) {
        const auto* next = s->getNextLvConfig();
        const int64_t need = modelTables::intField(next, "exp").value_or(0);
        if (bar_) bar_->setValue(need > 0 ? static_cast<double>(s->exp) / static_cast<double>(need) * 100 : 0);
        setNode(detail_->txtProgress, "升级所需：" + std::to_string(std::max<int64_t>(0, need - s->exp)) + "银两");
        get->isVisible = true;
        tba->isVisible = false;
        redTba->isVisible = false;
        tip->setText("升级");
        tip->isVisible = true;
    } else {
        // A full bar at the top, whatever servant the detail showed before.
        if (bar_) bar_->setValue(100);
        setNode(detail_->txtProgress, "升级所需：MAX");
        get->isVisible = false;
        if (s->getHonorConfig(s->honorID + 1)) {
            tba->isVisible = true;
            tip->setText("提拔");
            redTba->isVisible = m()->isCanUpHonnor(s->servantID);
        } else {
            tba->isVisible = false;
            redTba->isVisible = false;
            tip->setText("等级已达上限");
            gColor::setColor(tip, "red");
        }
    }
}

void servantView::levelUp() {
    auto* s = shown();
    if (!s) return;
    gMusic::playEffect("button");
    if (auto cap = s->getMaxLv(); cap && s->lv >= *cap) {
        gUI::showTextOption({.texts = {"已达等级上限！"}, .showType = 2});
        return;
    }
    if (userModel::data.money == 0) {
        gUI::toast("银两不足，无法升级");
        auto dialog = gUI::openDialog(
            {.parent = view().get(), .name = "warmHint", .maskAlpha = 0.5, .maskCloses = true, .owner = owner()});
        std::weak_ptr<gUI::Dialog> weak = dialog;
        auto hint = gUI::createWarmHint(m()->getWarmHintText(), [weak] {
            if (auto d = weak.lock()) d->closeNow();
            gFunc::gotoScene("home.producingView");
        });
        dialog->panel->insert(hint);
        return;
    }
    const int before = s->lv;
    const int id = s->servantID;
    m()->reqUpServantLV(*s, owned([this, before, id] {
        gGuide::checkRun({7});
        if (id != servantID_) return;
        auto* now = shown();
        if (!now) return;
        if (m()->data.miracle > 0) {
            const int64_t multiple =
                modelTables::intField(modelTables::cfgRow("miracle", 3), "multiple").value_or(1);
            // The banner is drawn in screen points, above the whole detail.
            if (auto banner = gUI::miracle(3)) detailLayer_->insert(banner);
            for (int64_t k = 1; k < multiple; ++k)
                timelib::after(350.0 * static_cast<double>(k), owner(), [] { gMusic::playEffect("up_success"); });
        }
        countUp_ = CountUp{id, before};
        stepAnimation(before, now->lv);
    }));
}

void servantView::stepAnimation(int from, int to) {
    auto* s = shown();
    if (!s || !detailLayer_) return countUp_.reset();
    auto block = ui::newMaskLayer(detailLayer_.get());
    block->name = "stepBlock";
    std::weak_ptr<engine::DisplayObject> weakBlock = block;
    auto finish = [weakBlock] {
        if (auto b = weakBlock.lock()) b->removeSelf();
    };
    if (from < to) {
        countUp_ = CountUp{s->servantID, from + 1};
        tweenBar(bar_, 100, 350, owned([this, finish, from, to] {
            finish();
            levelFlash();
            refreshMoney();
            buildTopPanel();
            if (bar_) bar_->setValue(0);
            stepAnimation(from + 1, to);
        }));
        return;
    }
    countUp_.reset();
    const auto* above = s->getCurLvConfig(to + 1);
    const int64_t need = modelTables::intField(above, "exp").value_or(0);
    if (!above || !bar_) {
        finish();
        refreshMoney();
        buildTopPanel();
        return;
    }
    const double target = need > 0 ? static_cast<double>(s->exp) / static_cast<double>(need) * 100 : 0;
    tweenBar(bar_, target, std::max(engine::loop::kFrameMs, 200 - bar_->value()), owned([this, finish] {
        finish();
        refreshMoney();
        buildTopPanel();
    }));
}

void servantView::levelFlash() {
    if (!detail_) return;
    gMusic::playEffect("up_success");
    auto center = detail_->gCenter.get();
    auto light = fix::newImage(center.get(), "assets/image/servant/light.png", 240, 390);
    auto tip = fix::newImage(center.get(), "assets/image/tip/tip29.png", 240, 510);
    if (light) {
        light->alpha = 0;
        engine::transition::to(light, {.props = {{"alpha", 0.8}}, .time = 500, .onComplete = [light] {
                                           animations::breathingAlpha(light);
                                       }});
        timelib::after(1100, light, [light] {
            animations::cancel(light);
            engine::transition::to(light, {.props = {{"alpha", 0}}, .time = 300, .onComplete = [light] {
                                               light->removeSelf();
                                           }});
        });
    }
    if (tip) {
        tip->name = "imgLevelTip";
        tip->alpha = 0.2;
        engine::transition::to(tip, {.props = {{"y", 390}, {"alpha", 1}}, .time = 500, .delay = 100});
        engine::transition::to(tip, {.props = {{"y", 270}, {"alpha", 0}}, .time = 500, .delay = 600,
                                     .onComplete = [tip] { tip->removeSelf(); }});
    }
    timelib::after(1100, center, [center] {
        if (auto burst = particleDesigner::newEmitter("assets/particle/1.json")) {
            center->insert(burst);
            burst->x = 240, burst->y = 390;
            timelib::after(1000, burst, [burst] { burst->removeSelf(); });
        }
    });
}

void servantView::haloFlash(int haloID) {
    auto row = detail_ ? detail_->gScroll->findPath("tabScroll") : nullptr;
    auto* g = row ? row->asGroup() : nullptr;
    if (!g) return;
    auto found = g->findPath("halo" + std::to_string(haloID));
    auto* target = found ? found->asGroup() : nullptr;
    if (!target) return;
    auto light = fix::newImage(target, "assets/image/servant/light.png", 350, 100);
    if (light) {
        light->alpha = 0;
        engine::transition::to(light, {.props = {{"alpha", 0.8}}, .time = 300});
        engine::transition::to(light, {.props = {{"alpha", 0}}, .time = 300, .delay = 300});
        timelib::after(600, light, [light] { light->removeSelf(); });
    }
    if (auto tip = fix::newImage(target, "assets/image/tip/tip29.png", 350, 160)) {
        tip->alpha = 0;
        engine::transition::to(tip, {.props = {{"y", 100}, {"alpha", 1}}, .time = 500});
        engine::transition::to(tip, {.props = {{"alpha", 0}}, .time = 300, .delay = 800});
        timelib::after(1100, tip, [tip] { tip->removeSelf(); });
    }
    timelib::after(600, light ? life::Owner(light) : owner(), [] { gMusic::playEffect("up_success"); });
    if (auto burst = particleDesigner::newEmitter("assets/particle/1.json")) {
        target->insert(burst);
        burst->x = 350, burst->y = 100;
        timelib::after(1000, burst, [burst] { burst->removeSelf(); });
    }
}

std::shared_ptr<ui::CusScrollView> servantView::newTabScroll() {
    auto holder = detail_->gScroll.get();
    clear(holder);
    auto scroll = ui::newCusScrollView({.width = 750, .height = 430, .horizontalScrollDisabled = true,
                                        .bottomPadding = 20});
    scroll->name = "tabScroll";
    holder->insert(scroll);
    scroll->x = engine::kContentWidth / 2, scroll->y = 215;
    return scroll;
}

void servantView::buildTabs() {
    auto* s = shown();
    if (!s || !detail_) return;
    tabs_.clear();
    const std::shared_ptr<ui::Group> names[] = {detail_->gBtnAttr, detail_->gBtnSkill, detail_->gBtnHalo};
    refreshServantBook = owned([this] { fillBooks(); });
    refreshSkill = owned([this] { fillSkills(); });
    refreshHalo = owned([this] { fillHalo(); });
    std::function<void()>* fills[] = {&refreshServantBook, &refreshSkill, &refreshHalo};
    const bool halo = s->getIsHadHonorAdd();
    for (int i = 0; i < 3; ++i) {
        const auto& node = names[i];
        node->isVisible = i < 2 || halo;
        auto tab = gUI::pakTab(node, {.listener = owned([this, i, fills] {
                                          gMusic::playEffect("button");
                                          for (int k = 0; k < static_cast<int>(tabs_.size()); ++k)
                                              if (k != i && tabs_[k]) tabs_[k]->setChecked(false);
                                          tab_ = i + 1;
                                          refreshBottom = *fills[i];
                                          refreshBottom();
                                      })});
        tabs_.push_back(tab);
    }
    tab_ = 1;
    if (tabs_[0]) tabs_[0]->setChecked(true);
    for (int k = 1; k < 3; ++k)
        if (tabs_[k]) tabs_[k]->setChecked(false);
    refreshBottom = refreshServantBook;
    refreshBottom();
}

namespace {
void tabDots(const servantDetailNodes& detail, servantViewModel& model, int servantID) {
    detail.redAttr->isVisible = model.isCanUpBookByExp(servantID);
    detail.redSkill->isVisible = model.isCanUpSkill(servantID);
    detail.redHalo->isVisible = false;
}
}  // namespace

void servantView::fillBooks() {
    auto* s = shown();
    if (!s || !detail_) return;
    tabDots(*detail_, *m(), s->servantID);
    setNode(detail_->txtTitle, "综合资质：");
    setNode(detail_->txtTitleValue, num(s->getBookTotalAttr()));
    auto scroll = newTabScroll();
    for (std::size_t i = 0; i < s->books.size(); ++i) {
        const auto& b = s->books[i];
        auto cell = ui::newGroup(nullptr);
        cell->name = "book" + std::to_string(b.bookID);
        cell->x = 25 + static_cast<double>(i % 2) * 360, cell->y = static_cast<double>(i / 2) * 160;
        scroll->insert(cell);
        fix::newImage(cell.get(), "assets/image/servant/cellBg.png", 170, 75);
        if (auto icon = bookModel::createIconWithBg(b.bookID, 100)) {
            cell->insert(icon);
            icon->x = 65, icon->y = 75;
        }
        label(cell.get(), "《" + b.name + "》 Lv" + std::to_string(b.bookLV + b.getHanlinBookLV()), 125, 35, 22)
            ->name = "txtBookName";
        if (auto stars = bookModel::createStar(b.star)) {
            cell->insert(stars);
            stars->x = 135, stars->y = 75;
        }
        auto value = label(cell.get(), bookModel::getSpecialtyName(b.specialtyID) + "资质：" + num(b.getAttr()), 125,
                           115, 22, "orange");
        value->name = "txtBookAttr";
        if (auto red = fix::newImage(cell.get(), kRed, 325, 12)) {
            red->name = "imgRed";
            red->isVisible = b.getIsCanUpByExp();
        }
        const int bookID = b.bookID;
        auto book = ui::newPressArea(cell.get(), "btnBook", 340, 150, scroll);
        book->x = 170;
        book->y = 75;
        book->_onRelease =
            owned([this, bookID](const engine::Event&) {
                gMusic::playEffect("button");
                createBookUpLv(bookID);
            });
    }
}

void servantView::fillSkills() {
    auto* s = shown();
    if (!s || !detail_) return;
    tabDots(*detail_, *m(), s->servantID);
    setNode(detail_->txtTitle, "技能经验：");
    setNode(detail_->txtTitleValue, std::to_string(s->skillExp));
    auto scroll = newTabScroll();
    int row = 0;
    for (const auto& [id, skill] : s->skills) {
        auto g = ui::newGroup(nullptr);
        g->name = "skill" + std::to_string(id);
        g->x = 25, g->y = row++ * 210;
        scroll->insert(g);
        fix::newImage(g.get(), "assets/image/servant/rowBg.png", 350, 100);
        fix::newImage(g.get(), "assets/image/servant/skill/" + std::to_string(id) + ".png", 80, 100);
        if (auto p = particleDesigner::newEmitter("assets/particle/" + std::to_string(id + 6) + "_1.json")) {
            g->insert(p);
            p->x = 80, p->y = 100;
        }
        const double plus = id == 2 ? 100 : 0;
        auto name = label(g.get(), skill.name + " Lv:" + std::to_string(skill.skillLV), 160, 25, 24, "deepYellow");
        name->name = "txtSkillName";
        label(g.get(), "当前效果：", 160, 65, 22);
        label(g.get(), num(skill.getValue() * 100 + plus) + "%" + skill.effectTxt, 280, 65, 22, "green")->name =
            "txtSkillValue";
        label(g.get(), "升级效果：", 160, 105, 22);
        label(g.get(), "升级消耗：", 160, 145, 22);
        if (auto need = skill.getUpNeedExp()) {
            label(g.get(), num(skill.getValue(skill.skillLV + 1) * 100 + plus) + "%" + skill.effectTxt, 280, 105, 22,
                  "green")
                ->name = "txtSkillNext";
            label(g.get(), std::to_string(*need) + "技能经验", 280, 145, 22, "green")->name = "txtSkillCost";
            auto b = ui::newButton({.default_ = "assets/image/button/btn6.png",
                                    .over = "assets/image/button/btn6_over.png",
                                    .parent = g.get(), .x = 590, .y = 100, .text = "升级", .size = 28});
            b->name = "btnSkillUp";
            b->view = scroll;
            const int skillID = id;
            const int64_t cost = *need;
            b->_onRelease = owned([this, skillID, cost](const engine::Event&) {
                auto* sv = shown();
                if (!sv) return;
                if (sv->skillExp < cost) {
                    gMusic::playEffect("button");
                    gUI::toast("技能经验不足！");
                    return;
                }
                m()->reqUpSkill(skillID, sv->servantID, owned([this](int gained) {
                    if (gained == 0) {
                        gUI::toast("升级失败！");
                    } else {
                        gMusic::playEffect("button");
                        gMusic::playEffect("up_success");
                        gUI::toast("升级成功！");
                    }
                    if (tab_ == 2) fillSkills();
                }));
            });
        } else {
            label(g.get(), "无", 280, 105, 22, "green")->name = "txtSkillNext";
            label(g.get(), "MAX", 280, 145, 22, "green")->name = "txtSkillCost";
            label(g.get(), "等级已达上限", 590, 100, 22, "red", false)->name = "txtSkillMax";
        }
    }
}

void servantView::fillHalo() {
    auto* s = shown();
    if (!s || !detail_) return;
    tabDots(*detail_, *m(), s->servantID);
    setNode(detail_->txtTitle, "");
    setNode(detail_->txtTitleValue, "");
    auto scroll = newTabScroll();
    if (userModel::data.isOpenServantHonor == 0) {
        label(scroll->getView().get(), "敬请期待", 375, 150, 30, "lightWhite", false)->name = "txtWait";
        return;
    }
    double y = 0;
    int n = 0, picture = 0;
    std::string effect, cond, name;
    if (const auto* table = setTable(*s, n, effect, cond, name, picture)) {
        auto g = ui::newGroup(nullptr);
        g->name = "haloSet";
        g->x = 25, g->y = y;
        scroll->insert(g);
        y += 210;
        const int L = static_cast<int>(table->size());
        const int k = std::min(n, L);
        fix::newImage(g.get(), "assets/image/servant/rowBg.png", 350, 100);
        fix::newImage(g.get(), "assets/image/servant/skill/" + std::to_string(picture) + ".png", 80, 100);
        label(g.get(), name + " Lv:" + std::to_string(k), 160, 25, 24, "deepYellow")->name = "txtHaloName";
        const double cur = k >= 1 ? (*table)[static_cast<std::size_t>(k - 1)] * 100 : 0;
        label(g.get(), "当前效果：", 160, 65, 22);
        label(g.get(), effect + num(cur) + "%", 280, 65, 22, "green")->name = "txtHaloValue";
        label(g.get(), "升级效果：", 160, 105, 22);
        label(g.get(), "升级条件：", 160, 145, 22);
        if (n < L) {
            label(g.get(), effect + num((*table)[static_cast<std::size_t>(n)] * 100) + "%", 280, 105, 22, "green")
                ->name = "txtHaloNext";
            label(g.get(), cond, 280, 145, 22, "red")->name = "txtHaloCost";
        } else {
            label(g.get(), "无", 280, 105, 22, "green")->name = "txtHaloNext";
            label(g.get(), "MAX", 280, 145, 22, "red")->name = "txtHaloCost";
            label(g.get(), "等级已达上限", 590, 100, 22, "red", false)->name = "txtHaloMax";
        }
    }
    if (userModel::data.isOpenServantIntensify != 1) return;
    for (const auto& halo : s->halos) {
        auto g = ui::newGroup(nullptr);
        g->name = "halo" + std::to_string(halo.haloID);
        g->x = 25, g->y = y;
        scroll->insert(g);
        y += 210;
        const auto* base = modelTables::cfgRow("servantHaloBase", halo.haloID);
        const auto* levels = modelTables::field(modelTables::cfgRow("servantHalo", halo.haloID), "haloLVConfig");
        const auto* C = halo.haloLV >= 1 ? modelTables::rowOf(levels, halo.haloLV) : nullptr;
        const auto* N = modelTables::rowOf(levels, halo.haloLV + 1);
        fix::newImage(g.get(), "assets/image/servant/rowBg.png", 350, 100);
        const auto image = modelTables::intField(base, "imageID").value_or(0);
        if (image > 0) fix::newImage(g.get(), "assets/image/servant/skill/" + std::to_string(image) + ".png", 80, 100);
        label(g.get(), modelTables::textField(base, "name") + " Lv:" + std::to_string(halo.haloLV), 160, 25, 24,
              "deepYellow")
            ->name = "txtHaloName";
        label(g.get(), "当前效果：", 160, 65, 22);
        const auto* ce = modelTables::field(C, "effectFormat");
        label(g.get(), ce ? servantModel::getHaloTableToStr(*ce) : "无", 280, 65, 22, "green")->name = "txtHaloValue";
        label(g.get(), "升级效果：", 160, 105, 22);
        label(g.get(), "升级消耗：", 160, 145, 22);
        const auto* ne = modelTables::field(N, "effectFormat");
        auto cost = N ? userModel::toAwardEntry(modelTables::field(N, "upgradeFormat") ? *modelTables::field(N, "upgradeFormat") : json())
                      : std::nullopt;
        if (N && cost) {
            label(g.get(), ne ? servantModel::getHaloTableToStr(*ne) : "无", 280, 105, 22, "green")->name =
                "txtHaloNext";
            const int64_t held = userModel::getCurNumber(*cost), needed = amountOf(*cost);
            label(g.get(),
                  userModel::getFormatName(*cost) + "(" + std::to_string(held) + "/" + std::to_string(needed) + ")", 280,
                  145, 22, held >= needed ? "green" : "red")
                ->name = "txtHaloCost";
            auto b = ui::newButton({.default_ = "assets/image/button/btn6.png",
                                    .over = "assets/image/button/btn6_over.png",
                                    .parent = g.get(), .x = 590, .y = 100, .text = "升级", .size = 28});
            b->name = "btnHaloUp";
            b->view = scroll;
            const int haloID = halo.haloID;
            const auto award = *cost;
            b->_onRelease = owned([this, haloID, award](const engine::Event&) {
                gMusic::playEffect("button");
                auto* sv = shown();
                if (!sv) return;
                if (amountOf(award) > userModel::getCurNumber(award)) {
                    gUI::toast("数量不足，无法升级");
                    return;
                }
                auto it = std::find_if(sv->halos.begin(), sv->halos.end(),
                                       [haloID](const servantModel::Halo& h) { return h.haloID == haloID; });
                if (it == sv->halos.end()) return;
                m()->reqUpHaloLV(*sv, *it, award, owned([this, haloID] {
                    gMusic::playEffect("up_success");
                    if (tab_ == 3) fillHalo();
                    auto* now = shown();
                    if (!now) return;
                    const int kind = now->servantType == 7 ? 1 : now->servantType == 6 ? 2 : now->servantID == 39 ? 3 : 0;
                    auto halo = std::find_if(now->halos.begin(), now->halos.end(),
                                             [haloID](const servantModel::Halo& h) { return h.haloID == haloID; });
                    if (kind > 0 && halo != now->halos.end())
                        gUI::upgradeHalo(kind, halo->haloLV, now->servantID);
                    haloFlash(haloID);
                    if (refreshServantTopDetail) refreshServantTopDetail();
                }));
            });
        } else {
            label(g.get(), "无", 280, 105, 22, "green")->name = "txtHaloNext";
            label(g.get(), "MAX", 280, 145, 22, "red")->name = "txtHaloCost";
            label(g.get(), "等级已达上限", 590, 100, 22, "red", false)->name = "txtHaloMax";
        }
    }
}

void servantView::createBookUpLv(int bookID) {
    auto* bookOwner = shown();
    if (!bookOwner) return;
    auto findBook = [](int servantID, int id) -> bookModel::Book* {
        auto& all = userModel::data.servants;
        auto it = all.find(servantID);
        if (it == all.end()) return nullptr;
        for (auto& b : it->second.books)
            if (b.bookID == id) return &b;
        return nullptr;
    };
    auto* book = findBook(bookOwner->servantID, bookID);
    if (!book) return;
    const int servantID = bookOwner->servantID;
    auto* prop = m()->getStrongBookProp(book->specialtyID);
    const int propID = prop ? prop->propID : 0;
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "bookUpLv", .maskAlpha = 0.5, .owner = owner()});
    auto nodes = dialog->keep(std::make_shared<bookUpNodes>());
    ui::load(dialog->panel.get(), "assets/json/servant/bookUpLv.json", *nodes);
    dialog->closeOn(nodes->btnClose);
    std::weak_ptr<ui::Group> weakRoot = dialog->panel;
    std::weak_ptr<gUI::Dialog> weakDialog = dialog;
    std::weak_ptr<bookUpNodes> weakNodes = nodes;
    auto refresh = std::make_shared<std::function<void()>>();
    *refresh = [weakNodes, servantID, bookID, propID, findBook] {
        auto n = weakNodes.lock();
        auto* b = findBook(servantID, bookID);
        auto& all = userModel::data.servants;
        if (!n || !b || !all.count(servantID)) return;
        const auto& sv = all[servantID];
        auto gBook = n->gBook.get();
        clear(gBook);
        if (auto icon = bookModel::createIconWithBg(bookID, 120)) gBook->insert(icon);
        if (auto stars = bookModel::createStar(b->star)) {
            gBook->insert(stars);
            stars->x = -40, stars->y = 80;
        }
        setNode(n->txtBookName, "《" + b->name + "》Lv." + std::to_string(b->bookLV));
        const int academy = b->getHanlinBookLV();
        setNode(n->txtAcademyLv, " 翰林加成：Lv+" + std::to_string(academy));
        n->txtAcademyLv.get()->isVisible = academy != 0;
        const auto spec = bookModel::getSpecialtyName(b->specialtyID);
        setNode(n->txtCurtAttr, "当前效果：" + spec + "资质 ");
        setNode(n->txtCurtAttrValue, num(b->getAttr()));
        setNode(n->txtUpAttr, "升级效果：" + spec + "资质 ");
        setNode(n->txtUpAttrValue, num(b->getAttr(b->bookLV + 1)));
        // Each value follows its label.
        for (const auto& [name, value] : {std::pair{n->txtCurtAttr.get(), n->txtCurtAttrValue.get()},
                                          std::pair{n->txtUpAttr.get(), n->txtUpAttrValue.get()}})
            value->x = name->x + name->width() + 4;
        const auto cap = b->getBookMaxLV();
        const bool atCap = cap && b->bookLV >= *cap;
        n->txtUpAttr.get()->isVisible = !atCap;
        n->txtUpAttrValue.get()->isVisible = !atCap;
        auto icon1 = n->gIcon1.get();
        clear(icon1);
        auto& props = userModel::data.props;
        const auto pit = props.find(propID);
        const int64_t count = pit == props.end() ? 0 : pit->second.number;
        if (pit != props.end())
            if (auto icon = gUI::createIcon(userModel::AwardEntry{2, propID, 0, 1})) icon1->insert(icon);
        auto need1 = n->txtNeedNum1.get();
        need1->setText((pit == props.end() ? std::string() : pit->second.name) + "（" + std::to_string(count) + "/1）");
        gColor::setColor(need1, count <= 0 ? "red" : "green");
        setNode(n->txtUpRatio1,
                "升级概率：" + std::to_string(bookModel::getBookUpRatio(b->star).value_or(0)) + "%");
        auto icon2 = n->gIcon2.get();
        clear(icon2);
        fix::newImage(icon2.get(), "assets/image/props/servant_prop/11.png");
        const int64_t need = modelTables::intField(modelTables::cfgRow("bookExp", b->star), "exp").value_or(0);
        auto need2 = n->txtNeedNum2.get();
        need2->setText("书籍经验（" + std::to_string(sv.bookExp) + "/" + std::to_string(need) + "）");
        gColor::setColor(need2, sv.bookExp >= need ? "green" : "red");
        setNode(n->txtUpRatio2, "升级概率：100%");
    };
    (*refresh)();
    // The cap refusal both rows share; true when refused.
    auto refuseAtCap = [findBook, servantID, bookID] {
        auto* b = findBook(servantID, bookID);
        if (!b) return true;
        const auto cap = b->getBookMaxLV();
        if (!cap || b->bookLV < *cap) return false;
        const auto* honors = modelTables::cfgTable("servantHonor");
        const auto rows = static_cast<int64_t>(modelTables::rowsOf(honors).size());
        gUI::toast(userModel::data.servants[servantID].honorID >= rows ? "等级已达上限！"
                                                                       : "等级已达上限，封爵后提升上限！");
        return true;
    };
    auto result = owned([this, weakRoot, weakDialog, weakNodes, refresh, findBook, servantID, bookID](bool success) {
        auto r = weakRoot.lock();
        auto n = weakNodes.lock();
        auto d = weakDialog.lock();
        if (!r || !n || !d) return;
        auto* b = findBook(servantID, bookID);
        if (success && b) {
            auto block = ui::newMaskLayer(d.get());
            timelib::after(1300 + 200.0 * b->star, block, [block, refresh, weakNodes] {
                block->removeSelf();
                (*refresh)();
                auto popup = weakNodes.lock();
                if (!popup) return;
                for (const engine::ObjectPtr& value : {engine::ObjectPtr(popup->txtCurtAttrValue.get()),
                                                      engine::ObjectPtr(popup->txtUpAttrValue.get())}) {
                    engine::transition::to(value, {.props = {{"xScale", 2}, {"yScale", 2}}, .time = 150,
                                                   .onComplete = [value] {
                                                       engine::transition::to(
                                                           value, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 150});
                                                   }});
                }
            });
            // The effects stand over the book picture but outside its holder, which each refresh empties.
            auto book = n->gTopTxt.get();
            const double bookX = n->gBook.get()->x;
            if (auto light = gUI::createEffectSprite({.name = "light_down", .time = 900, .loop = 2})) {
                book->insert(light);
                light->x = bookX;
                light->xScale = light->yScale = 3;
            }
            if (auto up = gUI::createEffectSprite({.name = "up", .time = 1500, .loop = 1})) {
                book->insert(up);
                up->x = bookX;
                up->y = -30.0 * b->star;
                engine::transition::to(up, {.props = {{"y", -30.0 * b->star - 100}}, .time = 1500});
            }
            for (int i = 1; i <= b->star; ++i) {
                std::weak_ptr<engine::Group> weakBook = book;
                timelib::after((i - 1) * 300.0, book, [weakBook, bookID, bookX] {
                    auto holder = weakBook.lock();
                    if (!holder) return;
                    gMusic::playEffect("bookLvUp");
                    if (auto up = bookModel::bookUp(bookID)) {
                        holder->insert(up);
                        up->x = bookX;
                        up->alpha = 0;
                        engine::transition::to(up, {.props = {{"alpha", 1}}, .time = 300});
                        engine::transition::to(up, {.props = {{"y", -200}}, .time = 1500});
                        engine::transition::to(up, {.props = {{"alpha", 0}}, .time = 500, .delay = 2000,
                                                    .onComplete = [up] { up->removeSelf(); }});
                    }
                });
            }
        } else {
            gMusic::playEffect("up_fail");
            if (auto tip = fix::newImage(r.get(), "assets/image/tip/tip27.png", 0, 0)) {
                tip->name = "imgFail";
                tip->xScale = tip->yScale = 0.5;
                engine::transition::to(tip, {.props = {{"y", -100}}, .time = 1500});
                engine::transition::to(tip, {.props = {{"alpha", 0}}, .time = 500, .delay = 1000,
                                             .onComplete = [tip] { tip->removeSelf(); }});
            }
            (*refresh)();
        }
        if (refreshServantDetail) refreshServantDetail();
        if (refreshBottom) refreshBottom();
    });
    const auto& btn1 = nodes->btnGet1.get();
    std::weak_ptr<ui::Button> weakBtn1 = btn1;
    btn1->_onRelease = owned([this, refuseAtCap, findBook, servantID, bookID, propID, result, weakBtn1](
                                 const engine::Event&) {
        gMusic::playEffect("button");
        if (refuseAtCap()) return;
        auto* b = findBook(servantID, bookID);
        auto& props = userModel::data.props;
        auto pit = props.find(propID);
        if (!b || pit == props.end()) {
            gUI::toast("道具不足！");
            return;
        }
        m()->reqUpBookLv(*b, pit->second, owned([result, weakBtn1](bool success) {
            if (auto btn = weakBtn1.lock()) {
                btn->setEnabled(false);
                timelib::after(200, btn, [btn] { btn->setEnabled(true); });
            }
            result(success);
        }));
    });
    nodes->btnGet2->_onRelease =
        owned([this, refuseAtCap, findBook, servantID, bookID, result](const engine::Event&) {
            if (refuseAtCap()) return;
            auto* b = findBook(servantID, bookID);
            if (!b) return;
            const int64_t need = modelTables::intField(modelTables::cfgRow("bookExp", b->star), "exp").value_or(0);
            if (userModel::data.servants[servantID].bookExp < need) {
                gUI::toast("书籍经验不足！");
                return;
            }
            m()->reqBookUPByExp(*b, owned([result](bool) { result(true); }));
        });
}

void servantView::openPromotion() {
    auto* s = shown();
    if (!s) return;
    const auto* C = s->getHonorConfig();
    const auto* N = s->getHonorConfig(s->honorID + 1);
    if (!N) return;
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "promotion", .maskAlpha = 0.7, .owner = owner()});
    const auto& panel = dialog->panel;
    fix::newImage(panel.get(), "assets/image/servant/promoteBg.png");
    const char* bg = s->servantType == 6   ? "assets/image/bg/bg_sz/bg286.jpg"
                     : s->servantType == 7 ? "assets/image/bg/bg_sz/bg287.jpg"
                                           : "assets/image/bg/bg_sz/bg288.jpg";
    if (auto img = fix::newImage(panel.get(), bg, 0, -200)) img->xScale = img->yScale = 0.7;
    if (auto body = servantModel::createFullBody(s->servantID)) {
        panel->insert(body);
        body->y = -200, body->xScale = body->yScale = 0.5;
    }
    label(panel.get(), s->name, 0, -380, 30, "lightWhite", false);
    label(panel.get(), "当前身份：" + modelTables::textField(C, "name"), -250, 20);
    label(panel.get(), "等级上限：" + std::to_string(modelTables::intField(C, "maxServantLV").value_or(0)), 40, 20);
    label(panel.get(), "提拔身份：" + modelTables::textField(N, "name"), -250, 60, 24, "green")->name = "txtNextHonor";
    label(panel.get(), "等级上限：" + std::to_string(modelTables::intField(N, "maxServantLV").value_or(0)), 40, 60, 24,
          "green");
    label(panel.get(), "提拔所需道具", 0, 120, 26, "lightWhite", false);
    const json needs = modelTables::field(N, "needFormat") ? *modelTables::field(N, "needFormat") : json::array();
    auto list = userModel::toAwardList(needs);
    bool short_ = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double x = (static_cast<double>(i) - (static_cast<double>(list.size()) - 1) / 2) * 140;
        if (auto icon = gUI::createAwardIcon(list[i], 90)) {
            panel->insert(icon);
            icon->x = x, icon->y = 210;
        }
        const int64_t held = userModel::getCurNumber(list[i]);
        if (held < list[i][3]) short_ = true;
        label(panel.get(), "(" + std::to_string(held) + "/" + std::to_string(list[i][3]) + ")", x, 290, 22,
              held < list[i][3] ? "red" : "green", false)
            ->name = "txtNeed" + std::to_string(i + 1);
    }
    std::weak_ptr<gUI::Dialog> weak = dialog;
    auto go = ui::newButton({.default_ = "assets/image/button/btn6.png", .over = "assets/image/button/btn6_over.png",
                             .parent = panel.get(), .x = 0, .y = 380, .text = "提拔", .size = 28});
    go->name = "btnPromote";
    const int id = s->servantID;
    go->_onRelease = dialog->bind(owned([this, short_, id, needs, weak](const engine::Event&) {
        gMusic::playEffect("button");
        if (short_) {
            gUI::toast("道具不足！");
            return;
        }
        m()->reqPromote(id, needs, owned([this, weak] {
            if (auto d = weak.lock()) d->closeNow();
            if (refreshServantDetail) refreshServantDetail();
            timelib::after(100, owner(), [this] { promotionShow(); });
        }));
    }));
    auto close = ui::newButton({.default_ = "assets/image/button/btn7.png", .over = "assets/image/button/btn7_over.png",
                                .parent = panel.get(), .x = 280, .y = -420});
    close->name = "btnPromoteClose";
    dialog->closeOn(close);
}

void servantView::promotionShow() {
    auto* s = shown();
    if (!s) return;
    const int H = s->honorID;
    const auto* oldRow = s->getHonorConfig(H - 1);
    const auto* newRow = s->getHonorConfig(H);
    const auto channel = gMusic::playEffect("up_bgm");
    auto dialog = gUI::openDialog({.parent = view().get(),
                                   .name = "promotionShow",
                                   .maskAlpha = 0.7,
                                   .closeSound = "button",
                                   .owner = owner(),
                                   .onClose = [channel] { gMusic::stopChannel(channel); }});
    dialog->mask->name = "showMask";
    auto panel = ui::newGroup(dialog->panel.get());
    panel->y = -100;
    fix::newImage(panel.get(), "assets/image/servant/promoteBg.png", 0, -50);
    fix::newImage(panel.get(), "assets/image/servant/cardBg/" + std::to_string(H) + ".png", 0, -200);
    if (auto half = servantModel::createHalfBody(s->servantID)) {
        panel->insert(half);
        half->y = -200;
    }
    fix::newImage(panel.get(), "assets/image/servant/name/" + std::to_string(s->servantID) + ".png", -150, -200);
    std::shared_ptr<engine::Image> oldBadge;
    if (H - 1 >= 2)
        oldBadge = fix::newImage(panel.get(), "assets/image/servant/honor/" + std::to_string(H - 1) + ".png", 150, -330);
    auto badge = fix::newImage(panel.get(), "assets/image/servant/honor/" + std::to_string(H) + ".png", 150, -330);
    if (badge) badge->isVisible = false;
    if (auto p = particleDesigner::newEmitter("assets/particle/3.json")) panel->insert(p);
    const auto i = [](const json* r, const char* f) { return std::to_string(modelTables::intField(r, f).value_or(0)); };
    struct Line {
        std::string label, value;
    } lines[] = {
        {"门客身份：", modelTables::textField(oldRow, "name") + "→" + modelTables::textField(newRow, "name")},
        {"等级上限：", i(oldRow, "maxServantLV") + "级→" + i(newRow, "maxServantLV") + "级"},
        {"书籍上限：", i(oldRow, "maxBookLV") + "级→" + i(newRow, "maxBookLV") + "级"},
        {"提拔奖励：", gFunc::getAwardToStr(userModel::toAwardList(modelTables::field(newRow, "rewardFormat")
                                                                     ? *modelTables::field(newRow, "rewardFormat")
                                                                     : json::array()))}};
    double y = 20;
    int k = 1;
    for (const auto& l : lines) {
        label(panel.get(), l.label, -250, y, 26, "lightWhite");
        label(panel.get(), l.value, -110, y, 26, "green")->name = "txtShow" + std::to_string(k++);
        y += 50;
    }
    // Honour 1 has no badge: the new one seals at once; otherwise the old one fades out first.
    const double sealAt = H == 2 ? 100 : 1100;
    if (oldBadge) timelib::after(100, oldBadge, [oldBadge] {
        engine::transition::to(oldBadge, {.props = {{"alpha", 0}}, .time = 1000});
    });
    timelib::after(sealAt, dialog->owner(), [badge] {
        if (badge) {
            badge->isVisible = true;
            animations::seal(badge);
        }
    });
    std::weak_ptr<gUI::Dialog> weak = dialog;
    timelib::after(sealAt + 500, dialog->owner(), [weak] {
        auto d = weak.lock();
        if (!d) return;
        gFunc::setTap(d->mask, d->bind([weak] {
            auto dlg = weak.lock();
            if (!dlg) return;
            engine::transition::to(dlg->mask, {.props = {{"alpha", 0}}, .time = 100});
            dlg->close();
        }));
    });
}

void servantView::openAttrSheet() {
    auto* s = shown();
    if (!s) return;
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "attrSheet", .maskAlpha = 0.7, .owner = owner()});
    const auto& panel = dialog->panel;
    fix::newImage(panel.get(), "assets/image/servant/attrBg.png");
    label(panel.get(), "综合属性：" + std::to_string(s->getTotalAttr()), 0, -400, 30, "lightWhite", false)->name =
        "txtAttrTotal";
    const char* heads[] = {"武力属性：", "智力属性：", "政治属性：", "魅力属性："};
    double y = -340;
    for (int i = 1; i <= 4; ++i) {
        const auto a = s->getAttr(i);
        label(panel.get(), heads[i - 1] + std::to_string(a.total), -260, y, 26, "deepYellow");
        y += 34;
        label(panel.get(), "资质加成：" + num(std::floor(a.levelAndBook)), -240, y, 22);
        label(panel.get(), "红颜技能：" + num(std::floor(a.wife)), 20, y, 22);
        y += 30;
        label(panel.get(), "丹丸加成：" + num(std::floor(a.pills)), -240, y, 22);
        if (userModel::data.isOpenServantHonor == 1)
            label(panel.get(), "光环加成：" + num(std::floor(a.honorAndHalo)), 20, y, 22)->name = "txtHaloAdd";
        y += 50;
    }
    auto close = ui::newButton({.default_ = "assets/image/button/btn7.png", .over = "assets/image/button/btn7_over.png",
                                .parent = panel.get(), .x = 270, .y = -420});
    close->name = "btnAttrClose";
    dialog->closeOn(close);
}

void servantView::runGuidePages() {
    auto mask = ui::newMaskLayer(detailLayer_.get(), 0.01);
    mask->name = "guidePagesMask";
    std::weak_ptr<engine::DisplayObject> weakMask = mask;
    std::weak_ptr<engine::Group> weakLayer = detailLayer_;
    // Pages 8 to 11, one at a time over the whole screen, each tapped away; then step 7 points
    // at the level-up button.
    auto showPage = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> weakShow = showPage;
    *showPage = [weakMask, weakLayer, weakShow](int page) {
        auto layer = weakLayer.lock();
        if (!layer) return;
        if (page > 11) {
            if (auto m = weakMask.lock()) m->removeSelf();
            gGuide::checkTrigger({7});
            return;
        }
        auto img = fix::newImage(layer.get(), "assets/image/guide/" + std::to_string(page) + ".jpg",
                                 engine::kContentWidth / 2, engine::kContentHeight / 2);
        if (!img) return;
        img->name = "guidePage";
        std::weak_ptr<engine::DisplayObject> weakImg = img;
        gFunc::setTap(img, [weakImg, weakShow, page] {
            gMusic::playEffect("button");
            if (auto i = weakImg.lock()) i->removeSelf();
            if (auto show = weakShow.lock()) (*show)(page + 1);
        });
    };
    auto started = std::make_shared<bool>(false);
    gFunc::setTap(mask, [showPage, started] {
        if (*started) return;
        *started = true;
        (*showPage)(8);
    });
}

}  // namespace scene::home

REGISTER_SCREEN("home.servantView", scene::home::servantView, scene::home::servantViewModel,
                .layout = "assets/json/servant/servantView.json", .enter = "040100");
