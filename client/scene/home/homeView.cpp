#include "scene/home/homeView.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_chat.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_sheet.h"
#include "model/userModel.h"
#include "scene/home/homeViewModel.h"
#include "tools/animations.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/sprite9Image.h"

namespace scene::home {

namespace {

constexpr double kLayerTop = 170;  // the figure layer's top edge below the content's top
constexpr double kLayerH = 1334;

struct Figure {
    int key;
    const char* name;
    std::string img;
    double x, y, scale;
    int nameDirect;
    double nameX, nameY;
    const char* scene;
};

// The household's figures, keyed 1, 3, 4, 5 and 6 (the key also picks the name image and bubble).
std::vector<Figure> homeRoleTable() {
    std::vector<Figure> t = {
        {1, "管家", "1", 128, 657, 1.1, 1, 0, 0, "home.producingView"},
        {3, "师爷", "3", 430, 527, 1, -1, -10, 50, "home.affairsView"},
        {4, "红颜", "4", 735, 619, 1.15, 1, -190, 0, "home.wifeView"},
        {5, "媒婆", "5", 1110, 565, 1, -1, 0, 50, "home.marriageView"},
        {6, "子嗣", "6", 920, 734, 0.9, -1, 0, -90, "home.childView"},
    };
    if (const auto costume = userModel::getHuaAnFigureID(); costume > 0) {
        t[0].img = "1_" + std::to_string(costume);
        t[0].scale = 1.38;
        t[0].x = 135;
    }
    return t;
}

constexpr const char* kCourtyardBg = "assets/image/homeBg/2.jpg";
constexpr const char* kCloudLeft = "assets/image/city/bg/yun1.png";
constexpr const char* kCloudRight = "assets/image/city/bg/yun2.png";
constexpr const char* kShadow = "assets/image/other/shadow.png";
constexpr const char* kNamePlate = "assets/image/bg/bg167.png";
constexpr const char* kBubble = "assets/image/image9/image85.png";
constexpr const char* kBubbleTail = "assets/image/chat/chat10.png";
constexpr const char* kArrow = "assets/image/other/directionRight.png";

struct Effect {
    const char* name;
    double ms, x, y;
};
constexpr Effect kEffects[] = {{"hudie", 1500, 1100, 978}, {"hudie1", 2700, 1020, 920}, {"xianhe", 1500, 1220, 754}};

std::string roleImage(const Figure& f) {
    return "assets/image/otherRole/home/" + f.img + ".png";
}

std::string nameImage(const Figure& f) {
    return "assets/image/homeBg/name/" + std::to_string(f.key) + ".png";
}

// What takes long to decode of the hub, as the player's state stands: decoded ahead while a
// screen leading here still plays (the story), or while the enter request is on the wire.
std::vector<std::string> hubImages() {
    std::vector<std::string> out = {kCourtyardBg, kCloudLeft,  kCloudRight, kShadow, kNamePlate,
                                    kBubble,      kBubbleTail, kArrow,
                                    "assets/sheet/effect/circle_light_3.png"};  // the activity column's glow
    for (const auto& f : homeRoleTable()) {
        out.push_back(roleImage(f));
        out.push_back(nameImage(f));
    }
    for (const Effect& e : kEffects) out.push_back(std::string("assets/sheet/effect/") + e.name + ".png");
    for (auto& path : noticeImages()) out.push_back(std::move(path));
    return out;
}

void runAction(int key, const std::string& scene) {
    auto open = [scene](bool) {
        gMusic::playEffect("button");
        gFunc::gotoScene(scene);
    };
    if (key == 1)
        gGuide::checkRun({1}, open);
    else if (key == 5 || key == 6)
        gHint::checkRun(open);
    else
        open(false);
}

}  // namespace

void homeView::create(const engine::composer::Params& params) {
    gMusic::rePlayBGM("home");
    auto m = model<homeViewModel>();
    m->mappingEnter(enterData(params));
    userModel::sceneData.inHome = true;
    layout()->name = "home";
    refreshTopMsg = gUI::homeTop(nodes.gTop.get());
    gUI::homeBottom(view().get(), nodes.gBottom.get());
    buildCourtyard(nodes.gBack.get());
    nodes.btnClose->_onRelease = [](const engine::Event&) {
        gGuide::checkRun({8}, [](bool) {
            gMusic::playEffect("button");
            gFunc::gotoScene("map.mapView");
        });
    };
    gUI::createActiveButton(view().get());
    gUI::showUnLockServant(false);
    auto strip = gUI::mainMission(view().get(), owned([this] { refreshTopMsg(); }));
    strip->onServantUnlock = [] { gUI::showUnLockServant(true); };
    // The world chat bar lies across the exit's lower half: it goes beneath the exit (and the
    // strip, which the view holds above its layout), so both stay whole and take their taps.
    gUI::chatSystem(view().get(), 1, nodes.btnClose.get());
    showNoticeOrTriggers(*this);
    playWifeStories(*this, m->data.unLockWives);
}

void homeView::buildCourtyard(const std::shared_ptr<engine::Group>& back) {
    courtyard_ = ui::newCusScrollView({.width = 750, .height = 1334, .verticalScrollDisabled = true});
    back->insert(courtyard_);
    courtyard_->name = "courtyard";
    courtyard_->x = engine::kContentWidth / 2;
    courtyard_->y = engine::kContentHeight / 2;
    if (auto bg = engine::display::newImage(nullptr, kCourtyardBg)) {
        bg->anchorX = bg->anchorY = 0;
        bg->x = 0;
        bg->y = -30;
        bg->name = "imgBg";
        courtyard_->insert(bg);
    }
    auto layer = engine::display::newContainer(nullptr, kCourtyardWidth, kLayerH, kCourtyardWidth / 2,
                                               kLayerTop + kLayerH / 2);
    layer->name = "figureLayer";
    courtyard_->insert(layer);
    buildClouds(layer);
    auto figures = engine::display::newGroup(layer.get());
    figures->name = "figures";
    figures->x = -kCourtyardWidth / 2;
    figures->y = -kLayerH / 2;
    buildFigures(figures);

    // Particles and the sheet animations stay within the picture, so they never widen the range.
    auto fxClip = engine::display::newContainer(nullptr, kCourtyardWidth, kLayerH, kCourtyardWidth / 2, kLayerH / 2);
    fxClip->name = "fxLayer";
    courtyard_->insert(fxClip);
    auto fx = engine::display::newGroup(fxClip.get());
    fx->x = -kCourtyardWidth / 2;
    fx->y = -kLayerH / 2;
    auto particles = engine::display::newGroup(fx.get());
    particles->name = "particles";
    auto emit = life::with(particles, [](engine::Group& p) {
        while (p.numChildren() > 0) p.child(1)->removeSelf();
        auto e = particleDesigner::newEmitter("assets/particle/10.json");
        p.insert(e);
        e->name = "emitter";
        e->x = 40;
        e->y = 430;
    });
    emit();
    timelib::every(8000, courtyard_, [emit](const engine::timer::TimerEvent&) { emit(); });

    for (const Effect& e : kEffects) {
        auto s = gUI::createEffectSprite({.name = e.name, .time = e.ms, .loop = 0});
        fx->insert(s);
        s->name = e.name;
        s->x = e.x;
        s->y = e.y;
    }

    // The two arrows only hint that the courtyard goes on.
    for (int side : {-1, 1}) {
        auto a = engine::display::newImage(back.get(), kArrow,
                                           side < 0 ? 30 : 720, engine::kContentHeight / 2 - 240);
        if (!a) continue;
        if (side < 0) a->rotation = 180;
        a->name = side < 0 ? "imgArrowLeft" : "imgArrowRight";
        animations::breathingScale(a, {.showScale = 1, .hideScale = 0.8, .time = 800});
        (side < 0 ? arrowLeft_ : arrowRight_) = a;
    }

    courtyard_->_listener = owned([this] { onMove(); });
    const double stored = static_cast<double>(userModel::sceneData.homeScrollX);
    courtyard_->setViewPosition(std::clamp(stored, kMinScrollX, 0.0), 0);
    onMove();

    if (gGuide::guideID() == 1) {
        courtyard_->setIsLocked(true);  // stays where it stood
    } else if (gGuide::guideID() == 13 && userModel::data.officeLV >= 2) {
        lockAt(-300);
    }
}

void homeView::lockAt(double x) {
    if (!courtyard_) return;
    courtyard_->setIsLocked(false);
    courtyard_->setViewPosition(x, 0);
    courtyard_->setIsLocked(true);
    onMove();
}

void homeView::createHint(int id) {
    if (id == 2)
        lockAt(-360);
    else if (id == 3)
        lockAt(-560);
}

void homeView::onMove() {
    if (!courtyard_ || courtyard_->isDead()) return;
    const double x = courtyard_->getContentPosition().x;
    userModel::sceneData.homeScrollX = static_cast<int64_t>(std::lround(x));
    if (arrowLeft_) arrowLeft_->isVisible = !(x >= 0);
    if (arrowRight_) arrowRight_->isVisible = !(x <= kRightArrowHideAt);
}

void homeView::buildFigures(const std::shared_ptr<engine::Group>& layer) {
    auto m = model<homeViewModel>();
    ui::ScrollRef scroll(courtyard_);
    for (const auto& f : homeRoleTable()) {
        auto g = engine::display::newGroup(layer.get());
        g->name = "figure" + std::to_string(f.key);
        g->x = f.x;
        g->y = f.y;
        auto shadow = engine::display::newImage(g.get(), kShadow);
        auto img = engine::display::newImage(g.get(), roleImage(f));
        if (!img) continue;
        img->name = "imgRole";
        img->xScale = img->yScale = f.scale;
        const double w = img->width() * f.scale, h = img->height() * f.scale;
        if (shadow) {
            shadow->name = "imgShadow";
            shadow->xScale = shadow->yScale = f.key == 3 ? 0.7 * 0.8 : 0.7;
            shadow->y = h / 2 - 10;
        }
        // The pressed face is the figure itself filled black, breathing.
        auto over = engine::display::newImage(nullptr, roleImage(f));
        over->xScale = over->yScale = f.scale;
        over->setFillColor(0, 0, 0, 1);
        animations::breathingAlpha(over, {.showAlpha = 0.5, .hideAlpha = 0, .time = 500});
        auto hit = engine::display::newRect(nullptr, 0, 0, w, h);
        hit->alpha = 0;
        hit->isHitTestable = true;
        const int key = f.key;
        const std::string scene = f.scene;
        auto btn = ui::newButton({.default_ = engine::ObjectPtr(hit), .over = engine::ObjectPtr(over),
                                  .parent = g.get()});
        btn->name = "btnRole";
        btn->view = scroll;
        btn->_onRelease = [key, scene](const engine::Event&) { runAction(key, scene); };
        // Name plate beside the figure.
        auto plate = engine::display::newGroup(g.get());
        plate->name = "gName";
        plate->x = f.nameDirect * (w / 2 + 30) + f.nameX;
        plate->y = -h / 4 + f.nameY;
        if (auto bg = engine::display::newImage(plate.get(), kNamePlate)) bg->name = "imgNameBg";
        if (auto nm = engine::display::newImage(plate.get(), nameImage(f)))
            nm->name = "imgName";
        // The bubble above the head.
        if (auto chat = m->getIsNeedShowChat(f.key); chat && chat->shown) {
            auto bubble = engine::display::newGroup(g.get());
            bubble->name = "gBubble";
            bubble->y = -h / 2 - 40;
            auto body = engine::display::newGroup(bubble.get());  // the box and its text
            auto txt = fix::newText({.text = chat->text, .fontSize = 22});
            gColor::setColor(txt.get(), "black");
            const double boxW = txt->width() + 40;
            auto box = ui::newSprite9Image({.path = kBubble, .width = boxW,
                                            .edge = ui::Edge{20, 20, 20, 20}, .parent = body.get()});
            box->name = "imgBubble";
            body->insert(txt);
            txt->name = "txtChat";
            // A figure on the courtyard's first screen keeps its words on that screen; the tail
            // stays over the head.
            if (f.x < engine::kContentWidth) {
                const double right = f.x + boxW / 2 - (engine::kContentWidth - 5);
                const double left = 5 - (f.x - boxW / 2);
                body->x = right > 0 ? -right : (left > 0 ? left : 0);
            }
            if (auto tail = engine::display::newImage(bubble.get(), kBubbleTail, 0,
                                                      box->height() / 2 + 6))
                tail->name = "imgTail";
            animations::upDownAction(bubble, {.time = 1000});
        }
        gFunc::setTap(g, [key, scene] { runAction(key, scene); }, 1.0, 1.0);
        gFunc::tapFields(g).view = scroll;
        // Visibility by the household's state.
        if (f.key == 4 && userModel::data.officeLV == 1) g->isVisible = false;
        if (f.key == 6 && userModel::data.childs.empty()) g->isVisible = false;
        if (f.key == 5 && userModel::data.isHadAdultChild == 0) g->isVisible = false;
    }
}

void homeView::buildClouds(const std::shared_ptr<engine::Group>& layer) {
    gUI::driftClouds(layer.get(),
                     {.clouds = {{kCloudLeft, {static_cast<double>(fix::random(-400, -200)), -750}},
                                 {kCloudRight, {static_cast<double>(fix::random(-300, 0)), -650}}},
                      .topLeft = true,
                      .wrapBeyond = kCourtyardWidth / 2 - 200,
                      .restartX = [](double w) { return -(w / 2) - 668 - 300; }});
}

REGISTER_SCREEN("home.homeView", homeView, homeViewModel, .layout = "assets/json/homeView.json", .enter = "030100",
                .images = hubImages);

}  // namespace scene::home
