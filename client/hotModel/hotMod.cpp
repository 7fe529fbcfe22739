#include "hotModel/hotMod.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "engine/archive/Zip.h"
#include "engine/codec/Json.h"
#include "engine/core/Paths.h"
#include "engine/fs/Fs.h"
#include "engine/net/Net.h"
#include "engine/system/System.h"
#include "engine/widget/Alert.h"
#include "hotModel/requireFix.h"
#include "hotModel/security.h"
#include "tools/debugLine.h"
#include "util/numText.h"
#include "util/numlib.h"

namespace hotMod {

std::map<std::string, std::string> tPackageContentCache;
std::string timever;
std::string updateServerUrl;

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string patchDirPath() {
    return engine::paths::document("patch");
}

// False when the patch is not the publisher's patch of this version.
bool loadPatchFile(const std::string& path, const std::string& version) {
    auto text = security::readPatch(path, config::current().patchPublicKey);
    if (!text) {
        debugLine("patch " + version + " is not signed by the publisher for this version; removed");
        return false;
    }
    auto modules = codec::parseJson(*text);
    if (modules.is_object()) {
        for (const auto& [name, source] : modules.items()) {
            if (!source.is_string()) continue;
            if (!requireFix::isDataModule(name)) {
                debugLine("patch " + version + ": " + name + " is not a data module; ignored");
                continue;
            }
            tPackageContentCache[name] = source.get<std::string>();
        }
    }
    timever = version;
    return true;
}

// Versions are compared as numbers, as the version check does; a version that is no number
// is never newer.
bool isNewer(const std::string& version, const std::string& than) {
    const auto a = numText::toInt(nlohmann::json(version));
    const auto b = numText::toInt(nlohmann::json(than));
    return a && b && *a > *b;
}
}  // namespace

std::string patchDir() {
    return patchDirPath();
}

void init(const std::string& version) {
    if (version.empty()) throw std::invalid_argument("please init current code ver");
    timever = version;
    std::error_code ec;
    std::filesystem::create_directories(patchDir(), ec);
    // What an interrupted install left behind.
    std::filesystem::remove_all(patchDir() + "/.incoming", ec);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(patchDir(), ec)) {
        auto name = entry.path().filename().string();
        if (entry.is_regular_file() && endsWith(name, "crc") && name > version) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const auto path = patchDir() + "/" + name;
        // A refused file goes, so that it can never stand in the way of a genuine patch.
        if (!loadPatchFile(path, security::patchVersion(name))) std::filesystem::remove(path, ec);
    }
    requireFix::unloadAll();
}

bool moveFile(const std::string& from, const std::string& to) {
    std::string target = to;
    std::replace(target.begin(), target.end(), '\\', '/');
    std::error_code ec;
    auto parent = std::filesystem::path(target).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return engine::fs::moveFile(from, target);
}

namespace {
// Where an install prepares its files inside the patch folder: the same filesystem, so that
// putting them in place is a rename. Not a patch file name, so loading passes it by.
std::string incomingDir() {
    return patchDirPath() + "/.incoming";
}

// Puts the staged files into the patch folder, all or nothing, in the given order (the patch
// file last): every file is first copied next to its place (the staging folder stays as it is),
// then renamed into place; a failure puts back what was replaced and removes what was added.
bool installStaged(const std::string& staging, const std::vector<std::string>& names) {
    const std::string incoming = incomingDir();
    engine::fs::removeDir(incoming);
    auto fresh = [&](const std::string& name) { return incoming + "/new/" + name; };
    auto kept = [&](const std::string& name) { return incoming + "/old/" + name; };
    for (const auto& name : names) {
        if (!engine::fs::makeDirs(engine::fs::parentOf(fresh(name))) ||
            !engine::fs::copyFileDurable(staging + "/" + name, fresh(name))) {
            debugLine("patch install: cannot copy " + name);
            engine::fs::removeDir(incoming);
            return false;
        }
    }
    auto target = [](const std::string& name) { return patchDirPath() + "/" + name; };
    struct Placed {
        std::string name;
        bool replaced = false;
    };
    std::vector<Placed> placed;
    auto undo = [&] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            engine::fs::removeFile(target(it->name));
            if (it->replaced) {
                moveFile(kept(it->name), target(it->name));
                continue;
            }
            // Folders made for an added file go with it (only empty ones can be removed).
            std::error_code ec;
            for (auto dir = std::filesystem::path(target(it->name)).parent_path();
                 dir.string().size() > patchDirPath().size() && std::filesystem::remove(dir, ec);
                 dir = dir.parent_path()) {
            }
        }
        engine::fs::removeDir(incoming);
    };
    for (const auto& name : names) {
        Placed step{name, false};
        if (const auto attrs = engine::fs::attributes(target(name))) {
            // Only a file is ever replaced, and it is kept until the install is complete.
            if (attrs->mode != engine::fs::Attributes::Mode::File || !moveFile(target(name), kept(name))) {
                debugLine("patch install: cannot replace " + name);
                undo();
                return false;
            }
            step.replaced = true;
        }
        if (!moveFile(fresh(name), target(name))) {
            debugLine("patch install: cannot move " + name + " into place");
            if (step.replaced) moveFile(kept(name), target(name));
            undo();
            return false;
        }
        placed.push_back(step);
    }
    engine::fs::removeDir(incoming);
    return true;
}
}  // namespace

