/*
 * Gathers interface and game helpers: button touches, stepped and timed calls, scrolling, award
 * texts, and checks of text and configuration values. The touch helpers share one record per
 * display object, which setTap and the touch listeners read and write. The timed helpers tie their
 * timers to a display object, so a group, text or view must exist for them to start. The rest are
 * independent functions that read the user model, runtime data or configuration tables where
 * needed.
 */
#include "gamelib/gFunc.h"

#include <cstdlib>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/time/Timer.h"
#include "gamelib/fix.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "util/numText.h"
#include "util/numlib.h"

namespace gFunc {

// ---- Buttons ----

namespace {

struct TapSlot {
    engine::WeakObject object;
    std::shared_ptr<TapFields> fields;
};

// The address is the key, and every call first walks the whole table to drop expired objects.
// Listeners hold the fields through their own shared pointer, so erasing a slot does not
// invalidate them.
std::shared_ptr<TapFields> fieldsOf(const engine::ObjectPtr& object) {
    static std::map<const engine::DisplayObject*, TapSlot> slots;
    // Forget objects that are gone, so that a reused address starts clean.
    for (auto it = slots.begin(); it != slots.end();)
        it = it->second.object.expired() ? slots.erase(it) : std::next(it);
    auto& slot = slots[object.get()];
    if (!slot.fields || slot.object.lock() != object) slot = {object, std::make_shared<TapFields>()};
    return slot.fields;
}

void setScale(engine::DisplayObject& o, double s) {
    o.xScale = s;
    o.yScale = s;
}

// The press-and-release steps shared by setTap (scaled: scales, the isEnabled test, the 10 ms
// lock, taps consumed) and touchRelease.
void attach(const engine::ObjectPtr& object, std::function<void()> handler, bool scaled, double pressed,
            double normal) {
    struct Press {
        bool active = false;
        engine::Bounds bounds;
    };
    auto fields = fieldsOf(object);
    auto press = std::make_shared<Press>();
    // Weak, because the object holds the listener, and a strong pointer inside it would keep both
    // alive for good.
    engine::WeakObject weak = object;
    auto release = [fields, handler, scaled, weak] {
        if (scaled) fields->isEnabled = false;
        timelib::after(kReleaseDelayMs, weak, [fields, handler, scaled] {
            // The lock opens before the handler runs, so a handler that sets isEnabled to false
            // itself is not overruled.
            if (scaled) fields->isEnabled = true;
            if (handler) handler();
        });
    };
    object->addEventListener("touch", [=](engine::Event& e) {
        auto self = weak.lock();
        if (!self) return false;
        if (scaled && !fields->isEnabled) return false;
        if (e.phase == "began") {
            // Taken before the shrink; measured afterwards, the smaller shape would count a finger
            // near the edge as outside.
            press->bounds = self->contentBounds();
            if (!press->bounds.contains(e.x, e.y)) return false;
            press->active = true;
            fields->isFocus = true;
            engine::input::setFocus(self, e.id);
            if (scaled) setScale(*self, pressed);
            if (fields->view) fields->view.holdPosition();
            return true;
        }
        // Covers touches that began elsewhere and a press already handed to the scrolling view.
        if (!press->active) return false;
        const bool inside = press->bounds.contains(e.x, e.y);
        if (e.phase == "moved") {
            if (scaled) setScale(*self, inside ? pressed : normal);
            // A move beyond kDragHandOver on either axis counts as scrolling: the press is given
            // up, the view takes the touch, and the handler will not run.
            if (fields->view &&
                (std::abs(e.x - e.xStart) > kDragHandOver || std::abs(e.y - e.yStart) > kDragHandOver)) {
                press->active = false;
                fields->isFocus = false;
                if (scaled) setScale(*self, normal);
                fields->view.takeFocus(e);
            }
            return true;
        }
        if (e.phase == "ended" || e.phase == "cancelled") {
            press->active = false;
            fields->isFocus = false;
            engine::input::setFocus(nullptr, e.id);
            if (scaled) setScale(*self, normal);
            // The handler follows only if the last position lies within the bounds measured at the
            // start of the press.
            if (inside) release();
        }
        return true;
    });
    if (scaled) object->addEventListener("tap", [](engine::Event&) { return true; });
}

}  // namespace

// Do not keep the reference beyond the object's life; a later lookup may erase the record.
TapFields& tapFields(const engine::ObjectPtr& object) {
    return *fieldsOf(object);
}

// Only the first call for an object counts; later ones leave the first handler in place. Without
// normalScale the present xScale becomes the resting scale, so the object must already have its
// final scale when this is called.
void setTap(const engine::ObjectPtr& object, std::function<void()> handler,
            std::optional<double> pressedScale, std::optional<double> normalScale) {
    if (!object) return;
    TapFields& fields = tapFields(object);
    if (fields.hadTap) return;
    fields.hadTap = true;
    const double normal = normalScale.value_or(object->xScale);
    attach(object, std::move(handler), true, pressedScale.value_or(normal - kPressShrink), normal);
}

// The two scales are not used when scaled is false. hadTap is not consulted, so each call adds
// another listener.
void touchRelease(const engine::ObjectPtr& object, std::function<void()> handler) {
    if (object) attach(object, std::move(handler), false, 1, 1);
}

// ---- Groups and timers ----

void forEach(const engine::ObjectPtr& group, const std::function<void(int, const engine::ObjectPtr&)>& fn) {
    if (!common::isExist(group) || !group->asGroup()) return;
    const auto children = group->asGroup()->children();  // a copy: fn may remove children
    // Positions passed to fn start at 1. A child that an earlier call removed is still visited, as
    // the copy holds it.
    for (std::size_t i = 0; i < children.size(); ++i) fn(static_cast<int>(i) + 1, children[i]);
}

// Calls delayFunc with 1 to totalTimes, doTimes per turn, the first turn at once. With totalTimes
// 5 and doTimes 2 the turns are 1-2, 3-4, then 5 followed directly by onComplete; with totalTimes
// 4, onComplete comes one delay after 4. If the group disappears, the run stops without
// onComplete.
void delayToFunc(DelayOptions options) {
    struct State {
        DelayOptions o;
        int next = 1;
        std::function<void()> step;
    };
    auto state = std::make_shared<State>(State{std::move(options), 1, {}});
    std::weak_ptr<State> weak = state;
    // A strong pointer here would make the state own itself through step.
    state->step = [weak] {
        auto s = weak.lock();
        if (!s || !common::isExist(s->o.group)) return;
        // At least one step each turn; with zero the counter would stand still and the timer would
        // be set again without end.
        for (int i = 0; i < std::max(1, s->o.doTimes); ++i) {
            if (s->next > s->o.totalTimes) {
                auto done = std::move(s->o.onComplete);
                s->step = nullptr;  // ends the state's life once this call returns
                if (done) done();
                return;
            }
            if (s->o.delayFunc) s->o.delayFunc(s->next);
            ++s->next;
        }
        // The timer holds the state, so the state lives while steps are due.
        timelib::after(s->o.time, s->o.group, [s] {
            if (s->step) s->step();
        });
    };
    // The first turn runs from a copy, because it may already finish and clear state->step.
    auto first = state->step;
    first();
}

// Shows the start value at once, then one less each second. From 2 the text goes to 1 and 0, and a
// third tick cancels the timer and calls onComplete, a second after 0 appeared. isCallback matters
// only when the count is not positive to begin with.
void displayCountdown(CountdownOptions options) {
    auto txt = options.txtObj;
    if (!common::isExist(txt)) return;
    txt->setText(timelib::format(static_cast<double>(options.iCountSeconds)));
    if (options.iCountSeconds <= 0) {
        if (options.isCallback && options.onComplete) options.onComplete();
        return;
    }
    auto left = std::make_shared<int64_t>(options.iCountSeconds);
    auto onComplete = std::move(options.onComplete);
    timelib::every(1000, txt,
                   life::with(txt, [left, onComplete](engine::Text& t, const engine::timer::TimerEvent& e) {
                       if (*left <= 0) {
                           engine::timer::cancel(e.id);
                           if (onComplete) onComplete();
                           return;
                       }
                       --*left;
                       t.setText(timelib::format(static_cast<double>(*left)));
                   }));
}

// Computes the content y that brings the item into view. With H 400, an item of height 100 at
// offset 700 gives 400 - 100 - 700 = -400, which puts its lower edge on the view's lower edge.
// isToTop subtracts another 300, and -700 puts its upper edge at the top.
double scrollTarget(const ui::CusScrollView& view, const engine::DisplayObject& item, bool isToTop,
                    bool isToDown) {
    const auto& content = view.getView();
    const double H = view.areaHeight();
    const double C = content->height();
    const engine::Bounds b = item.contentBounds();
    // Both values are in screen coordinates, so the difference is the item's offset in the content
    // whatever the present scroll position.
    const double y = b.yMin - content->localToContent(0, 0).y;
    const double h = b.height();
    double target = H - h - y;
    // Stops at the content's end: with C 780, a target of -400 would show 20 of empty space, so
    // 400 - 780 = -380 is used.
    if (isToDown && std::abs(target) + H > C) target = H - C;
    if (isToTop) target -= H - h;
    if (target > 0) target = view.getContentPosition().y;
    return target;
}

void scrollToItem(ScrollToItemOptions o) {
    if (!o.item || !common::isExist(o.view)) return;
    // Computed before any delay, so layout changes made while waiting are not counted.
    const double target = scrollTarget(*o.view, *o.item, o.isToTop, o.isToDown);
    std::weak_ptr<ui::CusScrollView> weak = o.view;
    auto done = o.onComplete;
    if (o.isNoScroll) {
        timelib::after(20, o.view, [weak, target, done] {
            if (auto v = weak.lock()) v->setViewPosition(v->getContentPosition().x, target);
            if (done) done();
        });
        return;
    }
    auto scroll = [weak, target, time = o.time, done] {
        if (auto v = weak.lock(); v && common::isExist(v))
            v->scrollToPosition({.y = target, .time = time, .onComplete = done});
    };
    if (o.delay > 0)
        timelib::after(o.delay, o.view, scroll);
    else
        scroll();
}

// ---- Counters and awards ----

Point calPoint(int64_t count, int64_t cap, int64_t lastTime, int64_t interval) {
    const int64_t now = timelib::getCurTime();
    // Also covers a zero interval, which would divide by zero below, and a clock standing before
    // lastTime. A count above the cap is not cut.
    if (count >= cap || interval <= 0 || now - lastTime < interval) return {count, lastTime};
    const int64_t n = (now - lastTime) / interval;
    const int64_t next = std::min(count + n, cap);
    // Below the cap only whole intervals are booked and the rest carries over: count 3, cap 10,
    // interval 60 and 150 elapsed give 5, with the time moved on by 120.
    return {next, next >= cap ? now : lastTime + n * interval};
}

namespace {
// Entries are read as kind, identifier, a third value and count. With full, kinds 3 and 4 get the
// servant's or wife's name in front; an identifier the user model does not hold adds nothing.
std::string awardText(const userModel::AwardList& list, std::string_view separator, bool full) {
    std::string out;
    for (const auto& e : list) {
        if (!out.empty()) out += "、";
        if (full) {
            const int id = static_cast<int>(e[1]);
            if (e[0] == 3) {
                auto it = userModel::data.servants.find(id);
                if (it != userModel::data.servants.end()) out += it->second.name;
            } else if (e[0] == 4) {
                auto it = userModel::data.wives.find(id);
                if (it != userModel::data.wives.end()) out += it->second.name;
            }
        }
        out += userModel::getFormatName(e);
        out += separator;
        out += std::to_string(e[3]);
    }
    return out;
}
}  // namespace

std::string getAwardToStr(const userModel::AwardList& list, std::string_view separator) {
    return awardText(list, separator, false);
}

std::string getAwardToFullStr(const userModel::AwardList& list, std::string_view separator) {
    return awardText(list, separator, true);
}

// Merges entries equal in their first three values, in order of first appearance. For kind 1 the
// third value is zeroed first, so {1,5,7,10} and {1,5,9,3} become {1,5,0,13}; under kind 2 they
// would stay apart.
userModel::AwardList conbineFormat(const userModel::AwardList& list) {
    userModel::AwardList out;
    std::map<std::tuple<int64_t, int64_t, int64_t>, std::size_t> at;
    for (auto e : list) {
        if (e[0] == 1) e[2] = 0;
        auto [it, added] = at.try_emplace({e[0], e[1], e[2]}, out.size());
        if (added)
            out.push_back(e);
        else
            out[it->second][3] += e[3];
    }
    return out;
}

std::string getName() {
    const auto& sur = surnames();
    const auto& given = givenNames();
    if (sur.empty() || given.empty()) return {};
    // The subtraction relies on fix::random(n) giving 1 to n. One or two given-name pieces follow
    // the surname.
    std::string name = sur[fix::random(static_cast<int64_t>(sur.size())) - 1];
    const int64_t count = fix::random(2);
    for (int64_t i = 0; i < count; ++i) name += given[fix::random(static_cast<int64_t>(given.size())) - 1];
    return name;
}

// ---- Campaign, areas, chat, checks ----

namespace {
// True for empty text as well, so callers must check the length themselves.
bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
// Has no overflow check; callers pass at most ten digits, which fit in 64 bits.
int64_t digitsValue(std::string_view s) {
    int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}
}  // namespace

std::optional<MapDetail> splitMapDetailID(std::string_view id) {
    // The seven digits are cut 3-2-2: "0120305" gives 12, 3 and 5.
    if (id.size() != 7 || !allDigits(id)) return std::nullopt;
    return MapDetail{digitsValue(id.substr(0, 3)), digitsValue(id.substr(3, 2)),
                     digitsValue(id.substr(5, 2))};
}

std::string getPointName(std::string_view mapDetailID) {
    const auto detail = splitMapDetailID(mapDetailID);
    if (!detail) return {};
    int64_t mapNumber = detail->mapID;
    const nlohmann::json* row = modelTables::cfgRow("map", mapNumber);
    if (!row) {
        // Past the last configured map: name the last one.
        const auto rows = modelTables::cfgRows("map");
        if (rows.empty()) return {};
        row = rows.back();
        // The row count stands in as the last map's number, which relies on maps being numbered
        // from 1 without gaps.
        mapNumber = static_cast<int64_t>(rows.size());
    }
    const std::string name = modelTables::textField(row, "name");
    // Strongholds above 10 have no numeral: their digits stand instead.
    const std::string number =
        numlib::numToCh(detail->strongholdID).value_or(std::to_string(detail->strongholdID));
    return std::to_string(mapNumber) + "." + name + "(" + number + ")";
}

// Area types count up from a base: with base 1000, 1003 becomes 3. An unreadable base counts as 0.
int64_t getPlat(int64_t areaType) {
    return areaType - numText::toInt(runtimeData::getAreaTypeBaseCount()).value_or(0);
}

std::string getPlatString(int64_t areaType) {
    return std::to_string(getPlat(areaType)) + "区";
}

std::string getChatTime(std::string_view stamp) {
    const auto t = timelib::stringToNum(stamp);
    return t ? timelib::getTimePass(*t) : std::string();
}

// Works on bytes, so characters outside ASCII fail. An empty text matches.
bool isStringMatch(std::string_view text, CharClass cls) {
    for (unsigned char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!(digit || (cls == CharClass::AlphaNum && letter))) return false;
    }
    return true;
}

