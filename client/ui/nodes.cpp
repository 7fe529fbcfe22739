/*
 * Connects declared handles to the nodes of a layout tree. Handles register with their owner as
 * they are constructed, and bind goes through them in that order, finding each path and letting
 * the handle check the type.
 */
#include "ui/nodes.h"

#include <cxxabi.h>

#include <cstdlib>

#include "ui/loader.h"

namespace ui {

std::string kindName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which accepts null
    // after a failure.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

std::string kindOf(const engine::DisplayObject& object) {
    const auto cls = className(&object);
    return cls.empty() ? std::string(object.typeName()) : std::string(cls);
}

NodeBase::NodeBase(Nodes* owner, std::string path, bool optional) : path_(std::move(path)), optional_(optional) {
    // Keeps a bare pointer, so the handle must stay at this address for as long as its owner is
    // used.
    owner->nodes_.push_back(this);
}

void Nodes::bind(const LayoutRoot& root) {
    for (NodeBase* n : nodes_) {
        auto found = root.find(n->path_);
        if (!found && n->optional_) {
            // Drops a node left from an earlier bind.
            n->clear();
            continue;
        }
        std::string fault;
        if (!found)
            fault = "missing node " + n->path_;
        else if (!n->accept(found))
            fault = "node " + n->path_ + " is a " + kindOf(*found) + ", not a " + n->kind();
        if (!fault.empty()) {
            unbind();
            throw KitError("layout " + root.jsonPath + ": " + fault);
        }
    }
}

void Nodes::unbind() {
    for (NodeBase* n : nodes_) n->clear();
}

std::vector<Nodes::Declared> Nodes::declared() const {
    std::vector<Declared> out;
    for (const NodeBase* n : nodes_) out.push_back({n->path_, n->kind(), n->optional_});
    return out;
}

}  // namespace ui
