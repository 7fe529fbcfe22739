#pragma once
// The count dialog of an item: the item with its owned count, its name and effect, the chosen
// count of max with a slider and steps, "使用" and a close button. Every screen that lets the
// player choose how many to use opens this one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/life.h"
#include "ui/module/button.h"
#include "ui/module/group.h"

namespace engine {
class Text;
}

namespace gUI {

class Dialog;

// A small square button of the count steps ("-" and "+").
std::shared_ptr<ui::Button> stepButton(engine::Group* parent, const std::string& name,
                                       const std::string& label, double x, double y);

struct UseCountOptions {
    engine::Group* parent = nullptr;
    std::optional<life::Owner> owner{};
    std::string name = "useCount";
    int propID = 0;
    int64_t max = 1;                             // held within 1 and up
    bool popIn = true;                           // some screens show it at once
    std::function<void(int64_t count)> onUse{};  // after the dialog has gone
};
// The chosen count starts at 1 and the knob at 1 / max; a drag gives ceil(fraction x max)
// within 1..max, the steps move by one and put the knob at count / max.
std::shared_ptr<Dialog> useCountDialog(const UseCountOptions& options);

}  // namespace gUI
