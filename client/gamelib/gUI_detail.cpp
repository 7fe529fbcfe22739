/*
 * Turns loosely typed values into text or checked integers and gives a control its press and close
 * behaviour. The peer functions never report an error: unusable input comes back as an absent
 * value or an empty text, which the caller has to handle.
 */
#include "gamelib/gUI_detail.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "gamelib/gMusic.h"
#include "tools/common.h"
#include "util/numlib.h"

namespace gUI {

std::string textOf(const NumOrText& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&value)) return numlib::toText(*i);
    return numlib::toText(std::get<double>(value));
}

namespace detail {

void playButton() {
    gMusic::playEffect("button");
}

void setCloseTap(const engine::ObjectPtr& control, std::function<void()> onClose) {
    if (!control) return;
    engine::DisplayObject* raw = control.get();
    // The resting scale is read once, here, so a control must have its final scale before this
    // call. At 0.5 it shrinks to 0.45 and returns to 0.5.
    const double sx = control->xScale, sy = control->yScale;
    control->addEventListener("touch", [raw, sx, sy, onClose](engine::Event& e) {
        if (e.phase == "began") {
            raw->xScale = sx * 0.9;
            raw->yScale = sy * 0.9;
        } else if (e.phase == "ended" || e.phase == "cancelled") {
            raw->xScale = sx;
            raw->yScale = sy;
            // Runs after the scale is restored, and only for a real release: a cancelled touch
            // does not close.
            if (e.phase == "ended") common::tryCall(onClose);
        }
        return true;
    });
}

namespace {
constexpr std::int64_t kPeerMax = 999999999;
}

std::optional<std::int64_t> peerInteger(const nlohmann::json& value) {
    // Tested first because is_number_integer is also true for unsigned values. The comparison is
    // made unsigned, before the cast, so a huge value cannot turn negative and slip through.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(kPeerMax) ? std::optional<std::int64_t>(static_cast<std::int64_t>(v))
                                                         : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v >= 0 && v <= kPeerMax ? std::optional<std::int64_t>(v) : std::nullopt;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // 12.0 gives 12, while 12.5 is absent; NaN fails the comparisons.
        return v >= 0 && v <= kPeerMax && std::floor(v) == v ? std::optional<std::int64_t>(static_cast<std::int64_t>(v))
                                                              : std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    // Nine digits are at most 999999999, so the length check enforces the upper limit and rules
    // out overflow below. Leading zeros count as digits: "007" gives 7, ten zeros are absent.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string peerText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    // Fractions, booleans, null, arrays and objects end here.
    return {};
}

}  // namespace detail
}  // namespace gUI
