/*
 * Holds the mails of the enter reply in data.mail and carries out their reading. mappingEnter
 * parses the rows with readMail, getMail hands out a sorted copy, and find gives a pointer into
 * data.mail that the next mapping makes invalid. reqReadMail waits for the server's answer, then
 * awards, then marks the mail, and calls back last, so its caller can redraw from the new state.
 */
#include "scene/home/mailViewModel.h"

#include <algorithm>

#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/life.h"

using nlohmann::json;

namespace scene::home {

std::optional<Mail> mailViewModel::readMail(const json& list) {
    const reply::Value row(list);
    const auto id = row.num(1);
    if (!id) return std::nullopt;
    Mail m;
    m.mailID = *id;
    m.title = row.text(2);
    m.content = row.text(3);
    m.awards = userModel::toAwardList(row.at(4).json());
    m.type = row.num(5).value_or(0);
    m.read = row.num(6).value_or(0);
    // A time may come as a number or as a digit text: both are read as a number.
    m.time = row.num(7).value_or(0);
    return m;
}

void mailViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void mailViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    // Cleared after the reply has proved to be an object, so a failed enter leaves the earlier
    // mails in place.
    data.mail.clear();
    for (const reply::Value row : reply::Value(*reply)["mail"])
        if (auto m = readMail(row.json())) data.mail.push_back(std::move(*m));
}

std::vector<Mail> mailViewModel::getMail() const {
    std::vector<Mail> out = data.mail;
    // A stable sort keeps mails of the same time in the order the server sent them.
    std::stable_sort(out.begin(), out.end(), [](const Mail& a, const Mail& b) {
        const bool aRead = a.read == 1, bRead = b.read == 1;
        if (aRead != bRead) return !aRead;
        return a.time > b.time;
    });
    return out;
}

int64_t mailViewModel::getNoReadNum() const {
    const auto n = std::count_if(data.mail.begin(), data.mail.end(), [](const Mail& m) { return m.read == 0; });
    userModel::data.readState = static_cast<int64_t>(n);
    return static_cast<int64_t>(n);
}

const Mail* mailViewModel::find(int64_t mailID) const {
    for (const auto& m : data.mail)
        if (m.mailID == mailID) return &m;
    return nullptr;
}

void mailViewModel::reqReadMail(int64_t mailID, std::function<void(const gNet::Reply&)> done) {
    // The awards belong to the player whether or not the overlay is still open.
    auto mark = bind([this, mailID] {
        for (auto& m : data.mail)
            if (m.mailID == mailID) {
                m.read = 1;
                break;
            }
    });
    const Mail* held = find(mailID);
    // Copied before sending, because the model, and held with it, may be gone when the answer
    // comes.
    const userModel::AwardList awards = held ? held->awards : userModel::AwardList{};
    gNet::call({.data = {{"cmd", "080101"}, {"guid", userModel::data.guid}, {"mailID", mailID}},
                .ackFunc =
                    [mark, awards, done](const gNet::Reply* reply) {
                        userModel::award(awards);
                        mark();
                        if (done && reply) done(*reply);
                    },
                .owner = life::Owner::run()});
}

std::string mailViewModel::filterContent(const std::string& content, bool filterOn) {
    if (!filterOn) return content;
    const auto open = content.find('{');
    const auto close = content.rfind('}');
    // Without a "}" after the first "{" there is no braced span to drop.
    if (open == std::string::npos || close == std::string::npos || close < open) return content;
    // "a{b}c{d}e" has open = 1 and close = 7 and becomes "ae": the text between two braced spans
    // goes as well.
    return content.substr(0, open) + content.substr(close + 1);
}

std::string mailViewModel::shortTitle(const std::string& title, int units) {
    if (common::wlen(title) <= units) return title;
    const auto pieces = common::cut(title, units);
    // The dots are added on top of the cut piece, so the result can be wider than units.
    return (pieces.empty() ? std::string() : pieces.front()) + "...";
}

}  // namespace scene::home
