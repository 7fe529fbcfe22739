#include "engine/net/Net.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_set>

#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/system/Log.h"
#include "engine/system/SharedLib.h"

namespace engine::net {
namespace {

// The HTTP library is opened at run time (engine/system/SharedLib.h): its functions, as its
// header declares them.
#define NET_HTTP_FUNCTIONS(X)                                                                      \
    X(curl_, easy_cleanup) X(curl_, easy_getinfo) X(curl_, easy_init) X(curl_, easy_setopt)        \
    X(curl_, easy_strerror) X(curl_, free) X(curl_, global_init) X(curl_, mime_addpart)            \
    X(curl_, mime_filedata) X(curl_, mime_free) X(curl_, mime_init) X(curl_, mime_name)            \
    X(curl_, mime_type) X(curl_, multi_add_handle) X(curl_, multi_cleanup)                         \
    X(curl_, multi_info_read) X(curl_, multi_init) X(curl_, multi_perform) X(curl_, multi_poll)    \
    X(curl_, multi_remove_handle) X(curl_, slist_append) X(curl_, slist_free_all) X(curl_, url)    \
    X(curl_, url_cleanup) X(curl_, url_get) X(curl_, url_set)

ENGINE_SHARED_LIBRARY(HttpApi, NET_HTTP_FUNCTIONS, http, httpLib, "libcurl.so.4")

// Waits for the library (started by preload, else now); logs once when it is missing.
bool httpReady() {
    const bool ok = httpLib().wait();
    static const bool logged = ok || (log::warn("net", "no network: " + httpLib().error()), true);
    (void)logged;
    return ok;
}

enum class Kind { Request, Download, Upload };

struct SizeLimits {
    std::int64_t reply = 0;
    std::int64_t download = 0;
};
SizeLimits gLimits;

// Error bodies of failed downloads are kept for the event, up to this size.
constexpr size_t kMaxErrorBody = 64 * 1024;

struct Transfer {
    RequestId id = 0;
    Kind kind = Kind::Request;
    Listener listener;
    std::string url;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    // Downloads.
    std::string destination;
    std::string tempPath;
    int fd = -1;
    bool writeFailed = false;
    bool progress = false;
    bool began = false;
    std::int64_t bytes = 0;
    std::int64_t reportedBytes = 0;
    // Size limit of the body (requests, uploads) or the file (downloads), and why the transfer
    // was cut off ("" while it runs within bounds).
    std::int64_t limit = 0;
    std::string cutOff;
    // Redirects: the address of the current hop, hops taken, whether it still posts.
    std::string currentUrl;
    int hops = 0;
    bool post = false;
    std::function<bool(const std::string&)> allowRedirect;
    // Ended (finished on the wire or refused before it started): its events wait for the next
    // Network phase.
    bool ended = false;
    std::vector<Event> ready;

