#pragma once
// Requests several screens share: chat on its four channels, player information, the children's
// full records, item use, the payment order and its verification, and the restore of a servant.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "model/awardEntry.h"
#include "tools/life.h"

namespace gReq {

using Rows = std::vector<nlohmann::json>;
using RowList = std::shared_ptr<Rows>;
using InfoCallback = std::function<void(const nlohmann::json& info)>;

// The chat state, kept for the whole run. Panels empty a channel by putting a new list in place;
// a request merges into the list that was current when it was made.
struct Data {
    int64_t chatTime = 5000;
    int64_t addChatTime = 5000;
    int64_t chatOffice = 0;
    int64_t areaChatOffice = 0;
    RowList refreshChatInfo = std::make_shared<Rows>();
    RowList refreshAllianceInfo = std::make_shared<Rows>();
    RowList refreshCrossChatInfo = std::make_shared<Rows>();
    RowList refreshKuaFuRankChatInfo = std::make_shared<Rows>();
    // ms since start of the last successful report; absent: none yet (a report at 0 ms counts)
    std::optional<double> lastReportTime{};
    int64_t coolReportTime = 60;
};
extern Data data;

inline constexpr int64_t kMaxChatPeriod = 30000;

// ---- Chat ----

void reqEnterChat(int chatType, InfoCallback done);
// Fetches and sends take an optional onFail: it runs as soon as a queued one fails (the queue's
// dialog showing), so that a panel can unlock its list and resume its poll either way. A failed
// send is not posted again by the dialog's OK.
void reqGetChat(int chatType, int msgType, bool isAsyn, InfoCallback done, std::function<void()> onFail = {});
void reqSendChat(const std::string& msgContext, int chatType, InfoCallback done,
                 std::function<void()> onFail = {});
struct ReportArgs {
    std::string msgContext{};
    int64_t userID = 0;
    std::string name{};
    std::string sendTime{};
};
void reqReport(const ReportArgs& args, std::function<void()> done);
void reqAllianceGetChat(int msgType, bool isAsyn, InfoCallback done, std::function<void()> onFail = {});
void reqAllianceSendChat(const std::string& msgContext, InfoCallback done, std::function<void()> onFail = {});
void reqKuafuGetChat(int msgType, bool isAsyn, InfoCallback done, std::function<void()> onFail = {});
void reqKuafuSendChat(const std::string& msgContext, InfoCallback done, std::function<void()> onFail = {});
void reqKuafuHistoryChat(InfoCallback done);
void reqKuafuRankChat(int msgType, bool isAsyn, int rankType, InfoCallback done, std::function<void()> onFail = {});
void reqKuafuRankSendChat(const std::string& msgContext, int rankType, InfoCallback done,
                          std::function<void()> onFail = {});
void reqKuafuRankHistoryChat(int rankType, InfoCallback done);

// Sends a request whose handler runs only while the reply says the player is still in the
// alliance; otherwise the "no longer in the alliance" dialog (once while it is open).
struct Call {
    nlohmann::json data{};
    std::function<void(const nlohmann::json& reply)> ackFunc{};
    std::function<void()> onFail = {};  // as soon as it fails (gNet::Request::onFail)
    bool isPost = false;                 // a send: the failure dialog's OK does not post it again
};
void allianceBaseCall(Call call);

// A chat panel's poll: fetches every period while its display exists. A poll that brings rows
// sets the period back to chatTime; an empty or failed one adds addChatTime, up to 30000 ms.
// The next poll is armed when one is sent, so the channel never falls silent.
class ChatPoll : public std::enable_shared_from_this<ChatPoll> {
  public:
    // fetch(done): sends one poll and calls done(rowsReceived) when it is answered.
    using Fetch = std::function<void(std::function<void(std::size_t rows)> done)>;
    static std::shared_ptr<ChatPoll> start(const engine::ObjectPtr& owner, Fetch fetch);
    void stop();
    void pause();   // while a send is on its way
    void resume();  // after the send, answered or failed
    int64_t period() const { return period_; }

  private:
    void arm(int64_t delay);
    void fire();
    engine::WeakObject owner_{};
    Fetch fetch_;
    int64_t period_ = 0;
    std::uint64_t timer_ = 0;
    bool paused_ = false;
    bool stopped_ = false;
};

// The chat group a panel registers on the current scene (closeFunc closes the open panel).
struct ChatGroup {
    engine::WeakObject group{};
    std::function<void()> closeFunc{};
};
void setGroupChat(const std::string& sceneName, ChatGroup chat);
void clearGroupChat(const std::string& sceneName);

// ---- Player requests ----

void reqUserInfo(int64_t userID, std::optional<int64_t> areaType, InfoCallback done);
// The children's rows, once a login ("150100"); done runs while `owner` lives (the screen shown
// when none is given), at once when the rows are held.
void reqChild(std::function<void()> done, std::optional<life::Owner> owner = std::nullopt);
struct UsePropArgs {
    int propID = 0;
    int64_t num = 1;
    std::string attach{};
};
void reqUseProp(const UsePropArgs& args,
                std::function<void(const nlohmann::json& awards, const userModel::AwardList& newItems)> done);

// What the channel SDK facade gives the payment requests.
struct Product {
    std::string id{};
    std::string productName{};
    int64_t gold = 0;
    int64_t price = 0;  // fen
};
struct Channel {
    std::vector<Product> products{};
    std::string channelID{}, uid{}, gameID{}, subAppID{};
};
void setChannel(Channel channel);
const Channel& channel();

// index: the product's position in the product list, from 1.
void reqBefoRecharge(int index, std::function<void(const std::string& orderID)> done);
// Whether the VIP level changed, and the card end times the reply carries (absent when it does not).
using RechargeCallback =
    std::function<void(bool vipChanged, std::optional<int64_t> monthEnd, std::optional<int64_t> yearEnd)>;
void checkRecharge(const std::vector<std::string>& orderList, RechargeCallback done);
void reqRestoreServant(int servantID, int attackType, int propID, std::function<void()> done);

void resetForTests();

}  // namespace gReq
