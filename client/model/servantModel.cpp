/*
 * Computes a servant's four attributes from books, pills, halos, honour and wife bonuses, and
 * builds its pictures. setServantID fills the record from the configuration; getAttr then works
 * out one attribute from the record's lists and stores the truncated total back, so the stored
 * numbers are as fresh as the last call. Books are also entered in a holder map shared through
 * userModel::data. The free card functions draw from the player's record when there is one and
 * from a freshly configured servant otherwise.
 */
#include "model/servantModel.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "model/modelTables.h"
#include "model/recordArt.h"
#include "model/servantCard.h"
#include "model/userModel.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace servantModel {

using namespace modelTables;

// Draws from 1 to n, both included, so n must be at least 1. The generator is seeded once, on
// first use. Being a replaceable function object, it can be swapped for a fixed draw to make
// getRandomChat predictable.
std::function<int(int)> randomDraw = [](int n) {
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, n)(gen);
};

namespace {

// Ratio by count: entry n, the last one beyond the end, 0 for none.
template <size_t N>
double ratioFor(const std::array<double, N>& table, size_t n) {
    if (n == 0) return 0;
    // Counts past the table share its last ratio: with 3 entries, a count of 5 reads entry 3.
    // Holding the position within 1..N is also what makes the dereference valid.
    return *itemAt(table, static_cast<int64_t>(std::min(n, N)));
}

std::vector<std::array<int, 2>> pairsOf(const nlohmann::json* list) {
    std::vector<std::array<int, 2>> out;
    if (!list || !list->is_array()) return out;
    for (const auto& e : *list) {
        auto a = asInt(atPosition(e, 1));
        auto b = asInt(atPosition(e, 2));
        // A pair is kept only when both numbers can be read; half a pair is dropped, not filled up
        // with 0.
        if (a && b) out.push_back({static_cast<int>(*a), static_cast<int>(*b)});
    }
    return out;
}

bool listHas(const nlohmann::json* list, int i) {
    if (!list || !list->is_array()) return false;
    return std::any_of(list->begin(), list->end(), [i](const nlohmann::json& v) { return asInt(&v) == i; });
}

}  // namespace

Servant create() {
    return Servant{};
}

// Skills, pills, level and the stored attribute totals stay, so those totals still include the
// cleared books and halos until getAttr runs again.
void reset(Servant& t) {
    t.books.clear();
    t.halos.clear();
    t.wifeForce = t.wifeBrains = t.wifePolitical = t.wifeCharm = 0;
    t.wifeForceAdd = t.wifeBrainsAdd = t.wifePoliticalAdd = t.wifeCharmAdd = 0;
    t._lastRandomIndex = 0;
}

// The numbers 1 to 4 mean the same attribute here, in wifeField, in a book's specialtyID and in a
// halo's attribute list. Any other number gives null, which the caller must test.
int64_t* Servant::attrField(int i) {
    switch (i) {
        case 1:
            return &force;
        case 2:
            return &brains;
        case 3:
            return &political;
        case 4:
            return &charm;
        default:
            return nullptr;
    }
}

// percent picks the percentage bonus, otherwise the flat one. Both are null for the same indices;
// getAttr relies on that when it tests just the flat pointer.
double* Servant::wifeField(int i, bool percent) {
    switch (i) {
        case 1:
            return percent ? &wifeForceAdd : &wifeForce;
        case 2:
            return percent ? &wifeBrainsAdd : &wifeBrains;
        case 3:
            return percent ? &wifePoliticalAdd : &wifePolitical;
        case 4:
            return percent ? &wifeCharmAdd : &wifeCharm;
        default:
            return nullptr;
    }
}

void Servant::setServantID(int id) {
    setServantRow(id, cfgRow("servants", id));
}