    ~Transfer() {
        if (fd >= 0) ::close(fd);
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        if (easy) http.easy_cleanup(easy);
        if (headers) http.slist_free_all(headers);
        if (mime) http.mime_free(mime);
    }
};

struct State {
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    // Every transfer until its listener has heard its end, in order of creation.
    std::map<RequestId, std::unique_ptr<Transfer>> transfers;
    std::unordered_set<RequestId> cancelledInDispatch;
    loop::HookId hook = 0;
    bool polling = false;
};

void cancelAll();

State& state() {
    static State& s = *new State;  // never destroyed: see loop::shutdown()
    static const bool registered =
        (loop::addResetHook([] { cancelAll(); }, loop::Teardown::Work), loop::addWaitHook(waitForWire), true);
    (void)registered;
    return s;
}

CURLM* multi() {
    auto& s = state();
    if (!s.multi && httpReady()) {
        static const bool initialised = (http.global_init(CURL_GLOBAL_DEFAULT), true);
        (void)initialised;
        s.multi = http.multi_init();
    }
    if (s.hook == 0) s.hook = loop::addHook(loop::Phase::Network, [] { poll(); });
    return s.multi;
}

void detach(Transfer& t) {
    if (t.easy && !t.ended) http.multi_remove_handle(state().multi, t.easy);
}

void cancelAll() {
    auto& s = state();
    for (auto& [id, t] : s.transfers) detach(*t);
    auto dropped = std::move(s.transfers);  // listeners' destructors may call back in
    s.transfers.clear();
    dropped.clear();
    s.cancelledInDispatch.clear();
    if (s.hook != 0) loop::removeHook(s.hook);
    s.hook = 0;
    // Also drops the cached connections, so servers see their clients go.
    if (s.multi) http.multi_cleanup(s.multi);
    s.multi = nullptr;
}

// Returning less than `n` aborts the transfer (curl is C: nothing may be thrown through it).
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    try {
        if (t.kind != Kind::Download) {
            if (static_cast<std::int64_t>(t.body.size() + n) > t.limit) {
                t.cutOff = "reply larger than " + std::to_string(t.limit) + " bytes";
                std::string().swap(t.body);
                return 0;
            }
            t.body.append(data, n);
            return n;
        }
        long status = 0;
        http.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status >= 300) {
            // Never into the file; keep a bounded copy of the error page.
            if (t.body.size() < kMaxErrorBody)
                t.body.append(data, std::min(n, kMaxErrorBody - t.body.size()));
            return n;
        }
    } catch (const std::bad_alloc&) {
        t.cutOff = "out of memory";
        return 0;
    }
    if (t.bytes + static_cast<std::int64_t>(n) > t.limit) {
        t.cutOff = "download larger than " + std::to_string(t.limit) + " bytes";
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(t.fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            t.writeFailed = true;
            return 0;  // aborts the transfer
        }
        done += static_cast<size_t>(w);
    }
    t.bytes += static_cast<std::int64_t>(n);
    return n;
}

bool validHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (char c : name)
        if (c == ':' || c == ' ' || static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

Event baseEvent(const Transfer& t) {
    Event e;
    e.id = t.id;
    e.url = t.url;
    return e;
}

std::int64_t estimated(const Transfer& t) {
    curl_off_t length = -1;
    http.easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length > 0 ? static_cast<std::int64_t>(length) : 0;
}

// Sets up the easy handle common to every kind; returns a rejection reason or "".
}  // namespace

void setSizeLimits(std::int64_t maxReplyBytes, std::int64_t maxDownloadBytes) {
    gLimits = {maxReplyBytes, maxDownloadBytes};
}

namespace {

std::string prepare(Transfer& t, const Options& o) {
    if (!httpReady()) return "no network library (" + httpLib().error() + ")";
    if (normalWebAddress(t.url).empty()) return "only http and https addresses are allowed";
    for (const auto& [name, value] : o.headers) {
        if (!validHeader(name, value)) return "invalid header " + name;
        t.headers = http.slist_append(t.headers, (name + ": " + value).c_str());
    }
    t.easy = http.easy_init();
    if (!t.easy) return "cannot create a transfer";
    CURL* e = t.easy;
    const bool bulk = t.kind != Kind::Request;
    const bool download = t.kind == Kind::Download;
    const std::int64_t configured = download ? gLimits.download : gLimits.reply;
    t.limit = o.maxBytes > 0   ? o.maxBytes
              : configured > 0 ? configured
              : download       ? kDefaultMaxDownloadBytes
                               : kDefaultMaxReplyBytes;
    t.currentUrl = t.url;
    t.allowRedirect = o.allowRedirect;
    http.easy_setopt(e, CURLOPT_URL, t.url.c_str());
    http.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, hop by hop (followRedirect), so that each one is judged.
    http.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // An announced length beyond the limit is refused before the body arrives.
    http.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
    http.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    http.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    http.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    http.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     o.connectTimeoutMs > 0 ? o.connectTimeoutMs : kDefaultConnectTimeoutMs);
    http.easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     o.timeoutMs > 0 ? o.timeoutMs : (bulk ? kDefaultTransferTimeoutMs : kDefaultTimeoutMs));
    if (bulk) {
        http.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        http.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    }
    http.easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    http.easy_setopt(e, CURLOPT_WRITEDATA, &t);
    if (t.headers) http.easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return "";
}

