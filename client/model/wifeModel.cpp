/*
 * Fills a Wife from its configuration row, applies skill levels from a list, adds the skills'
 * bonuses to servants and supplies names, spoken lines and pictures. The skills must be loaded by
 * setWifeID or setWifeRow before initSkill, which only changes levels of skills already present,
 * and callSkill then reads those levels. The player's wives, children and servants live in
 * userModel::data, which the name and experience lookups read and which addChild and callSkill
 * change.
 */
#include "model/wifeModel.h"

#include <random>

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "model/modelTables.h"
#include "model/recordArt.h"
#include "model/userModel.h"

namespace wifeModel {

using namespace modelTables;

namespace {

// Lines by wifeID, position = wifeID.
const std::vector<std::vector<std::string>> tDialogTexts{
    {"老爷回来了，妾身早已备好热茶。", "老爷今日辛苦了，让妾身为您捶捶肩。",
     "老爷，妾身新学了一支曲子，弹给您听可好？", "老爷在外操劳，妾身心疼得紧。",
     "能伴老爷左右，是妾身的福分。", "老爷，夜深了，早些歇息吧。"},
    {"老爷，今儿院里的花开了，陪妾身去看看吧。", "妾身为老爷绣了个香囊，老爷可要随身带着。",
     "老爷可是又在朝中受了气？说给妾身听听。", "老爷喜欢的点心，妾身亲手做了些。", "老爷笑起来，妾身就欢喜。",
     "老爷莫要太过劳累，身子要紧。"},
    {"老爷，妾身等您好久了。", "有老爷在，妾身什么都不怕。", "老爷，今夜的月色真好。"},
    {"老爷，尝尝妾身煮的莲子羹。", "妾身愿与老爷白头偕老。", "老爷可还记得初见妾身那日？"},
    {"老爷，妾身给您研墨。", "老爷的字越发好看了。", "老爷读书累了，歇一歇吧。"},
    {"老爷，外头风大，添件衣裳吧。", "妾身只盼老爷平平安安。", "老爷回府，妾身便安心了。"},
    {"老爷，陪妾身下盘棋可好？", "老爷又让着妾身了。", "与老爷对弈，妾身最是开心。"},
    {"老爷，妾身为您跳支舞吧。", "老爷看妾身今日的妆可好看？", "老爷，妾身新做了一身衣裳。",
     "老爷喜欢，妾身便日日为您起舞。"},
    {"老爷，春日里陪妾身踏青去吧。", "老爷，妾身折了枝桃花给您。", "老爷，这满园春色都不及您。"},
    {"老爷，妾身给您倒杯酒。", "老爷少饮些，莫伤了身子。", "老爷醉了，妾身扶您歇息。"},
    {"老爷，妾身抄了一卷诗给您。", "老爷，这句诗妾身读不懂，您讲给妾身听。", "老爷才高八斗，妾身好生佩服。"},
    {"老爷，今日可有空陪陪妾身？", "老爷总是这般忙。", "老爷来了，妾身高兴得很。"},
    {"老爷，妾身为您抚琴一曲。", "琴声可合老爷心意？", "老爷若喜欢，妾身日日为您弹。"},
    {"老爷，雨天路滑，您慢些走。", "老爷，妾身给您撑伞。", "听着雨声陪着老爷，真好。"},
    {"老爷，妾身养的小猫又胖了。", "老爷，您摸摸它，它可乖了。", "老爷和妾身一样，都喜欢它呢。"},
    {"老爷，妾身煎了药，您趁热喝。", "老爷近日清瘦了，妾身看着心疼。", "老爷保重身子，妾身才能安心。"},
    {"老爷，妾身想家了，您陪陪妾身吧。", "有老爷在的地方就是家。", "老爷待妾身真好。"},
    {"老爷，妾身今日特意为您梳了新发髻。"},
    {"老爷，妾身在窗前等了您一整日。"},
    {"老爷，今晚留下来陪妾身可好？"},
    {"老爷的心意，妾身都记在心里。"},
    {"老爷，妾身愿为您洗手作羹汤。"},
    {"老爷一笑，妾身的烦恼便都没了。"},
    {"老爷，妾身给您讲个趣事儿听。"},
    {"老爷，这辈子妾身只跟着您。"},
    {"老爷想妾身的时候，妾身也在想老爷。"},
};

// Points into the player's own map, so the result must not be kept after that entry is erased.
// Null means the player's record has no such wife.
const Wife* playerWife(int wifeID) {
    const auto& wives = userModel::data.wives;
    auto it = wives.find(wifeID);
    return it == wives.end() ? nullptr : &it->second;
}

// Attribute indices (1 force .. 4 charm) raised by a skill's attribute code.
std::vector<int> attrsOfCode(int code) {
    // Code 6 gives {1, 2}, force and brains. A code outside 1 to 11 gives an empty list, so
    // callSkill adds nothing for it.
    switch (code) {
        case 1:
            return {1};
        case 2:
            return {2};
        case 3:
            return {3};
        case 4:
            return {4};
        case 5:
            return {1, 2, 3, 4};
        case 6:
            return {1, 2};
        case 7:
            return {1, 3};
        case 8:
            return {1, 4};
        case 9:
            return {2, 3};
        case 10:
            return {2, 4};
        case 11:
            return {3, 4};
        default:
            return {};
    }
}

// A missing position reads as 0, so a skill with a short effectFormat fails the checks in
// callSkill instead of needing its own length test.
double effectAt(const WifeSkill& s, size_t pos) {
    const auto* v = itemAt(s.effectFormat, static_cast<int64_t>(pos));
    return v ? *v : 0;
}

}  // namespace

Wife create() {
    return Wife{};
}

void Wife::setWifeID(int id) {
    setWifeRow(id, cfgRow("wife", id));
}

// The ID is stored even when there is no row; the other fields then keep their values. Fields
// absent from a row are likewise left as they were, except the skills, which are rebuilt from it.
void Wife::setWifeRow(int id, const nlohmann::json* row) {
    wifeID = id;
    if (!row) return;
    if (field(row, "name")) name = textField(row, "name");
    favor = intField(row, "favor").value_or(favor);
    if (field(row, "info")) info = textField(row, "info");
    if (field(row, "unLock")) unLock = textField(row, "unLock");
    if (field(row, "sIdentity")) sIdentity = textField(row, "sIdentity");
    place = intField(row, "place").value_or(place);
    charm = intField(row, "charm").value_or(charm);
    // Rebuilding the list discards levels set by initSkill, so initSkill has to be applied again
    // after a reload.
    skill.clear();
    for (const auto* r : rowsOf(field(row, "skill"))) {
        WifeSkill s;
        s.favor = intField(r, "favor").value_or(0);
        s.name = textField(r, "name");
        if (const auto* eff = field(r, "effectFormat"); eff && eff->is_array()) {
            // An unreadable value is stored as 0 rather than dropped, because callSkill finds each
            // number by its position and a gap would shift the later ones.
            for (const auto& v : *eff) s.effectFormat.push_back(asNum(&v).value_or(0));
        }
        s.maxLV = static_cast<int>(intField(r, "maxLV").value_or(0));
        s.skillID = static_cast<int>(intField(r, "skillID").value_or(0));
        s.skillType = static_cast<int>(intField(r, "skillType").value_or(0));
        skill.push_back(std::move(s));
    }
}

void Wife::addChild(std::shared_ptr<childModel::Child> child) {
    if (!child) return;
    childs.push_back(child);
    // The wife's list and the player's map share one child object, and an existing map entry with
    // the same ID is replaced. std::move is only a cast here, so childID is read before the
    // assignment empties the pointer.
    userModel::data.childs[child->childID] = std::move(child);
}

void Wife::setFavor(int64_t v) {
    favor = v;
}

void Wife::initSkill(const nlohmann::json& list) {
    if (!list.is_array()) return;
    for (const auto& e : list) {
        auto pos = asInt(atPosition(e, 1));
        auto lv = asInt(atPosition(e, 2));
        // An entry holding 2 and 5 sets the skill at position 2 to level 5. Entries without a
        // matching skill or a readable level change nothing.
        auto* target = pos ? itemAt(skill, *pos) : nullptr;
        if (target && lv) target->lv = static_cast<int>(*lv);
    }
}

void Wife::setUnLock() {
    // Cleared before initWifeAdd runs, so that call already finds this wife unlocked.
    isLock = 0;
    userModel::initWifeAdd();
}

// Const for the wife, but it changes the servants in userModel::data. The amounts are added on top
// of what is there, so a second call without a reset in between counts the bonuses twice.
void Wife::callSkill() const {
    auto& servants = userModel::data.servants;
    for (const auto& s : skill) {
        // Favor equal to the skill's threshold is enough to activate it.
        if (s.favor > favor) continue;
        // Position 1 must be 1 and position 2 must name a servant; a servant the player's record
        // lacks is passed over below.
        if (effectAt(s, 1) != 1 || effectAt(s, 2) <= 0) continue;
        auto it = servants.find(static_cast<int>(effectAt(s, 2)));
        if (it == servants.end()) continue;
        const bool percent = effectAt(s, 4) == 2;
        // With 0.5 at position 6 and level 4 the amount is 2. Attribute code 8 then adds 2 to
        // force and 2 to charm, in the percent fields when position 4 is 2 and in the others
        // otherwise.
        const double amount = effectAt(s, 6) * s.lv;
        for (int i : attrsOfCode(static_cast<int>(effectAt(s, 3))))
            *it->second.wifeField(i, percent) += amount;
    }
}

std::string Wife::getWifeName() const {
    const auto* w = playerWife(wifeID);
    // The player's record takes precedence over this object's name, which serves when the wife is
    // not held or her recorded name is empty.
    return w && !w->name.empty() ? w->name : name;
}

int64_t Wife::getWifeExp() const {
    const auto* w = playerWife(wifeID);
    return w ? w->exp : exp;
}

// Unlike the member function there is no object to fall back on, so a wife not held gives an empty
// name.
std::string getWifeName(int wifeID) {
    const auto* w = playerWife(wifeID);
    return w ? w->name : "";
}

int64_t getWifeExp(int wifeID) {
    const auto* w = playerWife(wifeID);
    return w ? w->exp : 0;
}

void playSound(int wifeID) {
    if (userModel::services.playEffect) userModel::services.playEffect("wife" + std::to_string(wifeID));
}

// An ID without lines of its own gets those of a randomly picked wife, so repeated calls may
// differ. The reference stays valid because the table is constant and lasts for the whole run.
const std::vector<std::string>& getAllSpeackText(int wifeID) {
    if (const auto* lines = itemAt(tDialogTexts, wifeID)) return *lines;
    static std::mt19937 gen{std::random_device{}()};
    // The distribution includes both ends, hence the minus one.
    std::uniform_int_distribution<size_t> pick(0, tDialogTexts.size() - 1);
    return tDialogTexts[pick(gen)];
}

std::string getSpaeckText(int wifeID) {
    // front() needs a non-empty list, so every row of tDialogTexts must keep at least one line.
    return getAllSpeackText(wifeID).front();
}

// The labels follow the order of the cases in attrsOfCode; a new code has to be added to both.
std::string attrCodeLabel(int code) {
    static const char* const kLabels[] = {"武力属性",       "智力属性",       "政治属性",
                                          "魅力属性",       "全部属性",       "武力、智力属性",
                                          "武力、政治属性", "武力、魅力属性", "智力、政治属性",
                                          "智力、魅力属性", "政治、魅力属性"};
    const auto* label = itemAt(kLabels, code);
    return label ? *label : "";
}

}  // namespace wifeModel

