/*
 * Walks display trees and measures, cuts and splits UTF-8 text. The tree functions recurse
 * wherever asGroup yields a group and walk a copy of its child list. ustring is the base of the
 * text side: wlen, cut and uWidth work on the characters it returns, while ulen counts bytes
 * directly. None of these functions keeps state of its own between calls.
 */
#include "tools/common.h"

#include <utf8.h>

#include "engine/display/Text.h"
#include "gamelib/fix.h"

namespace common {

bool isExist(const engine::DisplayObject* object) {
    return object && !object->isDead();
}

// Children are passed mode 1 whatever the caller gave, so mode decides only about the root. An
// object that is already dead ends the walk at that point.
void cleanGroups(const engine::ObjectPtr& object, int mode) {
    if (!isExist(object)) return;
    if (auto* group = object->asGroup()) {
        // Copy: releasing a child detaches it from the list being walked.
        auto children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) cleanGroups(*it, 1);
    }
    if (mode == 1) object->removeSelf();
}

// Tests only for null, so dead objects are visited too. A group itself is never passed to fn, and
// an empty one gives no call. The copied child list lets fn remove the object it receives.
void forEachGroup(const engine::ObjectPtr& object, const std::function<void(const engine::ObjectPtr&)>& fn) {
    if (!object) return;
    if (auto* group = object->asGroup()) {
        auto children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) forEachGroup(*it, fn);
        return;
    }
    fn(object);
}

void setNoReturn(engine::DisplayObject& object) {
    object.addEventListener("tap", [](engine::Event&) { return true; });
    object.addEventListener("touch", [](engine::Event&) { return true; });
}

namespace {

bool isContinuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}
// 0xC0 and 0xC1 could only begin overlong encodings, and bytes above 0xF4 would lead past
// U+10FFFF, so neither range counts as a lead.
bool isLead(unsigned char c) {
    return c < 0x80 || (c >= 0xC2 && c <= 0xF4);
}

}  // namespace

std::vector<std::string> ustring(std::string_view text) {
    std::vector<std::string> chars;
    if (utf8::is_valid(text.begin(), text.end())) {
        for (auto it = text.begin(); it != text.end();) {
            auto start = it;
            // The unchecked step is allowed only because the whole text has just passed is_valid.
            utf8::unchecked::next(it);
            chars.emplace_back(start, it);
        }
        return chars;
    }
    // Malformed text: group each lead byte with the continuation bytes after it and drop the
    // bytes that cannot start a character, so a corrupt name still shows what it can.
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!isLead(c)) {
            ++i;
            continue;
        }
        // Takes the continuation bytes that follow, however many the lead calls for, so a
        // truncated character stays as a short piece: 41 E4 BD 42 gives 41, E4 BD and 42.
        size_t j = i + 1;
        while (j < text.size() && isContinuation(static_cast<unsigned char>(text[j]))) ++j;
        chars.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return chars;
}

// Equals ustring(text).size() for valid text. Malformed text can differ: a byte 0xFF is counted
// here but dropped there.
int ulen(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if (c < 0x80 || c > 0xC1) ++n;
    return n;
}

namespace {
// Needs a non-empty piece, which ustring guarantees.
int charWidth(std::string_view ch) {
    return static_cast<unsigned char>(ch[0]) < 0x80 ? 1 : 2;
}
}  // namespace

int wlen(std::string_view text) {
    int w = 0;
    for (const auto& ch : ustring(text)) w += charWidth(ch);
    return w;
}

// With n = 3, "ab中文c" (widths 1, 1, 2, 2, 1) gives "ab中" of width 4, because the wide character
// starts at width 2, and then "文c" of width 3.
std::vector<std::string> cut(std::string_view text, int n) {
    std::vector<std::string> pieces;
    auto chars = ustring(text);
    int remaining = 0;
    for (const auto& ch : chars) remaining += charWidth(ch);
    size_t next = 0;
    while (remaining > 0 && next < chars.size()) {
        int target = std::min(n, remaining);
        std::string piece;
        int width = 0;
        // The body runs before the test, so each piece takes at least one character and the outer
        // loop ends even when n is zero or negative.
        do {
            piece += chars[next];
            width += charWidth(chars[next]);
            ++next;
        } while (width < target && next < chars.size());
        pieces.push_back(std::move(piece));
        remaining -= width;
    }
    return pieces;
}

std::vector<std::string> uWidth(std::string_view text, double maxWidth, double fontSize,
                                const std::string& font) {
    std::vector<std::string> lines;
    auto chars = ustring(text);
    if (chars.empty()) return lines;
    engine::TextOptions options;
    options.font = font.empty() ? engine::kSystemFont : font;
    options.fontSize = fontSize;
    auto probe = engine::display::newText(options);
    probe->isVisible = false;
    std::string line;
    for (const auto& ch : chars) {
        probe->setText(line + ch);
        // A character that is wider than maxWidth by itself still gets a line, since an empty line
        // is never pushed here. Breaks fall between characters, without regard to words.
        if (probe->width() > maxWidth && !line.empty()) {
            lines.push_back(line);
            line = ch;
        } else {
            line += ch;
        }
    }
    lines.push_back(line);
    probe->removeSelf();
    return lines;
}

std::vector<std::string> split(std::string_view text, std::string_view sep) {
    // An empty separator would be found at start again and again, and the loop below would never
    // advance.
    if (sep.empty()) return {std::string(text)};
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string_view::npos; start = at + sep.size())
        pieces.emplace_back(text.substr(start, at - start));
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string generalGUID() {
    static constexpr char kDigits[] = "0123456789abcdef";
    static constexpr int kGroups[] = {8, 4, 4, 4, 2};
    std::string token;
    for (int g : kGroups) {
        if (!token.empty()) token += '-';
        // The draw from 1 to 16, less one, indexes the sixteen digits.
        for (int i = 0; i < g; ++i) token += kDigits[fix::random(1, 16) - 1];
    }
    return token;
}

}  // namespace common