RequestId start(std::unique_ptr<Transfer> t, std::string rejection) {
    auto& s = state();
    CURLM* m = multi();
    t->id = s.nextId++;
    if (rejection.empty() && (!m || http.multi_add_handle(m, t->easy) != CURLM_OK)) rejection = "cannot start";
    if (!rejection.empty()) {
        log::warn("net", rejection + ": " + t->url);
        Event e = baseEvent(*t);
        e.isError = true;
        e.errorMessage = std::move(rejection);
        t->ready.push_back(std::move(e));
        t->ended = true;
    }
    const RequestId id = t->id;
    s.transfers.emplace(id, std::move(t));
    return id;
}

// The final event of a finished transfer; cleans up its temporary file.
Event finish(Transfer& t, CURLcode result) {
    Event e = baseEvent(t);
    http.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &e.status);
    e.bytesTransferred = t.bytes;
    e.bytesEstimated = estimated(t);
    if (result != CURLE_OK) {
        e.isError = true;
        e.errorMessage = !t.cutOff.empty() ? t.cutOff
                         : result == CURLE_FILESIZE_EXCEEDED
                             ? "reply larger than " + std::to_string(t.limit) + " bytes"
                             : http.easy_strerror(result);
    } else if (!t.cutOff.empty()) {
        // A refused redirect.
        e.isError = true;
        e.errorMessage = t.cutOff;
    }
    if (t.kind != Kind::Download) {
        e.response = std::move(t.body);
        return e;
    }
    e.response = std::move(t.body);
    if (e.isError) return e;
    if (e.status < 200 || e.status >= 300) {
        e.isError = true;
        e.errorMessage = "HTTP status " + std::to_string(e.status);
        return e;
    }
    const bool flushed = ::fsync(t.fd) == 0;
    const bool closed = ::close(t.fd) == 0;
    t.fd = -1;
    if (t.writeFailed || !flushed || !closed || ::rename(t.tempPath.c_str(), t.destination.c_str()) != 0) {
        e.isError = true;
        e.errorMessage = "cannot write " + t.destination;
        return e;
    }
    t.tempPath.clear();
    e.response = t.destination;
    return e;
}

}  // namespace

