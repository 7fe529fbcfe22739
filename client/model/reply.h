#pragma once
// How a model reads what a server sent: a reply::Value looks at one value of a reply without
// copying it. Members by name, list positions from 1, numbers given as numbers or as digit text
// ("12", "-3"), texts as texts. Anything missing, null or of another kind is absent and stays
// absent (it is never folded into 0 here: the caller says what absent means); a number that must
// lie within a range is held in it.
//
//   const reply::Value in(reply);                      // a gNet::Reply or a pointer to one
//   if (auto gold = in["info"].num(1)) userModel::data.gold = *gold;
//   for (const reply::Value row : in["mails"]) {       // nothing when it is not a list
//       mail.mailID = row.num(1).value_or(0);
//       mail.title = row.text(2);
//       mail.read = row.num(5, {0, 1}).value_or(0);    // held within 0..1
//   }
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace reply {

// Both ends included.
struct Range {
    int64_t low = 0, high = 0;
};
// Game times and durations: sums of them with the clock cannot overflow (about 3000 years of
// seconds).
inline constexpr Range kTimes{0, 100000000000};

class Value {
  public:
    Value() = default;
    Value(const nlohmann::json& value);
    Value(const nlohmann::json* value);

    // There and not null.
    bool present() const { return v_ != nullptr; }
    explicit operator bool() const { return present(); }
    bool isList() const;
    bool isObject() const;
    bool isText() const;
    // Items of a list; 0 for anything else.
    std::size_t size() const;

    // A member of an object; absent for anything else.
    Value operator[](std::string_view name) const;
    // Position k (from 1) of a list; absent outside 1..size and for anything else.
    Value at(int64_t k) const;

    // A whole number (a fraction gives its floor); absent for anything else and beyond 64 bits.
    std::optional<int64_t> num() const;
    // The same held within the range.
    std::optional<int64_t> num(Range range) const;
    // Any finite number.
    std::optional<double> real() const;
    // A text, or a whole number written out; "" for anything else.
    std::string text() const;
    // The same, but any finite number as the server wrote it, a fraction too ("2.5").
    std::string written() const;

    // Shortcuts for a position of a list and a member of an object.
    std::optional<int64_t> num(int64_t k) const { return at(k).num(); }
    std::optional<int64_t> num(int64_t k, Range range) const { return at(k).num(range); }
    std::optional<int64_t> num(std::string_view name) const { return (*this)[name].num(); }
    std::optional<int64_t> num(std::string_view name, Range range) const { return (*this)[name].num(range); }
    std::optional<double> real(int64_t k) const { return at(k).real(); }
    std::optional<double> real(std::string_view name) const { return (*this)[name].real(); }
    std::string text(int64_t k) const { return at(k).text(); }
    std::string text(std::string_view name) const { return (*this)[name].text(); }
    std::string written(int64_t k) const { return at(k).written(); }

    // The value itself, for code that takes JSON; a null value when absent.
    const nlohmann::json& json() const;
    const nlohmann::json* get() const { return v_; }

    // The items of a list in order; none for anything else.
    class Iterator {
      public:
        Iterator(const nlohmann::json* list, std::size_t at) : list_(list), at_(at) {}
        Value operator*() const;
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        const nlohmann::json* list_;
        std::size_t at_;
    };
    Iterator begin() const { return {v_, 0}; }
    Iterator end() const { return {v_, size()}; }

  private:
    const nlohmann::json* v_ = nullptr;
};

// A rank (or a score beside it) as the server writes it: a number or digit text as its whole
// number, any other text as written; `absent` for nothing, an empty text or any other kind.
std::string rankText(const Value& rank, std::string_view absent = "");

}  // namespace reply
