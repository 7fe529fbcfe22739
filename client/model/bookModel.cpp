/*
 * Computes a servant's book values from configuration tables and the player record, and builds its
 * pictures. A Book stores servantID instead of a pointer, so level cap and experience are looked
 * up in userModel::data at each call.
 */
#include "model/bookModel.h"

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "model/modelTables.h"
#include "model/recordArt.h"
#include "model/userModel.h"
#include "util/numlib.h"

namespace bookModel {

using namespace modelTables;

Book create() {
    return Book{};
}

void Book::setBookID(int id) {
    // Stored before the lookup: an unknown id is kept, while the other fields hold their earlier
    // values. Columns missing from a found row leave their fields alone too.
    bookID = id;
    const auto* row = cfgRow("books", id);
    if (!row) return;
    bookID = static_cast<int>(intField(row, "bookID").value_or(id));
    if (field(row, "name")) name = textField(row, "name");
    specialtyID = static_cast<int>(intField(row, "specialtyID").value_or(specialtyID));
    star = static_cast<int>(intField(row, "star").value_or(star));
    aptitude = numField(row, "aptitude").value_or(aptitude);
    if (field(row, "content")) content = textField(row, "content");
}

int Book::getHanlinBookLV() const {
    if (isUserServant == 0) return 0;
    const auto& add = userModel::data.tHanlinBookLVAdd;
    auto it = add.find(bookID);
    return it == add.end() ? 0 : it->second;
}

// A given lv replaces bookLV, but academy levels are still added: level 3, 2 academy levels and
// aptitude 1.5 give (3 + 2) * 1.5 = 7.5.
double Book::getAttr(std::optional<int> lv) const {
    return (static_cast<double>(lv.value_or(bookLV)) + getHanlinBookLV()) * aptitude;
}

std::string Book::getBookEffectInfo() const {
    return getSpecialtyName(specialtyID) + "资质+" + numlib::toText(getAttr());
}

// Empty when the player has no servant with this servantID.
std::optional<int> Book::getBookMaxLV() const {
    const auto& servants = userModel::data.servants;
    auto it = servants.find(servantID);
    if (it == servants.end()) return std::nullopt;
    return it->second.getBookMaxLV();
}

// Also empty for an unknown servant or a star without a `bookExp` row. The cost depends on the
// star, not on the current level.
std::optional<int64_t> Book::getBookUpNeedExp() const {
    auto max = getBookMaxLV();
    if (!max || bookLV >= *max) return std::nullopt;
    return intField(cfgRow("bookExp", star), "exp");
}

// Experience belongs to the servant, so its books draw on one pool; having exactly the cost is
// enough.
bool Book::getIsCanUpByExp() const {
    auto cost = getBookUpNeedExp();
    if (!cost) return false;
    const auto& servants = userModel::data.servants;
    auto it = servants.find(servantID);
    return it != servants.end() && it->second.bookExp >= *cost;
}

std::string getName(int bookID) {
    return textField(cfgRow("books", bookID), "name");
}

std::string getSpecialtyName(int specialtyID) {
    return textField(cfgRow("specialty", specialtyID), "name");
}

std::optional<int64_t> getBookUpRatio(int star) {
    return asInt(rowOf(field(clientTable("book"), "upRatio"), star));
}

}  // namespace bookModel

// ---- Pictures ----

namespace bookModel {

namespace {
// Pictures are filed by specialty, so books of one specialty share them. An unknown book gives
// "0", hence a path ending in "0.png".
std::string specialtyOf(int bookID) {
    return std::to_string(intField(cfgRow("books", bookID), "specialtyID").value_or(0));
}
}  // namespace

std::shared_ptr<engine::Image> createIcon(int bookID, std::optional<double> size) {
    return recordArt::sizedImage("assets/image/book/icon/" + specialtyOf(bookID) + ".png", size);
}

std::shared_ptr<engine::Image> createIconWithBg(int bookID, std::optional<double> size) {
    return recordArt::sizedImage("assets/image/servant/ability/" + specialtyOf(bookID) + ".png", size);
}

std::shared_ptr<engine::Image> bookUp(int bookID, std::optional<double> size) {
    return recordArt::sizedImage("assets/image/servant/bookUp/" + specialtyOf(bookID) + ".png", size);
}

// Three stars stand at x 0, 20 and 40. Zero or less gives an empty group, and a picture that fails
// to load ends the row early.
std::shared_ptr<engine::Group> createStar(int star) {
    auto group = engine::display::newGroup(nullptr);
    for (int k = 0; k < star; ++k) {
        auto img = recordArt::image("assets/image/other/star_light.png");
        if (!img) break;
        img->xScale = img->yScale = 0.8;
        recordArt::put(*group, img, 20.0 * k, 0);
    }
    return group;
}

}  // namespace bookModel
