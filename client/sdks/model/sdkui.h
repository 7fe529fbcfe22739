#pragma once
// The own-account box: register or log in with an account name and a password, the account
// history, the automatic login with the last account, and the consent dialog.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class LayoutRoot;
}
namespace engine {
class Group;
}
namespace tools {
class InputText;
}

namespace sdkui {

inline constexpr std::size_t kHistoryLimit = 20;

// 1 when a current account is saved (set by every showView).
extern int storageStatus;

// The saved current account, when there is one.
std::optional<std::pair<std::string, std::string>> currentAccount();
// The history, newest first.
std::vector<std::pair<std::string, std::string>> history();
// Records a successful registration or login in memory (the save writes it later).
void storeAccount(const std::string& name, const std::string& password);

// Logs the saved account in when asked and possible; otherwise shows the box. Answers the
// popup group when a box is shown.
std::shared_ptr<engine::Group> showView(bool isAutoLogin);

// The open box (tests and the scripted road reach its parts through it).
struct Box {
    std::shared_ptr<engine::Group> popup;
    std::shared_ptr<ui::LayoutRoot> root;
    std::shared_ptr<tools::InputText> name, password;
    std::shared_ptr<engine::Group> historyList;
    bool registerTab = true;
    bool historyOpen = false;
};
Box* openBox();

// The box's actions, as its buttons run them.
void selectTab(bool registerTab);
void toggleHistory();
void pickHistory(std::size_t position);  // from 1
void submit();

// The consent dialog (open while registering).
std::shared_ptr<ui::LayoutRoot> openConsent();
void tapConsentCheck();
void consentOk();
void consentBack();

void resetForTests();

}  // namespace sdkui
