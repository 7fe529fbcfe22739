/*
 * Turns award entries of four numbers (kind, id, sub, amount) into icons, labelled tiles, detail
 * popups, rising gain lines and item-cost dialogs. The kind picks the branch: 1 is a baseAttr
 * resource, 2 a prop, 3 a servant gain and 4 a wife gain. Tiles build on the bare icon, and a tap
 * on one opens a popup that draws its own icon from the same entry. Gain lines are played one
 * after another by timers tied to the returned group, so the sequence ends with that group. The
 * older and newer looks of popups and dialogs share their data and differ in artwork and layout.
 */
#include "gamelib/gUI_icons.h"

#include <algorithm>

#include "engine/core/Loop.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/propIcon.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "ui/nodes.h"
#include "util/numlib.h"

namespace gUI {
namespace {

constexpr const char* kEmptyFrame = "assets/image/box/box7.png";
constexpr const char* kHighlight = "assets/image/props/light_mask.png";

// Identifiers come from replies and tables: only their decimal form becomes part of a path.
std::string idPath(const char* folder, int64_t id) {
    return std::string(folder) + std::to_string(id) + ".png";
}

engine::ObjectPtr image(engine::Group* parent, const std::string& path) {
    return fix::newImage(parent, path);
}

// Last resort of the icon builders: if even the frame image cannot be loaded, an empty group
// stands in, so callers still get an object to insert and position.
engine::ObjectPtr emptyFrame() {
    if (auto img = image(nullptr, kEmptyFrame)) return img;
    return engine::display::newGroup(nullptr);
}

// True for a kind 3 entry whose sub has a row in servantPropsIndex. Such entries are shown by
// their format name alone, so iconLabel and createAwardEffect both ask here before adding an
// amount.
bool isAttributeItem(const AwardEntry& a) {
    return a[0] == 3 && modelTables::clientRow("servantPropsIndex", a[2]) != nullptr;
}

std::string baseName(int64_t id) {
    return modelTables::textField(modelTables::clientRow("baseAttr", id), "name");
}

}  // namespace

// Picks the picture by kind. No award, an unknown kind and a kind 4 entry with id 0 all give the
// empty frame.
engine::ObjectPtr createIcon(const std::optional<AwardEntry>& award) {
    if (!award) return emptyFrame();
    const auto& [kind, id, sub, amount] = *award;
    if (kind == 1) {
        auto group = engine::display::newGroup(nullptr);
        // The fallback frame goes into the same group, so a resource without a picture still gets
        // the highlight on top.
        if (!image(group.get(), idPath("assets/image/props/res/", id))) image(group.get(), kEmptyFrame);
        if (auto light = image(group.get(), kHighlight)) {
            light->x = 1;
            light->y = -7;
        }
        return group;
    }
    if (kind == 2) return propModel::createIcon(static_cast<int>(id));
    // A kind 3 entry with id 0 names no particular servant. Sub 11 and 12 have pictures of their
    // own; any other sub, or a missing file, ends in the empty frame. This test must stay ahead of
    // the general kind 3 case below, which would look up a head icon for id 0.
    if (kind == 3 && id == 0) {
        if (sub == 11 || sub == 12)
            if (auto img = image(nullptr, idPath("assets/image/props/servant_prop/", sub))) return img;
        return emptyFrame();
    }
    if (kind == 3) return servantModel::createHeadIcon(static_cast<int>(id));
    if (kind == 4 && id != 0) return wifeModel::createHeadIcon(static_cast<int>(id));
    return emptyFrame();
}

// Builds the small symbol used in gain lines. Unlike createIcon it draws kind 3 as text, and kind
// 4 falls through to the empty frame. A resource without a picture becomes its outlined name.
engine::ObjectPtr createAwardIcon(const std::optional<AwardEntry>& award, double size) {
    engine::ObjectPtr symbol;
    bool isText = false;
    if (award && (*award)[0] == 1) {
        symbol = image(nullptr, idPath("assets/image/res/", (*award)[1]));
        if (symbol) {
            symbol->xScale = symbol->yScale = 0.8;
        } else {
            symbol = gUI::outlined(nullptr, {.text = baseName((*award)[1]), .size = 40, .anchorX = 0.5},
                                   {.outline = "000000", .offset = 2});
            isText = true;
        }
    } else if (award && (*award)[0] == 2) {
        symbol = propModel::createIcon(static_cast<int>((*award)[1]));
    } else if (award && (*award)[0] == 3) {
        symbol =
            gUI::outlined(nullptr, {.text = userModel::getFormatName(*award), .size = 40, .anchorX = 0.5},
                          {.outline = "000000", .offset = 2});
        isText = true;
    } else {
        symbol = emptyFrame();
    }
    // Text keeps its font size of 40 and ignores the size argument; only pictures are fitted.
    if (isText) return symbol;
    const double larger = std::max(ui::widthOf(*symbol), ui::heightOf(*symbol));
    if (larger <= 0) return symbol;
    // Fits the longer side and keeps the proportions: a 200 by 100 picture with size 70 gives k =
    // 0.35, so its measures become 70 by 35.
    const double k = size / larger;
    // Images are resized through their width and height, while other objects, such as groups, are
    // scaled. The scale is multiplied rather than set, so one that the symbol already carries is
    // kept.
    if (auto* img = dynamic_cast<engine::Image*>(symbol.get())) {
        img->setWidth(img->width() * k);
        img->setHeight(img->height() * k);
    } else {
        symbol->xScale *= k;
        symbol->yScale *= k;
    }
    return symbol;
}

// Kind 3 puts the format name in front of the amount, except for attribute items, which show the
// name only. The other kinds show just the amount.
std::string iconLabel(const AwardEntry& award) {
    const std::string amount = numlib::YW(award[3]);
    if (award[0] != 3) return amount;
    if (isAttributeItem(award)) return userModel::getFormatName(award);
    return userModel::getFormatName(award) + amount;
}

// Builds the tile on the stage, and the caller then inserts it where it belongs. Everything is
// placed from the icon's measured bounds, so the icon must be in the group before the label and
// strip are made, and the group must not be moved until then.
std::shared_ptr<IconGroup> createIconWithNumNotTap(const std::optional<AwardEntry>& award) {
    auto group = std::make_shared<IconGroup>();
    engine::stage()->insert(group);
    group->icon = createIcon(award);
    group->insert(group->icon);
    if (!award) {
        // With no award the label is an empty group, so txtNum is set on this path too and code
        // that hides or moves it needs no special case.
        group->txtNum = engine::display::newGroup(group.get());
        return group;
    }
    // The group is still at the stage's origin, so the icon's content bounds are its local ones.
    const engine::Bounds b = group->icon->contentBounds();
    const double w = b.width(), h = b.height();
    if ((*award)[0] == 3) {
        // A dark band behind the text of kind 3. For an icon 100 high it is 20 high and centred 13
        // above the bottom edge, so it ends 3 above that edge; it is 10 narrower than the icon.
        // For other kinds imgBgRect is not set here.
        auto strip =
            engine::display::newRect(group.get(), b.center().x, b.yMax - 3 - h * 0.1, w - 10, h * 0.2);
        strip->setFillColor(0, 0, 0);
        strip->alpha = 0.9;
        group->imgBgRect = strip;
    }
    auto label = fix::newText({.parent = group.get(), .text = iconLabel(*award), .fontSize = 26});
    label->anchorX = 1;
    label->anchorY = 1;
    label->x = b.xMax - 6;
    label->y = b.yMax - 4;
    // A label wider than the icon is shrunk on both axes until it is 20 narrower than the icon:
    // with w = 100 and a label of 160 the scale is 0.5, which shows it 80 wide. Its bottom right
    // corner is the anchor, so it shrinks towards that corner.
    if (label->width() > w) label->xScale = label->yScale = (w - 20) / label->width();
    label->name = "txtNum";
    group->txtNum = label;
    return group;
}

// Adds the tap to the plain tile. isNew chooses the popup's look for resources and props only;
// servant and wife popups have a single look.
std::shared_ptr<IconGroup> createIconWithNum(const std::optional<AwardEntry>& award, bool isNew) {
    auto group = createIconWithNumNotTap(award);
    IconGroup* raw = group.get();
    const auto entry = award;
    // The handler belongs to the group, so it holds the group by raw pointer; a shared pointer
    // would make the group own itself. The entry is copied, because the caller's award may be gone
    // by the time of the tap.
    group->addEventListener("tap", [raw, entry, isNew](engine::Event&) {
        detail::playButton();
        // isEnabled is read at each tap, so a tile can be switched off after it was built. A
        // disabled or empty tile answers false and leaves the tap unhandled, while an enabled one
        // answers true even if its kind has no popup.
        if (!raw->isEnabled || !entry) return false;
        switch ((*entry)[0]) {
            case 1:
                createResourceDetail(*entry, isNew);
                break;
            case 2:
                createPropDetail(*entry, isNew);
                break;
            case 3:
                createServantDetail(*entry);
                break;
            case 4:
                createWifeDetail(*entry);
                break;
            default:
                break;
        }
        return true;
    });
    return group;
}

// ---- Detail popups ----

namespace {

struct DetailTexts {
    std::string title, effect;
};

// Each member registers under the name of a node in the layout, and ui::load fills them in.
struct DetailBoxNodes : ui::Nodes {
    ui::Node<engine::Text> txtPropName{this, "txtPropName"};
    ui::Node<engine::Text> txtEffect{this, "txtEffect"};
    ui::Node<> imgClose{this, "imgClose"};
    ui::Node<engine::Group> gIcon{this, "gIcon"};
};

// The layout must be loaded before any node is used, since the handles are filled only then. The
// icon is anchored by its bottom left corner at the origin of gIcon.
void openOlderDetail(const DetailTexts& texts, engine::ObjectPtr icon) {
    auto dialog = openDialog();
    DetailBoxNodes nodes;
    ui::load(dialog->panel.get(), "assets/json/common/propDetailBox.json", nodes);
    nodes.txtPropName->setText(texts.title);
    nodes.txtEffect->setText(texts.effect);
    icon->anchorX = 0;
    icon->anchorY = 1;
    ui::setAnchor(icon, 0, 1);
    nodes.gIcon->insert(icon);
    dialog->closeOn(nodes.imgClose);
}

// Lays the box out in code instead of loading a layout. Pieces go in from back to front: panels
// and borders, title, the well, the icon, then texts and the close button. Keep that order when
// adding a piece, or it may be covered.
void openNewerDetail(const DetailTexts& texts, engine::ObjectPtr icon) {
    auto dialog = openDialog();
    const auto& panel = dialog->panel;
    ui::newSprite9Image({.path = "assets/image/image9/sz_image/image177.png",
                         .width = 700.0,
                         .height = 380.0,
                         .edge = ui::Edge{30, 30, 30, 30},
                         .parent = panel.get()});
    auto outerFlower = createTailorFlower(
        {.path = "assets/image/image9/sz_image/image178.png", .width = 700, .height = 380});
    panel->insert(outerFlower);
    ui::newSprite9Image({.path = "assets/image/image9/sz_image/image160.png",
                         .width = 660.0,
                         .height = 260.0,
                         .edge = ui::Edge{10, 10, 10, 10},
                         .y = 30,
                         .parent = panel.get()});
    auto innerFlower = createTailorFlower(
        {.path = "assets/image/image9/sz_image/image161.png", .width = 660, .height = 260});
    innerFlower->y = 30;
    panel->insert(innerFlower);
    if (auto textPanel = image(panel.get(), "assets/image/image9/sz_image/image163.png")) textPanel->y = 30;
    if (auto titleBox = image(panel.get(), "assets/image/box/box_sz/box127.png")) titleBox->y = -170;
    if (auto title = image(panel.get(), "assets/image/title/title22.png")) title->y = -170;
    if (auto well = image(panel.get(), "assets/image/image9/sz_image/image162.png")) {
        well->x = -220;
        well->y = 30;
    }
    // The icon shares the well's position and must be centred on its own middle to sit inside it.
    ui::setAnchor(icon, 0.5, 0.5);
    icon->x = -220;
    icon->y = 30;
    panel->insert(icon);
    if (auto strip = image(panel.get(), "assets/image/image9/sz_image/image165.png")) {
        strip->x = 90;
        strip->y = -50;
    }
    auto name = fix::newText({.parent = panel.get(), .text = texts.title, .x = 90, .y = -50, .fontSize = 32});
    auto label = fix::newText({.parent = panel.get(), .text = "效果：", .x = -110, .y = 0, .fontSize = 30});
    label->anchorX = 0;
    label->anchorY = 0;
    // The fixed width of 400 makes a long description wrap, and the top left anchor lets it grow
    // downwards from below its heading.
    auto effect = fix::newText(
        {.parent = panel.get(), .text = texts.effect, .x = -110, .y = 40, .width = 400, .fontSize = 30});
    effect->anchorX = 0;
    effect->anchorY = 0;
    (void)name;
    auto close = ui::newButton({.default_ = "assets/image/button/sz_btn/btn118.png",
                                .over = "assets/image/button/sz_btn/btn118_over.png",
                                .parent = panel.get(),
                                .x = 320,
                                .y = -160});
    close->name = "btnClose";
    dialog->closeOn(close);
}

}  // namespace

void createResourceDetail(const AwardEntry& award, bool isNew) {
    const auto* row = modelTables::clientRow("baseAttr", award[1]);
    DetailTexts texts{modelTables::textField(row, "name"), modelTables::textField(row, "centent")};
    auto icon = createIcon(award);
    isNew ? openNewerDetail(texts, icon) : openOlderDetail(texts, icon);
}

// The id has to be set before name and effect are read, because the record is created without a
// prop.
void createPropDetail(const AwardEntry& award, bool isNew) {
    auto prop = propModel::create();
    prop.setPropID(static_cast<int>(award[1]));
    DetailTexts texts{prop.name, prop.effect};
    engine::ObjectPtr icon = propModel::createIcon(static_cast<int>(award[1]));
    isNew ? openNewerDetail(texts, icon) : openOlderDetail(texts, icon);
}

namespace {

// Servant and wife gains: "<name><format> + <amount>" under the format name.
template <class Records>
void openOwnerDetail(const AwardEntry& award, const Records& records) {
    const std::string format = userModel::getFormatName(award);
    auto it = records.find(static_cast<int>(award[1]));
    // An id absent from the player's records leaves the owner's name empty, and the popup still
    // opens with the format and the amount.
    const std::string owner = it == records.end() ? "" : it->second.name;
    openOlderDetail({format, owner + format + " + " + numlib::toText(award[3])}, createIcon(award));
}

}  // namespace

void createServantDetail(const AwardEntry& award) {
    openOwnerDetail(award, userModel::data.servants);
}

void createWifeDetail(const AwardEntry& award) {
    openOwnerDetail(award, userModel::data.wives);
}

// ---- Gain effects ----

std::shared_ptr<ui::Group> createAwardEffect(const AwardEntry& award, double size, const std::string& color) {
    auto line = ui::newGroup();
    // The symbol is made 1.75 times the text size, so size 40 asks for a symbol of 70.
    auto symbol = createAwardIcon(award, size * 1.75);
    line->insert(symbol);
    ui::setAnchor(symbol, 0, 0.5);
    symbol->x = 0;
    if (!isAttributeItem(award)) {
        // Negative numbers bring their own minus sign; zero and above get a plus, so 0 reads "+0".
        const std::string amount = award[3] < 0 ? numlib::toText(award[3]) : "+" + numlib::toText(award[3]);
        const engine::Color* fill = gColor::getColor(color);
        // A colour name that gColor does not know falls back to white.
        auto text = gUI::outlined(
            line.get(),
            {.text = amount, .size = size, .anchorX = 0.5, .fill = fill ? *fill : engine::Color{1, 1, 1, 1}},
            {.outline = "000000", .offset = 2});
        text->setAnchor(0, 0.5);
        // The symbol is anchored by its left edge at 0, so the amount begins 10 beyond its scaled
        // width: 100 wide at scale 0.5 puts the text at x = 60.
        text->x = ui::widthOf(*symbol) * symbol->xScale + 10;
        text->name = "txtAmount";
    }
    // Done last, when symbol and amount are both in, so that the line is centred as a whole.
    ui::setAnchor(line, 0.5, 0.5);
    return line;
}

namespace {

// Timing of one run, in milliseconds. The two sequence starters fill the first six fields by
// position, so a new or moved field must be matched in both.
struct Sequence {
    double gap, riseTime, fadeDelay, fadeTime;
    bool fadeIn, removeLines;
    double start = 0;  // clock at the call: steps are timed from it, so late frames do not add up
};

// Milliseconds from now until `at` on the loop clock (0 when it has passed).
double until(double at) {
    // If a step due at 800 runs at 830, the wait for the one due at 1600 is 770, not 800. A time
    // already past gives 0 rather than a negative delay.
    return std::max(0.0, at - engine::loop::now());
}

// Shows line i, then books itself for i + 1 until the list runs out. The group is held weakly, so
// pending steps do not keep it alive; once it is gone the chain stops here and onDone is not
// called. The list is shared, so each timer copies a pointer and not the entries.
void runStep(const std::weak_ptr<ui::Group>& weak, std::shared_ptr<const AwardList> list, size_t i,
             const Sequence& s, std::function<void()> onDone) {
    auto group = weak.lock();
    if (!common::isExist(group)) return;
    // An empty list arrives here on the very first call. The slow form then runs onDone before the
    // group has even been returned to the caller, while the fast form waits 700 first.
    if (i >= list->size()) {
        if (s.removeLines) {
            // The fast form cleans up once its last line has finished.
            timelib::after(until(s.start + s.gap * static_cast<double>(i) + 700), group, [weak, onDone] {
                common::cleanGroups(weak.lock());
                common::tryCall(onDone);
            });
        } else {
            common::tryCall(onDone);
        }
        return;
    }
    gMusic::playEffect("get1");
    auto line = createAwardEffect((*list)[i]);
    group->insert(line);
    line->x = 0;
    line->y = 0;
    // The 200 ms fade-in ends long before the fade-out begins at 800 in the fast form, so the two
    // do not compete for alpha.
    if (s.fadeIn) engine::transition::from(line, {.props = {{"alpha", 0}}, .time = 200});
    std::weak_ptr<ui::Group> weakLine = line;
    // The slow form removes each line when its rise ends. In the fast form lines stay, faded to
    // nothing, until the whole group is emptied at the end. The callback holds the line weakly, as
    // it may have been removed by then.
    engine::transition::to(
        line, {.props = {{"y", -100}}, .time = s.riseTime, .onComplete = [weakLine, remove = !s.removeLines] {
                   if (auto l = weakLine.lock(); l && remove) l->removeSelf();
               }});
    engine::transition::to(line, {.props = {{"alpha", 0}}, .time = s.fadeTime, .delay = s.fadeDelay});
    // Measured from the start of the sequence and not from this step, with the timer tied to the
    // group.
    timelib::after(until(s.start + s.gap * static_cast<double>(i + 1)), group,
                   [weak, list, i, s, onDone] { runStep(weak, list, i + 1, s, onDone); });
}

std::shared_ptr<ui::Group> startSequence(const AwardList& list, std::function<void()> onDone, Sequence s) {
    auto group = ui::newGroup();
    // Must be set before the first step, which already computes its timers from it.
    s.start = engine::loop::now();
    runStep(group, std::make_shared<const AwardList>(list), 0, s, std::move(onDone));
    return group;
}

}  // namespace

std::shared_ptr<ui::Group> createAwardFullEffect(const AwardList& list, std::function<void()> onDone) {
    // A line every 800 ms, rising for 1500 and fading from 1000 to 1500, so it vanishes as the
    // rise ends. onDone comes one gap after the last line appears, while that line still has 700
    // ms to go.
    return startSequence(list, std::move(onDone), {800, 1500, 1000, 500, false, false});
}

std::shared_ptr<ui::Group> createAwardFullEffectFast(const AwardList& list, std::function<void()> onDone) {
    // A line every 300 ms, each lasting 1000. With three lines they start at 0, 300 and 600, and
    // the last ends at 1600, which is 3 x 300 plus the 700 that runStep waits before it empties
    // the group and calls onDone.
    return startSequence(list, std::move(onDone), {300, 1000, 800, 200, true, true});
}

// ---- Item-cost dialogs ----

namespace {

engine::ObjectPtr costText(engine::Group& row, const std::string& text, const char* hex) {
    auto t = fix::newText({.parent = &row, .text = text, .fontSize = 28});
    gColor::setColorHex(t.get(), hex);
    return t;
}

// Shared body of both item-cost dialogs; newer changes the default background, the default button
// type, the button builder and the button size. A prop takes precedence over a format, and with
// neither the icon is an empty frame and the row holds only the texts.
std::shared_ptr<ui::Group> itemFrame(const ItemFrameOptions& o, bool newer) {
    // Its buttons close it at once, before their listener runs.
    auto layer = openDialog({.maskAlpha = 0.2, .popOut = false});
    const auto& panel = layer->panel;
    ui::newSprite9Image({.path = o.imgBG.value_or(newer ? "assets/image/image9/sz_image/image211.png"
                                                        : "assets/image/image9/image37.png"),
                         .height = 355.0,
                         .edge = ui::Edge{20, 20, 20, 20},
                         .parent = panel.get()})
        ->name = "imgBG";

    engine::ObjectPtr icon;
    if (o.prop)
        icon = propModel::createIconWithNum(o.prop->propID, o.prop->number);
    else
        icon = createIconWithNum(o.format, o.isNew);
    panel->insert(icon);
    icon->x = 0;
    icon->y = -80;
    icon->name = "gIcon";

    auto row = ui::newGroup(panel.get());
    row->name = "gCost";
    // Collects the cost row in reading order: text1, the item or symbol with its number, then
    // text2. centerInX arranges them around 0 in this order, so it must run after the last piece
    // is added.
    layout::Objects pieces;
    if (o.text1) pieces.push_back(costText(*row, *o.text1, "F6E6C8"));
    const std::string num = textOf(o.num);
    if (o.prop) {
        pieces.push_back(costText(*row, o.prop->name + "x" + num, "6AFD00"));
    } else if (o.format) {
        // If the symbol's picture is missing it is left out, and the number alone shows the cost.
        if (auto symbol = image(row.get(), idPath("assets/image/res/", (*o.format)[1])))
            pieces.push_back(symbol);
        pieces.push_back(costText(*row, num, "6AFD00"));
    }
    if (o.text2) pieces.push_back(costText(*row, *o.text2, "F6E6C8"));
    layout::centerInX(0, pieces);
    row->y = 30;

    // Captures by reference because it is called only inside this function. The release handler
    // runs later, so it takes its own copy of the listener and hands it to close instead of
    // calling it directly.
    auto makeButton = [&](const std::string& text, double x, std::function<void()> listener) {
        CommonButtonOptions b{.text = text,
                              .size = o.txtSize,
                              .onRelease = life::with(
                                  layer, [listener](Dialog& d, const engine::Event&) { d.close(listener); }),
                              .btnType = o.btnType.value_or(newer ? 117 : 36),
                              .colorHex = o.txtClor,
                              .parent = panel.get()};
        // Only the newer buttons get a fixed size; the older ones keep the default of
        // CommonButtonOptions.
        if (newer) {
            b.width = 183;
            b.height = 65;
        }
        auto button = newer ? createCommonButtonNew(b) : createCommonButton(b);
        button->x = x;
        button->y = 115;
        return button;
    };
    makeButton("确定", -150, o.okListener)->name = "gOk";
    makeButton("取消", 150, o.cancelListener)->name = "gCancel";
    return layer;
}

}  // namespace

std::shared_ptr<ui::Group> createItemFrame(const ItemFrameOptions& options) {
    return itemFrame(options, false);
}

std::shared_ptr<ui::Group> createItemFrameNew(const ItemFrameOptions& options) {
    return itemFrame(options, true);
}

}  // namespace gUI
