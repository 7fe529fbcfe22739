/*
 * Lets driver steps act on text fields: typing goes to the first field found at or under the node,
 * while reading needs the node to be a field itself.
 */
#include "engine/widget/Widget.h"

#include "engine/driver/Driver.h"

namespace engine::widget {
namespace {

// Depth first, children in order, the node itself before them.
TextField* findField(DisplayObject& node) {
    if (auto* field = dynamic_cast<TextField*>(&node)) return field;
    if (Group* g = node.asGroup())
        for (const auto& child : g->children())
            if (TextField* found = findField(*child)) return found;
    return nullptr;
}

}  // namespace

// A call without force does nothing once the hooks are in.
void installDriverHooks(bool force) {
    static bool installed = false;
    if (installed && !force) return;
    installed = true;
    driver::setTypeHandler([](DisplayObject& node, const std::string& text) {
        TextField* field = findField(node);
        if (!field || field->isDead()) return false;
        field->typeText(text);
        return true;
    });
    driver::addTextReader([](DisplayObject& node) -> std::optional<std::string> {
        if (auto* field = dynamic_cast<TextField*>(&node)) return field->text();
        return std::nullopt;
    });
}

}  // namespace engine::widget
