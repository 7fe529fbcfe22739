// The bag: every item the player holds in a grid, the detail of the chosen one, and its use with
// the dialog its rule picks and the popup that shows what it gave.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Text.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "engine/widget/TextField.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_useCount.h"
#include "model/modelTables.h"
#include "model/propIcon.h"
#include "model/propModel.h"
#include "model/servantCard.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/home/propsViewModel.h"
#include "tools/animations.h"
#include "tools/particleDesigner.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/inputField.h"
#include "ui/module/maskLayer.h"
#include "ui/nodes.h"
#include "ui/loader.h"
#include "ui/module/strokeText.h"
#include "util/numText.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/propsView.json";
constexpr double kCell = 140, kListW = 700, kListH = 700;  // five rows of five cells
constexpr int kRenameProp = 25, kFigureProp = 86, kStewardCostume = 99;
constexpr double kRecipeW = 233, kRecipeH = 230;

std::string withoutWord(std::string text, const std::string& word) {
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word)) text.erase(at, word.size());
    return text;
}

bool inTable(const char* table, int propID) {
    const json* t = modelTables::clientTable(table);
    return t && t->is_object() && t->contains(std::to_string(propID));
}

std::shared_ptr<ui::Button> labelButton(engine::Group* parent, const std::string& name, const std::string& label,
                                        double x, double y) {
    auto b = ui::newButton({.default_ = std::string("assets/image/button/btn6.png"),
                            .over = std::string("assets/image/button/btn6_over.png"),
                            .parent = parent,
                            .x = x,
                            .y = y,
                            .text = label});
    b->name = name;
    return b;
}

std::shared_ptr<ui::Button> closeButton(engine::Group* parent, double x, double y) {
    auto b = ui::newButton({.default_ = std::string("assets/image/button/btn15.png"),
                            .over = std::string("assets/image/button/btn15_over.png"),
                            .parent = parent,
                            .x = x,
                            .y = y});
    b->name = "btnClose";
    return b;
}

// The framed box of a popup, centred on its panel.
std::shared_ptr<ui::Group> frame(engine::Group* panel, double w, double h) {
    auto box = gUI::createCommonFlowerBox(w, h);
    box->name = "box";
    panel->insert(box);
    box->x = box->y = 0;
    return box;
}

std::shared_ptr<engine::Text> text(engine::Group* parent, const std::string& name, const std::string& value,
                                   double x, double y, double size = 24, std::string_view colour = "deepCoffee") {
    auto t = fix::newText({.parent = parent, .text = value, .x = x, .y = y, .fontSize = size});
    t->name = name;
    t->anchorX = 0;
    gColor::setColor(t, colour);
    return t;
}

}  // namespace

struct RenameNodes : ui::Nodes {
    ui::Node<ui::Button> btnCancel{this, "btnCancel"};
    ui::Node<ui::Button> btnOk{this, "btnOk"};
    ui::Node<engine::DisplayObject> imgInputBg{this, "imgInputBg"};
};

struct FigureNodes : ui::Nodes {
    ui::Node<ui::Button> btnCreate{this, "btnCreate"};
    ui::Node<engine::Group> gCreateBtn{this, "gCreateBtn"};
    ui::Node<ui::Button> btnRandomName{this, "gCreateBtn/btnRandomName"};
    ui::Node<engine::DisplayObject> imgInputBg{this, "gCreateBtn/imgInputBg"};
    ui::Node<engine::Group> gRole{this, "gRole"};
    ui::Node<engine::Group> gHead{this, "gHead"};
    ui::OptionalNode<engine::DisplayObject> imgTitle{this, "imgTitle"};
};

// The figure picker's state, kept by its dialog.
struct FigurePicker {
    FigureNodes nodes;
    std::shared_ptr<ui::LayoutRoot> root;
    std::shared_ptr<engine::Group> grid;
    std::shared_ptr<engine::Group> shown;
    int tab = 1;
    int chosen = 0;  // cell in the open tab, 0 before the first choice
    int figureID = 0;
};

int figureOf(int tab, int cell) {
    return tab == 1 ? cell : 1000 + cell;
}

void chooseFigure(const std::shared_ptr<FigurePicker>& p, int cell) {
    if (cell == p->chosen) return;
    gMusic::playEffect("button");
    const int previous = p->chosen;
    p->chosen = cell;
    p->figureID = figureOf(p->tab, cell);
    if (p->grid)
        for (const auto& c : p->grid->children())
            if (auto* g = c->asGroup())
                if (auto frame = g->findChild("imgChosen")) frame->isVisible = c->name == "cell" + std::to_string(cell);
    auto body = userModel::createBody(p->figureID, 18, 0);
    if (!body) return;
    p->nodes.gRole->insert(body);
    body->name = "figure";
    body->xScale = body->yScale = 1.6;
    auto old = p->shown;
    p->shown = body;
    // Only the very first figure is placed at once; later ones slide, leftwards towards a later cell.
    if (!old || old->isDead()) return;
    const double dir = cell > previous ? -1 : 1;
    engine::transition::to(old, {.props = {{"x", dir * 400}}, .time = 100, .onComplete = [old] { old->removeSelf(); }});
    body->x = -dir * 400;
    engine::transition::to(body, {.props = {{"x", 0}}, .time = 100, .delay = 100});
}

// The figure stands this far below a cell's clip centre, so the clip holds its head and shoulders.
constexpr double kHeadCropDrop = 60;

void openFigureTab(const std::shared_ptr<FigurePicker>& p, int tab) {
    p->tab = tab;
    p->chosen = 0;
    if (p->grid) p->grid->removeSelf();
    p->grid = engine::display::newGroup(p->nodes.gHead.get().get());
    p->grid->name = "grid";
    std::weak_ptr<FigurePicker> weak = p;
    for (int cell = 1; cell <= 10; ++cell) {
        auto c = engine::display::newGroup(p->grid.get());
        c->name = "cell" + std::to_string(cell);
        c->xScale = c->yScale = 0.85;
        c->x = ((cell - 1) % 5) * 130;
        c->y = ((cell - 1) / 5) * 140;
        fix::newImage(c.get(), "assets/image/bg/bg166.png");
        auto clip = engine::display::newContainer(c.get(), 120, 130);
        if (auto body = userModel::createBody(figureOf(tab, cell), 18, 0)) {
            clip->insert(body);
            body->y = kHeadCropDrop;
        }
        if (auto frame = fix::newImage(c.get(), "assets/image/image9/image84.png")) {
            frame->name = "imgChosen";
            frame->isVisible = false;
        }
        gFunc::setTap(c, [weak, cell] {
            if (auto pp = weak.lock()) chooseFigure(pp, cell);
        });
    }
    chooseFigure(p, static_cast<int>(fix::random(10)));
}

