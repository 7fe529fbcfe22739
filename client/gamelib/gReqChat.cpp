// Chat requests: fetches, sends, history and reports on the chat server, merged into the chat
// state's channel lists.
#include <map>

#include "data/runtimeData.h"
#include "engine/core/Loop.h"
#include "engine/scene/Composer.h"
#include "engine/time/Timer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/timelib.h"
#include "util/numText.h"

namespace gReq {

// Turns chat actions into requests and merges the answered rows into the channel lists held here.
// A fetch or send captures its channel's list, takes the paging key from one end of it and goes
// through send(), which merges the rows, applies the configuration and then calls the caller.
// Alliance requests pass through allianceBaseCall first, which checks membership. Entering and
// history requests hand their rows straight to the caller without merging. ChatPoll repeats a
// panel's fetch at a pace set by chatTime and addChatTime, which replies may change.
Data data;

namespace {

using nlohmann::json;

// An unknown area is sent as an empty string, so the field is present either way.
json areaType() {
    return runtimeData::data.areaType ? json(*runtimeData::data.areaType) : json("");
}
// The rank channel's requests put this over the areaType that base() filled in; without a myArea
// the two are the same.
json contestArea() {
    return userModel::data.myArea ? json(*userModel::data.myArea) : areaType();
}

// The level in the VIP configuration comes first; the player record is the fallback when that
// field gives no integer.
int64_t vipLevel() {
    return modelTables::intField(userModel::getVipConfig(), "vipLV").value_or(userModel::data.vipLV);
}

// Paging key of a row: position 5, or 6 for alliance rows.
json pagingKey(const json& row, int keyPos) {
    // keyPos counts from 1, so keyPos 6 reads row[5] and needs a row of at least 6 entries; a
    // shorter row gives an empty key.
    if (row.is_array() && static_cast<int>(row.size()) >= keyPos) return row[keyPos - 1];
    return "";
}

json loadTime(const RowList& list, int msgType, int keyPos) {
    if (!list || list->empty()) return "";
    // The key comes from the end at which merge() will add the reply. With rows keyed 10, 20, 30,
    // msgType 1 sends 10 and other values send 30; an empty list sends "".
    return pagingKey(msgType == 1 ? list->front() : list->back(), keyPos);
}

// Takes up to `count` values of the reply's chat configuration.
void takeConfig(const json& reply, int count) {
    auto it = reply.find("config");
    if (it == reply.end() || !it->is_array()) return;
    // The configuration is positional, and count must not exceed these four fields. [8000, 3000,
    // 2, 4] with count 3 sets chatTime, addChatTime and chatOffice and leaves areaChatOffice
    // alone. A value that is not a number is skipped without shifting those after it.
    int64_t* fields[] = {&data.chatTime, &data.addChatTime, &data.chatOffice, &data.areaChatOffice};
    for (int i = 0; i < count && i < static_cast<int>(it->size()); ++i)
        if (auto v = numText::toInt((*it)[i])) *fields[i] = *v;
}

// Keeps the reply's own order at both ends: [c, d] with [a, b] becomes [a, b, c, d] for msgType 1
// and [c, d, a, b] otherwise. Rows are not checked for duplicates.
void merge(const RowList& list, const json& info, int msgType) {
    if (!list || !info.is_array()) return;
    if (msgType == 1)
        list->insert(list->begin(), info.begin(), info.end());
    else
        list->insert(list->end(), info.begin(), info.end());
}

// Callers add to these fields, and a repeated key replaces the one given here, as reqReport does
// with userID.
json base(const char* cmd) {
    return {{"cmd", cmd},
            {"areaType", areaType()},
            {"userID", userModel::data.userID},
            {"deviceID", runtimeData::data.deviceID},
            {"idfa", runtimeData::data.idfa}};
}

// The requests below fill this by position, so moving or inserting a member changes what their
// braces mean.
struct Fetch {
    json request;
    RowList list{};
    int msgType = 0;
    int keyPos = 5;
    int configCount = 0;
    bool alliance = false;
    std::function<void()> onFail = {};
    bool isPost = false;  // a send, not a fetch
};

void send(Fetch f, InfoCallback done) {
    // Copies f, and with it the list pointer, before the request is moved out below. A panel that
    // swaps in a new list meanwhile gets no rows from this older request.
    auto handle = [f, done](const json& reply) {
        const json info = reply.value("info", json::array());
        // Merging and configuration come before done, so the caller sees the updated list and
        // periods. What it is handed is this reply's rows alone, not the whole list.
        merge(f.list, info, f.msgType);
        takeConfig(reply, f.configCount);
        if (done) done(info);
    };
    if (f.alliance) {
        allianceBaseCall({std::move(f.request), handle, f.onFail, f.isPost});
        return;
    }
    gNet::Request r{.data = std::move(f.request),
                    .ackFunc =
                        [handle](const gNet::Reply* reply) {
                            if (reply) handle(*reply);
                        },
                    .onFail = std::move(f.onFail)};
    // A message is not posted again by the failure dialog's OK: the player sends it again.
    if (f.isPost) r.errFunc = [](const gNet::Reply&) {};
    gNet::call(std::move(r));
}

json asyn(bool isAsyn) {
    // The queue is bypassed for the value 1; the empty string leaves the request in it.
    return isAsyn ? json(1) : json("");
}

std::map<std::string, ChatGroup>& chatGroups() {
    static std::map<std::string, ChatGroup> groups;
    return groups;
}

// Shared by all alliance requests: set just before the dialog is shown and cleared first in its OK
// listener, so that a later reply can open it again.
bool allianceDialogOpen = false;

}  // namespace

void reqEnterChat(int chatType, InfoCallback done) {
    json r = base("0003_CT");
    r["isAsyn"] = 1;
    r["chatType"] = chatType;
    gNet::call({.data = r, .ackFunc = [done](const gNet::Reply* reply) {
                    if (!reply) return;
                    // Applied before done, so a poll the caller starts there begins with the new
                    // chatTime.
                    takeConfig(*reply, 4);
                    if (done) done(reply->value("info", json::array()));
                }});
}

void reqGetChat(int chatType, int msgType, bool isAsyn, InfoCallback done, std::function<void()> onFail) {
    // chatType 1 shares the list of reqKuafuGetChat, so both page through and extend the same
    // rows.
    const RowList list = chatType == 1 ? data.refreshCrossChatInfo : data.refreshChatInfo;
    json r = base("0002_CT");
    r["isAsyn"] = asyn(isAsyn);
    r["chatType"] = chatType;
    r["loadTime"] = loadTime(list, msgType, 5);
    r["msgType"] = msgType;
    send({r, list, msgType, 5, 3, false, std::move(onFail)}, std::move(done));
}

void reqSendChat(const std::string& msgContext, int chatType, InfoCallback done,
                 std::function<void()> onFail) {
    const RowList list = chatType == 1 ? data.refreshCrossChatInfo : data.refreshChatInfo;
    json r = base("0001_CT");
    r.update({{"nickName", userModel::data.nickName},
              {"msgContext", msgContext},
              {"vipLv", vipLevel()},
              {"honorID", userModel::getHonor()},
              {"chatType", chatType},
              {"loadTime", loadTime(list, 0, 5)},
              {"officeLV", userModel::data.officeLV}});
    send({r, list, 0, 5, 0, false, std::move(onFail), true}, std::move(done));
}

void reqReport(const ReportArgs& args, std::function<void()> done) {
    const double now = engine::loop::now();
    // The cool-down is in seconds and the clock in ms: with 60, a report 30000 ms after the last
    // is refused and one at exactly 60000 ms goes out. The toast shows whole minutes, here 1. A
    // refusal does not call done.
    if (data.lastReportTime && now - *data.lastReportTime < data.coolReportTime * 1000.0) {
        gUI::toast("每" + std::to_string(data.coolReportTime / 60) + "分钟可举报一次！");
        return;
    }
    json r = base("0004_CT");
    // Replaces the player's own userID from base() with that of the reported player.
    r.update({{"userID", args.userID},
              {"nickName", args.name},
              {"msgContext", args.msgContext},
              {"sendTime", args.sendTime}});
    const std::string mark = std::to_string(args.userID) + args.sendTime;
    gNet::call({.data = r,
                .ackFunc =
                    [mark, done](const gNet::Reply*) {
                        // The cool-down starts at the reply, so a report that failed does not use
                        // it up.
                        data.lastReportTime = engine::loop::now();
                        userModel::sceneData.tReport[mark] = static_cast<int64_t>(*data.lastReportTime);
                        if (done) done();
                    },
                // The cool-down is the player's, whatever screen is shown when the reply comes.
                .owner = life::Owner::run()});
}

void reqAllianceGetChat(int msgType, bool isAsyn, InfoCallback done, std::function<void()> onFail) {
    const RowList list = data.refreshAllianceInfo;
    json r = base("0007_CT");
    r.update({{"isAsyn", asyn(isAsyn)},
              {"allianceID", userModel::data.alliance.allianceID},
              {"loadTime", loadTime(list, msgType, 6)},
              {"msgType", msgType}});
    send({r, list, msgType, 6, 4, true, std::move(onFail)}, std::move(done));
}

void reqAllianceSendChat(const std::string& msgContext, InfoCallback done, std::function<void()> onFail) {
    const RowList list = data.refreshAllianceInfo;
    json r = base("0006_CT");
    // Field names differ by command: msgContent and vipLV here, msgContext and vipLv in
    // reqSendChat. Merging the two into one helper must keep each spelling.
    r.update({{"allianceID", userModel::data.alliance.allianceID},
              {"nickName", userModel::data.nickName},
              {"msgContent", msgContext},
              {"vipLV", vipLevel()},
              {"honorID", userModel::getHonor()},
              {"loadTime", loadTime(list, 0, 6)},
              {"job", userModel::data.alliance.position}});
    send({r, list, 0, 6, 0, true, std::move(onFail), true}, std::move(done));
}

void reqKuafuGetChat(int msgType, bool isAsyn, InfoCallback done, std::function<void()> onFail) {
    const RowList list = data.refreshCrossChatInfo;
    json r = base("0010_CT");
    r.update({{"isAsyn", asyn(isAsyn)}, {"loadTime", loadTime(list, msgType, 5)}, {"msgType", msgType}});
    send({r, list, msgType, 5, 4, false, std::move(onFail)}, std::move(done));
}

void reqKuafuSendChat(const std::string& msgContext, InfoCallback done, std::function<void()> onFail) {
    const RowList list = data.refreshCrossChatInfo;
    json r = base("170101");
    r.update({{"guid", userModel::data.guid},
              {"nickName", userModel::data.nickName},
              {"msgContent", msgContext},
              {"vipLv", vipLevel()},
              {"honorID", userModel::getHonor()},
              {"loadTime", loadTime(list, 0, 5)}});
    // The horn leaves the local record when the send is answered, so a failed send takes none, and
    // done already sees the lowered count.
    send({r, list, 0, 5, 0, false, std::move(onFail), true}, [done](const json& info) {
        userModel::award(userModel::AwardList{{2, 129, 0, -1}});  // one cross-server horn
        if (done) done(info);
    });
}

// Bypasses the queue and leaves the cross-server list as it is; the rows go to done alone.
void reqKuafuHistoryChat(InfoCallback done) {
    json r = base("0011_CT");
    r["isAsyn"] = 1;
    gNet::call({.data = r, .ackFunc = [done](const gNet::Reply* reply) {
                    if (reply && done) done(reply->value("info", json::array()));
                }});
}

void reqKuafuRankChat(int msgType, bool isAsyn, int rankType, InfoCallback done, std::function<void()> onFail) {
    const RowList list = data.refreshKuaFuRankChatInfo;
    json r = base("0202_CT");
    r.update({{"isAsyn", asyn(isAsyn)},
              {"areaType", contestArea()},
              {"loadTime", loadTime(list, msgType, 5)},
              {"msgType", msgType},
              {"rankType", rankType}});
    send({r, list, msgType, 5, 4, false, std::move(onFail)}, std::move(done));
}

void reqKuafuRankSendChat(const std::string& msgContext, int rankType, InfoCallback done,
                          std::function<void()> onFail) {
    const RowList list = data.refreshKuaFuRankChatInfo;
    json r = base("0201_CT");
    r.update({{"guid", userModel::data.guid},
              {"areaType", contestArea()},
              {"nickName", userModel::data.nickName},
              {"msgContent", msgContext},
              {"vipLv", vipLevel()},
              {"honorID", userModel::getHonor()},
              {"loadTime", loadTime(list, 0, 5)},
              {"rankType", rankType}});
    send({r, list, 0, 5, 0, false, std::move(onFail), true}, std::move(done));
}

void reqKuafuRankHistoryChat(int rankType, InfoCallback done) {
    json r = base("0203_CT");
    r.update({{"areaType", contestArea()}, {"isAsyn", 1}, {"rankType", rankType}});
    gNet::call({.data = r, .ackFunc = [done](const gNet::Reply* reply) {
                    if (reply && done) done(reply->value("info", json::array()));
                }});
}

void setGroupChat(const std::string& sceneName, ChatGroup chat) {
    // Registering again under the same scene name replaces the earlier panel. The group is held
    // weakly, and an entry whose group is gone counts as no panel.
    chatGroups()[sceneName] = std::move(chat);
}
void clearGroupChat(const std::string& sceneName) {
    chatGroups().erase(sceneName);
}

void allianceBaseCall(Call call) {
    auto ack = std::move(call.ackFunc);
    gNet::Request r{.data = std::move(call.data),
                .ackFunc =
                    [ack](const gNet::Reply* reply) {
                        if (!reply) return;
                        // A missing or unreadable state does not equal 1 and is treated like a
                        // player outside the alliance: ackFunc does not run.
                        if (numText::toInt(reply->value("sessionState", json())) == 1) {
                            if (ack) ack(*reply);
                            return;
                        }
                        // The scene is read when the reply arrives, not when the request was made.
                        // With no live chat group on it, the reply is dropped without a dialog.
                        const std::string scene = engine::composer::getSceneName("current");
                        auto it = chatGroups().find(scene);
                        if (scene.empty() || it == chatGroups().end() || it->second.group.expired()) return;
                        // One dialog while it is open, however many polls come back meanwhile.
                        if (allianceDialogOpen) return;
                        allianceDialogOpen = true;
                        // Copied out of the registry, since the panel may be unregistered before
                        // OK is pressed.
                        auto close = it->second.closeFunc;
                        gUI::showTextOption({.texts = {"你已不在该联盟"},
                                             .okListener =
                                                 [close] {
                                                     allianceDialogOpen = false;
                                                     // The panel is closed while its scene is still
                                                     // current; the change of scene follows.
                                                     if (close) close();
                                                     gFunc::gotoScene(userModel::sceneData.inHome
                                                                          ? "home.homeView"
                                                                          : "map.mapView");
                                                 },
                                             .showType = 2});
                    },
                    .onFail = std::move(call.onFail)};
    if (call.isPost) r.errFunc = [](const gNet::Reply&) {};
    gNet::call(std::move(r));
}

// ---- The poll ----

std::shared_ptr<ChatPoll> ChatPoll::start(const engine::ObjectPtr& owner, Fetch fetch) {
    // Has to be owned by a shared_ptr, because arm() takes weak_from_this(). Timers and answers
    // hold the poll weakly, so the caller must keep the returned pointer or polling ends.
    auto poll = std::shared_ptr<ChatPoll>(new ChatPoll());
    poll->owner_ = owner;
    poll->fetch_ = std::move(fetch);
    poll->period_ = data.chatTime;
    // The first poll comes after one full period, not at once.
    poll->arm(poll->period_);
    return poll;
}

void ChatPoll::arm(int64_t delay) {
    // Cancelling first keeps at most one timer per poll, however often arm() is called.
    engine::timer::cancel(timer_);
    if (stopped_ || owner_.expired()) return;
    std::weak_ptr<ChatPoll> weak = weak_from_this();
    timer_ = timelib::after(static_cast<double>(delay), owner_, [weak] {
        if (auto self = weak.lock()) self->fire();
    });
}

void ChatPoll::fire() {
    timer_ = 0;
    if (stopped_ || paused_ || owner_.expired()) return;
    // Armed before the answer, so a poll that never comes back leaves the next one due.
    // The back-off is taken now, so a poll that fails (silently) backs off like an empty one.
    arm(period_);
    // With both settings at 5000, unanswered or empty polls wait 5000, 5000, 10000, 15000 and so
    // on up to 30000 ms.
    period_ = std::min(period_ + data.addChatTime, kMaxChatPeriod);
    std::weak_ptr<ChatPoll> weak = weak_from_this();
    fetch_([weak](std::size_t rows) {
        auto self = weak.lock();
        // Rows shorten the period but not the timer already armed. If a poll arms 10000 ms and
        // then brings rows, the next still comes after those 10000 ms, and the one following it
        // after chatTime.
        if (self && rows > 0) self->period_ = data.chatTime;
    });
}

void ChatPoll::stop() {
    // Final: arm() refuses from here on, so a later resume() does not restart the poll.
    stopped_ = true;
    engine::timer::cancel(timer_);
    timer_ = 0;
}

// Stops the timer but does not call back a fetch already sent; its answer may still reset the
// period. Pauses do not nest: one resume() ends any number of them.
void ChatPoll::pause() {
    paused_ = true;
    engine::timer::cancel(timer_);
    timer_ = 0;
}

void ChatPoll::resume() {
    // Without a pause there is nothing to do; arming here would push back a poll that is already
    // due. After a pause the wait starts over with the full current period.
    if (!paused_) return;
    paused_ = false;
    arm(period_);
}

}  // namespace gReq
