/*
 * Shows the own-account box, sends registrations and logins to the user centre, and keeps the
 * accounts that succeeded in the save data. showView either logs the saved account in without a
 * box or builds one. The login tab sends from submit, while the register tab goes through the
 * consent dialog and sends from consentOk. These paths and the automatic login meet in send, which
 * stores the account and uid before the reply reaches the SDK's login callback. The box and the
 * consent dialog live in file-level pointers, and the box's actions find it through openBox, doing
 * nothing when it is gone.
 */
#include "sdks/model/sdkui.h"

#include <nlohmann/json.hpp>

#include "data/storageData.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/widget/TableView.h"
#include "engine/widget/TextField.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_dialog.h"
#include "sdks/model/netMod.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"
#include "ui/loader.h"
#include "ui/module/button.h"
#include "ui/module/strokeText.h"

using nlohmann::json;

namespace sdkui {

// buildBox picks the first tab from this: 0 opens registration, 1 opens login with the saved
// account filled in.
int storageStatus = 0;

namespace {

constexpr const char* kHolder = "请输入6-15位字母或数字";

// This can still be set after its popup has died, so the box's actions ask openBox instead of
// testing the pointer alone.
std::unique_ptr<Box> gBox;
std::shared_ptr<gUI::Dialog> gConsent;
std::shared_ptr<ui::LayoutRoot> gConsentRoot;
bool gConsentChecked = true;

// Repairs the shape of the save entry before handing it out: a missing or wrongly typed part
// becomes an empty object or array. The reference points into storageData::data, so writing
// through it changes the save data directly.
json& account() {
    json& a = storageData::data["Account"];
    if (!a.is_object()) a = json::object();
    if (!a["current"].is_array()) a["current"] = json::array();
    if (!a["history"].is_array()) a["history"] = json::array();
    return a;
}

// An account is an array of two strings, name then password. Anything else gives nullopt, which is
// how the empty "current" array reads as no saved account.
std::optional<std::pair<std::string, std::string>> entry(const json& e) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_string() || !e[1].is_string()) return std::nullopt;
    return std::pair{e[0].get<std::string>(), e[1].get<std::string>()};
}

// The touch listener returns true so that the touch is taken here and does not reach what lies
// underneath.
void onTap(const engine::ObjectPtr& obj, std::function<void()> fn) {
    if (!obj) return;
    obj->addEventListener("tap", [fn](engine::Event&) {
        fn();
        return true;
    });
    obj->addEventListener("touch", [](engine::Event&) { return true; });
}

// A ui::Button reports its release through its own callback; other objects fall back to a tap
// listener.
void onRelease(const engine::ObjectPtr& obj, std::function<void()> fn) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(obj)) {
        button->_onRelease = [fn](const engine::Event&) { fn(); };
        return;
    }
    onTap(obj, std::move(fn));
}

// The input check: every input is accepted, the server judges the account data.
bool checkInput(const std::string&, const char* /*label*/) {
    return true;
}

void dropKeyboard() {
    engine::widget::setKeyboardFocus(nullptr);
}

// Works whether or not the history is open, so selectTab and pickHistory call it without asking.
void closeHistory() {
    if (!gBox) return;
    gBox->historyOpen = false;
    if (auto bg = gBox->root->find("imgHistoryBg")) bg->isVisible = false;
    if (gBox->historyList) tools::cleanGroups(gBox->historyList);
    gBox->historyList.reset();
}

