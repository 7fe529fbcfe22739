/*
 * Fills child records from positional JSON rows, derives their rank, limits and marriage state,
 * and picks each child's voice, spoken line and picture. initData reads the child's own row and,
 * when the status it has just read means married, hands the nested detail list to initFamily for
 * the spouse. Rank, experience and mother are looked up in the configuration tables and the shared
 * userModel::data, so the answers depend on what is loaded there at the time of the call.
 */
#include "model/childModel.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "model/modelTables.h"
#include "model/recordArt.h"
#include "model/userModel.h"

namespace childModel {

using namespace modelTables;

namespace {

const std::array<const char*, 7> kIdentityNames{"童生", "秀才", "举人", "进士", "探花", "榜眼", "状元"};

const std::array<const char*, 20> kLines{
    "爹爹～抱抱～",         "爹爹陪我玩一会儿嘛！",       "爹爹，我想吃糖葫芦！",
    "爹爹回来啦！快抱我！", "爹爹，带我去街上玩好不好？", "爹爹，我要骑大马！",
    "爹爹给我买个风车吧～", "爹爹别走，再陪我一会儿！",   "爹爹，我今天可乖了，要奖励！",
    "爹爹，举高高～",       "爹爹，我想吃桂花糕！",       "爹爹，陪我放风筝吧！",
    "爹爹抱我去看花灯～",   "爹爹，给我讲个故事嘛！",     "爹爹，我要吃糖人儿！",
    "爹爹最好了，再抱抱～", "爹爹，陪我捉蝴蝶好不好？",   "爹爹，我想要个小木马！",
    "爹爹，背我走一走嘛～", "爹爹，给我买糖吃吧！",
};

// Writes position k of a row into v when it holds a number.
template <typename T>
void take(const nlohmann::json& row, int64_t k, T& v) {
    // A missing, null or non-numeric position leaves v as it was, so a short row keeps the former
    // values of the fields it lacks.
    if (auto n = asInt(atPosition(row, k))) v = static_cast<T>(*n);
}

void takeText(const nlohmann::json& row, int64_t k, std::string& v) {
    // Unlike take, a position that exists but holds null clears v; a position past the row's end
    // keeps it.
    if (const auto* s = atPosition(row, k)) v = asText(s);
}

}  // namespace

int64_t Record::getTotalAttr() const {
    return force + brains + political + charm;
}

int Record::getMaxLV(std::optional<int> talent) const {
    // Ten levels per talent point: talent 4 allows level 40.
    return talent.value_or(talentLV) * 10;
}

bool Record::getIsMarriage() const {
    return status == 5 || status == 6;
}

std::optional<int64_t> Record::getNeedExp(std::optional<int> level) const {
    return intField(cfgRow("childExp", level.value_or(lv)), "exp");
}

wifeModel::Wife* Record::getMommy() const {
    auto& wives = userModel::data.wives;
    auto it = wives.find(mommy);
    // Points into the player's own map: changes made through it alter the shared record, and it
    // must not be kept once the entry is erased.
    return it == wives.end() ? nullptr : &it->second;
}

std::optional<std::string> Record::getIdentityName(std::optional<int> rank) const {
    return childModel::getIdentityName(rank.value_or(identityID));
}

const nlohmann::json* Record::getIdentityConfig(std::optional<int> rank) const {
    const int want = rank.value_or(identityID);
    for (const auto* row : cfgRows("childIdentity")) {
        // An empty optional is unequal to any int, so a row without a readable identityID is
        // passed over and not taken for rank 0.
        if (intField(row, "identityID") == want) return row;
    }
    return nullptr;
}

// The first row whose min..max range holds the attribute sum decides the rank, both ends included:
// a row of 100 to 199 matches 199 but not 200. When no row fits, the former rank stays.
void Record::calIdentityID() {
    const int64_t total = getTotalAttr();
    for (const auto* row : cfgRows("childIdentity")) {
        auto min = intField(row, "min");
        auto max = intField(row, "max");
        if (min && max && *min <= total && total <= *max) {
            identityID = static_cast<int>(intField(row, "identityID").value_or(identityID));
            return;
        }
    }
}

void Child::initFamily(const nlohmann::json& row) {
    // Blanked before the row is checked, so nothing of an earlier spouse survives an empty row.
    family = Record{};
    if (!row.is_array() || row.empty()) return;
    take(row, 1, family.childID);
    takeText(row, 2, family.nickName);
    take(row, 3, family.identityID);
    take(row, 4, family.force);
    take(row, 5, family.brains);
    take(row, 6, family.political);
    take(row, 7, family.charm);
    take(row, 8, family.marriageTime);
    // Goes to the child's own requestName, not into the spouse record.
    takeText(row, 9, requestName);
    take(row, 10, family.imageID);
    take(row, 11, family.lv);
    take(row, 12, family.isAdult);
    take(row, 13, family.sex);
}

void Child::initData(const nlohmann::json& row) {
    if (!row.is_array()) return;
    take(row, 1, childID);
    takeText(row, 2, nickName);
    take(row, 3, imageID);
    take(row, 4, sex);
    take(row, 5, mommy);
    take(row, 6, talentLV);
    take(row, 7, lv);
    take(row, 8, exp);
    take(row, 9, force);
    take(row, 10, brains);
    take(row, 11, political);
    take(row, 12, charm);
    take(row, 13, special);
    take(row, 14, identityID);
    take(row, 15, trainTimes);
    take(row, 16, trainTime);
    take(row, 17, isAdult);
    take(row, 18, twinID);
    take(row, 19, requestID);
    const auto* marriage = atPosition(row, 20);
    if (!marriage) return;
    // Read before the detail list because it decides what that list means: position 1 is a request
    // time under status 1 or 2, but the spouse's childID under 5 or 6.
    take(*marriage, 1, status);
    static const nlohmann::json kNone = nlohmann::json::array();
    const auto* detail = atPosition(*marriage, 2);
    // An absent detail acts as an empty list, so a married child still gets its spouse blanked by
    // initFamily.
    const auto& d = detail ? *detail : kNone;
    if (status == 1) {
        take(d, 1, requestTime);
    } else if (status == 2) {
        take(d, 1, requestTime);
        take(d, 2, requestUserID);
        takeText(d, 3, requestName);
    } else if (getIsMarriage()) {
        initFamily(d);
    }
}

Child create() {
    return Child{};
}

std::optional<std::string> getIdentityName(int rank) {
    const auto* name = itemAt(kIdentityNames, rank);
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

namespace {
// (childID mod 20) + 1: the voice and the line a child always has.
int64_t voicePosition(int childID) {
    // C++ % keeps the sign of the dividend, so 20 is added to bring negative identifiers into
    // range: -3 becomes 17 and gives position 18, while 45 gives 6.
    return ((childID % 20) + 20) % 20 + 1;
}
}  // namespace

void playSound(int childID) {
    auto& childs = userModel::data.childs;
    auto it = childs.find(childID);
    // An entry can exist with no child behind it, and the sound hook can be unset; both end
    // quietly.
    if (it == childs.end() || !it->second || !userModel::services.playEffect) return;
    if (it->second->lv < 5) {
        userModel::services.playEffect("child0");
    } else {
        userModel::services.playEffect("child" + std::to_string(voicePosition(childID)));
    }
}

std::string spaeckText(int childID) {
    // The dereference relies on voicePosition staying within 1..20 and kLines holding 20 entries;
    // with a shorter list itemAt could return null here.
    return *itemAt(kLines, voicePosition(childID));
}

std::string childBodyPath(const BodyOptions& o, const Record* self) {
    const Record none;
    const Record& r = self ? *self : none;
    // With neither an option nor a record this is -1, not the 0 of a blank Record, so such a call
    // gets an adult picture and not the baby.
    const int isAdult = o.isAdult ? *o.isAdult : (self ? r.isAdult : -1);
    const int sex = o.sex.value_or(r.sex);
    const std::string& nickName = o.nickName ? *o.nickName : r.nickName;
    const int lv = o.lv.value_or(r.lv);
    const std::string gender = sex == 1 ? "boy/" : "girl/";
    if (isAdult == 0) {
        // An unnamed child, or one below level 5, shares one baby picture for both sexes. A named
        // boy of level 7 with imageID 3 gets minor/boy/3.png.
        if (nickName.empty() || lv < 5) return "assets/image/wives/child/baby/1.png";
        return "assets/image/wives/child/minor/" + gender + std::to_string(o.imageID.value_or(r.imageID)) +
               ".png";
    }
    // Adults are pictured by exam rank and no longer by imageID: a girl of rank 3 gets
    // adult/girl/3.png.
    return "assets/image/wives/child/adult/" + gender + std::to_string(o.identityID.value_or(r.identityID)) +
           ".png";
}

}  // namespace childModel

// ---- Pictures ----

namespace childModel {

std::shared_ptr<engine::Image> createChildBody(const BodyOptions& o, const Record* self) {
    return recordArt::image(childBodyPath(o, self));
}

}  // namespace childModel
