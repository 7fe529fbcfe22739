#pragma once
// Declared layout nodes. A screen or a dialog names the nodes it needs of its layout file once,
// with their kit types, in a struct of node handles; the loader binds them when it builds the
// tree, so a node that is missing or of another type fails the load with the file and the
// node in the message, before anything is drawn.
//
//   struct AreaNodes : ui::Nodes {
//       ui::Node<ui::Button> btnEnter{this, "gRoute/btnEnter"};
//       ui::Node<engine::Text> txtAreaName{this, "gRoute/gChangeArea/txtAreaName"};
//       ui::OptionalNode<engine::Text> txtTip{this, "txtTip"};  // bound when present
//   };
//   AreaNodes nodes;
//   auto root = ui::load(parent, "assets/json/routeView.json", nodes);
//   nodes.btnEnter->_onRelease = ...;
//
// Paths are direct-child steps from the layout's root ("gRoute/btnEnter"). A struct of nodes
// is neither copied nor moved: its handles register themselves with it.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace ui {

class LayoutRoot;
class NodeBase;

// The demangled name of a type, for load errors ("ui::Button").
std::string kindName(const std::type_info& type);
// What an object of the display tree is, for load errors: its kit class or engine type.
std::string kindOf(const engine::DisplayObject& object);

class Nodes {
  public:
    Nodes() = default;
    virtual ~Nodes() = default;  // declared structs are held and deleted as Nodes
    Nodes(const Nodes&) = delete;
    Nodes& operator=(const Nodes&) = delete;

    // Binds every declared node from root. Raises KitError naming root's file and the first
    // node that is missing or of another type; then nothing stays bound.
    void bind(const LayoutRoot& root);
    void unbind();

    struct Declared {
        std::string path;
        std::string kind;  // "ui::Button"
        bool optional = false;
    };
    // In declaration order.
    std::vector<Declared> declared() const;

  private:
    friend class NodeBase;
    std::vector<NodeBase*> nodes_;
};

class NodeBase {
  public:
    NodeBase(const NodeBase&) = delete;
    NodeBase& operator=(const NodeBase&) = delete;
    const std::string& path() const { return path_; }

  protected:
    NodeBase(Nodes* owner, std::string path, bool optional);
    ~NodeBase() = default;

  private:
    friend class Nodes;
    // Takes the node when it is of the handle's type; false otherwise.
    virtual bool accept(const engine::ObjectPtr& node) = 0;
    virtual void clear() = 0;
    virtual std::string kind() const = 0;
    std::string path_;
    bool optional_;
};

template <class T>
class BasicNode : public NodeBase {
    static_assert(std::is_base_of_v<engine::DisplayObject, T>, "a layout node is a display object");

  public:
    T* operator->() const { return node_.get(); }
    T& operator*() const { return *node_; }
    const std::shared_ptr<T>& get() const { return node_; }
    operator const std::shared_ptr<T>&() const { return node_; }
    // Where a base type is taken (engine::ObjectPtr, a group).
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<T*, U*>) operator std::shared_ptr<U>() const {
        return node_;
    }
    explicit operator bool() const { return node_ != nullptr; }

  protected:
    BasicNode(Nodes* owner, std::string path, bool optional) : NodeBase(owner, std::move(path), optional) {}

  private:
    bool accept(const engine::ObjectPtr& node) override {
        node_ = std::dynamic_pointer_cast<T>(node);
        return node_ != nullptr;
    }
    void clear() override { node_.reset(); }
    std::string kind() const override { return kindName(typeid(T)); }
    std::shared_ptr<T> node_;
};

// A node the layout must have, of type T (or a type derived from it).
template <class T = engine::DisplayObject>
class Node : public BasicNode<T> {
  public:
    Node(Nodes* owner, std::string path) : BasicNode<T>(owner, std::move(path), false) {}
};

// A node bound when the layout has it; when present it must be of type T.
template <class T = engine::DisplayObject>
class OptionalNode : public BasicNode<T> {
  public:
    OptionalNode(Nodes* owner, std::string path) : BasicNode<T>(owner, std::move(path), true) {}
};

}  // namespace ui
