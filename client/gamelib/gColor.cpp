/*
 * Looks up named colours in a fixed table, parses hex text into colour fractions, and applies
 * colours, gradients and effects to display objects. setColor works on one object and reports a
 * refusal through gDebug::print, while setColorT and setEffect recurse through a tree and change
 * its leaves. setColorHex and setGray are thin wrappers over those two walks. A widget that
 * implements Paintable can be a group and still take a fill, which hasFill finds out by
 * dynamic_cast.
 */
#include "gamelib/gColor.h"

#include <cmath>

#include "engine/display/Text.h"
#include "gamelib/gDebug.h"
#include "tools/common.h"

namespace gColor {

namespace {

constexpr engine::Color rgb(int hexValue) {
    return {((hexValue >> 16) & 0xFF) / 255.0, ((hexValue >> 8) & 0xFF) / 255.0, (hexValue & 0xFF) / 255.0,
            1};
}

// A character that is no hex digit counts as 0 instead of failing, so hex needs no error result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

}  // namespace

// Filled during static initialisation, so a global's constructor in another source file may run
// before the table exists. std::less<> lets getColor search by string_view without building a
// std::string.
const std::map<std::string, engine::Color, std::less<>> data = {
    {"white", rgb(0xFFFFFF)},
    {"lightWhite", rgb(0xFFF1DF)},
    {"blueGray", rgb(0xE6F6FF)},
    {"purpleWhite", rgb(0xF8EFFF)},
    {"purpleGray", rgb(0xE9D8EA)},
    {"grayYellow", rgb(0xE2DACB)},
    {"yellow", rgb(0xFFFCB2)},
    {"deepYellow", rgb(0xFFE958)},
    {"orange", rgb(0xFFA000)},
    {"green", rgb(0x6CFF83)},
    {"deepGreen", rgb(0x88C233)},
    {"forestGreen", rgb(0x3CB371)},
    {"blue", rgb(0x8CEBFF)},
    {"blue1", rgb(0x7EBAE8)},
    {"red", rgb(0xFF4D4D)},
    {"purple", rgb(0xE400FF)},
    {"gray", rgb(0x9C9C9B)},
    {"black", rgb(0x000000)},
    {"coffee", {0.48, 52 / 255.0, 1 / 255.0, 1}},
    {"deepCoffee", {74 / 225.0, 44 / 255.0, 0, 1}},
    {"pinkGray", rgb(0xE8DDDB)},
    {"blue2", rgb(0x73DDF7)},
    {"blue3", rgb(0x4A5E7D)},
    {"blue4", rgb(0x212445)},
    {"blue5", rgb(0xE6F6FF)},
    {"yellow1", rgb(0xF6F3AB)},
    {"yellow2", rgb(0xFDF5D4)},
    {"yellow3", rgb(0xE3D14F)},
    {"color1", rgb(0xBCCED5)},
    {"color2", rgb(0x2A2336)},
    {"color3", rgb(0xFFEECE)},
    {"color4", rgb(0xA14D35)},
    {"red1", rgb(0xBB0000)},
    {"pink", rgb(0xFF4D4D)},
    {"gray2", rgb(0x939393)},
    {"gray3", rgb(0xF7E4CA)},
    {"coffee1", rgb(0x792B09)},
    {"coffee2", rgb(0x422C1D)},
    {"coffee3", rgb(0x2C0900)},
    {"coffee4", rgb(0x572300)},
    {"coffee5", rgb(0x56301F)},
    {"orange1", rgb(0xFE9948)},
    {"orangeLight", rgb(0xD5AF94)},
    {"lightWhite1", rgb(0xFEF4E6)},
    {"yellow4", rgb(0xFEE959)},
    {"greenLight", rgb(0x6AFF83)},
    {"deepGreeen1", rgb(0x29A45A)},
    {"lightWhite2", rgb(0xFFF6E4)},
    {"coffee6", rgb(0x4B2510)},
    {"coffee7", rgb(0x4C220B)},
    {"lightBlue", rgb(0xA9CFFF)},
    {"lightYellow", rgb(0xE9DE8F)},
    {"lightPink", rgb(0xFFAFBC)},
};

// The pointer leads into the constant table: it stays valid until the program exits, and the
// caller must not free it.
const engine::Color* getColor(std::string_view name) {
    auto it = data.find(name);
    return it == data.end() ? nullptr : &it->second;
}

bool hasFill(const engine::DisplayObject* object) {
    if (!object) return false;
    // Asked before the group test, because a widget that is a group with its own fill would be
    // refused by the line below.
    if (auto* widget = dynamic_cast<const Paintable*>(object); widget && widget->hasOwnFill()) return true;
    return !object->asGroup();
}

void setColor(engine::DisplayObject* object, std::string_view name) {
    if (!common::isExist(object) || !hasFill(object)) {
        gDebug::print({"this obj:", object ? object->typeName() : "nil", " can't fill color:", name, " !!"});
        return;
    }
    const engine::Color* color = getColor(name);
    if (!color) {
        gDebug::print("the color " + std::string(name) + " is not exist");
        return;
    }
    object->setFillColor(color->r, color->g, color->b, color->a);
}

void setColorT(engine::DisplayObject* object, const engine::Color& color) {
    if (!object) return;
    // A group passes the colour on to its children through this same function, so nested groups
    // are opened down to their leaves and an empty group changes nothing.
    if (auto* group = object->asGroup()) {
        auto children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) setColorT(it->get(), color);
        return;
    }
    object->setFillColor(color.r, color.g, color.b, color.a);
}

engine::Color hex(std::string_view text) {
    double channel[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Digits are read in pairs, and a missing pair leaves its channel and the later ones at 0:
        // "ff80" gives 1, 0.5, 0, and the lone third digit of "fff" is ignored.
        if (text.size() < static_cast<size_t>(2 * i + 2)) break;
        int v = hexDigit(text[2 * i]) * 16 + hexDigit(text[2 * i + 1]);
        // Two decimals, truncated; integer arithmetic keeps 0x80 at exactly 0.5.
        channel[i] = (v * 100 / 255) / 100.0;
    }
    return {channel[0], channel[1], channel[2], 1};
}

void setColorHex(engine::DisplayObject* object, std::string_view text) {
    setColorT(object, hex(text));
}

void setEffect(engine::DisplayObject* object, const std::string& effect) {
    if (!common::isExist(object)) return;
    if (auto* group = object->asGroup()) {
        auto children = group->children();
        for (const auto& child : children) setEffect(child.get(), effect);
        return;
    }
    object->effect = effect;
}

void setGray(engine::DisplayObject* object) {
    setEffect(object, "filter.grayscale");
}

void setTextGradient(engine::DisplayObject* object, const GradientParams& params) {
    engine::Text* text = nullptr;
    if (auto* widget = dynamic_cast<Paintable*>(object)) text = widget->mainText();
    // Reached by a plain text and by a widget whose mainText is null. A null object fails both
    // casts and ends at the return below.
    if (!text) text = dynamic_cast<engine::Text*>(object);
    if (!text) return;
    // Any direction other than "up" counts as down.
    if (params.direction == "up")
        text->setFillGradient(params.endColor, params.beganColor);
    else
        text->setFillGradient(params.beganColor, params.endColor);
}

}  // namespace gColor