namespace {
Frontend gFrontend;
// The shared interface's dialogs as start-up wires them: what a member of gFrontend falls back to.
Frontend gWired;

template <class F>
const F& pick(const F& own, const F& link) {
    return own ? own : link;
}
// The update dialog of the current check; a new check replaces it.
std::optional<UpdateDialog> gDialog;

void closeDialog() {
    if (gDialog && gDialog->close) gDialog->close();
    gDialog.reset();
}

void alert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
           std::function<void(int)> chosen) {
    if (const auto& own = pick(gFrontend.alert, gWired.alert))
        return own(title, message, buttons, std::move(chosen));
    engine::widget::showAlert(title, message, std::move(buttons),
                              [chosen = std::move(chosen)](const engine::widget::AlertEvent& event) {
                                  if (event.action == "clicked" && chosen) chosen(event.index - 1);
                              });
}

UpdateDialog showUpdateDialog(int len, std::function<void()> listener) {
    const auto& show = pick(gFrontend.updateDownload, gWired.updateDownload);
    return show ? show(len, std::move(listener)) : UpdateDialog{};
}

void showOk(const std::vector<std::string>& lines, std::function<void()> onOk) {
    if (const auto& show = pick(gFrontend.showOk, gWired.showOk)) show(lines, std::move(onOk));
}

void exitApp() {
    if (const auto& own = pick(gFrontend.exitApp, gWired.exitApp))
        own();
    else
        engine::system::requestExit();
}

void showMask() {
    if (const auto& show = pick(gFrontend.showMask, gWired.showMask)) show();
}

void hideMask() {
    if (const auto& hide = pick(gFrontend.hideMask, gWired.hideMask)) hide();
}

void showLoading() {
    if (const auto& show = pick(gFrontend.showLoading, gWired.showLoading)) show();
}

void hideLoading() {
    if (const auto& hide = pick(gFrontend.hideLoading, gWired.hideLoading)) hide();
}

std::string megabytes(int64_t bytes) {
    return numlib::toText(numlib::numPointTwo(static_cast<double>(bytes) / (1024.0 * 1024.0)));
}

// The archive's file name: the address after its last "/", used only when it is a plain name.
std::string archiveName(const std::string& address, std::size_t position) {
    auto name = address.substr(address.rfind('/') + 1);
    name = name.substr(0, name.find_first_of("?#"));
    bool plain = !name.empty() && name != "." && name != "..";
    for (unsigned char c : name) plain = plain && (std::isalnum(c) || c == '.' || c == '_' || c == '-');
    return plain ? name : "patch" + std::to_string(position) + ".zip";
}

void downloadAt(std::shared_ptr<std::vector<std::string>> addresses, std::size_t index);

void installFailed() {
    alert("补丁更新", "补丁安装失败！请重启游戏！", {"确定"}, [](int) { exitApp(); });
}
}  // namespace

void setFrontend(Frontend frontend) {
    gFrontend = std::move(frontend);
}

void wire(Frontend links) {
    gWired = std::move(links);
}

void checkCodeVersion(const nlohmann::json& serverVersion) {
    if (serverVersion.is_null()) return;
    debugLine("code version: server " + serverVersion.dump() + ", client " + timever);
    const auto server = numText::toInt(serverVersion);
    const auto client = numText::toInt(nlohmann::json(timever));
    if (!server || (client && *server <= *client)) return;
    closeDialog();
    gDialog = showUpdateDialog(1, [serverVersion] {
        showLoading();
        const auto url = updateServerUrl + "?timever=" + timever;
        engine::net::request(url, "GET", [serverVersion](const engine::net::Event& event) {
            hideLoading();
            auto reply = engine::net::succeeded(event) ? codec::parseJson(event.response) : nlohmann::json();
            if (!reply.is_object() || !reply.contains("newVer") || !reply["newVer"].is_array()) {
                alert("网络连接错误", "是否重新连接？", {"确定", "取消"}, [serverVersion](int index) {
                    if (index == 0)
                        checkCodeVersion(serverVersion);
                    else
                        exitApp();
                });
                return;
            }
            std::vector<std::string> addresses;
            for (const auto& address : reply["newVer"])
                if (address.is_string()) addresses.push_back(address.get<std::string>());
            // Nothing to fetch: the check is over and the player goes on.
            if (addresses.empty()) {
                closeDialog();
                return;
            }
            downLoadNewVer(std::move(addresses));
        });
    });
}