// Login or registration with these values; ok runs after a success.
void send(bool isRegister, const std::string& name, const std::string& password,
          std::function<void(const json&)> ok, std::function<void()> failed) {
    // The box has a single password field, so registration sends its value as both firstPwd and
    // secondPwd.
    json data =
        isRegister
            ? json{{"cmd", "Register"}, {"userName", name}, {"firstPwd", password}, {"secondPwd", password}}
            : json{{"cmd", "Login"}, {"userName", name}, {"passWord", password}};
    // The name and password are captured by value, because the caller's strings may be gone when
    // the reply arrives.
    netMod::call({.data = netMod::userCenterFields(std::move(data)),
                  .listener =
                      [isRegister, name, password, ok](const json& reply) {
                          // Storing waits for a success, so a mistyped password does not become
                          // the current account.
                          storeAccount(name, password);
                          // The uid is info[1]: the string "123" is taken as it is, and the number
                          // 123 is dumped to the same text. A shorter info leaves the uid
                          // unchanged.
                          const json& info = reply.value("info", json::array());
                          if (info.is_array() && info.size() >= 2)
                              sdk::_setUID(info[1].is_string() ? info[1].get<std::string>() : info[1].dump());
                          sdk::frontend().toast(isRegister ? "注册成功！" : "登录成功！");
                          if (ok) ok(reply);
                      },
                  .errListener =
                      [failed](const json&) {
                          if (failed) failed();
                      }});
}

void loginComplete(const json& reply) {
    if (sdk::state._sdkLoginComplete) sdk::state._sdkLoginComplete(reply);
}

std::shared_ptr<engine::Group> buildBox() {
    // A second call replaces a box still on screen instead of stacking another on top.
    if (gBox && gBox->popup && !gBox->popup->isDead()) gBox->popup->removeSelf();
    gBox = std::make_unique<Box>();
    auto popup = gUI::openDialog({.name = "accountPopup", .maskAlpha = 0.6});
    auto root =
        ui::load(popup->panel.get(), "assets/json/default/accountBox.json",
                 {"gReg/btn", "gLogin/btn", "gTopTitle/imgTitleReg", "gTopTitle/imgTitleLogin", "btnBottom",
                  "imgHistory", "imgHistoryBg", "gHistory", "imgClose", "imgAccountBg", "imgPasswordBg"});
    root->need("imgClose")->isVisible = false;
    root->need("imgHistoryBg")->isVisible = false;
    gBox->popup = popup;
    gBox->root = root;
    // Takes the position from the layout's background image, so moving the image moves the field
    // with it.
    auto place = [&](const char* bg, bool secure) {
        auto node = root->need(bg);
        tools::InputTextOptions o;
        o.width = 340;
        o.height = 45;
        o.x = node->x;
        o.y = node->y;
        o.textColor = {1, 1, 1, 1};
        o.holder = kHolder;
        o.isSecure = secure;
        auto box = tools::newInputText(o, root.get());
        box->container->name = secure ? "inputPassword" : "inputAccount";
        return box;
    };
    gBox->name = place("imgAccountBg", false);
    gBox->password = place("imgPasswordBg", true);
    // The history panel swallows touches while open.
    onTap(root->need("imgHistoryBg"), [] {});
    onRelease(root->need("gReg/btn"), [] { selectTab(true); });
    onRelease(root->need("gLogin/btn"), [] { selectTab(false); });
    onTap(root->need("imgHistory"), [] { toggleHistory(); });
    onRelease(root->need("btnBottom"), [] { submit(); });
    // This comes last: selectTab finds the box through openBox and writes to both fields, so
    // popup, root, name and password must already be set.
    selectTab(storageStatus == 0);
    return popup;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> currentAccount() {
    return entry(account()["current"]);
}

// Malformed entries are skipped, so positions count the readable ones. toggleHistory and
// pickHistory both use this list, which keeps row numbers and positions in step.
std::vector<std::pair<std::string, std::string>> history() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : account()["history"])
        if (auto p = entry(e)) out.push_back(*p);
    return out;
}

// Puts the account at the front of the history. Entries match on name and password together, so a
// known name with a new password becomes a second entry.
void storeAccount(const std::string& name, const std::string& password) {
    json& a = account();
    a["current"] = json::array({name, password});
    json& list = a["history"];
    // A separate copy, since the matching element is erased before the pair is inserted again.
    const json pair = json::array({name, password});
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == pair) {
            list.erase(i);
            list.insert(list.begin(), pair);
            return;
        }
    }
    while (list.size() >= kHistoryLimit) list.erase(list.size() - 1);
    // The loop above leaves at most 19 entries, so the list stays within kHistoryLimit: with 20
    // saved, the oldest goes and this one makes 20 again.
    list.insert(list.begin(), pair);
}

