#pragma once
// One book of one servant: its grade, aptitude and level.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/recordArt.h"

namespace bookModel {

struct Book {
    int bookID = 0;
    std::string name;
    int bookLV = 1;
    int isUserServant = 0;  // academy levels count only for the player's own servants
    int specialtyID = 0;    // 1 force, 2 brains, 3 political, 4 charm
    int star = 0;
    double aptitude = 0;  // value per level; rows may give fractions
    int servantID = 0;
    std::string content;

    // Copies the `books` row of id.
    void setBookID(int id);
    // Extra levels the academy grants this book.
    int getHanlinBookLV() const;
    double getAttr(std::optional<int> lv = std::nullopt) const;
    std::string getBookEffectInfo() const;
    std::optional<int> getBookMaxLV() const;
    // Nothing at the level cap.
    std::optional<int64_t> getBookUpNeedExp() const;
    bool getIsCanUpByExp() const;
};

// A fresh record with the defaults.
Book create();

std::string getName(int bookID);
std::string getSpecialtyName(int specialtyID);
// Upgrade chance in percent for a book star; nothing when the table has none.
std::optional<int64_t> getBookUpRatio(int star);

// Pictures by the specialty of a book identifier (left on the stage; sized when size is given).
std::shared_ptr<engine::Image> createIcon(int bookID, std::optional<double> size = std::nullopt);
std::shared_ptr<engine::Image> createIconWithBg(int bookID, std::optional<double> size = std::nullopt);
std::shared_ptr<engine::Image> bookUp(int bookID, std::optional<double> size = std::nullopt);
// One star per grade, 20 apart from x 0.
std::shared_ptr<engine::Group> createStar(int star);

}  // namespace bookModel
