#pragma once
// The web view stand-in: there is no browser engine, so the page is fetched over HTTP(S) and
// its text content is shown, scrollable, in the view's rectangle. Other schemes are refused.
#include <functional>
#include <string>

#include "engine/display/Text.h"
#include "engine/net/Net.h"
#include "engine/widget/ScrollView.h"

namespace engine::widget {

struct WebViewOptions {
    Group* parent = nullptr;
    double x = 0, y = 0;  // centre
    double width = 400, height = 400;
    bool transparent = false;  // no white page behind the text
    double fontSize = 24;
    Color textColor{0.1, 0.1, 0.1, 1};
    // What the view shows instead of a page, in the program's own words: for an address it
    // refuses, and for a page that did not load.
    std::string refusedText{};
    std::string failedText{};
};

// "loaded" once the text is shown; "failed" with the reason (refused address, no reply,
// an HTTP error status).
struct WebEvent {
    std::string type;
    std::string url;
    std::string errorMessage;
};
using WebListener = std::function<void(const WebEvent&)>;

class WebView : public Group {
  public:
    explicit WebView(const WebViewOptions& options);
    const char* typeName() const override { return "webView"; }
    double width() const override { return w_; }
    double height() const override { return h_; }

    // Starts loading an address; the page shown so far stays until the new one arrives.
    void request(const std::string& url);
    void stop();
    void setListener(WebListener fn) { listener_ = std::move(fn); }
    // What the view shows right now (the page's text, an error line, or "").
    const std::string& shownText() const;
    const std::string& url() const { return url_; }
    ScrollView* scroller() const { return scroll_.get(); }

    void markDeadInternal() override;

  private:
    void show(const std::string& text);
    void done(const std::string& type, const std::string& error);

    double w_, h_;
    WebViewOptions options_;
    std::string url_;
    net::RequestId pending_ = 0;
    WebListener listener_;
    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<Text> text_;
};

std::shared_ptr<WebView> newWebView(const WebViewOptions& options);

// A page's text: tags removed (script, style and head with their content), entities decoded,
// one line per block element, runs of white space folded.
std::string htmlToText(const std::string& html);

}  // namespace engine::widget
