#pragma once
// Builds display trees from the JSON layout files under "assets/json/". Each file is read and
// decoded once; every load builds a new tree. A screen names the nodes it needs, so a layout
// that lacks one fails at load with the file and the node in the message.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ui/module/group.h"

namespace ui {

class Nodes;

class LayoutRoot : public Group {
  public:
    // The path the tree was loaded from.
    std::string jsonPath;
    // Plays the file's Animation section on the root's direct children.
    void showEffect();

    // The node at a path of names ("gOk/btnName"), each step a direct child, or null.
    engine::ObjectPtr find(std::string_view path) const;
    // The same, raising a KitError naming the file and the node when it is missing or of
    // another type.
    template <class T = engine::DisplayObject>
    std::shared_ptr<T> need(std::string_view path) const {
        auto node = std::dynamic_pointer_cast<T>(find(path));
        if (!node) missing(path);
        return node;
    }

    std::shared_ptr<const nlohmann::json> file;  // the decoded file (shared with the cache)

  private:
    [[noreturn]] void missing(std::string_view path) const;
};

// Builds the tree of the layout file at path (in the resource folder) into parent (default
// the stage). Every path in needs ("imgBg", "gOk/btn") must name a node. Raises KitError when
// the file cannot be read or decoded, a node lacks what its class needs, a class has no
// builder, a file includes itself, or a needed node is missing.
std::shared_ptr<LayoutRoot> load(const std::string& path, const std::vector<std::string>& needs = {});
std::shared_ptr<LayoutRoot> load(engine::Group* parent, const std::string& path,
                                 const std::vector<std::string>& needs = {});
// The same, binding a struct of declared nodes (ui/nodes.h): a node that is missing or of
// another type fails the load as above. Screens and dialogs reach their nodes this way.
std::shared_ptr<LayoutRoot> load(engine::Group* parent, const std::string& path, Nodes& nodes);

// How many times layout files were read from disk (the cache makes it once per path).
int layoutFileReads();

}  // namespace ui