namespace {
struct WebAddress {
    std::string full, host, scheme, port;
};

// Parsed by curl, so that we judge an address exactly as the transfer will.
WebAddress parseWebAddress(const std::string& url) {
    if (!httpReady()) return {};
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(http.url(), http.url_cleanup);
    if (!u || http.url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    char* full = nullptr;
    WebAddress result;
    // The port as the transfer will use it: the scheme's own when the address names none.
    if (http.url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        http.url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        http.url_get(u.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK &&
        http.url_get(u.get(), CURLUPART_URL, &full, 0) == CURLUE_OK) {
        const std::string sch = scheme;
        if ((sch == "http" || sch == "https") && host[0] != '\0') result = {full, host, sch, port};
    }
    http.free(scheme);
    http.free(host);
    http.free(port);
    http.free(full);
    return result;
}

bool lowerEqual(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::string redirectRefusal(const std::string& from, const std::string& to, int hops, bool post) {
    if (hops >= kMaxRedirects) return "more than " + std::to_string(kMaxRedirects) + " redirects";
    const auto target = parseWebAddress(to);
    if (target.full.empty()) return "redirect to a non-web address";
    const auto source = parseWebAddress(from);
    if (source.scheme == "https" && target.scheme != "https") return "redirect from https to http";
    // The body may carry the session: it never goes to a listener it was not written for. One
    // listener is one scheme, host and port.
    if (post && (source.scheme != target.scheme || !lowerEqual(source.host, target.host) || source.port != target.port))
        return "redirect of a POST to another host, port or scheme";
    return "";
}

namespace {
// A finished hop that answered with a redirect: starts the next hop on the same transfer and
// answers true, or notes the refusal (the transfer then fails) and answers false.
bool followRedirect(Transfer& t) {
    long status = 0;
    http.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    char* location = nullptr;
    if (!redirect || t.kind == Kind::Upload ||
        http.easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
        return false;
    const std::string target = location;
    auto why = redirectRefusal(t.currentUrl, target, t.hops, t.post);
    if (why.empty() && t.allowRedirect && !t.allowRedirect(normalWebAddress(target)))
        why = "redirect target not allowed";
    if (!why.empty()) {
        t.cutOff = why;
        return false;
    }
    auto& s = state();
    http.multi_remove_handle(s.multi, t.easy);
    http.easy_setopt(t.easy, CURLOPT_URL, target.c_str());
    // As browsers do: 307 and 308 repeat the POST, the others fetch the target.
    if (t.post && status != 307 && status != 308) {
        http.easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
        t.post = false;
    }
    t.currentUrl = target;
    ++t.hops;
    t.body.clear();
    if (http.multi_add_handle(s.multi, t.easy) == CURLM_OK) return true;
    t.cutOff = "cannot follow the redirect";
    return false;
}
}  // namespace

std::string normalWebAddress(const std::string& url) {
    return parseWebAddress(url).full;
}

std::string hostOf(const std::string& url) {
    return parseWebAddress(url).host;
}

RequestId request(const std::string& url, const std::string& method, Listener listener, Options options) {
    auto t = std::make_unique<Transfer>();
    t->url = url;
    t->listener = std::move(listener);
    std::string rejection =
        (method == "GET" || method == "POST") ? prepare(*t, options) : "unsupported method " + method;
    if (rejection.empty() && method == "POST") {
        t->post = true;
        http.easy_setopt(t->easy, CURLOPT_POST, 1L);
        http.easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
        http.easy_setopt(t->easy, CURLOPT_COPYPOSTFIELDS, options.body.c_str());
    }
    return start(std::move(t), rejection);
}

RequestId download(const std::string& url, const std::string& destination, Listener listener,
                   Options options) {
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Download;
    t->url = url;
    t->listener = std::move(listener);
    t->destination = destination;
    t->progress = options.progress;
    std::string rejection = prepare(*t, options);
    if (rejection.empty()) {
        std::string tmpl = destination + ".part-XXXXXX";
        t->fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (t->fd < 0) {
            rejection = "cannot write " + destination;
        } else {
            t->tempPath = tmpl;
            ::fchmod(t->fd, 0644);
        }
    }
    return start(std::move(t), rejection);
}

RequestId upload(const std::string& url, const std::string& filePath, const std::string& contentType,
                 Listener listener, Options options) {
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Upload;
    t->url = url;
    t->listener = std::move(listener);
    std::string rejection = prepare(*t, options);
    if (rejection.empty() && !fs::exists(filePath)) rejection = "cannot read " + filePath;
    if (rejection.empty()) {
        t->mime = http.mime_init(t->easy);
        curl_mimepart* part = http.mime_addpart(t->mime);
        http.mime_name(part, "file");
        const bool ok = http.mime_filedata(part, filePath.c_str()) == CURLE_OK &&
                        http.mime_type(part, contentType.c_str()) == CURLE_OK;
        if (!ok) rejection = "cannot attach " + filePath;
        http.easy_setopt(t->easy, CURLOPT_MIMEPOST, t->mime);
    }
    return start(std::move(t), rejection);
}

void cancel(RequestId id) {
    auto& s = state();
    const auto it = s.transfers.find(id);
    if (it == s.transfers.end()) {
        if (s.polling) s.cancelledInDispatch.insert(id);
        return;
    }
    detach(*it->second);
    const auto dropped = std::move(it->second);  // its listener's destructor may call back in
    s.transfers.erase(it);
}

void preload() {
    httpLib().start();
}

std::size_t activeCount() {
    return state().transfers.size();
}

namespace {

// Moves the transfers on and sets aside the ends of those that finished; nobody hears of them
// until the Network phase.
void pump() {
    auto& s = state();
    if (!s.multi) return;
    int running = 0;
    http.multi_perform(s.multi, &running);
    while (CURLMsg* msg = http.multi_info_read(s.multi, &running)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const auto it = std::find_if(s.transfers.begin(), s.transfers.end(), [&](const auto& entry) {
            return entry.second->easy == msg->easy_handle;
        });
        if (it == s.transfers.end()) continue;
        Transfer& t = *it->second;
        const CURLcode result = msg->data.result;
        if (result == CURLE_OK && followRedirect(t)) continue;
        detach(t);
        t.ended = true;
        Event e = finish(t, result);
        if (t.progress && !t.began && !e.isError) {
            // An empty file: it still begins before it ends.
            Event began = baseEvent(t);
            began.phase = "began";
            began.bytesEstimated = e.bytesEstimated;
            t.ready.push_back(std::move(began));
        }
        if (e.isError) log::warn("net", "transfer failed (" + e.errorMessage + "): " + t.url);
        t.ready.push_back(std::move(e));
    }
}

bool onTheWire() {
    const auto& transfers = state().transfers;
    return std::any_of(transfers.begin(), transfers.end(),
                       [](const auto& entry) { return !entry.second->ended; });
}

}  // namespace

void waitForWire() {
    auto& s = state();
    if (s.polling) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWireWaitMs);
    while (onTheWire()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        http.multi_poll(s.multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)),
                        nullptr);
        pump();
    }
}

void poll() {
    auto& s = state();
    if (s.polling || s.transfers.empty()) return;
    s.polling = true;
    struct PollEnd {
        State& s;
        ~PollEnd() {
            s.cancelledInDispatch.clear();
            s.polling = false;
        }
    } pollEnd{s};
    pump();

    struct Pending {
        Listener listener;
        Event event;
        bool live;  // the transfer is still running: skip the event if it is cancelled meanwhile
    };
    std::vector<Pending> events;
    // Ended transfers leave the table before anyone hears of them, so a listener may start a
    // new transfer or cancel another one freely. Events go out in order of creation.
    std::vector<std::unique_ptr<Transfer>> ended;
    for (auto it = s.transfers.begin(); it != s.transfers.end();) {
        Transfer& t = *it->second;
        if (t.ended) {
            for (size_t i = 0; i < t.ready.size(); ++i)
                events.push_back({i + 1 < t.ready.size() ? t.listener : std::move(t.listener),
                                  std::move(t.ready[i]), false});
            ended.push_back(std::move(it->second));
            it = s.transfers.erase(it);
            continue;
        }
        if (t.progress && t.bytes > 0) {
            if (!t.began) {
                t.began = true;
                Event e = baseEvent(t);
                e.phase = "began";
                e.bytesEstimated = estimated(t);
                events.push_back({t.listener, e, true});
            }
            if (t.bytes != t.reportedBytes) {
                t.reportedBytes = t.bytes;
                Event e = baseEvent(t);
                e.phase = "progress";
                e.bytesTransferred = t.bytes;
                e.bytesEstimated = estimated(t);
                events.push_back({t.listener, e, true});
            }
        }
        ++it;
    }
    for (auto& p : events) {
        if (s.cancelledInDispatch.count(p.event.id) || (p.live && !s.transfers.count(p.event.id))) continue;
        if (p.listener) loop::guarded("net listener", [&] { p.listener(p.event); });
    }
}

void waitForActivity(int ms) {
    auto& s = state();
    if (!s.multi || !onTheWire()) return;
    http.multi_poll(s.multi, nullptr, 0, ms, nullptr);
}

}  // namespace engine::net
