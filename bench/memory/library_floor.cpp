// What the libraries the client is built on hold resident once used: each is opened in turn, as
// the client opens its late ones (at run time, its own symbols first), and does the least real
// work the client asks of it; after each step the resident set is split by mapping, so the pages
// a library and its dependency chain bring in are counted to the step that loaded them. The sum
// is the floor under the client's peak that no cut of our own code or heap can reach below.
//
//   build/dev/bin/library_floor [--maps]     (--maps: every library's resident size at the end)
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>
#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Resident kilobytes by mapping name ("[anon]" for anonymous maps, "[heap]" for the heap).
std::map<std::string, long> residentByMapping() {
    // In smaps each mapping has a header line followed by "Field: value" lines. `name` remembers
    // the latest header, and each Rss line is added to it, so the several segments of one library
    // sum up under its path.
    std::map<std::string, long> out;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            out[name] += std::stol(line.substr(4));
            continue;
        }
        // Tells headers from fields: an address has at most 16 hex digits before its dash, and a
        // header's first colon (in the device number) comes after its first space.
        // "7f12a000-7f12b000 r-xp 00000000 08:01 42 /lib/x.so" passes, while "Size: 4 kB" has no
        // dash and is skipped.
        const auto dash = line.find('-');
        if (dash == std::string::npos || dash > 16 || line.find(':') < line.find(' ')) continue;
        std::istringstream head(line);
        std::string range, perms, offset, dev, inode;
        head >> range >> perms >> offset >> dev >> inode;
        // Cleared first because an anonymous mapping has nothing after the inode: the read then
        // fails, and the name must be empty rather than the previous mapping's.
        name.clear();
        std::getline(head >> std::ws, name);
        // Bracketed names other than the heap, such as the stack, are counted as anonymous too.
        if (name.empty() || (name[0] == '[' && name != "[heap]")) name = "[anon]";
    }
    return out;
}

struct Step {
    std::string what;
    long filesKb = 0, anonKb = 0;  // added by this step
    std::vector<std::string> loaded;
};

// The snapshot taken by the previous mark(), which the next one is subtracted from.
std::map<std::string, long> gLast;
std::map<std::string, std::string> gLoadedBy;  // library -> the step that first mapped it
std::vector<Step> gSteps;

// Closes a step: whatever became resident since the previous call is charged to `what`, so it must
// be called right after the work it names. A library at 1200 KB before and 1500 KB now adds 300 to
// filesKb; names in brackets go to anonKb. A step can be negative for a mapping that shrank. The
// first call has an empty gLast and so takes the whole process as its own.
void mark(const std::string& what) {
    Step step;
    step.what = what;
    const auto now = residentByMapping();
    for (const auto& [name, kb] : now) {
        const long before = gLast.count(name) ? gLast.at(name) : 0;
        (name[0] == '[' ? step.anonKb : step.filesKb) += kb - before;
        if (name[0] != '[' && !gLoadedBy.count(name)) {
            gLoadedBy[name] = what;
            if (!gLast.count(name)) step.loaded.push_back(name);
        }
    }
    // Replaced only after the loop, which still needs the old snapshot to find growth and new
    // names.
    gLast = now;
    gSteps.push_back(step);
}

// RTLD_NOW resolves the functions at load, so the pages that touches count to this step and not to
// a later first call. Handles are never closed, which keeps each library mapped in all later
// snapshots. On failure it prints the reason and returns null, which fn() accepts.
void* open(const char* soname, bool global = false) {
    void* handle = dlopen(soname, RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL | RTLD_DEEPBIND));
    if (!handle) std::fprintf(stderr, "cannot open %s: %s\n", soname, dlerror());
    return handle;
}

template <typename F>
F* fn(void* lib, const char* name) {
    auto* f = reinterpret_cast<F*>(lib ? dlsym(lib, name) : nullptr);
    if (!f) std::fprintf(stderr, "missing %s\n", name);
    return f;
}
// The header's declaration supplies the type and its spelling the symbol name. decltype does not
// evaluate the function, so using it creates no link-time need for the library.
#define FN(lib, name) fn<decltype(name)>(lib, #name)

// A one-shot HTTP server on the loopback: the least a fetch can talk to.
int serveOnce(std::thread& thread) {
    // The port is left at zero, so the system picks a free one and getsockname reads it back.
    // Listening starts before the thread does, so a client may connect before accept is reached. A
    // return of 0 means that the thread was not started.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    thread = std::thread([listener] {
        const int peer = accept(listener, nullptr, nullptr);
        char buf[4096];
        if (peer >= 0 && read(peer, buf, sizeof buf) > 0) {
            // Content-Length is the two bytes of "{}"; the write below leaves out the array's
            // closing NUL, which would exceed it.
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
            if (write(peer, reply, sizeof reply - 1) < 0) std::perror("write");
        }
        if (peer >= 0) close(peer);
        close(listener);
    });
    return ntohs(addr.sin_port);
}