// The layout's nodes the screen needs.
struct propsNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<ui::Group> gProps{this, "gProps"};
    ui::Node<ui::Group> gMaterial{this, "gMaterial"};
    ui::Node<ui::Group> gCloth{this, "gCloth"};
    ui::Node<engine::DisplayObject> imgTopBg{this, "gSceneBg/imgTopBg"};
    ui::Node<engine::Group> gDetailContent{this, "gDetailContent"};
    ui::Node<engine::Text> txtPropName{this, "gDetailContent/txtPropName"};
    ui::Node<engine::Text> txtPropNum{this, "gDetailContent/txtPropNum"};
    ui::Node<engine::Group> btnUse{this, "gDetailContent/btnUse"};
    ui::Node<ui::Button> btn{this, "gDetailContent/btnUse/btn"};
    ui::Node<ui::StrokeText> btnTip{this, "gDetailContent/btnUse/btnTip"};
    ui::Node<engine::Text> txtPropTip1{this, "gDetailContent/txtPropTip1"};
    ui::Node<engine::Text> txtEffect{this, "gDetailContent/txtEffect"};
    ui::Node<engine::Text> txtTimeTip{this, "gDetailContent/txtTimeTip"};
    ui::Node<engine::Text> txtTime{this, "gDetailContent/txtTime"};
    ui::Node<engine::Group> gPropImg{this, "gDetailContent/gPropImg"};
    ui::Node<engine::Group> gContent{this, "gContent"};
};