std::shared_ptr<engine::Group> showView(bool isAutoLogin) {
    const auto current = currentAccount();
    storageStatus = current ? 1 : 0;
    // The automatic login returns null at once, as no popup exists. If it fails, showView(false)
    // opens the box, which starts on the login tab because an account is saved.
    if (isAutoLogin && current) {
        send(
            false, current->first, current->second, [](const json& reply) { loginComplete(reply); },
            [] { showView(false); });
        return nullptr;
    }
    return buildBox();
}

// gBox keeps ownership, and the pointer dies with the next buildBox or reset. Code that has run
// other callbacks must ask again.
Box* openBox() {
    return gBox && gBox->popup && !gBox->popup->isDead() ? gBox.get() : nullptr;
}

// Runs when a tab is released and once from buildBox. The selected tab's button shows "over" and
// is disabled while its tab is open.
void selectTab(bool registerTab) {
    auto* box = openBox();
    if (!box) return;
    gMusic::playEffect("button");
    box->registerTab = registerTab;
    auto reg = box->root->need<ui::Button>("gReg/btn");
    auto log = box->root->need<ui::Button>("gLogin/btn");
    reg->setStatus(registerTab ? "over" : "default");
    reg->setEnabled(!registerTab);
    log->setStatus(registerTab ? "default" : "over");
    log->setEnabled(registerTab);
    closeHistory();
    dropKeyboard();
    // Typed text does not carry over between tabs; the login tab then fills in the saved account,
    // if there is one.
    box->name->setText("");
    box->password->setText("");
    box->root->need("imgHistory")->isVisible = !registerTab;
    box->root->need("gTopTitle/imgTitleReg")->isVisible = registerTab;
    box->root->need("gTopTitle/imgTitleLogin")->isVisible = !registerTab;
    // The layout's label is an outlined text (ui::StrokeText) or a plain one.
    auto label = box->root->find("txtBottomTip");
    if (!label) label = box->root->find("btnBottom/txtBottomTip");
    const std::string bottom = registerTab ? "快速注册" : "账号登录";
    if (auto stroke = std::dynamic_pointer_cast<ui::StrokeText>(label))
        stroke->setText(bottom);
    else if (auto plain = std::dynamic_pointer_cast<engine::Text>(label))
        plain->setText(bottom);
    if (!registerTab) {
        if (auto current = currentAccount()) {
            box->name->setText(current->first);
            box->password->setText(current->second);
        }
    }
}

void toggleHistory() {
    auto* box = openBox();
    if (!box) return;
    gMusic::playEffect("button");
    dropKeyboard();
    auto bg = box->root->need("imgHistoryBg");
    auto holder = box->root->need<engine::Group>("gHistory");
    // The panel goes first and the holder second, so that the rows end up above the panel.
    bg->toFront();
    holder->toFront();
    if (box->historyOpen) {
        closeHistory();
        return;
    }
    box->historyOpen = true;
    bg->isVisible = true;
    // A scroll list: twenty entries of 60 points do not fit the 390-point panel.
    const auto entries = history();
    auto list = engine::widget::newTableView(
        {.scroll = {.parent = holder.get(), .width = 510, .height = 390, .hideBackground = true},
         .onRowRender =
             [entries](const engine::widget::RowEvent& e) {
                 // Rows count from 1 and entries from 0, so row 3 shows entries[2]. The captured
                 // copy of the entries serves rows that are rendered after toggleHistory has
                 // returned.
                 if (!e.row || e.row->index < 1 || static_cast<std::size_t>(e.row->index) > entries.size())
                     return;
                 e.row->name = "row" + std::to_string(e.row->index);
                 auto text = engine::display::newText({.parent = e.row,
                                                       .text = entries[e.row->index - 1].first,
                                                       .x = 15,
                                                       .y = 30,
                                                       .fontSize = 24});
                 text->anchorX = 0;
             },
         .onRowTouch =
             [](const engine::widget::RowEvent& e) {
                 if (e.phase == "release" && e.row) pickHistory(static_cast<std::size_t>(e.row->index));
             },
         .noLines = true});
    list->name = "historyList";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::widget::RowOptions row{.rowHeight = 60};
        row.rowColorDefault =
            i % 2 == 0 ? engine::Color{0.16, 0.12, 0.1, 1} : engine::Color{0.22, 0.17, 0.14, 1};
        row.rowColorOver = {0.5, 0.5, 0.5, 0.5};  // half-transparent grey while pressed
        list->insertRow(row);
    }
    box->historyList = list;
}

