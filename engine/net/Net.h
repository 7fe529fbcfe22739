#pragma once
// Asynchronous HTTP(S) on libcurl's multi handle. Transfers advance in the loop's Network
// phase and every event reaches its listener there, on the main thread. Only http and
// https are spoken, on redirects too, with certificate verification on; every reply and
// download has a size limit.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

using RequestId = std::uint64_t;

struct Event {
    RequestId id = 0;
    // "ended" for every final event; downloads with progress also see "began" (once, when
    // the reply starts) and "progress" (at most once a frame while bytes arrive).
    std::string phase = "ended";
    // No usable reply: the transfer failed, went beyond its size limit or met a refused
    // redirect, or (downloads) the reply was not 2xx and no file was written.
    bool isError = false;
    long status = 0;           // HTTP status, 0 without a reply
    std::string response;      // reply body (downloads: the destination path on success)
    std::string errorMessage;  // why it failed, for logs
    std::int64_t bytesTransferred = 0;
    std::int64_t bytesEstimated = 0;  // 0 when the server gave no length
    std::string url;
};

using Listener = std::function<void(const Event&)>;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct Options {
    Headers headers;
    std::string body;           // POST body
    bool progress = false;      // downloads: "began" and "progress" events
    long connectTimeoutMs = 0;  // 0: the defaults below
    long timeoutMs = 0;         // whole transfer
    // Largest reply body (requests, uploads) or file (downloads); a transfer going beyond it is
    // cut off and fails. 0: the limits of setSizeLimits, else the defaults.
    std::int64_t maxBytes = 0;
    // Asked for every redirect target besides the rules below; false refuses the hop.
    std::function<bool(const std::string& url)> allowRedirect;
};

inline constexpr long kDefaultConnectTimeoutMs = 15000;
inline constexpr long kDefaultTimeoutMs = 30000;
// Downloads and uploads may be large: a longer bound, plus a stall limit.
inline constexpr long kDefaultTransferTimeoutMs = 600000;
inline constexpr long kStallSeconds = 30;
inline constexpr std::int64_t kDefaultMaxReplyBytes = 8 * 1024 * 1024;
inline constexpr std::int64_t kDefaultMaxDownloadBytes = 256 * 1024 * 1024;
// The program's limits for transfers that name none (start-up, from its settings); 0 or less:
// the defaults above. They outlast a reset, as settings do.
void setSizeLimits(std::int64_t maxReplyBytes, std::int64_t maxDownloadBytes);
// Redirects are followed hop by hop: at most this many, http(s) only, never from https to
// http, and a POST only to the same listener: scheme, host and port (re-sent for 307 and 308,
// else turned into a GET).
// Uploads follow none. A refused hop fails the transfer.
inline constexpr int kMaxRedirects = 3;

// method "GET" or "POST".
RequestId request(const std::string& url, const std::string& method, Listener listener, Options options = {});
// GET into `destination`: written under a temporary name beside it and renamed into place
// only after a 2xx reply, so a failed transfer leaves no file (and an older file stays).
RequestId download(const std::string& url, const std::string& destination, Listener listener,
                   Options options = {});
// POST of one file as multipart form data (field "file", the file's name, `contentType`).
RequestId upload(const std::string& url, const std::string& filePath, const std::string& contentType,
                 Listener listener, Options options = {});

// A usable reply: it arrived and its status is 2xx.
inline bool succeeded(const Event& e) {
    return !e.isError && e.status >= 200 && e.status < 300;
}

// An absolute http or https address with a host, in curl's normal form; "" otherwise.
std::string normalWebAddress(const std::string& url);
// The host of such an address (lower case as written), "" otherwise.
std::string hostOf(const std::string& url);

// Why a redirect from `from` to `to` after `hops` earlier ones is refused by the rules above;
// "" when it is followed.
std::string redirectRefusal(const std::string& from, const std::string& to, int hops, bool post);

// The HTTP library is opened at run time on a thread of its own: `preload` starts that (the
// client's start-up, once its first frame is shown); the first transfer or address check waits
// for it. Without it every transfer
// fails with an error event (logged) and no address is valid.
void preload();

// Stops a transfer; its listener hears nothing more. Unknown ids are ignored.
void cancel(RequestId id);
// Transfers not yet ended.
std::size_t activeCount();

// Advances the transfers and delivers their events (the loop's Network phase does this; a
// listener that throws is reported through loop::guarded and the others still hear theirs).
void poll();
// Blocks until a transfer on the wire has something to do or `ms` passed (tests).
void waitForActivity(int ms);
// Blocks until every transfer on the wire has ended, at most kWireWaitMs, telling nobody: the
// next Network phase delivers their ends. loop::advanceWaiting() does this before each frame; a
// benchmark that times frames calls it between them, so that what a reply sets off runs in a frame.
void waitForWire();
// At most this long in real time (a loaded machine may take seconds to answer).
inline constexpr int kWireWaitMs = 15000;

}  // namespace engine::net