void Servant::setServantRow(int id, const nlohmann::json* row) {
    servantID = id;
    // Without a row just the identifier changes; halos, books, skills and chat lines stay as they
    // were.
    if (!row) return;
    // Identifier and name are settled first because initBooks and initSkills below hand servantID
    // on to their records, and the holder map stores the name.
    servantID = static_cast<int>(intField(row, "servantID").value_or(id));
    if (field(row, "name")) name = textField(row, "name");
    specialtyID = static_cast<int>(intField(row, "specialtyID").value_or(specialtyID));
    servantType = static_cast<int>(intField(row, "servantType").value_or(servantType));
    sort = intField(row, "sort").value_or(sort);

    std::vector<std::array<int, 2>> haloList;
    if (const auto* halo = field(row, "halo"); halo && halo->is_array()) {
        for (const auto& h : *halo) {
            if (auto haloID = asInt(&h)) {
                // A halo starts at the level its base row gives, or at 0 without one.
                auto lv = intField(cfgRow("servantHaloBase", *haloID), "lv").value_or(0);
                haloList.push_back({static_cast<int>(*haloID), static_cast<int>(lv)});
            }
        }
    }
    initHalo(haloList);

    // Books come in groups, which are flattened in order; each configured book starts at level 1.
    std::vector<std::array<int, 2>> bookList;
    if (const auto* groups = field(row, "books"); groups && groups->is_array()) {
        for (const auto& group : *groups) {
            if (!group.is_array()) continue;
            for (const auto& b : group) {
                if (auto bookID = asInt(&b)) bookList.push_back({static_cast<int>(*bookID), 1});
            }
        }
    }
    initBooks(bookList);
    initSkills(pairsOf(field(row, "skills")));

    if (const auto* content = field(cfgRow("servantChat", servantID), "content")) {
        // Chat is replaced when the content is a list or a single text; any other kind keeps the
        // former lines.
        if (content->is_array()) {
            tChat.clear();
            for (const auto& line : *content) tChat.push_back(asText(&line));
        } else if (content->is_string()) {
            tChat = {content->get<std::string>()};
        }
    }
}

void Servant::initHalo(const std::vector<std::array<int, 2>>& list) {
    halos.clear();
    for (const auto& [haloID, haloLV] : list) halos.push_back({haloID, haloLV});
}

void Servant::initBooks(const std::vector<std::array<int, 2>>& list) {
    books.clear();
    for (const auto& [bookID, bookLV] : list) {
        auto b = bookModel::create();
        b.isUserServant = isUserServant;
        b.setBookID(bookID);
        b.bookLV = bookLV;
        b.servantID = servantID;
        books.push_back(std::move(b));
        // operator[] creates the book's entry even when isLock is not 0, so a book can be listed
        // with no holders. try_emplace leaves a name already entered for this servant unchanged.
        auto& holders = userModel::data.bookServants[bookID];
        if (isLock == 0) holders.try_emplace(servantID, name);
    }
}

void Servant::initSkills(const std::vector<std::array<int, 2>>& list) {
    skills.clear();
    for (const auto& [skillID, skillLV] : list) {
        auto s = servantSkillModel::create(skillID, servantID);
        s.skillLV = skillLV;
        // Keyed by skillID, so a repeated identifier keeps its last level. getCritRatio and
        // getCritAdd look for theirs under 1 and 2.
        skills[skillID] = std::move(s);
    }
}

double Servant::getBookAttr(int specialty) const {
    double sum = 0;
    for (const auto& b : books) {
        if (b.specialtyID == specialty) sum += b.getAttr();
    }
    return sum;
}

double Servant::getBookTotalAttr() const {
    double sum = 0;
    for (const auto& b : books) sum += b.getAttr();
    return sum;
}

