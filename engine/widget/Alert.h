#pragma once
// The native alert: a modal box with a title, a message and buttons, drawn by the engine above
// everything else; nothing beneath it can be touched while it is open. Headless, tests list
// the open alerts and answer them.
#include <functional>
#include <string>
#include <vector>

namespace engine::widget {

using AlertId = int;

// action "clicked" with the pressed button's position (from 1), or "cancelled" (index 0)
// when cancelAlert closed it.
struct AlertEvent {
    std::string action;
    int index = 0;
    AlertId id = 0;
};
using AlertListener = std::function<void(const AlertEvent&)>;

// Shows the alert at once; answers its id. Without labels it gets one "OK" button.
AlertId showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttonLabels,
                  AlertListener listener = {});
// Closes an open alert; its listener hears "cancelled". Unknown ids are ignored.
void cancelAlert(AlertId id);

struct AlertInfo {
    AlertId id = 0;
    std::string title, message;
    std::vector<std::string> buttons;
};
// Open alerts, oldest first.
std::vector<AlertInfo> openAlerts();
// Presses button `index` (from 1) of an alert (0 = the newest open one), as a player would;
// false when there is no such alert or button.
bool answerAlert(int index, AlertId id = 0);

}  // namespace engine::widget
