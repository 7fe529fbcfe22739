#include "heapCount.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>

// glibc's own allocator, beneath the malloc this file puts in front of it.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace heapcount {
namespace {

enum Tag : std::uint16_t { kOther = 1, kClient = 2 };

// Before every block: what it costs the allocator, whose it is, whether it is traced, how far
// its start lies behind.
struct Head {
    std::uint64_t bytes;
    std::uint16_t tag;
    std::uint16_t traced;  // linked in the traced list
    std::uint32_t prefix;
};
static_assert(sizeof(Head) == 16);

constexpr int kDepth = 14;
struct SiteRec {
    std::uint64_t hash = 0;
    int depth = 0;
    void* frames[kDepth] = {};
};
constexpr std::size_t kSites = 1 << 15;
SiteRec gSites[kSites];
SiteRec gOverflow;  // when the table is full

// A traced block's links (before its Head), so that what is still held can be walked.
struct Trace {
    Trace* prev;
    Trace* next;
    const SiteRec* site;
    std::uint32_t epoch;  // the startSites it was traced under
    std::uint32_t visit;  // the visit it was asked for in
};
static_assert((sizeof(Trace) + sizeof(Head)) % 16 == 0);

thread_local bool tClient = false;
thread_local bool tInside = false;  // taking a backtrace
std::atomic<std::int64_t> gOther{0};
std::atomic<std::int64_t> gClientNew{0};
// malloc's blocks held, every thread's, counted by the block: the allocator's own figures also
// count what a thread's cache keeps of freed blocks and move with its mapping threshold.
std::atomic<std::int64_t> gMalloc{0};
std::atomic<bool> gTracing{false};
std::uint32_t gEpoch = 0, gVisit = 0;
std::mutex gTraceLock;
Trace gTraced{&gTraced, &gTraced, nullptr, 0, 0};

const SiteRec* intern(void** frames, int depth) {
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    for (std::size_t i = 0; i < kSites; ++i) {
        SiteRec& s = gSites[(h + i) & (kSites - 1)];
        if (s.depth == 0) {
            s.hash = h;
            s.depth = depth;
            std::copy(frames, frames + depth, s.frames);
            return &s;
        }
        if (s.hash == h && s.depth == depth && std::equal(frames, frames + depth, s.frames)) return &s;
    }
    return &gOverflow;
}

void* take(std::size_t size, std::size_t align) {
    const bool traced = !tInside && gTracing.load(std::memory_order_relaxed) && align <= 16;
    std::size_t prefix = traced ? sizeof(Trace) + sizeof(Head) : sizeof(Head);
    if (align > 16) prefix = (prefix + align - 1) / align * align;
    void* base = align > 16 ? __libc_memalign(align, prefix + size) : __libc_malloc(prefix + size);
    if (!base) return nullptr;
    auto* user = static_cast<char*>(base) + prefix;
    auto* head = reinterpret_cast<Head*>(user) - 1;
    head->bytes = malloc_usable_size(base);
    head->prefix = static_cast<std::uint32_t>(prefix);
    head->tag = tClient ? kClient : kOther;
    head->traced = traced;
    (head->tag == kOther ? gOther : gClientNew).fetch_add(static_cast<std::int64_t>(head->bytes), std::memory_order_relaxed);
    if (traced) {
        void* frames[kDepth + 2];
        tInside = true;
        const int n = backtrace(frames, kDepth + 2);
        tInside = false;
        auto* t = static_cast<Trace*>(base);
        t->site = n > 2 ? intern(frames + 2, n - 2) : &gOverflow;
        t->epoch = gEpoch;
        t->visit = gVisit;
        std::lock_guard<std::mutex> lock(gTraceLock);
        t->next = gTraced.next;
        t->prev = &gTraced;
        gTraced.next->prev = t;
        gTraced.next = t;
    }
    return user;
}

void give(void* p) {
    if (!p) return;
    auto* head = static_cast<Head*>(p) - 1;
    char* base = static_cast<char*>(p) - head->prefix;
    (head->tag == kOther ? gOther : gClientNew).fetch_sub(static_cast<std::int64_t>(head->bytes), std::memory_order_relaxed);
    if (head->traced) {
        auto* t = reinterpret_cast<Trace*>(base);
        std::lock_guard<std::mutex> lock(gTraceLock);
        t->prev->next = t->next;
        t->next->prev = t->prev;
    }
    __libc_free(base);
}

// Blocks of malloc (SDL's, the decoders', the C libraries') asked for on the client's thread
// while sites are traced: a table beside them, by address, so that the blocks stay as they are.
struct Slot {
    void* p;  // null: free; kGone: a removed entry
    std::uint32_t bytes;
    std::uint16_t visit, epoch;
    const SiteRec* site;
};
void* const kGone = reinterpret_cast<void*>(1);
constexpr std::size_t kSlots = 1 << 20;
Slot gSlots[kSlots];
std::atomic<std::size_t> gSlotsUsed{0};

std::size_t slotOf(void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 44;
}

const SiteRec* siteHere() {
    void* frames[kDepth + 2];
    tInside = true;
    const int n = backtrace(frames, kDepth + 2);
    tInside = false;
    return n > 2 ? intern(frames + 2, n - 2) : &gOverflow;
}

void note(void* p, std::size_t bytes) {
    if (!p || tInside || !gTracing.load(std::memory_order_relaxed)) return;
    const SiteRec* site = siteHere();
    std::lock_guard<std::mutex> lock(gTraceLock);
    for (std::size_t i = slotOf(p), k = 0; k < kSlots; ++k, i = (i + 1) & (kSlots - 1))
        if (gSlots[i].p == nullptr || gSlots[i].p == kGone) {
            gSlots[i] = {p, static_cast<std::uint32_t>(std::min<std::size_t>(bytes, UINT32_MAX)),
                         static_cast<std::uint16_t>(gVisit), static_cast<std::uint16_t>(gEpoch), site};
            ++gSlotsUsed;
            return;
        }
}

void forget(void* p) {
    if (!p || gSlotsUsed.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> lock(gTraceLock);
    for (std::size_t i = slotOf(p), k = 0; k < kSlots && gSlots[i].p; ++k, i = (i + 1) & (kSlots - 1))
        if (gSlots[i].p == p) {
            gSlots[i].p = kGone;
            --gSlotsUsed;
            return;
        }
}

void* takeOrThrow(std::size_t size, std::size_t align) {
    if (void* p = take(size, align)) return p;
    throw std::bad_alloc();
}

// "function at file:line" for each frame, by one addr2line a site on the object its frames lie in.
std::vector<std::string> names(const SiteRec& s) {
    std::vector<std::string> out(static_cast<std::size_t>(s.depth), "?");
    std::map<std::string, std::vector<std::pair<int, std::uintptr_t>>> byObject;
    for (int i = 0; i < s.depth; ++i) {
        Dl_info info{};
        if (!dladdr(s.frames[i], &info) || !info.dli_fname) continue;
        // A return address: the call is just before it.
        byObject[info.dli_fname].push_back(
            {i, reinterpret_cast<std::uintptr_t>(s.frames[i]) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1});
    }
    for (const auto& [object, frames] : byObject) {
        std::string cmd = "addr2line -C -f -p -e '" + object + "'";
        char hex[32];
        for (const auto& f : frames) {
            std::snprintf(hex, sizeof hex, " 0x%lx", static_cast<unsigned long>(f.second));
            cmd += hex;
        }
        cmd += " 2>/dev/null";
        std::vector<std::string> lines;
        if (FILE* f = popen(cmd.c_str(), "r")) {
            char buf[2048];
            std::string line;
            while (std::fgets(buf, sizeof buf, f)) {
                line += buf;
                if (line.back() != '\n') continue;
                line.pop_back();
                // Inlined callers come on lines of their own: kept with their frame.
                if (line.starts_with(" (inlined by)") && !lines.empty())
                    lines.back() += line;
                else
                    lines.push_back(line);
                line.clear();
            }
            pclose(f);
        }
        for (std::size_t k = 0; k < frames.size(); ++k)
            out[static_cast<std::size_t>(frames[k].first)] = k < lines.size() ? lines[k] : object;
    }
    return out;
}

}  // namespace

void countThisThread() {
    tClient = true;
}

std::int64_t otherThreadsBytes() {
    return gOther.load();
}

std::int64_t clientHeapBytes() {
    return gMalloc.load() + gClientNew.load();
}

void startSites() {
    void* frames[4];
    tInside = true;
    backtrace(frames, 4);  // its first call loads the unwinder
    tInside = false;
    ++gEpoch;
    gVisit = 0;
    gTracing = true;
}

void nextVisit() {
    ++gVisit;
}

std::vector<Site> liveSites(std::size_t most) {
    gTracing = false;
    std::map<const SiteRec*, Site> bySite;
    {
        std::lock_guard<std::mutex> lock(gTraceLock);
        tInside = true;  // the map's own blocks
        for (Trace* t = gTraced.next; t != &gTraced; t = t->next) {
            if (t->epoch != gEpoch || t->visit == gVisit) continue;  // the last visit's are in use
            auto& s = bySite[t->site];
            s.bytes += reinterpret_cast<Head*>(t + 1)->bytes;
            ++s.blocks;
        }
        for (const Slot& slot : gSlots) {
            if (slot.p == nullptr || slot.p == kGone || slot.epoch != static_cast<std::uint16_t>(gEpoch) ||
                slot.visit == static_cast<std::uint16_t>(gVisit))
                continue;
            auto& s = bySite[slot.site];
            s.bytes += slot.bytes;
            ++s.blocks;
        }
        tInside = false;
    }
    std::vector<std::pair<const SiteRec*, Site>> sorted(bySite.begin(), bySite.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    std::vector<Site> out;
    for (auto& [rec, site] : sorted) {
        if (out.size() >= most) break;
        site.frames = names(*rec);
        out.push_back(std::move(site));
    }
    return out;
}

}  // namespace heapcount

void* operator new(std::size_t n) { return heapcount::takeOrThrow(n, 0); }
void* operator new[](std::size_t n) { return heapcount::takeOrThrow(n, 0); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return heapcount::take(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return heapcount::take(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return heapcount::takeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return heapcount::takeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return heapcount::take(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return heapcount::take(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { heapcount::give(p); }
void operator delete[](void* p) noexcept { heapcount::give(p); }
void operator delete(void* p, std::size_t) noexcept { heapcount::give(p); }
void operator delete[](void* p, std::size_t) noexcept { heapcount::give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heapcount::give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heapcount::give(p); }
void operator delete(void* p, std::align_val_t) noexcept { heapcount::give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { heapcount::give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { heapcount::give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { heapcount::give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { heapcount::give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { heapcount::give(p); }

namespace {
void held(void* p) {
    if (p) heapcount::gMalloc.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}
void released(void* p) {
    if (p) heapcount::gMalloc.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    held(p);
    heapcount::note(p, n);
    return p;
}
void* calloc(std::size_t n, std::size_t size) {
    void* p = __libc_calloc(n, size);
    held(p);
    heapcount::note(p, n * size);
    return p;
}
void* realloc(void* old, std::size_t n) {
    const std::size_t before = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) {  // a failed growth keeps the old block
        heapcount::forget(old);
        heapcount::gMalloc.fetch_sub(static_cast<std::int64_t>(before), std::memory_order_relaxed);
        held(p);
        heapcount::note(p, n);
    }
    return p;
}
void free(void* p) {
    heapcount::forget(p);
    released(p);
    __libc_free(p);
}
// The aligned kinds too, so that every block free() is given was counted when it was handed out.
void* memalign(std::size_t align, std::size_t n) {
    void* p = __libc_memalign(align, n);
    held(p);
    heapcount::note(p, n);
    return p;
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    return memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
// A library opened bound deep (the engine's network, sound and archive libraries) calls libc's
// free past the one above, while what libc itself allocates for it (strdup, getaddrinfo) comes
// through the malloc above: every string such a library copied would count as held for ever.
// Opened as any other library, its every block is counted both ways.
void* dlopen(const char* file, int flags) {
    using Open = void* (*)(const char*, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    return next ? next(file, flags & ~RTLD_DEEPBIND) : nullptr;
}
}