void pickHistory(std::size_t position) {
    auto* box = openBox();
    if (!box) return;
    const auto entries = history();
    // A negative row index cast to size_t becomes a huge number, so the upper check refuses it
    // too.
    if (position < 1 || position > entries.size()) return;
    closeHistory();
    box->name->setText(entries[position - 1].first);
    box->password->setText(entries[position - 1].second);
}

void submit() {
    auto* box = openBox();
    if (!box) return;
    gMusic::playEffect("button");
    dropKeyboard();
    const std::string name = box->name->text();
    const std::string password = box->password->text();
    if (!checkInput(name, "账号") || !checkInput(password, "密码")) return;
    auto done = [](const json& reply) {
        loginComplete(reply);
        // loginComplete may have closed or replaced the box, so it is looked up again here.
        if (auto* b = openBox()) tools::cleanGroups(b->popup);
        gBox.reset();
    };
    // Registration sends nothing yet; consentOk reads the fields again and sends them once the
    // player agrees.
    if (box->registerTab) {
        openConsent();
        return;
    }
    // With no failure callback the box stays open with its text, so the player can correct it and
    // try again.
    send(false, name, password, done, {});
}

std::shared_ptr<ui::LayoutRoot> openConsent() {
    if (gConsent && !gConsent->isDead()) gConsent->removeSelf();
    gConsent = gUI::openDialog({.name = "consentPopup", .maskAlpha = 0.6, .popIn = false});
    gConsentRoot = ui::load(gConsent->panel.get(), "assets/json/default/gameProtocol.json",
                            {"imgClose", "btnBack", "btnOk", "gCheckBox/default", "gCheckBox/over"});
    // The dialog starts ticked. The "default" picture is the empty check box and "over" the ticked
    // one, so just one of them is visible at a time.
    gConsentChecked = true;
    gConsentRoot->need("gCheckBox/default")->isVisible = false;
    gConsentRoot->need("gCheckBox/over")->isVisible = true;
    onTap(gConsentRoot->need("gCheckBox"), [] { tapConsentCheck(); });
    onTap(gConsentRoot->need("imgClose"), [] { consentBack(); });
    onRelease(gConsentRoot->need("btnBack"), [] { consentBack(); });
    onRelease(gConsentRoot->need("btnOk"), [] { consentOk(); });
    return gConsentRoot;
}

void tapConsentCheck() {
    if (!gConsentRoot || gConsentRoot->isDead()) return;
    gConsentChecked = !gConsentChecked;
    gConsentRoot->need("gCheckBox/default")->isVisible = !gConsentChecked;
    gConsentRoot->need("gCheckBox/over")->isVisible = gConsentChecked;
}

// Closes the consent dialog alone; the account box underneath keeps its tab and text.
void consentBack() {
    if (gConsent) gConsent->closeNow();
    gConsent.reset();
    gConsentRoot.reset();
}

void consentOk() {
    if (!gConsentRoot || gConsentRoot->isDead()) return;
    if (!gConsentChecked) {
        sdk::frontend().toast("请先同意该协议！");
        return;
    }
    // The dialog closes before the request goes out, so another tap on OK finds no gConsentRoot
    // and does not register twice.
    consentBack();
    auto* box = openBox();
    if (!box) return;
    send(true, box->name->text(), box->password->text(),
         [](const json& reply) {
             loginComplete(reply);
             if (auto* b = openBox()) tools::cleanGroups(b->popup);
             gBox.reset();
         },
         {});
}

// gConsentChecked needs no reset, because openConsent sets it each time.
void resetForTests() {
    gBox.reset();
    gConsent.reset();
    gConsentRoot.reset();
    storageStatus = 0;
}

}  // namespace sdkui
