#pragma once
// Named groups: children reachable by name (layout nodes, parts of composite widgets).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/DisplayObject.h"
#include "ui/ui.h"

namespace ui {

// Direct children by name (or tag); shared by Group and Container.
class NamedChildren {
  public:
    // name -> child; a later child stored under the same name replaces the earlier one here.
    std::map<std::string, engine::ObjectPtr, std::less<>> childObjs;
    // layout action tag -> child
    std::map<std::string, engine::ObjectPtr, std::less<>> childObjsTag;

    // The direct child stored under name, or null.
    engine::ObjectPtr f(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> f(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(f(name));
    }
};

class Group : public engine::Group, public Widget, public NamedChildren {
  public:
    const char* className() const override { return "Group"; }
    // Inserts obj, then stores it under tag.
    void insertWithTag(const std::string& tag, const engine::ObjectPtr& obj);
};

// A group inserted into parent (default the stage).
std::shared_ptr<Group> newGroup(engine::Group* parent = nullptr);

}  // namespace ui