class propsView : public LayoutScreen<propsNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        model<propsViewModel>()->mappingEnter(enterData(params));
        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gUI::homeORmap();
        });
        timeTipText_ = nodes.txtTimeTip->text();
        const std::shared_ptr<ui::Group> groups[] = {nodes.gProps, nodes.gMaterial, nodes.gCloth};
        for (int i = 0; i < 3; ++i)
            tabs_[i] = gUI::pakTab(groups[i], {.listener = owned([this, i] { refreshContent(i + 1); })});
        red_ = fix::newImage(nodes.gMaterial.get().get(), "assets/image/other/red.png", 85, -28);
        if (red_) {
            red_->name = "imgRed";
            red_->isVisible = model<propsViewModel>()->isHadCanCompound(timelib::getCurTime());
        }
        topBgHeight_ = nodes.imgTopBg->height();
        tabs_[0]->setChecked(true);
        refreshContent(1);
    }

    void refreshContent(int tab) {
        gMusic::playEffect("button");
        common::cleanGroups(nodes.gContent, 0);
        for (int i = 0; i < 3; ++i)
            if (i != tab - 1) tabs_[i]->setChecked(false);
        nodes.gDetailContent->isVisible = tab != 2;
        nodes.imgTopBg->setHeight(topBgHeight_);
        shown_.clear();
        cells_.clear();
        clothTab_ = tab == 3;
        if (tab == 2) return buildSynthesis();
        list_ = ui::newCusScrollView({.width = kListW, .height = kListH, .horizontalScrollDisabled = true});
        list_->name = "list";
        nodes.gContent->insert(list_);
        list_->x = 375;
        list_->y = kListH / 2;
        if (tab == 1) {
            for (auto* p : userModel::getExistProps()) shown_.push_back(p->propID);
            std::stable_sort(shown_.begin(), shown_.end(),
                             [](int a, int b) { return record(a).sort < record(b).sort; });
        } else {
            for (auto* p : userModel::getClothProps()) shown_.push_back(p->propID);
            std::stable_sort(shown_.begin(), shown_.end(),
                             [](int a, int b) { return record(a).sort < record(b).sort; });
        }
        buildGrid();
        showDetail(shown_.empty() ? 0 : shown_.front());
    }

    // Items gained by a use that the list did not hold yet go after its last item.
    void refreshAndAddProps(const userModel::AwardList& fresh) {
        for (const auto& e : fresh) {
            const int id = static_cast<int>(e[1]);
            if (!userModel::data.props.contains(id)) continue;
            if (std::find(shown_.begin(), shown_.end(), id) == shown_.end()) shown_.push_back(id);
        }
        buildGrid();
    }

  private:
    static propModel::Prop& record(int propID) { return userModel::data.props[propID]; }

    void buildGrid() {
        if (!grid_ || grid_->isDead()) {
            grid_ = ui::newGroup();
            grid_->name = "grid";
            list_->insert(grid_);
        }
        common::cleanGroups(grid_, 0);
        const int n = static_cast<int>(shown_.size());
        const int cells = std::max(25, 5 * ((n + 4) / 5));
        for (int i = 0; i < cells; ++i) {
            auto cell = ui::newGroup(grid_.get());
            cell->name = "cell" + std::to_string(i + 1);
            cell->x = (i % 5) * kCell + kCell / 2;
            cell->y = (i / 5) * kCell + kCell / 2;
            if (i >= n) {
                cell->insert(gUI::createIconWithNumNotTap(std::nullopt));
                continue;
            }
            const auto& item = record(shown_[i]);
            const userModel::AwardEntry entry{2, item.propID, 0, item.number};
            // Costumes show no count; an expired one is greyed like a used-up one.
            engine::ObjectPtr icon = clothTab_ ? gUI::createIcon(entry) : gUI::createIconWithNumNotTap(entry);
            icon->name = "icon";
            cell->insert(icon);
            const bool past = clothTab_ && propsViewModel::isPast(item, timelib::getCurTime()) < 0;
            if (item.number <= 0 || past) gColor::setGray(icon.get());
            const int id = item.propID;
            auto press = ui::newPressArea(cell.get(), "btn", kCell - 10, kCell - 10, list_);
            press->_onRelease = owned([this, id](const engine::Event&) {
                gMusic::playEffect("button");
                showDetail(id);
            });
        }
        list_->setIsLocked(cells == 25, "vertical");
    }

    void showDetail(int propID) {
        common::cleanGroups(nodes.gPropImg, 0);
        if (editor_) editor_->removeSelf();
        editor_.reset();
        nodes.btnUse->x = 375;
        shownID_ = propID;
        auto& n = nodes;
        n.btnUse->isVisible = true;
        n.txtPropTip1->setText("效果：");
        n.txtTimeTip->setText(timeTipText_);
        for (const auto& o : {n.txtPropTip1.get(), n.txtEffect.get(), n.txtTimeTip.get(), n.txtTime.get()})
            o->isVisible = true;
        if (propID == 0) {
            n.txtPropName->setText("");
            n.txtPropNum->setText("");
            n.txtPropTip1->setText("");
            n.txtEffect->setText("");
            n.txtTimeTip->setText("");
            n.btnUse->isVisible = false;
            n.txtTime->setText("暂时无可使用道具");
            gColor::setColor(n.txtTime.get(), "lightWhite");
            return;
        }
        const auto& item = record(propID);
        auto icon = propModel::createIcon(propID);
        icon->name = "icon";
        n.gPropImg->insert(icon);
        n.txtPropName->setText("《" + item.name + "》");
        n.txtPropNum->setText("(数量：" + numlib::toText(item.number) + ")");
        n.txtEffect->setText(item.effect);
        if (item.isExpired == 1) {
            startCountdown(icon, propID);
        } else {
            n.txtTimeTip->isVisible = false;
            n.txtTime->isVisible = false;
        }
        setUpButton(item);
    }

    void startCountdown(const engine::ObjectPtr& icon, int propID) {
        std::weak_ptr<engine::DisplayObject> weak = icon;
        auto step = std::make_shared<std::function<void()>>();
        // The step holds itself only weakly: the timer it schedules keeps it.
        std::weak_ptr<std::function<void()>> weakStep = step;
        *step = owned([this, weak, propID, weakStep] {
            auto still = weak.lock();
            if (!still || still->isDead() || shownID_ != propID) return;
            const auto& item = record(propID);
            if (item.number <= 0) {
                nodes.txtTimeTip->isVisible = false;
                nodes.txtTime->isVisible = false;
            }
            const int64_t left = propsViewModel::isPast(item, timelib::getCurTime());
            if (left < 0) return void(nodes.txtTime->setText("已过期"));
            nodes.txtTime->setText(timelib::format(static_cast<double>(left)));
            auto self = weakStep.lock();
            if (self) timelib::after(1000, still, [self] { (*self)(); });
        });
        (*step)();
        countdown_ = step;
    }

    void setUpButton(const propModel::Prop& item) {
        auto& n = nodes;
        if (item.status == 0) return void(n.btnUse->isVisible = false);
        n.btn->isVisible = true;
        n.btnTip->isVisible = true;
        if (item.status > 0) {
            n.btnTip->setText("出售");
            n.btn->_onRelease = [](const engine::Event&) {};
        } else if (item.status == -1) {
            n.btnTip->setText("使用");
            const int id = item.propID;
            n.btn->_onRelease = owned([this, id](const engine::Event&) { use(id); });
        } else if (item.status == -2) {
            setUpCostume(item);
        } else {
            n.btnUse->isVisible = false;
        }
        const json* unlocks = modelTables::clientTable("getServantProp");
        if (unlocks && unlocks->is_object())
            if (auto it = unlocks->find(std::to_string(item.propID)); it != unlocks->end())
                if (auto sid = numText::toInt(*it)) {
                    auto s = userModel::data.servants.find(static_cast<int>(*sid));
                    if (s != userModel::data.servants.end() && s->second.isLock == 0) {
                        n.btn->isVisible = false;
                        n.btnTip->isVisible = false;
                    }
                }
    }

    void use(int propID) {
        gMusic::playEffect("button");
        const auto& item = record(propID);
        if (item.number <= 0) return void(gUI::toast("暂时未拥有此道具！"));
        if (propID == kRenameProp) return openRename(propID);
        if (propID == kFigureProp) return openFigurePicker(propID);
        if (inTable("needShowServantListProp", propID)) return openServantPicker(propID);
        if (inTable("getServantProp", propID)) return useCall(propID, 1, "", [](const json&) {});
        byCount(propID, owned([this, propID](int64_t count) {
            useCall(propID, count, "", owned([this, propID, count](const json& awards) {
                showAwards(record(propID).name, count, awards);
            }));
        }));
    }

    // One at a time, or the count dialog for five or more when the player's switch allows it.
    void byCount(int propID, std::function<void(int64_t)> then) {
        const auto& item = record(propID);
        if (userModel::sceneData.oneKeySwitch.oneKeyUseProp == 0 || item.number < 5) return then(1);
        openCountDialog(propID, std::move(then));
    }

    void useCall(int propID, int64_t count, const std::string& attach, std::function<void(const json&)> done) {
        gReq::reqUseProp({.propID = propID, .num = std::max<int64_t>(1, count), .attach = attach},
                         owned([this, propID, done](const json& awards, const userModel::AwardList& fresh) {
                             if (done) done(awards);
                             showDetail(propID);
                             refreshAndAddProps(fresh);
                             gUI::showUnLockServant(true);
                         }));
    }

    void showAwards(const std::string& name, int64_t count, const json& awards) {
        const auto kind = propsViewModel::getWindomType(awards);
        if (!kind) return;
        const auto list = userModel::toAwardList(awards);
        if (*kind == 3) return openFigureBoard(name, count, list);
        if (*kind == 2) return openAwardBox(name, count, list);
        auto effect = gUI::createAwardFullEffectFast(list);
        effect->name = "gGain";
        view()->insert(effect);
        effect->x = 375;
        effect->y = 1100;
    }

    void openCountDialog(int propID, std::function<void(int64_t)> onUse) {
        const auto& item = record(propID);
        const int64_t largest = item.number;
        auto d = gUI::openDialog({.parent = view().get(), .name = "countDialog", .maskAlpha = 0.7, .owner = owner()});
        auto* p = d->panel.get();
        frame(p, 626, 520);
        auto icon = propModel::createIconWithNum(propID);
        p->insert(icon);
        icon->x = -200;
        icon->y = -110;
        text(p, "txtName", item.name, -120, -150, 28, "coffee");
        auto effect = fix::newText({.parent = p, .text = "效果：" + item.effect, .x = -120, .y = -100, .width = 330, .fontSize = 22});
        effect->name = "txtEffect";
        effect->anchorX = 0;
        gColor::setColor(effect, "deepCoffee");
        effect->anchorY = 0;
        text(p, "txtTip", "数量：", -150, 10, 26);
        auto count = std::make_shared<int64_t>(1);
        d->keep(count);
        auto txtCount = text(p, "txtCount", "1", -70, 10, 26, "forestGreen");
        text(p, "txtMax", " / " + numlib::toText(largest), -20, 10, 26);
        auto slider = gUI::newSliderNew({.width = 360, .value = gUI::sliderFraction(1, 1, static_cast<double>(largest))});
        slider->name = "slider";
        p->insert(slider);
        slider->x = 0;
        slider->y = 80;
        std::weak_ptr<engine::Text> weakCount = txtCount;
        std::weak_ptr<gUI::Slider> weakSlider = slider;
        auto show = [count, weakCount] {
            if (auto t = weakCount.lock()) t->setText(numlib::toText(*count));
        };
        slider->listener = d->bind([count, largest, show](const gUI::SliderEvent& e) {
            const double v = std::isfinite(e.value) ? e.value : 0;
            *count = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(v * static_cast<double>(largest))), 1, largest);
            show();
        });
        auto step = [count, largest, show, weakSlider](int64_t by) {
            gMusic::playEffect("button");
            const int64_t next = *count + by;
            if (next < 1 || next > largest) return;
            *count = next;
            show();
            if (auto s = weakSlider.lock()) s->setValue(static_cast<double>(*count) / static_cast<double>(largest));
        };
        gUI::stepButton(p, "btnMinus", "-", -250, 80)->_onRelease = d->bind([step](const engine::Event&) { step(-1); });
        gUI::stepButton(p, "btnPlus", "+", 250, 80)->_onRelease = d->bind([step](const engine::Event&) { step(1); });
        std::weak_ptr<gUI::Dialog> weakD = d;
        labelButton(p, "btnUse", "使用", 0, 190)->_onRelease = d->bind([count, onUse, weakD](const engine::Event&) {
            gMusic::playEffect("button");
            const int64_t n = *count;
            if (auto dd = weakD.lock()) dd->closeNow();
            onUse(n);
        });
        auto close = closeButton(p, 280, -230);
        d->closeOn(close);
    }

    void openServantPicker(int propID) {
        auto d = gUI::openDialog({.parent = view().get(), .name = "servantPicker", .maskAlpha = 0.7, .owner = owner()});
        auto* p = d->panel.get();
        frame(p, 660, 1000);
        const auto& item = record(propID);
        auto header = text(p, "txtHeader", item.name + "x" + numlib::toText(item.number), -300, -380, 28, "coffee");
        text(p, "txtEffect", item.effect, -300, -340, 22);
        d->closeOn(closeButton(p, 300, -470));
        auto rows = ui::newCusScrollView({.width = 620, .height = 820, .horizontalScrollDisabled = true});
        rows->name = "rows";
        p->insert(rows);
        rows->y = 90;
        auto value = [propID](const servantModel::Servant& s) -> std::pair<std::string, int64_t> {
            if (propID == 27) return {"技能经验：", s.skillExp};
            if (propID == 28) return {"书籍经验：", s.bookExp};
            return {"属性：", const_cast<servantModel::Servant&>(s).getTotalAttr()};
        };
        int n = 0;
        std::weak_ptr<engine::Text> weakHeader = header;
        for (int sid : propsViewModel::getUnLockServantsBySort()) {
            const auto& s = userModel::data.servants.at(sid);
            auto row = ui::newGroup();
            row->name = "row" + std::to_string(++n);
            rows->insert(row);
            row->x = 310;
            row->y = 70 + (n - 1) * 140;
            auto head = s.createHead();
            if (head) {
                row->insert(head);
                head->x = -230;
                head->xScale = head->yScale = 0.5;
            }
            text(row.get(), "txtName", s.name, -140, -35, 26, "coffee");
            text(row.get(), "txtLevel", "等级：" + numlib::toText(s.lv), -140, 0, 22);
            const auto [label, v] = value(s);
            auto line = text(row.get(), "txtValue", label + numlib::toText(v), -140, 35, 22);
            auto shownValue = d->keep(std::make_shared<int64_t>(v));
            auto btn = labelButton(row.get(), "btn", "使用", 200, 0);
            btn->view = rows;
            std::weak_ptr<engine::Text> weakLine = line;
            std::weak_ptr<ui::Group> weakRow = row;
            btn->_onRelease = d->bind([this, propID, sid, weakLine, weakRow, weakHeader, value,
                                       shownValue](const engine::Event&) {
                gMusic::playEffect("button");
                byCount(propID, owned([this, propID, sid, weakLine, weakRow, weakHeader, value, shownValue](int64_t count) {
                    useCall(propID, count, std::to_string(sid),
                            [this, propID, sid, weakLine, weakRow, weakHeader, value, shownValue](const json& awards) {
                                const auto& item = record(propID);
                                if (auto h = weakHeader.lock()) h->setText(item.name + "x" + numlib::toText(item.number));
                                auto r = weakRow.lock();
                                if (!r) return;
                                auto gain = gUI::createAwardFullEffectFast(userModel::toAwardList(awards));
                                gain->name = "gGain";
                                r->insert(gain);
                                if (auto l = weakLine.lock()) {
                                    const auto [label, v] = value(userModel::data.servants.at(sid));
                                    const double from = *shownValue;
                                    *shownValue = v;
                                    // The value counts up from what the row showed, in whole numbers.
                                    animations::changeValue(l, {.fromValue = from,
                                                                .toValue = static_cast<double>(v),
                                                                .time = 500,
                                                                .onChange = [weakLine, label](const animations::ValueEvent& e) {
                                                                    if (auto t = weakLine.lock())
                                                                        t->setText(label + numlib::toText(static_cast<int64_t>(std::llround(e.value))));
                                                                }});
                                }
                            });
                }));
            });
        }
    }

    // A result popup with its sound: it remembers the channel and stops it when it goes.
    std::shared_ptr<gUI::Dialog> openWithSound(gUI::DialogOptions options) {
        const auto channel = gMusic::playEffect("up_bgm");
        options.parent = view().get();
        options.closeSound = "";
        options.owner = owner();
        options.onClose = [channel] { gMusic::stopChannel(channel); };
        return gUI::openDialog(options);
    }

    void openAwardBox(const std::string& name, int64_t count, const userModel::AwardList& awards) {
        auto d = openWithSound({.name = "awardBox", .maskAlpha = 0.7, .maskCloses = true});
        const int size = static_cast<int>(awards.size());
        const double h = 320 + 150 * ((size - 1) / 4);
        auto* p = d->panel.get();
        frame(p, 600, h);
        auto title = text(p, "txtTitle", "共使用" + numlib::toText(count) + "个" + name, 0, -h / 2 + 60, 28, "yellow");
        title->anchorX = 0.5;
        if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
            burst->name = "gParticle";
            p->insert(burst);
            burst->y = title->y;
        }
        const int perRow = 4;
        for (int i = 0; i < size; ++i) {
            const int inRow = std::min(perRow, size - (i / perRow) * perRow);
            const double gap = 50, w = 100;
            const double rowW = inRow * w + (inRow - 1) * gap;
            auto icon = gUI::createIconWithNum(awards[i]);
            icon->name = "icon" + std::to_string(i + 1);
            p->insert(icon);
            icon->x = -rowW / 2 + w / 2 + (i % perRow) * (w + gap);
            icon->y = -h / 2 + 170 + (i / perRow) * 150;
        }
    }

    void openFigureBoard(const std::string& name, int64_t count, const userModel::AwardList& awards) {
        auto d = openWithSound({.name = "figureBoard", .maskAlpha = 1, .popIn = false});
        auto* p = d->panel.get();
        fix::newImage(p, "assets/image/title/title182.png", 0, -560);
        text(p, "txtTitle", "共使用" + numlib::toText(count) + "个" + name, 0, -490, 28, "yellow")->anchorX = 0.5;
        // One card per servant or wife, in the order they first appear.
        std::vector<std::vector<userModel::AwardEntry>> groups;
        for (const auto& e : awards) {
            auto it = std::find_if(groups.begin(), groups.end(), [&e](const auto& g) { return g.front()[1] == e[1]; });
            if (it == groups.end())
                groups.push_back({e});
            else
                it->push_back(e);
        }
        auto list = ui::newCusScrollView({.width = 700, .height = 960, .horizontalScrollDisabled = true});
        list->name = "cards";
        p->insert(list);
        list->y = 40;
        constexpr double kCardW = 330, kCardH = 520;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const auto& g = groups[i];
            auto card = ui::newGroup(list.get());
            card->name = "card" + std::to_string(i + 1);
            card->x = (i % 2) * (kCardW + 20) + kCardW / 2 + 10;
            card->y = (i / 2) * (kCardH + 20) + kCardH / 2;
            const int64_t kind = g.front()[0];
            const int id = static_cast<int>(g.front()[1]);
            fix::newImage(card.get(), kind == 3 ? "assets/image/props/servantCard.png" : "assets/image/props/wifeCard.png")
                ->name = "imgBg";
            engine::ObjectPtr figure;
            if (kind == 3) figure = servantModel::createFullBody(id);
            if (kind == 4) figure = wifeModel::createFullBody(id);
            if (figure) {
                figure->name = "figure";
                card->insert(figure);
                figure->y = -60;
                figure->xScale = figure->yScale = 0.5;
            }
            for (std::size_t j = 0; j < g.size(); ++j) {
                const double y = kCardH / 2 - 40 - static_cast<double>(g.size() - 1 - j) * 34;
                auto label = text(card.get(), "txtName" + std::to_string(j + 1), userModel::getFormatName(g[j]), -10, y, 24,
                                  "color3");
                label->anchorX = 1;
                text(card.get(), "txtAmount" + std::to_string(j + 1), "+" + numlib::toText(g[j][3]), -10, y, 24, "green");
            }
        }
        // The first tap lands only after the board has stood for a moment.
        // A tap anywhere dismisses the board once it has stood for 50 ms; a drag still scrolls the cards.
        std::weak_ptr<gUI::Dialog> weakD = d;
        std::weak_ptr<ui::CusScrollView> weakList = list;
        timelib::after(50, d->owner(), [weakD, weakList] {
            auto dd = weakD.lock();
            if (!dd) return;
            auto area = ui::newPressArea(dd->panel.get(), "btnDismiss", 750, 1334, weakList.lock());
            area->_onRelease = dd->bind([weakD](const engine::Event&) {
                if (auto open = weakD.lock()) open->closeNow();
            });
        });
    }

    // ---- Rename and figure ----

    void openRename(int propID) {
        auto d = gUI::openDialog({.parent = view().get(), .name = "renameBox", .maskAlpha = 0.8, .owner = owner()});
        auto n = d->keep(std::make_shared<RenameNodes>());
        ui::load(d->panel.get(), "assets/json/default/renameBox.json", *n);
        auto field = ui::newInputField({.width = 400,
                                        .height = 55,
                                        .text = userModel::data.nickName,
                                        .textColor = *gColor::getColor("lightWhite"),
                                        .holder = "请输入昵称",
                                        .align = "center",
                                        .size = 30});
        field->name = "txtName";
        d->panel->insert(field);
        field->y = n->imgInputBg->y;
        std::weak_ptr<ui::InputField> weakField = field;
        std::weak_ptr<gUI::Dialog> weakD = d;
        n->btnCancel->_onRelease = d->bind([weakD](const engine::Event&) {
            engine::widget::setKeyboardFocus(nullptr);
            if (auto dd = weakD.lock()) dd->close();
        });
        n->btnOk->_onRelease = d->bind(owned([this, propID, weakField, weakD](const engine::Event&) {
            gMusic::playEffect("button");
            engine::widget::setKeyboardFocus(nullptr);
            auto f = weakField.lock();
            auto dd = weakD.lock();
            if (!f || !dd) return;
            const std::string name = f->text();
            if (auto refusal = userModel::checkNickName(name))
                return void(gUI::showTextOption({.texts = {*refusal}, .showType = 2}));
            dd->closeNow();
            if (name == userModel::data.nickName) return;
            useCall(propID, 1, name, [name](const json&) {
                userModel::data.nickName = name;
                gUI::toast("改名成功！");
            });
        }));
    }

    // The figure picker over the bag: ten male and ten female figures; onPick hears the chosen one.
    std::shared_ptr<gUI::Dialog> createRole(std::function<void(int)> onPick) {
        auto d = gUI::openDialog({.parent = view().get(), .name = "figurePicker", .maskAlpha = 0.5, .popIn = false,
                                  .owner = owner()});
        auto p = d->keep(std::make_shared<FigurePicker>());
        p->root = ui::load(d->panel.get(), "assets/json/roleCreateView.json", p->nodes);
        p->nodes.btnCreate->isVisible = false;
        p->nodes.btnRandomName->isVisible = false;
        p->nodes.imgInputBg->isVisible = false;
        if (p->nodes.imgTitle) {
            const auto& old = p->nodes.imgTitle.get();
            old->isVisible = false;
            if (auto title = fix::newImage(p->root.get(), "assets/image/title/title181.png", old->x, old->y))
                title->name = "imgPickerTitle";
        }
        std::weak_ptr<FigurePicker> weak = p;
        for (int i = 1; i <= 2; ++i) {
            auto tab = engine::display::newGroup(p->root.get());
            tab->name = "tab" + std::to_string(i);
            tab->x = -300;
            tab->y = -420 + (i - 1) * 130;
            fix::newImage(tab.get(), i == 1 ? "assets/image/button/btn80_over.png" : "assets/image/button/btn81_over.png");
            gFunc::setTap(tab, [weak, i] {
                gMusic::playEffect("button");
                if (auto pp = weak.lock()) openFigureTab(pp, i);
            });
        }
        const auto& at = p->nodes.btnCreate.get();
        auto confirm = labelButton(p->root.get(), "btnConfirm", "确定", at->x, at->y);
        confirm->_onRelease = d->bind([weak, onPick](const engine::Event&) {
            gMusic::playEffect("button");
            if (auto pp = weak.lock(); pp && onPick) onPick(pp->figureID);
        });
        d->closeOn(closeButton(p->root.get(), 320, -600));
        openFigureTab(p, 1);
        return d;
    }

    void openFigurePicker(int propID) {
        auto picker = std::make_shared<std::weak_ptr<gUI::Dialog>>();
        *picker = createRole(owned([this, propID, picker](int figure) {
            if (figure == userModel::data.figureID) return void(gUI::toast("请大人选择其他形象！"));
            useCall(propID, 1, std::to_string(figure), [figure, picker](const json&) {
                userModel::data.figureID = figure;
                gUI::toast("形象切换成功！");
                if (auto d = picker->lock()) d->closeNow();
            });
        }));
    }

    // ---- Synthesis ----

    struct RecipeCell {
        json recipe;
        std::weak_ptr<engine::DisplayObject> glow;
    };

    void buildSynthesis() {
        nodes.imgTopBg->setHeight(topBgHeight_ + 200);
        auto list = ui::newCusScrollView({.width = kListW, .height = kListH, .horizontalScrollDisabled = true});
        list->name = "list";
        nodes.gContent->insert(list);
        list->x = 375;
        list->y = kListH / 2;
        const auto recipes = propsViewModel::getCompoundConfig(timelib::getCurTime());
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            const auto& recipe = recipes[i];
            const json* pf = modelTables::field(&recipe, "productFormat");
            const auto product = pf ? userModel::toAwardEntry(*pf) : std::nullopt;
            if (!product) continue;
            auto cell = ui::newGroup(list.get());
            cell->name = "recipe" + std::to_string(i + 1);
            cell->x = (i % 3) * kRecipeW + kRecipeW / 2;
            cell->y = (i / 3) * kRecipeH + kRecipeH / 2;
            fix::newImage(cell.get(), "assets/image/props/mixCell.png")->name = "imgBg";
            text(cell.get(), "txtName", userModel::getFormatName(*product), 0, -92, 24, "lightYellow")->anchorX = 0.5;
            if (propsViewModel::isOpenLimit(recipe, timelib::getCurTime()))
                if (auto tag = fix::newImage(cell.get(), "assets/image/props/limitTag.png", -80, -92)) tag->name = "imgLimit";
            auto icon = gUI::createIconWithNum(*product, true);
            icon->name = "icon";
            cell->insert(icon);
            icon->y = -22;
            if (icon->txtNum) icon->txtNum->isVisible = false;
            auto glow = fix::newImage(cell.get(), "assets/image/props/mixLight.png", 0, 72);
            if (glow) {
                glow->name = "imgLight";
                animations::breathingAlpha(glow, {.showAlpha = 0.8, .hideAlpha = 0.1, .time = 800});
            }
            auto btn = gUI::createCommonButtonNew({.text = "合成", .width = 160.0, .height = 60.0, .btnType = 117,
                                                   .parent = cell.get()});
            btn->name = "gMix";
            btn->btn->name = "btnMix";
            btn->y = 72;
            btn->btn->view = list;
            btn->btn->_onRelease = owned([this, recipe](const engine::Event&) {
                gMusic::playEffect("button");
                openSynthesis(recipe);
            });
            cells_.push_back({recipe, glow});
        }
        refreshLights();
    }

    void refreshLights() {
        auto m = model<propsViewModel>();
        for (const auto& c : cells_)
            if (auto g = c.glow.lock()) g->isVisible = m->isCanCompound(c.recipe);
        if (red_) red_->isVisible = m->isHadCanCompound(timelib::getCurTime());
    }

    void openSynthesis(const json& recipe) {
        const json* pf = modelTables::field(&recipe, "productFormat");
        const auto product = pf ? userModel::toAwardEntry(*pf) : std::nullopt;
        if (!product) return;
        auto d = gUI::openDialog({.parent = view().get(), .name = "mixDialog", .maskAlpha = 0.7, .owner = owner()});
        auto* p = d->panel.get();
        frame(p, 626, 640);
        auto icon = gUI::createIconWithNum(*product, true);
        icon->name = "icon";
        p->insert(icon);
        icon->x = -200;
        icon->y = -170;
        text(p, "txtName", userModel::getFormatName(*product), -120, -205, 28, "coffee");
        const int64_t end = modelTables::intField(&recipe, "aEnd").value_or(0);
        if (propsViewModel::isOpenLimit(recipe, timelib::getCurTime())) {
            auto left = text(p, "txtLeft", "", -120, -168, 24, "red");
            std::weak_ptr<engine::Text> weakLeft = left;
            auto id = std::make_shared<engine::timer::TimerId>();
            auto tick = [weakLeft, end, id] {
                const int64_t remain = std::max<int64_t>(0, end - timelib::getCurTime());
                if (auto t = weakLeft.lock()) t->setText(timelib::format(static_cast<double>(remain)));
                if (remain == 0 && *id) engine::timer::cancel(*id);
            };
            tick();
            *id = timelib::every(1000, d->owner(), [tick](const engine::timer::TimerEvent&) { tick(); });
        }
        const auto lines = common::uWidth(propsViewModel::itemExplain(*product), 380, 24);
        text(p, "txtEffect", "效果：" + (lines.empty() ? std::string() : lines[0]) + (lines.size() > 1 ? "..." : ""),
             -120, -130, 24);
        text(p, "txtMaterialTip", "合成材料：", -270, -80, 24, "coffee");
        auto materials = ui::newGroup(p);
        materials->name = "gMaterials";
        auto exhausted = d->keep(std::make_shared<bool>(false));
        const auto need = userModel::toAwardList(modelTables::field(&recipe, "materialFormat")
                                                     ? *modelTables::field(&recipe, "materialFormat")
                                                     : json::array());
        const int64_t maxTimes = modelTables::intField(&recipe, "maxTimes").value_or(0);
        const int64_t mixID = modelTables::intField(&recipe, "mixID").value_or(0);
        std::weak_ptr<ui::Group> weakMaterials = materials;
        auto refresh = [this, weakMaterials, need, maxTimes, mixID, exhausted] {
            auto g = weakMaterials.lock();
            if (!g) return;
            common::cleanGroups(g, 0);
            for (std::size_t j = 0; j < need.size(); ++j) {
                const auto& e = need[j];
                auto ic = gUI::createIconWithNum(e, true);
                ic->name = "icon" + std::to_string(j + 1);
                g->insert(ic);
                ic->x = -180 + static_cast<double>(j % 3) * 180;
                ic->y = -20 + static_cast<double>(j / 3) * 150;
                if (ic->txtNum) ic->txtNum->isVisible = false;
                const int64_t owned = userModel::getCurNumber(e);
                auto count = text(g.get(), "txtCount" + std::to_string(j + 1),
                                  "(" + numlib::Y(owned) + "/" + numlib::toText(e[3]) + ")", ic->x, ic->y + 65, 22,
                                  e[3] <= owned ? "forestGreen" : "red");
                count->anchorX = 0.5;
            }
            if (maxTimes <= 0) return;
            const int64_t done = model<propsViewModel>()->getHadCompoundTimes(mixID);
            *exhausted = done >= maxTimes;
            const double y = -20 + static_cast<double>((need.size() + 2) / 3) * 150;
            text(g.get(), "txtLimitTip", "合成上限：", -270, y, 24, "black");
            text(g.get(), "txtLimit", numlib::toText(std::max<int64_t>(0, maxTimes - done)) + "/" + numlib::toText(maxTimes),
                 -150, y, 24, *exhausted ? "red" : "black");
        };
        refresh();
        auto btn = labelButton(p, "btnMix", "合成", 0, 250);
        std::weak_ptr<ui::Button> weakBtn = btn;
        const userModel::AwardEntry got = *product;
        btn->_onRelease = d->bind(owned([this, recipe, exhausted, refresh, weakBtn, got,
                                         weakD = std::weak_ptr<gUI::Dialog>(d)](const engine::Event&) {
            gMusic::playEffect("button");
            if (*exhausted) return void(gUI::toast("已达合成上限！"));
            auto dd = weakD.lock();
            if (!dd) return;
            model<propsViewModel>()->reqCompound(
                recipe, dd->bind(owned([this, refresh, weakBtn, got, weakD](const gNet::Reply*) {
                    refresh();
                    auto open = weakD.lock();
                    auto b = weakBtn.lock();
                    if (open && b) {
                        auto gain = gUI::createAwardFullEffect({got});
                        gain->name = "gGain";
                        open->panel->insert(gain);
                        gain->x = b->x;
                        gain->y = b->y - 60;
                    }
                    refreshLights();
                })));
        }));
        d->closeOn(closeButton(p, 280, -290));
    }

    // ---- Costumes ----

    void setUpCostume(const propModel::Prop& item) {
        auto& n = nodes;
        n.btn->isVisible = true;
        n.btnTip->isVisible = true;
        n.btnTip->setText("穿戴");
        n.txtPropNum->setText("");
        const bool past = propsViewModel::isPast(item, timelib::getCurTime()) < 0;
        if (item.number <= 0 || past) n.btnUse->isVisible = false;
        const int id = item.propID;
        const bool worn = id == userModel::data.huaAnFigureID || id == userModel::data.honorID;
        if (worn) n.btnTip->setText("卸下");
        n.btn->_onRelease = owned([this, id, worn](const engine::Event&) { wear(id, worn); });
        if (!userModel::isHonorSay(id) || item.number <= 0) return;
        auto editor = gUI::createCommonButtonNew({.text = "编辑宣言", .width = 200.0, .height = 64.0, .btnType = 117,
                                                  .parent = n.gDetailContent.get().get()});
        editor->name = "gEditorButton";
        editor->btn->name = "btn";
        n.btnUse->x = 375 - 115;
        editor->x = 375 + 115;
        editor->y = n.btnUse->y;
        editor->isVisible = !past;
        editor->btn->_onRelease = owned([this, id](const engine::Event&) {
            gMusic::playEffect("button");
            openDeclare(id);
        });
        editor_ = editor;
    }

    void wear(int id, bool worn) {
        gMusic::playEffect("button");
        const int64_t before = userModel::data.honorID;
        useCall(id, 1, "", owned([this, id, worn, before](const json&) {
            if (worn && id == kStewardCostume) {
                gUI::toast("华安换装成功！");
                userModel::data.huaAnFigureID = 0;
                gUI::toast("时装已卸下！");
            } else if (worn) {
                gUI::toast("时装已卸下！");
            } else if (id == kStewardCostume) {
                gUI::toast("华安换装成功！");
                userModel::data.huaAnFigureID = kStewardCostume;
            } else {
                costumeShow(id, before);
            }
        }));
    }

    void costumeShow(int id, int64_t before) {
        auto show = ui::newGroup(view().get());
        show->name = "costumeShow";
        auto mask = ui::newPressArea(show.get(), "showMask", 750, 1334, {});
        mask->x = 375;
        mask->y = 667;
        std::weak_ptr<ui::Group> weakShow = show;
        mask->_onRelease = [weakShow](const engine::Event&) {
            gMusic::playEffect("button");
            if (auto s = weakShow.lock()) s->removeSelf();
        };
        fix::newImage(show.get(), "assets/image/user/palace/showBg.png", 375, 667);
        if (auto halo = fix::newImage(show.get(), "assets/image/user/palace/halo.png", 375, 560))
            animations::circle(halo, {.time = 50000});
        if (auto banner = fix::newImage(show.get(), "assets/image/user/palace/banner.png", 375, 180)) animations::seal(banner);
        const auto& u = userModel::data;
        auto mark = ui::newGroup(show.get());
        mark->name = "gPrevious";
        mark->x = 375;
        mark->y = 330;
        if (before == 0) {
            fix::newImage(mark.get(), "assets/image/office/sealBg.png");
            fix::newImage(mark.get(), "assets/image/office/name1/" + std::to_string(u.officeLV) + ".png");
        } else {
            fix::newImage(mark.get(), "assets/image/user/palace/title/" + std::to_string(before) + ".png");
        }
        engine::transition::to(mark, {.props = {{"alpha", 0}}, .time = 1000});
        auto oldLook = userModel::createBody(u.figureID, u.officeLV, before);
        auto newLook = userModel::createBody(u.figureID, u.officeLV, id);
        for (const auto& look : {oldLook, newLook}) {
            if (!look) continue;
            show->insert(look);
            look->x = 375;
            look->y = 600;
            look->xScale = look->yScale = 0.8;
        }
        if (newLook) {
            newLook->name = "gNewLook";
            newLook->alpha = 0;
            engine::transition::to(newLook, {.props = {{"alpha", 1}}, .time = 1000, .delay = 1000});
        }
        if (oldLook) engine::transition::to(oldLook, {.props = {{"alpha", 0}}, .time = 1000, .delay = 1000});
        auto scroll = ui::newGroup(show.get());
        scroll->name = "gScroll";
        scroll->y = 1040;
        fix::newImage(scroll.get(), "assets/image/user/palace/scroll.png", 375, 40);
        text(scroll.get(), "txtName", "成功换装【" + withoutWord(record(id).name, "委任状") + "】", 375, 10, 28, "deepCoffee")
            ->anchorX = 0.5;
        auto left = text(scroll.get(), "txtLeft", "", 375, 60, 24, "deepCoffee");
        left->anchorX = 0.5;
        // The scroll unrolls: a cover slides off it towards the far side, its rod at the cover's edge.
        auto cover = engine::display::newRect(0, 0, 620, 150);
        cover->setFillColor(0.165, 0.102, 0.063);
        cover->name = "imgCover";
        scroll->insert(cover);
        cover->x = 375;
        cover->y = 40;
        engine::transition::to(cover, {.props = {{"x", 375 + 620}}, .time = 1000});
        if (auto rod = fix::newImage(scroll.get(), "assets/image/user/palace/rod.png", 375 - 310, 40)) {
            rod->name = "imgRod";
            engine::transition::to(rod, {.props = {{"x", 375 + 310}}, .time = 1000});
        }
        std::weak_ptr<engine::Text> weakLeft = left;
        auto tick = [weakLeft, id] {
            const int64_t remain = propsViewModel::isPast(record(id), timelib::getCurTime());
            if (auto t = weakLeft.lock()) t->setText("有效期：" + timelib::format(static_cast<double>(std::max<int64_t>(0, remain))));
        };
        tick();
        timelib::every(1000, show, [tick](const engine::timer::TimerEvent&) { tick(); });
        timelib::after(1000, show, [weakShow, id] {
            auto s = weakShow.lock();
            if (!s) return;
            if (auto title = fix::newImage(s.get(), "assets/image/user/palace/title/" + std::to_string(id) + ".png", 375, 330)) {
                title->name = "imgTitle";
                animations::seal(title);
            }
        });
    }

    void openDeclare(int propID) {
        auto d = gUI::openDialog({.parent = view().get(), .name = "declareEditor", .maskAlpha = 0.7, .owner = owner()});
        auto box = gUI::createCommonBox(620, 460);
        d->panel->insert(box->root);
        box->root->x = box->root->y = 0;
        box->root->name = "box";
        auto* p = d->panel.get();
        text(p, "txtTip", "请输入王爷宣言", 0, -150, 28, "deepCoffee")->anchorX = 0.5;
        std::string held;
        if (const auto& cache = userModel::sceneData.propSceneEnterData)
            if (auto it = cache->decl.find(propID); it != cache->decl.end()) held = it->second;
        auto bg = engine::display::newRect(0, 0, 520, 170);
        bg->setFillColor(0.25, 0.16, 0.1);
        p->insert(bg);
        bg->y = -10;
        auto field = ui::newInputField({.width = 500,
                                        .height = 160,
                                        .text = held,
                                        .textColor = {1, 1, 1, 1},
                                        .holder = "点击编辑本文，40字以内",
                                        .holderColor = {0.85, 0.8, 0.7, 1},
                                        .align = "center",
                                        .size = 26,
                                        .isMultiText = true});
        field->name = "txtInput";
        p->insert(field);
        field->y = -10;
        std::weak_ptr<ui::InputField> weakField = field;
        auto ok = gUI::createCommonButton({.text = "确定", .btnType = 36, .parent = p});
        ok->name = "gOk";
        ok->btn->name = "btnOk";
        ok->y = 150;
        ok->btn->_onRelease = d->bind(owned([this, propID, weakField, weakD = std::weak_ptr<gUI::Dialog>(d)](
                                                const engine::Event&) {
            gMusic::playEffect("button");
            engine::widget::setKeyboardFocus(nullptr);
            auto f = weakField.lock();
            auto dd = weakD.lock();
            if (!f || !dd) return;
            model<propsViewModel>()->reqEditDeclare(propID, f->text(), dd->bind([weakD](const gNet::Reply*) {
                gMusic::playEffect("button");
                if (auto open = weakD.lock()) open->closeNow();
                gUI::toast("宣言编辑成功！");
            }));
        }));
        if (auto close = box->root->find("btnClose"))
            d->closeOn(close, [] { engine::widget::setKeyboardFocus(nullptr); });
        // A tap beside the box only takes the keyboard away.
        d->mask->addEventListener("tap", [](engine::Event&) {
            engine::widget::setKeyboardFocus(nullptr);
            return true;
        });
    }

    std::shared_ptr<gUI::Tab> tabs_[3];
    std::shared_ptr<ui::CusScrollView> list_;
    std::shared_ptr<ui::Group> grid_;
    std::vector<int> shown_;
    int shownID_ = 0;
    std::string timeTipText_;
    std::shared_ptr<std::function<void()>> countdown_;
    std::vector<RecipeCell> cells_;
    std::shared_ptr<engine::Image> red_;
    std::shared_ptr<gUI::CommonButton> editor_;
    double topBgHeight_ = 0;
    bool clothTab_ = false;
};

REGISTER_SCREEN("home.propsView", propsView, propsViewModel, .layout = kLayout, .enter = "050102");

}  // namespace scene::home