// " 007 " gives 7. Zeros are stripped before the length test, so padding does not count towards
// the ten digits; one character is kept, so "000" ends as 0 and fails the range test. Signs and
// decimal points fail allDigits.
std::optional<int64_t> checkedNumber(std::string_view value) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!value.empty() && space(value.front())) value.remove_prefix(1);
    while (!value.empty() && space(value.back())) value.remove_suffix(1);
    while (value.size() > 1 && value.front() == '0') value.remove_prefix(1);
    if (value.empty() || value.size() > 10 || !allDigits(value)) return std::nullopt;
    const int64_t v = digitsValue(value);
    if (v <= 0 || v >= numlib::MaxInt) return std::nullopt;
    return v;
}

bool isCheck(std::string_view value) {
    return checkedNumber(value).has_value();
}

bool isCheck(const nlohmann::json& value) {
    // The explicit string_view selects the text overload; a std::string could convert to either
    // parameter type.
    if (value.is_string()) return isCheck(std::string_view(value.get_ref<const std::string&>()));
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        return v > 0 && v < numlib::MaxInt;
    }
    if (value.is_number_unsigned())
        return value.get<uint64_t>() > 0 && value.get<uint64_t>() < uint64_t(numlib::MaxInt);
    return false;
}

// The first row with this id decides, since every branch of the switch returns. A missing table, a
// missing row or an unknown condition type gives nullopt.
std::optional<std::string> getSceneUnlockStr(int64_t featureID) {
    if (!modelTables::clientTables) return std::nullopt;
    const auto list = modelTables::clientTables->find("sceneUnlockConfig");
    if (list == modelTables::clientTables->end() || !list->is_array()) return std::nullopt;
    for (const auto& row : *list) {
        // An id that yields no number is an empty optional, which differs from every featureID, so
        // the row is skipped.
        if (!row.is_object() || numText::toInt(row.value("id", nlohmann::json())) != featureID) continue;
        const auto cond = row.value("condition", nlohmann::json::object());
        const auto type = numText::toInt(cond.value("cType", nlohmann::json()));
        const int64_t num = numText::toInt(cond.value("cNum", nlohmann::json())).value_or(0);
        switch (type.value_or(0)) {
            case 1:
                return "官品达" + userModel::getOfficeName(num);
            case 2: {
                const nlohmann::json* map = userModel::getCurMapConfig(num);
                if (!map || !map->is_object()) return "通关 ";
                const auto id = numText::toInt(map->value("mapID", nlohmann::json()));
                const std::string name = map->value("name", std::string());
                // Map 3 named N reads "3.N" after the opening words; without a readable mapID the
                // dot still stands before the name.
                return "通关 " + (id ? std::to_string(*id) : std::string()) + "." + name;
            }
            case 3:
                return "解锁" + std::to_string(num) + "名门客";
            case 4:
                return "子嗣科举次数达" + std::to_string(num) + "次";
            case 5:
                return "拥有" + std::to_string(num) + "个子嗣";
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace gFunc
