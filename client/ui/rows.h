#pragma once
// List rows declared in layout files. A row is a layout file with typed nodes (ui::Nodes): the
// list loads it and binds the nodes once per row, then fills the row with an item, and again
// whenever the item changes, so the fill only sets texts, images and handlers.
//
//   struct MailRow : ui::Nodes {
//       ui::Node<ui::Button> btn{this, "btn"};
//       ui::Node<engine::Text> txtTitle{this, "txtTitle"};
//   };
//   auto list = ui::newListView({.width = 640, .height = 830, .cellHeight = 120, .gapY = 30,
//                                .count = n, .rowName = "slot"},
//                               ui::RowTemplate<MailRow>{"assets/json/mail/mailSlot.json",
//                                   owned([this](ui::Row<MailRow>& row, int k) {
//                                       row.nodes.txtTitle->setText(mails_[k - 1].title);
//                                   })});
//
// The row view and the table view of the shared interface take a template the same way
// (gUI::RowViewOptions::row). A fault in the layout (a missing node, another type) fails the
// first row's build with the file and the node, as any layout load does.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ui/loader.h"
#include "ui/module/group.h"
#include "ui/module/listView.h"
#include "ui/nodes.h"

namespace ui {

// One built row: the loaded layout and its bound nodes, living as long as the row.
template <class N>
class Row : public Group {
  public:
    N nodes;
    std::shared_ptr<LayoutRoot> root;
    int item = 0;  // the item it shows now, from 1
};

template <class N>
struct RowTemplate {
    static_assert(std::is_base_of_v<Nodes, N>, "a row template binds a struct of ui::Nodes");
    std::string layout;                              // the row's layout file
    std::function<void(Row<N>& row, int k)> fill{};  // shows item k (from 1) in the row

    // An empty row: the layout loaded with its nodes bound.
    std::shared_ptr<Row<N>> make() const {
        auto row = std::make_shared<Row<N>>();
        engine::stage()->insert(row);
        row->root = load(row.get(), layout, row->nodes);
        return row;
    }
    operator RowMaker() const {
        return {.make = [t = *this]() -> engine::ObjectPtr { return t.make(); },
                .fill =
                    [fill = fill](engine::DisplayObject& row, int k) {
                        auto& typed = static_cast<Row<N>&>(row);
                        typed.item = k;
                        if (fill) fill(typed, k);
                    }};
    }
};

}  // namespace ui
