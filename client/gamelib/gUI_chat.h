#pragma once
// A screen's chat: the one-line bar of the world or alliance channel (or the cross-server
// banner) showing the channel's newest message, and on a tap the chat panel over the screen,
// where the player reads the three channels, pulls older messages and writes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "ui/module/group.h"

namespace gUI {

class ChatPanel;

// A contest's chat: its channel on the chat server (the contest type) and the player's district,
// whose messages are drawn apart from the rival district's.
struct ContestChat {
    int64_t rankType = 0;
    int64_t ownArea = 0;
};

// What gUI::chatSystem returns. Channels: 1 world, 2 alliance, 3 cross-server, 4 a contest's.
class ChatGroup : public ui::Group {
  public:
    int channel = 1;
    ContestChat contest{};  // channel 4
    // Redraws the bar from a row (channels 1 and 2).
    void refresh(const nlohmann::json& row);
    // Redraws the banner from a row and shows it (channel 3).
    void refreshAll(const nlohmann::json& row);
    // The banner is shown exactly when there are rows.
    void isShowChat(const std::vector<nlohmann::json>& rows);
    // Arms the next poll of the open panel's page.
    void timerCall();
    // Closes the panel; set once the panel has been opened.
    std::function<void()> closeFunc;

    engine::ObjectPtr barImage, banner;
    std::shared_ptr<ui::Group> line;  // the bar's text, or the banner's two lines
    std::weak_ptr<ChatPanel> panel;
    // Where the panel opens: the screen's group the chat was made for (it may itself lie deeper).
    engine::WeakObject screen;
    void markDeadInternal() override;
};

// The chat of a screen in `parent` (the stage when null). Channel 1 with isOpenChat 0 or channel
// 3 with isOpenCrossChat 0 gives an empty group and nothing else; otherwise the group becomes the
// current scene's chat group and asks for its first line.
// With `beneath`, the chat lies just beneath that node in the node's own group, so the node stays
// whole and takes its taps where the bar or banner would cover it.
std::shared_ptr<ChatGroup> chatSystem(engine::Group* parent, int channel, const engine::ObjectPtr& beneath = nullptr);

// The bar of a contest's chat (channel 4) in `parent`: the channel's newest message; a tap opens
// the panel on the contest's one tab.
std::shared_ptr<ChatGroup> contestChatSystem(engine::Group* parent, const ContestChat& contest);

// Opens the chat panel of a chat group, as a tap on its bar does.
void openChatPanel(const std::shared_ptr<ChatGroup>& group);

// Redraws every bar and banner from the newest row of its channel.
void refreshChatBars();

// The banner's cut of a message: longer than 56 bytes, its longest beginning of whole characters
// within 78 bytes followed by "...".
std::string bannerText(const std::string& text);

// The line telling who may speak on a channel's page ("" when nothing is to be said).
std::string officeHint(int channel);

}  // namespace gUI
