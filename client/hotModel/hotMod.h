#pragma once
// Patch store and hot update. Patch files "<code version>.crc" in the documents folder
// "patch/" carry replacement data modules; every patch is signed by the publisher.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hotMod {

// The built-in code version.
inline constexpr const char* kCodeVersion = "201703141528";

// Module name -> patched source text, filled by init().
extern std::map<std::string, std::string> tPackageContentCache;
// The current code version: the built-in one or that of the newest patch loaded.
extern std::string timever;
// Address of the hot-update check (set by the area screen from the route data).
extern std::string updateServerUrl;

// Loads the patches newer than `version` (texts compared) into the cache; only patches signed
// by the key of the setting `patchPublicKey` count. An empty version
// is a programming error and throws.
void init(const std::string& version);

// Compares the server's code version with timever and offers the download. Absent does nothing.
void checkCodeVersion(const nlohmann::json& serverVersion);

// Downloads and installs the listed archives in order, then asks for a restart.
void downLoadNewVer(std::vector<std::string> addresses);

// Unpacks one downloaded archive (a file of the temporary folder), checks its patch file and
// moves its files into the patch folder, the patch file last; `done(true)` on success.
void unZipPatch(const std::string& archiveName, std::function<void(bool)> done);

// Makes the missing folders of `to` ("\" read as "/") and renames `from` to it.
bool moveFile(const std::string& from, const std::string& to);

// Absolute path of the patch folder.
std::string patchDir();

// The update dialog while it is shown: its two lines and its bar (0 to 100).
struct UpdateDialog {
    std::function<void(const std::string&)> setTip, setTip2;
    std::function<void(double)> setProgress;
    std::function<void()> close;
};

// What the hot update uses of the screens. Members left empty fall back to what start-up wired
// (`wire`: the shared interface's dialogs, gUI::patchFrontend); the alert and the exit then fall
// back to the platform's. Tests install their own.
struct Frontend {
    std::function<UpdateDialog(int len, std::function<void()> listener)> updateDownload;
    // The platform's alert: title, message, button labels, the chosen index (from 0).
    std::function<void(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttons, std::function<void(int index)>)>
        alert;
    std::function<void(const std::vector<std::string>& lines, std::function<void()> onOk)> showOk;
    std::function<void()> showMask, hideMask;        // full-screen input blocker during downloads
    std::function<void()> showLoading, hideLoading;  // the request queue's spinner
    std::function<void()> exitApp;
};
void setFrontend(Frontend frontend);
void wire(Frontend links);

// Clears the cache, timever and any dialog state (tests).
void resetForTests();

}  // namespace hotMod