// The percentage and ratio bonuses all multiply the same base and never each other, so their order
// does not matter. Not const: for i from 1 to 4 it overwrites the matching attribute field, and
// for other numbers it stores nothing.
AttrParts Servant::getAttr(int i) {
    const auto& user = userModel::data;
    const double B = getBookAttr(i);
    double P = 0;
    for (const auto& pill : props) {
        // A pill without a row, or for another attribute, adds nothing; three pills of value 50
        // add 150.
        const auto* row = clientRow("servantProps", pill.propID);
        if (intField(row, "specialtyID") == i) {
            P += static_cast<double>(pill.count) * numField(row, "value").value_or(0);
        }
    }
    // At level 5 with B = 10 and no pills: 4 * 7 / 2 = 14, times 10 * 0.2 gives 28, plus 100 makes
    // 128. At level 1 the first term is 0. One of lv - 1 and lv + 2 is always even, so the halving
    // is exact.
    const double base = static_cast<double>((lv - 1) * (lv + 2)) / 2 * B * 0.2 + B * 10 + P;

    double H = 0;
    if (user.isOpenServantHonor == 1) {
        // The branches exclude each other, so servantType 6 or 7 is settled before the identifiers
        // 50 and 51 are looked at. Type 6 raises attributes 1 and 3 and type 7 only attribute 1,
        // by a ratio that depends on how many servants of the type are found; 50 and 51 use a
        // fixed ratio for whichever attribute is asked.
        if (servantType == 6) {
            if (i == 1 || i == 3) H = base * ratioFor(tAdd4, userModel::getExistServantByType(6).size());
        } else if (servantType == 7) {
            if (i == 1) H = base * ratioFor(tAdd5, userModel::getExistServantByType(7).size());
        } else if (servantID == 50) {
            H = base * tAdd6[0];
        } else if (servantID == 51) {
            H = base * tAdd7[0];
        }
    }

    double A = 0;
    if (user.isOpenServantIntensify == 1) {
        for (const auto& halo : halos) {
            const auto* levels = field(cfgRow("servantHalo", halo.haloID), "haloLVConfig");
            const auto* effect = field(rowOf(levels, halo.haloLV), "effectFormat");
            // Position 1 must be 1 and position 2 must list the attribute. Position 3 then chooses
            // a flat amount (1) or a percentage of base (2), with the amount at position 5: on a
            // base of 200, an amount of 15 adds 15 or 30. A halo level without a row is skipped
            // here too.
            if (!effect || asInt(atPosition(effect, 1)) != 1 || !listHas(atPosition(effect, 2), i)) continue;
            const double amount = asNum(atPosition(effect, 5)).value_or(0);
            auto form = asInt(atPosition(effect, 3));
            if (form == 1) {
                A += amount;
            } else if (form == 2) {
                A += base * amount / 100;
            }
        }
    }

    double W = 0;
    // A flat 20 and 5 percent on a base of 200 give 20 + 10 = 30.
    if (const double* flat = wifeField(i, false)) W = *flat + base * *wifeField(i, true) / 100;

    const double total = base + H + A + W;
    // Truncated once, after adding, so the fractions of the parts count together: 10.6 and 2.5
    // give 13, not 12. The parts themselves keep their fractions, with the pills split off from
    // the share that comes from books and level.
    AttrParts parts{static_cast<int64_t>(std::trunc(total)), base - P, P, W, H + A};
    if (int64_t* f = attrField(i)) *f = parts.total;
    return parts;
}

// Each getAttr call stores its result, so this also refreshes force, brains, political and charm.
int64_t Servant::getTotalAttr() {
    return getAttr(1).total + getAttr(2).total + getAttr(3).total + getAttr(4).total;
}

std::string Servant::getSpecialtyName() const {
    return servantModel::getSpecialtyName(specialtyID);
}

int64_t Servant::getSoldier() const {
    return static_cast<int64_t>(lv) * 5000;
}

std::vector<std::array<int, 2>> Servant::getBriefBooks() const {
    std::vector<std::array<int, 2>> out;
    for (const auto& b : books) out.push_back({b.bookID, b.bookLV});
    return out;
}

const nlohmann::json* Servant::getHonorConfig(std::optional<int> rank) const {
    return cfgRow("servantHonor", rank.value_or(honorID));
}