// ---- Pictures ----

namespace wifeModel {

namespace {
std::shared_ptr<engine::Image> picture(const std::string& folder, int wifeID) {
    return recordArt::image("assets/image/wives/" + folder + "/" + std::to_string(wifeID) + ".png");
}
}  // namespace

// Insertion order sets the layering: frame at the back, the figure inside a container 10 smaller
// than the frame each way, and the light mask on top.
std::shared_ptr<engine::Group> createHeadIcon(int wifeID) {
    auto group = engine::display::newGroup(nullptr);
    auto frame = recordArt::image("assets/image/box/box7.png");
    recordArt::put(*group, frame);
    const double w = frame ? frame->width() : 0;
    const double h = frame ? frame->height() : 0;
    auto clip = engine::display::newContainer(group.get(), w - 10, h - 10);
    if (auto body = createFullBody(wifeID)) {
        body->xScale = body->yScale = 0.18;
        recordArt::put(*clip, body, 0, 25);
    }
    recordArt::put(*group, recordArt::image("assets/image/props/light_mask.png"), 1, -7);
    return group;
}

std::shared_ptr<engine::Image> createFullBody(int wifeID) {
    return picture("role", wifeID);
}
std::shared_ptr<engine::Image> createFullStripBody(int wifeID) {
    return picture("role_1", wifeID);
}
std::shared_ptr<engine::Image> createFullHead(int wifeID) {
    return picture("head", wifeID);
}
std::shared_ptr<engine::Image> createNameImg(int wifeID) {
    return picture("name", wifeID);
}

}  // namespace wifeModel