std::vector<unsigned char> tinyWav() {
    // A tenth of a second of silence: 2205 samples at 22050 Hz, mono, 16 bits, make 4410 bytes,
    // and the vector starts zeroed.
    const int samples = 2205, bytes = samples * 2;
    std::vector<unsigned char> wav(44 + bytes);
    // Copies the host's byte order, which is right for WAV's little-endian fields on a
    // little-endian machine.
    auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](int at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    // The RIFF size leaves out its own first 8 bytes: 36 + 4410 = 4446 in a file of 4454.
    std::memcpy(&wav[0], "RIFF", 4), put32(4, 36 + bytes), std::memcpy(&wav[8], "WAVEfmt ", 8);
    // PCM, one channel, 22050 samples a second, 44100 bytes a second (22050 * 2), 2 bytes a frame,
    // 16 bits a sample.
    put32(16, 16), put16(20, 1), put16(22, 1), put32(24, 22050), put32(28, 44100), put16(32, 2), put16(34, 16);
    std::memcpy(&wav[36], "data", 4), put32(40, bytes);
    return wav;
}

// libcurl takes a count smaller than what it handed over as an error and stops the transfer, so
// all of it is reported as used.
size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

}  // namespace

int main(int argc, char** argv) {
    const bool maps = argc > 1 && std::strcmp(argv[1], "--maps") == 0;
    // The font is the second argument, so giving one needs something in the first place too,
    // --maps or not.
    const char* font = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The baseline: without this mark the runtimes would be charged to SDL.
    mark("the process (C and C++ runtimes)");

    void* sdl = open("libSDL2-2.0.so.0", true);
    // SDL reads the driver choice when a subsystem starts, so both are set before SDL_Init; audio
    // itself starts only in the mixer step, where its cost belongs.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FN(sdl, SDL_Init)(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    SDL_Surface* target = FN(sdl, SDL_CreateRGBSurfaceWithFormat)(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = FN(sdl, SDL_CreateSoftwareRenderer)(target);
    SDL_Surface* art = FN(sdl, SDL_CreateRGBSurfaceWithFormat)(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    FN(sdl, SDL_FillRect)(art, nullptr, 0x80ff8000u);
    SDL_Texture* texture = FN(sdl, SDL_CreateTextureFromSurface)(renderer, art);
    FN(sdl, SDL_RenderClear)(renderer);
    FN(sdl, SDL_RenderCopy)(renderer, texture, nullptr, nullptr);
    FN(sdl, SDL_RenderPresent)(renderer);
    FN(sdl, SDL_PumpEvents)();
    mark("SDL2: video (dummy), a software renderer, one copy");

    void* image = open("libSDL2_image-2.0.so.0", true);
    std::vector<unsigned char> encoded(1 << 16);
    SDL_RWops* png = FN(sdl, SDL_RWFromMem)(encoded.data(), static_cast<int>(encoded.size()));
    FN(image, IMG_SavePNG_RW)(art, png, 0);
    // The write position is the PNG's length, and has to be read before the stream is closed.
    const auto written = FN(sdl, SDL_RWtell)(png);
    FN(sdl, SDL_RWclose)(png);
    SDL_Surface* decoded =
        FN(image, IMG_Load_RW)(FN(sdl, SDL_RWFromConstMem)(encoded.data(), static_cast<int>(written)), 1);
    if (!decoded) std::fprintf(stderr, "no PNG decoded\n");
    mark("SDL2_image: one PNG written and decoded");

    void* ttf = open("libSDL2_ttf-2.0.so.0", true);
    FN(ttf, TTF_Init)();
    TTF_Font* face = FN(ttf, TTF_OpenFont)(font, 24);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* line = face ? FN(ttf, TTF_RenderUTF8_Blended)(face, "\xe5\xae\x98\xe8\x81\x8c 12", white) : nullptr;
    if (!line) std::fprintf(stderr, "no text drawn from %s\n", font);
    mark("SDL2_ttf: one face, one line drawn");

    void* mixer = open("libSDL2_mixer-2.0.so.0");
    FN(mixer, Mix_Init)(MIX_INIT_MP3 | MIX_INIT_OGG);
    FN(sdl, SDL_InitSubSystem)(SDL_INIT_AUDIO);
    FN(mixer, Mix_OpenAudio)(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024);
    auto wav = tinyWav();
    Mix_Chunk* chunk = FN(mixer, Mix_LoadWAV_RW)(FN(sdl, SDL_RWFromConstMem)(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) std::fprintf(stderr, "no sound loaded\n");
    mark("SDL2_mixer: MP3 and Ogg, the dummy device, one WAV");

    void* curl = open("libcurl.so.4");
    FN(curl, curl_global_init)(CURL_GLOBAL_DEFAULT);
    std::thread server;
    const int port = serveOnce(server);
    CURL* easy = FN(curl, curl_easy_init)();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    FN(curl, curl_easy_setopt)(easy, CURLOPT_URL, url.c_str());
    FN(curl, curl_easy_setopt)(easy, CURLOPT_WRITEFUNCTION, discard);
    if (FN(curl, curl_easy_perform)(easy) != CURLE_OK) std::fprintf(stderr, "no fetch\n");
    FN(curl, curl_easy_cleanup)(easy);
    // Joined before the mark so that the server thread has ended when memory is read; it is not
    // joinable if serveOnce failed.
    if (server.joinable()) server.join();
    mark("libcurl: global init, one GET on the loopback");

    void* zip = open("libzip.so.4");
    zip_error_t error;
    FN(zip, zip_error_init)(&error);
    zip_source_t* source = FN(zip, zip_source_buffer_create)(nullptr, 0, 0, &error);
    // An opened archive takes over one reference to its source and drops it on close. The extra
    // one keeps the written bytes alive for the second open below.
    FN(zip, zip_source_keep)(source);
    zip_t* archive = FN(zip, zip_open_from_source)(source, ZIP_TRUNCATE, &error);
    const char text[] = "entry";
    // The 0 leaves `text` owned by the caller, and libzip reads it only at zip_close, so it must
    // live until then. sizeof counts the NUL, so six bytes are stored and `back` returns as a
    // finished string.
    FN(zip, zip_file_add)(archive, "a.txt", FN(zip, zip_source_buffer)(archive, text, sizeof text, 0), 0);
    FN(zip, zip_close)(archive);
    archive = FN(zip, zip_open_from_source)(source, 0, &error);
    // Zeroed so that any failure to open or read leaves an empty string, which the comparison
    // below reports.
    char back[16] = {};
    if (zip_file_t* entry = archive ? FN(zip, zip_fopen_index)(archive, 0, 0) : nullptr) {
        FN(zip, zip_fread)(entry, back, sizeof back);
        FN(zip, zip_fclose)(entry);
    }
    if (std::strcmp(back, text) != 0) std::fprintf(stderr, "no archive read back\n");
    mark("libzip: one archive written and read in memory");

    void* sodium = open("libsodium.so.23");
    FN(sodium, sodium_init)();
    unsigned char key[crypto_secretbox_KEYBYTES], nonce[crypto_secretbox_NONCEBYTES];
    // The sealed form is the message plus its authentication tag, hence room for the tag and the
    // 16 message bytes.
    unsigned char sealed[crypto_secretbox_MACBYTES + 16];
    FN(sodium, randombytes_buf)(key, sizeof key);
    FN(sodium, randombytes_buf)(nonce, sizeof nonce);
    FN(sodium, crypto_secretbox_easy)(sealed, reinterpret_cast<const unsigned char*>("sixteen bytes ok"), 16, nonce, key);
    mark("libsodium: one box sealed");

    long files = 0, anon = 0;
    std::printf("%-58s %9s %9s %5s\n", "step", "files MB", "anon MB", "libs");
    for (const auto& step : gSteps) {
        // Growth and shrinkage of the steps are added up in kilobytes and divided by 1024 only for
        // printing. The "libs" column counts newly seen file mappings, so the program's own file
        // is among those of the first step.
        files += step.filesKb, anon += step.anonKb;
        std::printf("%-58s %9.2f %9.2f %5zu\n", step.what.c_str(), step.filesKb / 1024.0, step.anonKb / 1024.0,
                    step.loaded.size());
    }
    std::printf("%-58s %9.2f %9.2f %5zu\n", "total resident", files / 1024.0, anon / 1024.0, gLoadedBy.size());
    if (maps) {
        std::printf("\n%-60s %8s  %s\n", "mapping", "KB", "first mapped by");
        // gLast is now the snapshot of the final mark, so this lists sizes at the end; the loader
        // column stays empty for bracketed names, which gLoadedBy does not hold.
        for (const auto& [name, kb] : gLast)
            if (kb > 0) std::printf("%-60s %8ld  %s\n", name.c_str(), kb, gLoadedBy.count(name) ? gLoadedBy[name].c_str() : "");
    }
    return 0;
}
