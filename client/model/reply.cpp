/*
 * Reads JSON through a non-owning pointer that is null both for a missing value and for a JSON
 * null, so lookups can be chained through absent parts. The JSON must outlive the Values that look
 * at it. Number parsing is left to numText.
 */
#include "model/reply.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "util/numText.h"

namespace reply {

Value::Value(const nlohmann::json& value) : v_(value.is_null() ? nullptr : &value) {}

Value::Value(const nlohmann::json* value) : v_(value && !value->is_null() ? value : nullptr) {}

bool Value::isList() const {
    return v_ && v_->is_array();
}

bool Value::isObject() const {
    return v_ && v_->is_object();
}

bool Value::isText() const {
    return v_ && v_->is_string();
}

std::size_t Value::size() const {
    return isList() ? v_->size() : 0;
}

Value Value::operator[](std::string_view name) const {
    if (!isObject()) return {};
    auto it = v_->find(name);
    return it == v_->end() ? Value() : Value(*it);
}

Value Value::at(int64_t k) const {
    // size() is 0 for anything but a list, so this one test also covers values of the wrong kind.
    if (k < 1 || static_cast<uint64_t>(k) > size()) return {};
    return Value((*v_)[static_cast<std::size_t>(k - 1)]);
}

std::optional<int64_t> Value::num() const {
    return numText::toInt(v_);
}

std::optional<int64_t> Value::num(Range range) const {
    auto n = num();
    // std::clamp is undefined for a reversed range; raising the high end turns {5, 2} into {5, 5}.
    if (n) *n = std::clamp(*n, range.low, std::max(range.low, range.high));
    return n;
}

std::optional<double> Value::real() const {
    return numText::toNumber(v_);
}

std::string Value::text() const {
    if (!v_) return "";
    if (v_->is_string()) return v_->get<std::string>();
    // Tested first because is_number_integer is also true for unsigned values, and those above the
    // int64_t maximum would change if read as signed.
    if (v_->is_number_unsigned()) return std::to_string(v_->get<uint64_t>());
    if (v_->is_number_integer()) return std::to_string(v_->get<int64_t>());
    return "";
}

std::string Value::written() const {
    // dump would write a non-finite number as null, so it becomes "" here.
    if (v_ && v_->is_number_float()) return std::isfinite(v_->get<double>()) ? v_->dump() : "";
    return text();
}

std::string rankText(const Value& rank, std::string_view absent) {
    if (auto n = rank.num()) return std::to_string(*n);
    std::string written = rank.text();
    return written.empty() ? std::string(absent) : written;
}

const nlohmann::json& Value::json() const {
    // Static, so the returned reference stays valid after the call when there is no value.
    static const nlohmann::json none;
    return v_ ? *v_ : none;
}

Value Value::Iterator::operator*() const {
    // For anything but a list end() equals begin(), so a range loop does not get here with a null
    // list_.
    return Value((*list_)[at_]);
}

}  // namespace reply
