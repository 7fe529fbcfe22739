/*
 * Makes children reachable by name: a lookup yields null when nothing is stored, and a tagged
 * insert adds the child to the map as well.
 */
#include "ui/module/group.h"

namespace ui {

engine::ObjectPtr NamedChildren::f(std::string_view name) const {
    auto it = childObjs.find(name);
    return it == childObjs.end() ? nullptr : it->second;
}

void Group::insertWithTag(const std::string& tag, const engine::ObjectPtr& obj) {
    insert(obj);
    childObjs[tag] = obj;
}

std::shared_ptr<Group> newGroup(engine::Group* parent) {
    auto group = std::make_shared<Group>();
    parentOrStage(parent).insert(group);
    return group;
}

}  // namespace ui