std::optional<int> Servant::getMaxLv() const {
    auto v = intField(getHonorConfig(), "maxServantLV");
    // Absent, not 0, when the honour rank has no row or no readable limit, so missing
    // configuration cannot pass for a limit of zero.
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

std::optional<int> Servant::getBookMaxLV(std::optional<int> rank) const {
    auto v = intField(getHonorConfig(rank), "maxBookLV");
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

const nlohmann::json* Servant::getCurLvConfig(std::optional<int> level) const {
    return cfgRow("servantLV", level.value_or(lv));
}

// Also null at the last configured level, where no row follows.
const nlohmann::json* Servant::getNextLvConfig(std::optional<int> level) const {
    return cfgRow("servantLV", level.value_or(lv) + 1);
}

double Servant::getCritRatio() const {
    auto it = skills.find(1);
    return it == skills.end() ? 0 : it->second.getValue();
}

double Servant::getCritAdd() const {
    auto it = skills.find(2);
    return it == skills.end() ? 0 : it->second.getValue();
}

std::string Servant::getRandomChat() {
    const int n = static_cast<int>(tChat.size());
    if (n == 0) return "";
    int index = randomDraw(n);
    // A repeated draw moves to a neighbour: with 5 lines, 3 after 3 becomes 2, and 1 after 1
    // becomes 2. A single line has no neighbour and repeats. The initial index 0 matches no draw.
    if (index == _lastRandomIndex) {
        if (index > 1) {
            --index;
        } else if (index < n) {
            ++index;
        }
    }
    _lastRandomIndex = index;
    const auto* line = itemAt(tChat, index);
    return line ? *line : "";
}

// Halos and the identifiers 50 and 51 decide before the type does, so a type passed in matters
// just for the other servants, where 0 and 4 mean no bonus.
bool Servant::getIsHadHonorAdd(std::optional<int> type) const {
    if (!halos.empty() || servantID == 50 || servantID == 51) return true;
    int t = type.value_or(servantType);
    return t != 0 && t != 4;
}

std::string getName(int servantID) {
    return textField(cfgRow("servants", servantID), "name");
}

std::string getSpecialtyName(int specialtyID) {
    return textField(cfgRow("specialty", specialtyID), "name");
}

int64_t getFightValue(int servantID) {
    auto& servants = userModel::data.servants;
    auto it = servants.find(servantID);
    if (it == servants.end()) return 0;
    auto& s = it->second;
    // Soldiers times the book value of attribute 1, plus that attribute itself: level 2 with a
    // book value of 3 gives 10000 * 3 = 30000 plus the total. The getAttr call also updates the
    // stored force of the player's record.
    return static_cast<int64_t>(std::trunc(static_cast<double>(s.getSoldier()) * s.getBookAttr(1))) +
           s.getAttr(1).total;
}

// Puts into words the same effect layout that getAttr applies; an effect whose position 1 is not 1
// gives "".
std::string getHaloTableToStr(const nlohmann::json& effect) {
    if (asInt(atPosition(effect, 1)) != 1) return "";
    static const char* const kNames[] = {"武力", "智力", "政治", "魅力"};
    std::string text = "属性";
    const auto* attrs = atPosition(effect, 2);
    // Four entries are taken to mean all attributes without looking at their values.
    if (attrs && attrs->is_array() && attrs->size() == 4) {
        text = "全属性";
    } else if (attrs && attrs->is_array()) {
        bool first = true;
        for (const auto& a : *attrs) {
            auto i = asInt(&a);
            const auto* attrName = i ? itemAt(kNames, *i) : nullptr;
            if (!attrName) continue;
            // Each name goes in front of the text so far, so the list comes out reversed:
            // attributes 1 and 2 read 智力、武力属性. The first name gets no separator because just the
            // suffix follows it.
            text = std::string(*attrName) + (first ? "" : "、") + text;
            first = false;
        }
    }
    const std::string amount = numlib::toText(asNum(atPosition(effect, 5)).value_or(0));
    auto form = asInt(atPosition(effect, 3));
    if (form == 1) text += "增加" + amount;
    if (form == 2) text += "增加" + amount + "%";
    return text;
}

}  // namespace servantModel

// ---- Pictures ----

namespace servantModel {

namespace {
std::string halfPath(int id) {
    return "assets/image/servant/half/" + std::to_string(id) + ".png";
}

// Passes a fill colour on to the picture inside, so a caller can tint the group as it would an
// image. Without a picture the call does nothing.
class FigureGroup : public engine::Group {
  public:
    std::shared_ptr<engine::Image> figure;
    void setFillColor(double r, double g, double b, double a = 1) override {
        if (figure) figure->setFillColor(r, g, b, a);
    }
};

// Asks for the file first so that an absent optional picture is not logged as missing. The empty
// group spares callers a null check.
std::shared_ptr<engine::DisplayObject> optionalImage(const std::string& path) {
    if (recordArt::exists(path)) {
        if (auto img = recordArt::image(path)) return img;
    }
    return engine::display::newGroup(nullptr);
}
}  // namespace

std::shared_ptr<ServantCard> Servant::newCardImg() const {
    auto card = std::make_shared<ServantCard>();
    engine::stage()->insert(card);
    auto bg = recordArt::image("assets/image/servant/cardBg/" + std::to_string(honorID) + ".png");
    recordArt::put(*card, bg);
    recordArt::put(*card, recordArt::image(halfPath(servantID)));
    // A missing background counts as 0 by 0: the other parts are still built, but gather around
    // the centre.
    const double w = bg ? bg->width() : 0;
    const double h = bg ? bg->height() : 0;

    auto lvBg = recordArt::image("assets/image/bg/bg_sz/bg253.png");
    // Coordinates run from the card's centre, so this sets the level plate 6 units inside the left
    // and top edges: a card 300 wide with a plate 60 wide gives -150 + 30 + 6 = -114.
    const double lvX = -w / 2 + (lvBg ? lvBg->width() / 2 : 0) + 6;
    const double lvY = -h / 2 + (lvBg ? lvBg->height() / 2 : 0) + 6;
    recordArt::put(*card, lvBg, lvX, lvY);
    card->imgLvBg = lvBg;
    ui::StrokeTextOptions lv;
    // The local options object hides the member lv, hence this->.
    lv.text = "Lv:" + std::to_string(this->lv);
    lv.size = 22;
    lv.x = lvX;
    lv.y = lvY;
    lv.parent = card.get();
    card->txtLv = ui::newStrokeText(lv);

    ui::Sprite9ImageOptions plate;
    plate.path = "assets/image/image9/sz_image/image167.png";
    plate.width = 200;
    plate.height = 40;
    plate.y = h / 2 - 26;
    plate.parent = card.get();
    card->mask = ui::newSprite9Image(plate);
    engine::TextOptions nameText;
    nameText.parent = card.get();
    nameText.text = name;
    nameText.fontSize = 28;
    nameText.y = plate.y;
    auto txtName = fix::newText(nameText);
    const auto colour = gColor::hex("fdf6e9");
    txtName->setFillColor(colour.r, colour.g, colour.b);
    card->imgName = txtName;
    return card;
}

std::shared_ptr<ServantCard> Servant::createHead() const {
    auto card = newCardImg();
    card->xScale = card->yScale = 0.7;
    // The parts are hidden, not removed, so the card keeps its pointers and a caller can show them
    // again. The null test is needed because the level plate's image may be missing.
    for (const auto& part : {card->txtLv, card->imgLvBg, card->imgName, card->mask}) {
        if (part) part->isVisible = false;
    }
    return card;
}

namespace {
// Returns a copy, so drawing leaves the player's record alone. For a servant without a record,
// setServantID runs initBooks, which also touches the shared holder map.
Servant cardRecord(int servantID) {
    const auto& servants = userModel::data.servants;
    if (auto it = servants.find(servantID); it != servants.end()) return it->second;
    auto s = create();
    s.setServantID(servantID);
    return s;
}
}  // namespace

std::shared_ptr<ServantCard> newCardImg(int servantID) {
    return cardRecord(servantID).newCardImg();
}
std::shared_ptr<ServantCard> createHead(int servantID) {
    return cardRecord(servantID).createHead();
}

std::shared_ptr<engine::Group> createHeadIcon(int servantID) {
    auto group = engine::display::newGroup(nullptr);
    recordArt::put(*group, recordArt::image("assets/image/box/box7.png"));
    recordArt::put(*group, recordArt::sizedImage(halfPath(servantID), 102), 0, 3);
    recordArt::put(*group, recordArt::image("assets/image/props/light_mask.png"), 1, -7);
    return group;
}

std::shared_ptr<engine::Group> createFullBody(int servantID) {
    auto group = std::make_shared<FigureGroup>();
    engine::stage()->insert(group);
    // Kept in figure as well as inserted, since setFillColor reaches the picture through that
    // pointer. It is null when the file is missing, and put then adds nothing.
    group->figure = recordArt::image("assets/image/servant/full/" + std::to_string(servantID) + ".png");
    recordArt::put(*group, group->figure);
    return group;
}

std::shared_ptr<engine::Image> createHalfBody(int servantID) {
    return recordArt::image(halfPath(servantID));
}

std::shared_ptr<engine::DisplayObject> createImageName(int servantID, const std::string& folder) {
    return optionalImage("assets/image/servant/" + folder + "/" + std::to_string(servantID) + ".png");
}

std::shared_ptr<engine::DisplayObject> createImageInfo(int servantID) {
    return optionalImage("assets/image/servant/info/" + std::to_string(servantID) + ".png");
}

}  // namespace servantModel
