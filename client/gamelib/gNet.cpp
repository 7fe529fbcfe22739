/*
 * Sends game requests to the server one at a time and turns replies into handler calls, user data
 * updates or error dialogs. call() queues an entry, sendEntry() sends the one at gPos, and
 * onQueuedReply() settles it and then tells the dropped entries that they failed. Requests marked
 * isAsyn bypass the queue and its dialogs. The queue, its position and the generation counter are
 * shared by these steps and change together. Hooks set in gFrontend replace the built-in spinner,
 * toasts, dialogs, scene changes and upload.
 */
#include "gamelib/gNet.h"

#include <memory>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/fs/Fs.h"
#include "engine/net/Net.h"
#include "engine/scene/Composer.h"
#include "engine/system/System.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gUI.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "sdks/nativeBridge.h"
#include "tools/common.h"
#include "tools/debugLine.h"
#include "tools/netModule.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numText.h"

namespace gNet {
namespace {
using Entry = std::shared_ptr<Request>;

const char* kNetFail = "网络连接失败!";
const char* kDataFail = "数据异常!";
const char* kRestart = "服务器连接失败，请重启游戏！";

// The queue: entries in call order and the position (from 0) of the one in flight.
std::vector<Entry> gQueue;
std::size_t gPos = 0;
// Bumped by every reset, so that a late reply or timer of a dropped entry does nothing.
uint64_t gGeneration = 0;
// Kept apart from the layer so that isLoadingShown() also answers when a frontend hook draws the
// spinner.
bool gSpinner = false;
Frontend gFrontend;
std::shared_ptr<engine::Group> gAlertLayer, gLoadingLayer;

// Creates the group on first use and again after it died, so a scene change cannot leave the
// caller with a dead layer.
engine::Group& layer(std::shared_ptr<engine::Group>& slot) {
    if (!slot || slot->isDead()) slot = engine::display::newGroup(engine::stage().get());
    return *slot;
}

void clearLayer(engine::Group& group) {
    while (group.numChildren() > 0) common::cleanGroups(group.child(group.numChildren()));
}

const double kContentW = 750, kContentH = 1334;

// A msg of "a#b" gives two dialog lines. A msg that is not a string is shown as its JSON text, and
// a reply without one gives no lines.
std::vector<std::string> splitLines(const Reply& reply) {
    if (!reply.is_object() || !reply.contains("msg")) return {};
    const auto& msg = reply["msg"];
    return common::split(msg.is_string() ? msg.get<std::string>() : msg.dump(), "#");
}

// The stat of -5 matters: it makes the OK button of showError() open the route view instead of
// running the callback.
Reply failureReply(const char* message) {
    return {{"stat", -5}, {"msg", message}};
}

// Emptying and raising the generation belong together. Without the new number, a pending reply or
// timer would move gPos in a queue it does not belong to.
void clearQueue() {
    gQueue.clear();
    gPos = 0;
    ++gGeneration;
}

// Entries a reset dropped unanswered; their onFail runs once the reply's dialog is up.
std::vector<Entry> gDropped;

// Saves the unanswered entries before clearing. With four entries and gPos at 1, entries 1 to 3
// are kept for onFail and entry 0, already answered, is not.
void reset() {
    if (gPos < gQueue.size())
        gDropped.insert(gDropped.end(), gQueue.begin() + static_cast<std::ptrdiff_t>(gPos), gQueue.end());
    clearQueue();
}

// A request without a cmd gives the text null, so the result is never empty for want of one.
std::string cmdOf(const Request& request) {
    const auto& cmd =
        request.data.is_object() ? request.data.value("cmd", nlohmann::json()) : nlohmann::json();
    return cmd.is_string() ? cmd.get<std::string>() : cmd.dump();
}

// Runs the entry's reply handler (bound to its owner) through the loop's guard. False when it
// threw: the reply counts as unreadable data.
bool runAck(const Entry& entry, const Reply* reply) {
    if (!entry->ackFunc) return true;
    const std::string what = "reply handler " + cmdOf(*entry);
    return engine::loop::guarded(what, [&] { entry->ackFunc(reply); });
}

void dataFailure(const std::string& cmd);

void runOnFail(const Entry& entry) {
    if (!entry->onFail) return;
    auto onFail = entry->onFail;
    engine::loop::guarded("request failure " + cmdOf(*entry), [&] { onFail(); });
}

// Each value is overwritten only when it reads as a number; a reply without uBase leaves both as
// they were.
void storeAlliance(const Reply& reply) {
    if (!reply.contains("uBase") || !reply["uBase"].is_array()) return;
    const reply::Value base = reply::Value(reply)["uBase"];
    if (auto id = base.num(1)) userModel::data.alliance.allianceID = *id;
    if (auto position = base.num(2)) userModel::data.alliance.position = static_cast<int>(*position);
}

// Called when an entry leaves, not when it is queued, because earlier replies may have changed
// hmVer and hmVer_RC meanwhile.
void writeEnvelope(nlohmann::json& data, bool async) {
    if (!data.is_object()) data = nlohmann::json::object();
    data["session"] = userModel::data.session;
    data["hmVer"] = async ? int64_t{-999} : userModel::data.hmVer;
    data["guid"] = userModel::data.guid;
    if (!async) data["hmVer_RC"] = userModel::data.hmVer_RC;
    data["cTime"] = gFrontend.gameTime ? gFrontend.gameTime() : timelib::getCurTime();
}

// Does nothing until the storage is loaded, and clears the area part only when an area has been
// chosen.
void wipeConfiguration() {
    if (!storageData::isLoaded()) return;
    if (runtimeData::data.areaType) {
        auto& area = storageData::getAreaConfig(*runtimeData::data.areaType);
        area["server"] = nlohmann::json::object();
        area["client"] = nlohmann::json::object();
    }
    storageData::data["CommonConfig"] = nlohmann::json::object();
}

// The reply in the debug output: masked by key when it decoded, else the raw text (masked as text).
void printReply(const netModule::Response& response, const Reply& reply) {
    if (runtimeData::data.canPrint != 1) return;
    debugLine(reply.is_object() ? netModule::maskSecrets(reply) : response.response);
}

void sendEntry();

void toast(const std::string& text) {
    if (gFrontend.toast)
        gFrontend.toast(text);
    else
        gUI::toast(text);
}

// The checks go from transport to content: network error, unreadable body, docUpdate, stat -6,
// stat 1, any other stat. The failing branches reset the queue before they show the dialog, so
// entries behind the failed one are not sent.
void settleQueuedReply(const Entry& entry, uint64_t generation, const netModule::Response& response) {
    if (generation != gGeneration) return;
    const auto cmd = cmdOf(*entry);
    netModule::printTip(cmd, 2);
    if (response.isError) {
        reset();
        // Counts failures in a row. The first four offer a callback on OK; from the fifth on, the
        // dialog carries stat -5 and OK leads to the route view.
        auto& errors = runtimeData::data.callNetError;
        ++errors;
        if (errors >= 5) {
            showError(kNetFail, cmd, nullptr, failureReply(kNetFail));
        } else {
            // The reply passed here is null on purpose: it has no stat, so OK reaches the
            // callback. There errFunc goes first, and without one the request is queued again if
            // its owner still lives.
            showError(
                kNetFail, cmd,
                [entry](const Reply&) {
                    if (entry->errFunc)
                        entry->errFunc(failureReply(kNetFail));
                    else if (entry->owner->alive())
                        call(*entry);
                },
                nullptr);
        }
        hideLoading();
        return;
    }
    // Any response that arrived breaks the row of failures, even if its content turns out to be
    // unreadable.
    runtimeData::data.callNetError = 0;
    const Reply reply = decodeReply(response.response);
    printReply(response, reply);
    if (reply.is_null()) {
        reset();
        dataFailure(cmd);
        return;
    }
    if (reply::Value(reply).num("docUpdate") == 1) {
        reset();
        wipeConfiguration();
        showError(kRestart, cmd, nullptr, failureReply(kRestart));
        hideLoading();
        return;
    }
    const auto stat = reply::Value(reply).num("stat");
    // The server's own reply is handed on, so its stat of -6 makes OK open the login view.
    if (stat == -6) {
        reset();
        if (gFrontend.dropRouteData) gFrontend.dropRouteData();
        showError(kRestart, cmd, nullptr, reply);
        hideLoading();
        return;
    }
    if (stat == 1) {
        if (auto hmVer = reply::Value(reply).num("hmVer")) userModel::data.hmVer = *hmVer;
        if (auto hmVerRC = reply::Value(reply).num("hmVer_RC")) userModel::data.hmVer_RC = *hmVerRC;
        storeAlliance(reply);
        // A stored ver of 0 means none is known yet. From 0 a reply with 12 is accepted and
        // stored; after that a 13 ends the session before the entry's handler runs.
        auto ver = reply::Value(reply).num("ver");
        if (ver && userModel::data.ver != 0 && *ver != userModel::data.ver) {
            reset();
            showError(kRestart, cmd, nullptr, failureReply(kRestart));
            hideLoading();
            return;
        }
        if (ver) userModel::data.ver = *ver;
        // Has to precede sendEntry(), which sends whatever gPos points to. After the last entry
        // that call empties the queue, so a call() made by the handler below starts a new one at
        // once.
        ++gPos;
        // The next entry leaves before this handler runs, with the envelope as it stands now.
        sendEntry();
        // A handler that throws met data it cannot read: the next entry is already on its way.
        if (!runAck(entry, &reply)) {
            dataFailure(cmd);
            // This entry was passed over when gPos moved on, so a reset no longer collects it and
            // its onFail is run here.
            runOnFail(entry);
            return;
        }
        hideLoading();
        return;
    }
    // The empty message makes the dialog show the server's msg, and errFunc becomes what OK runs.
    reset();
    showError(std::string(), cmd, entry->errFunc, reply);
    hideLoading();
}

// Leaves the queue alone. Callers that must drop it reset first, while a throwing handler lets the
// entries behind it go on.
void dataFailure(const std::string& cmd) {
    showError(kDataFail, cmd, nullptr, failureReply(kDataFail));
    hideLoading();
}

void onQueuedReply(const Entry& entry, uint64_t generation, const netModule::Response& response) {
    settleQueuedReply(entry, generation, response);
    // Moved out before the loop because an onFail may call() again, and a further reset would then
    // append to gDropped while it is being walked.
    auto dropped = std::move(gDropped);
    gDropped.clear();
    for (const auto& e : dropped) runOnFail(e);
}

void sendEntry() {
    // At this point gPos equals the size, so the reset drops no entry. It leaves the queue empty,
    // which is how call() recognises an idle queue.
    if (gPos >= gQueue.size()) {
        reset();
        return;
    }
    Entry entry = gQueue[gPos];
    const uint64_t generation = gGeneration;
    if (entry->isLoading) showLoading();
    writeEnvelope(entry->data, false);
    // Such an entry never reaches the server. Its handler gets a null reply from a short timer, so
    // it does not run inside call() itself.
    if (!entry->isSend) {
        timelib::after(10, life::Owner::run(), [entry, generation] {
            // Checked before and after the handler: a reset may have come while the timer ran, and
            // the handler may cause one too. In both cases gPos belongs to another queue.
            if (generation != gGeneration) return;
            const bool ok = runAck(entry, nullptr);
            if (ok)
                hideLoading();
            else
                dataFailure(cmdOf(*entry));
            // Hand over to the next entry rather than dropping the ones behind.
            if (generation != gGeneration) return;
            ++gPos;
            sendEntry();
        });
        return;
    }
    // The callback holds the entry, so it outlives a reset that empties the queue.
    netModule::request(entry->data, userModel::data.userID,
                       [entry, generation](const netModule::Response& response) {
                           onQueuedReply(entry, generation, response);
                       });
}

// Several of these may be under way at once. They carry no generation, so a queue reset does not
// cancel them.
void sendAsync(const Entry& entry) {
    writeEnvelope(entry->data, true);
    if (!entry->isSend) {
        timelib::after(10, life::Owner::run(), [entry] { runAck(entry, nullptr); });
        return;
    }
    // No dialog for an asynchronous request: its onFail alone hears that it failed.
    auto failed = [entry] {
        if (!entry->onFail) return;
        // Taken out of the entry before it runs, so it can run only once.
        auto onFail = std::move(entry->onFail);
        entry->onFail = nullptr;
        engine::loop::guarded("request failure " + cmdOf(*entry), [&] { onFail(); });
    };
    netModule::request(entry->data, userModel::data.userID, [entry, failed](const netModule::Response& response) {
        netModule::printTip(cmdOf(*entry), 2);
        if (response.isError) {
            debugLine("服务器连接失败");
            return failed();
        }
        runtimeData::data.callNetError = 0;
        const Reply reply = decodeReply(response.response);
        printReply(response, reply);
        if (reply.is_null()) {
            debugLine("数据异常");
            return failed();
        }
        // Any stat other than 1 goes to onFail and skips ackFunc; a handler that throws only
        // leaves a debug line.
        if (reply::Value(reply).num("stat") != 1) {
            failed();
        } else if (!runAck(entry, &reply)) {
            debugLine("数据异常");
        }
        storeAlliance(reply);
    });
}
}  // namespace

// Undoes the layers from the outside in: decryption, decompression, then JSON. Callers test for
// null, which also stands for valid JSON that is not an object.
Reply decodeReply(const std::string& body) {
    try {
        auto reply = codec::parseJson(nativeBridge::ungzip(nativeBridge::unaes(body)));
        if (!reply.is_object()) return nullptr;
        return reply;
    } catch (const std::bad_alloc&) {
        // A reply too big for the memory left is a data error like any other, with its dialog.
        return nullptr;
    }
}

void call(Request request) {
    auto entry = std::make_shared<Request>(std::move(request));
    if (!entry->data.is_object()) entry->data = nlohmann::json::object();
    // Both handlers serve the owner: a reply that comes once it is gone reaches neither.
    if (!entry->owner) entry->owner = life::shownScreen();
    // The wrapping needs the owner, so the default owner has to be filled in first.
    if (entry->ackFunc) entry->ackFunc = life::bind(*entry->owner, std::move(entry->ackFunc));
    if (entry->errFunc) entry->errFunc = life::bind(*entry->owner, std::move(entry->errFunc));
    if (entry->onFail) entry->onFail = life::bind(*entry->owner, std::move(entry->onFail));
    if (numText::toInt(entry->data.value("isAsyn", nlohmann::json())) == 1) {
        entry->data["hmVer"] = -999;
        sendAsync(entry);
        return;
    }
    // Read before the push, since the queue is never empty after it. A second call() while one is
    // in flight only waits for its turn.
    const bool wasIdle = gQueue.empty();
    gQueue.push_back(std::move(entry));
    if (wasIdle) {
        gPos = 0;
        sendEntry();
    }
}

// For handlers that find a reply unusable after the fact. When one calls this, the entries it
// drops hear onFail as soon as onQueuedReply() gets control back.
void reportDataFailure(const std::string& cmd) {
    reset();
    dataFailure(cmd);
}

void setLayers(std::shared_ptr<engine::Group> alert, std::shared_ptr<engine::Group> loading) {
    gAlertLayer = std::move(alert);
    gLoadingLayer = std::move(loading);
}

engine::Group& alertGroup() {
    return layer(gAlertLayer);
}
engine::Group& loadingGroup() {
    return layer(gLoadingLayer);
}

std::shared_ptr<engine::Image> createLoading(engine::Group* parent) {
    auto image = fix::newImage(parent, "assets/image/other/loading.png");
    if (!image) return nullptr;
    image->rotation = 0;
    engine::transition::to(image, {.props = {{"rotation", 360}}, .time = 2000, .iterations = 0});
    return image;
}

// Clears an earlier spinner first so that two never lie on top of each other. The group sits at
// 375, 667, the middle of the content; null is returned when the frontend draws its own.
std::shared_ptr<engine::Group> showLoading() {
    hideLoading();
    gSpinner = true;
    if (gFrontend.showSpinner) {
        gFrontend.showSpinner();
        return nullptr;
    }
    auto& layer = loadingGroup();
    ui::newMaskLayer(&layer);
    auto group = engine::display::newGroup(&layer);
    group->x = kContentW / 2;
    group->y = kContentH / 2;
    auto square = engine::display::newRoundedRect(group.get(), 0, 0, 100, 100, 20);
    square->setFillColor(0, 0, 0, 0.5);
    engine::transition::from(square, {.props = {{"alpha", 0}}, .time = 200});
    if (auto image = createLoading(group.get()))
        engine::transition::from(image, {.props = {{"alpha", 0}}, .time = 200});
    return group;
}

// Shows are not counted: one call removes the spinner however often it was requested. The slot is
// used directly, because loadingGroup() would create a layer just to empty it.
void hideLoading() {
    gSpinner = false;
    if (gFrontend.hideSpinner) {
        gFrontend.hideSpinner();
        return;
    }
    if (gLoadingLayer) clearLayer(*gLoadingLayer);
}

bool isLoadingShown() {
    return gSpinner;
}

// A non-empty message wins over the reply's msg for the text, but the reply still decides what OK
// does.
void showError(const std::string& message, const std::string& cmd, std::function<void(const Reply&)> callback,
               const Reply& reply) {
    (void)cmd;
    std::vector<std::string> lines;
    if (!message.empty()) {
        lines = splitLines(Reply{{"msg", message}});
    } else {
        lines = splitLines(reply);
    }
    // The reply is copied because OK is pressed long after the caller's temporary is gone. The
    // current scene is also looked up at that time, and a scene that is already open is not opened
    // again.
    auto onOk = [callback = std::move(callback), reply] {
        const auto stat = reply::Value(reply).num("stat");
        const auto current =
            gFrontend.currentScene ? gFrontend.currentScene() : engine::composer::getSceneName("current");
        auto open = [&](const std::string& name) {
            if (current == "scene." + name) return;
            if (gFrontend.gotoScene)
                gFrontend.gotoScene(name);
            else
                engine::composer::gotoScene("scene." + name);
        };
        if (stat == -5) {
            open("default.routeView");
            return;
        }
        if (stat == -6) {
            open("default.loginView");
            return;
        }
        if (callback) callback(reply);
    };
    auto& alerts = alertGroup();
    // At most one dialog stands in this layer; a newer error replaces the older one.
    clearLayer(alerts);
    std::shared_ptr<engine::DisplayObject> dialog;
    if (gFrontend.showDialog)
        dialog = gFrontend.showDialog(lines, std::move(onOk));
    else
        // In the alert layer for the run: its OK may lead away from the screen it is shown on.
        dialog = gUI::showTextOption(
            {.texts = lines, .okListener = std::move(onOk), .showType = 2, .owner = life::Owner::run()});
    if (dialog) alerts.insert(dialog);
}

void upload(const std::string& filename, std::function<void()> onComplete) {
    const std::string name = filename.empty() ? "output.txt" : filename;
    showLoading();
    const auto area = runtimeData::data.areaType.value_or(0);
    // For output.txt, area 2 and user 77 this is "output;2;77". A name without a dot is used
    // whole.
    const std::string info = name.substr(0, name.find('.')) + ";" + std::to_string(area) + ";" +
                             std::to_string(userModel::data.userID);
    // Only status 200 counts as success and runs onComplete. The paths below report their own
    // failures as 0.
    auto finish = [onComplete = std::move(onComplete)](int status) {
        if (status == 200) {
            toast("上传成功！");
            hideLoading();
            if (onComplete) onComplete();
        } else {
            toast("上传失败！");
            hideLoading();
        }
    };
    // A file that waits for the first frame is written before it is sent.
    engine::system::finishAfterFirstFrame();
    const auto path = engine::paths::document(name);
    if (gFrontend.uploadFile) {
        gFrontend.uploadFile(path, info, std::move(finish));
        return;
    }
    const auto& settings = config::current();
    auto host = runtimeData::data.testNet == 1 ? settings.logUploadTestHost : settings.logUploadHost;
    // Without a host or a file nothing is sent, but finish still has to run, or the spinner would
    // stay.
    if (host.empty() || !engine::fs::exists(path)) {
        finish(0);
        return;
    }
    // A host setting may carry its own port (local servers); the log server listens on 2000.
    if (host.find(':') == std::string::npos) host += ":2000";
    engine::net::Options options;
    options.headers = {{"info", info}};
    engine::net::upload(
        "http://" + host + "/FileUpload.aspx", path, "binary",
        [finish = std::move(finish)](const engine::net::Event& event) {
            // Events before the end are ignored so that finish runs on the final one; an error
            // becomes 0 whatever status came with it.
            if (event.phase == "ended") finish(event.isError ? 0 : static_cast<int>(event.status));
        },
        std::move(options));
}

// Answered entries stay until the queue is emptied: with three queued and one answered this is
// still 3.
std::size_t queueSize() {
    return gQueue.size();
}

void setFrontend(Frontend frontend) {
    gFrontend = std::move(frontend);
}
Frontend& frontend() {
    return gFrontend;
}

void resetForTests() {
    // Not reset(), which would collect the open entries for onFail. The raised generation still
    // silences replies under way.
    clearQueue();
    gDropped.clear();
    gAlertLayer.reset();
    gLoadingLayer.reset();
    gSpinner = false;
    gFrontend = Frontend{};
}

}  // namespace gNet