namespace {
void downloadAt(std::shared_ptr<std::vector<std::string>> addresses, std::size_t index) {
    if (index >= addresses->size()) {
        hideMask();
        showOk({"下载完成，请重启游戏！"}, [] { exitApp(); });
        return;
    }
    showMask();
    showLoading();
    const auto& address = (*addresses)[index];
    const auto name = archiveName(address, index + 1);
    const auto destination = engine::paths::tempDir() + "/" + name;
    const auto count = addresses->size();
    engine::net::Options options;
    options.progress = true;
    engine::net::download(
        address, destination,
        [addresses, index, name, count](const engine::net::Event& event) {
            hideLoading();
            if (event.isError) debugLine("patch download failed: " + event.errorMessage);
            auto showBytes = [&] {
                if (!gDialog) return;
                if (gDialog->setTip2)
                    gDialog->setTip2("正在下载：(" + megabytes(event.bytesTransferred) + "M/" +
                                     megabytes(event.bytesEstimated) + "M)");
                if (gDialog->setProgress && event.bytesEstimated > 0)
                    gDialog->setProgress(static_cast<double>(event.bytesTransferred) / event.bytesEstimated *
                                         100);
            };
            if (event.isError) {
                hideMask();
                alert("下载失败", "是否重新载失败？", {"确定", "取消"}, [addresses, index](int chosen) {
                    if (chosen == 0)
                        downloadAt(addresses, index);
                    else
                        exitApp();
                });
                return;
            }
            if (event.phase == "began") {
                if (gDialog && gDialog->setTip)
                    gDialog->setTip("总文件数：" + std::to_string(index + 1) + "/" + std::to_string(count));
                showBytes();
            } else if (event.phase == "progress") {
                showBytes();
            } else if (event.phase == "ended") {
                unZipPatch(name, [addresses, index](bool ok) {
                    if (ok) downloadAt(addresses, index + 1);
                });
            }
        },
        std::move(options));
}
}  // namespace

void downLoadNewVer(std::vector<std::string> addresses) {
    downloadAt(std::make_shared<std::vector<std::string>>(std::move(addresses)), 0);
}

void unZipPatch(const std::string& archiveName, std::function<void(bool)> done) {
    const auto archive = engine::paths::tempDir() + "/" + archiveName;
    const auto staging = engine::paths::tempDir() + "/staging-" + archiveName;
    std::error_code ec;
    std::filesystem::remove_all(staging, ec);
    engine::archive::extractAsync(
        archive, staging, [archive, staging, done = std::move(done)](const engine::archive::Result& result) {
            // The downloaded archive never stays in the temporary folder; the staging folder goes
            // too, except after a failed install, where it is left for inspection.
            auto finish = [&](bool ok, bool keepStaging = false) {
                std::error_code ignored;
                std::filesystem::remove(archive, ignored);
                if (!keepStaging) std::filesystem::remove_all(staging, ignored);
                if (!ok) installFailed();
                if (done) done(ok);
            };
            std::vector<std::string> patches, others;
            for (const auto& name : result.names) (endsWith(name, "crc") ? patches : others).push_back(name);
            std::string refusal = result.ok ? (patches.empty() ? "no patch file" : "") : result.error;
            // Every patch file must be the publisher's patch of its version, and newer than the
            // code in use, before anything moves into the patch folder.
            for (const auto& name : patches) {
                if (!refusal.empty()) break;
                const auto version = security::patchVersion(name);
                if (!security::readPatch(staging + "/" + name, config::current().patchPublicKey))
                    refusal = "patch " + version + " is not signed by the publisher for this version";
                else if (!isNewer(version, timever))
                    refusal = "patch " + version + " is not newer than " + timever;
            }
            if (!refusal.empty()) {
                debugLine("downloaded patch refused: " + refusal);
                return finish(false);
            }
            // The patch file moves last, so an interrupted install never leaves it without its files.
            std::vector<std::string> order = others;
            order.insert(order.end(), patches.begin(), patches.end());
            const bool installed = installStaged(staging, order);
            finish(installed, !installed);
        });
}

void resetForTests() {
    gFrontend = Frontend{};
    gDialog.reset();
    tPackageContentCache.clear();
    timever.clear();
    updateServerUrl.clear();
}

}  // namespace hotMod
