/*
 * Fetches a page, strips its HTML to plain lines and shows them in a scrolling text. request()
 * drops the load in progress and checks the address; the reply callback turns the body into text
 * with htmlToText(), show() fits the scroll area to it and done() tells the listener. pending_
 * ties these together: it holds the running request's id, or 0 when none runs.
 */
#include "engine/widget/WebView.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/core/Loop.h"
#include "engine/display/Text.h"

namespace engine::widget {
namespace {

constexpr double kPadding = 16;

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isBlock(const std::string& tag) {
    static constexpr std::array<std::string_view, 26> kBlocks = {
        "p",       "div",    "br",     "li",  "ul",         "ol", "tr",  "table", "h1",
        "h2",      "h3",     "h4",     "h5",  "h6",         "hr", "pre", "title", "section",
        "article", "header", "footer", "nav", "blockquote", "dd", "dt",  "form"};
    return std::find(kBlocks.begin(), kBlocks.end(), tag) != kBlocks.end();
}

// utf8::append throws on a value that is no code point, so surrogates and values beyond 0x10FFFF
// become U+FFFD, as does 0.
void appendCodePoint(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    utf8::append(static_cast<char32_t>(cp), std::back_inserter(out));
}

// Decodes one entity starting at s[i] == '&'; answers the characters used (0: not an entity).
std::size_t decodeEntity(std::string_view s, std::size_t i, std::string& out) {
    const std::size_t end = s.find(';', i);
    if (end == std::string_view::npos || end - i > 10) return 0;
    const std::string_view name = s.substr(i + 1, end - i - 1);
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        // An empty number (&#x;) would make std::stoul throw; eight digits still fit 32 bits, even
        // as hex FFFFFFFF.
        if (digits.empty() || digits.size() > 8) return 0;
        for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
                      : std::isdigit(static_cast<unsigned char>(c))))
                return 0;
        appendCodePoint(out, static_cast<std::uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10)));
        return end - i + 1;
    }
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}, {"copy", "©"}};
    for (const auto& [n, v] : kNamed)
        if (name == n) {
            out += v;
            return end - i + 1;
        }
    // The caller then keeps the '&' as an ordinary character, so "a &foo; b" comes out unchanged.
    return 0;
}

}  // namespace

std::string htmlToText(const std::string& html) {
    std::string raw;  // text with '\n' for blocks, white space not yet folded
    const std::string_view s = html;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '<') {
            if (s.compare(i, 4, "<!--") == 0) {
                const std::size_t end = s.find("-->", i + 4);
                i = end == std::string_view::npos ? s.size() : end + 3;
                continue;
            }
            const std::size_t end = s.find('>', i);
            if (end == std::string_view::npos) break;
            std::string_view inside = s.substr(i + 1, end - i - 1);
            const bool closing = !inside.empty() && inside[0] == '/';
            if (closing) inside.remove_prefix(1);
            std::size_t n = 0;
            while (n < inside.size() && std::isalnum(static_cast<unsigned char>(inside[n]))) ++n;
            const std::string tag = lower(inside.substr(0, n));
            i = end + 1;
            if (!closing && (tag == "script" || tag == "style" || tag == "head")) {
                // The '>' is left off so that "</script >" ends it too; stop counts from i, hence
                // i + stop below. Without a closing tag the rest of the page is dropped.
                const std::string close = "</" + tag;
                const std::size_t stop = lower(s.substr(i)).find(close);
                if (stop == std::string::npos) break;
                const std::size_t after = s.find('>', i + stop);
                i = after == std::string_view::npos ? s.size() : after + 1;
                continue;
            }
            // Opening and closing tags both break the line; the empty lines this makes go away in
            // the folding. Other tags leave nothing, so "a<b>b</b>" gives "ab".
            if (isBlock(tag)) raw += '\n';
            continue;
        }
        if (c == '&') {
            if (const std::size_t used = decodeEntity(s, i, raw)) {
                i += used;
                continue;
            }
        }
        // Line breaks in the source count as spaces here, so '\n' in raw comes from a block tag or
        // a decoded entity such as &#10;.
        raw += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
        ++i;
    }
    // Fold spaces, trim each line, drop empty ones: one line per block of text.
    std::string out, line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) {
            out += line;
            out += '\n';
        }
        line.clear();
    };
    for (char c : raw) {
        if (c == '\n') {
            flush();
        } else if (c == ' ') {
            // Leading and repeated spaces are not added, so flush() has at most one trailing space
            // to remove.
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    flush();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    std::string valid;
    // Pages in another encoding may hold bytes that are not UTF-8; these are replaced by U+FFFD
    // before the text is shown.
    utf8::replace_invalid(out.begin(), out.end(), std::back_inserter(valid));
    return valid;
}

WebView::WebView(const WebViewOptions& o) : w_(o.width), h_(o.height), options_(o) {
    ScrollViewOptions so;
    so.parent = this;
    so.width = w_;
    so.height = h_;
    so.horizontalScrollDisabled = true;
    so.hideBackground = o.transparent;
    scroll_ = std::make_shared<ScrollView>(so);
    insert(scroll_);
    TextOptions t;
    t.fontSize = o.fontSize;
    t.width = w_ - 2 * kPadding;
    t.font = kSystemFont;
    text_ = std::make_shared<Text>(t);
    text_->anchorX = 0;
    text_->anchorY = 0;
    text_->x = kPadding;
    text_->y = kPadding;
    text_->setFillColor(o.textColor.r, o.textColor.g, o.textColor.b, o.textColor.a);
    scroll_->insert(text_);
}

const std::string& WebView::shownText() const {
    return text_->text();
}

void WebView::markDeadInternal() {
    stop();
    Group::markDeadInternal();
}

void WebView::stop() {
    if (pending_) net::cancel(pending_);
    pending_ = 0;
}

void WebView::show(const std::string& text) {
    text_->setText(text);
    // The height is read after setText(), as it follows the new text: 1000 high gives 1000 + 32 =
    // 1032, while a short page still fills h_.
    scroll_->setScrollHeight(std::max(text_->height() + 2 * kPadding, h_));
    scroll_->setContentPosition(0, 0);
}

void WebView::done(const std::string& type, const std::string& error) {
    if (!listener_) return;
    // The listener may call setListener() and so replace listener_ while it runs; the copy keeps
    // the running one alive.
    auto keep = listener_;
    loop::guarded("web view listener", [&] { keep({type, url_, error}); });
}

void WebView::request(const std::string& url) {
    // Cancelled first, so that an earlier page's reply cannot replace what this request shows.
    stop();
    url_ = url;
    if (net::normalWebAddress(url).empty()) {
        show(options_.refusedText);
        done("failed", "only http and https addresses are shown");
        return;
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    pending_ = net::request(url, "GET", [this, self](const net::Event& e) {
        if (!isAlive(self)) return;
        // Keeps the view alive through show() and done(), even if the listener drops the last
        // other reference.
        auto pin = self.lock();
        // Cleared before the listener runs: a request() made from it stores its own id, and a
        // stop() has nothing finished to cancel.
        pending_ = 0;
        if (e.isError || e.status < 200 || e.status >= 300) {
            show(options_.failedText);
            done("failed", e.isError ? e.errorMessage : "HTTP " + std::to_string(e.status));
            return;
        }
        show(htmlToText(e.response));
        done("loaded", "");
    });
}

std::shared_ptr<WebView> newWebView(const WebViewOptions& options) {
    auto view = std::make_shared<WebView>(options);
    return display::place(options.parent, view, options.x, options.y);
}

}  // namespace engine::widget
