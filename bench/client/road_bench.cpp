// The road of a new player (scripts/demo.script) as a benchmark of its frames: the real client on
// the headless engine against the local server, every frame drawn by the software renderer. It
// reports the longest frame of the enter tap (from the tap until role creation has been drawn:
// the player figure sheet is needed there), the longest and the median frame of the whole road,
// and the peak resident set beside the decoded images still held. The server runs in a child
// process, so that the resident set is the client's own.
//
// The road is cold once per process (sheets are loaded once per run), so it runs one iteration;
// repeat the process to repeat it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "devserver/Server.h"
#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/display/DisplayObject.h"
#include "engine/driver/Driver.h"
#include "engine/fs/Fs.h"
#include "engine/net/Net.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Composer.h"
#include "main/startup.h"

namespace {

namespace fs = std::filesystem;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The local server in a child process, forked before the client starts any thread: it serves
// until the client closes its end of a pipe.
class ServerProcess {
  public:
    bool start(const codec::Key& key, std::string& error) {
        int ready[2], hold[2];
        if (pipe(ready) != 0) return (error = "pipe"), false;
        if (pipe(hold) != 0) {
            close(ready[0]), close(ready[1]);
            return (error = "pipe"), false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]), close(hold[1]);
            devserver::Server server({std::string(CLIENT_SOURCE_DIR) + "/devserver/fixtures", key, "", 0});
            std::string why;
            const std::string line = (server.start(&why) ? "+" + server.lineUrl() : "-" + why) + "\n";
            if (write(ready[1], line.data(), line.size()) < 0) _exit(1);
            char c;
            while (read(hold[0], &c, 1) > 0) {
            }
            server.stop();
            _exit(0);
        }
        close(ready[1]), close(hold[0]);
        hold_ = hold[1];
        if (pid_ < 0) {
            close(ready[0]);
            return (error = "fork"), false;
        }
        std::string line;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n') line += c;
        close(ready[0]);
        if (line.empty() || line[0] != '+') return (error = line.empty() ? "no server" : line.substr(1)), false;
        lineUrl_ = line.substr(1);
        return true;
    }
    const std::string& lineUrl() const { return lineUrl_; }
    // The server's own peak resident set (VmHWM), while it runs.
    double peakMb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string key; status >> key;) {
            if (key == "VmHWM:") {
                double kb = 0;
                status >> kb;
                return kb / 1024;
            }
            status.ignore(1 << 12, '\n');
        }
        return 0;
    }
    ~ServerProcess() {
        if (hold_ >= 0) close(hold_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
    int hold_ = -1;
    std::string lineUrl_;
};

// What the process holds at its highest frame: the resident set split by mapping (the heap, the
// anonymous maps of large blocks and textures, files mapped and the libraries' code), beside the
// heap's own count and the images held then.
struct PeakSample {
    double rssMb = 0;
    double heapMb = 0, anonMb = 0, fileMb = 0, codeMb = 0;  // resident, by kind of mapping
    double heapInUseMb = 0, imagesMb = 0, imagePixelsMb = 0;
    double texturesMb = 0;  // on the renderers: the images drawn and the texts
    double heapFreeMb = 0;  // free in the allocator's arenas (resident unless trimmed)
    std::size_t frame = 0;

    void take(std::size_t at) {
        const double now = residentMb();
        if (now <= highMb_ + 0.5) return;  // only a new high is worth the walk over smaps
        *this = PeakSample{};
        highMb_ = rssMb = now;
        frame = at;
        std::ifstream smaps("/proc/self/smaps");
        std::string line, name, perms;
        bool exec = false;
        for (; std::getline(smaps, line);) {
            if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17 &&
                line.find(' ') != std::string::npos && line.find(':') > line.find(' ')) {
                std::istringstream head(line);
                std::string range, offset, dev, inode;
                head >> range >> perms >> offset >> dev >> inode;
                name.clear();  // an anonymous map names nothing
                std::getline(head >> std::ws, name);
                exec = perms.find('x') != std::string::npos;
            } else if (line.rfind("Rss:", 0) == 0) {
                // ROAD_SMAPS=file keeps every mapping of each new high, to find who holds the rest.
                if (const char* out = std::getenv("ROAD_SMAPS"))
                    std::ofstream(out, std::ios::app) << frame << " " << line << " " << perms << " " << name << "\n";
                const double mb = std::stod(line.substr(4)) / 1024;
                if (name == "[heap]") heapMb += mb;
                else if (name.empty() || name[0] == '[') anonMb += mb;
                else if (exec || name.find(".so") != std::string::npos) codeMb += mb;
                else fileMb += mb;
            }
        }
        const auto mi = mallinfo2();
        heapInUseMb = (mi.uordblks + mi.hblkhd) / 1048576.0;
        heapFreeMb = mi.fordblks / 1048576.0;
        const auto images = engine::render::imageStats();
        imagesMb = images.bytes / 1048576.0;
        imagePixelsMb = images.pixelBytes / 1048576.0;
        texturesMb = engine::render::textureBytes() / 1048576.0;
    }

  private:
    double highMb_ = 0;
};

struct Frames {
    std::vector<double> ms;  // update and draw of each frame
    PeakSample peak;
    double start = 0;
    std::size_t roleShown = 0;  // first frame that drew role creation (0: not yet)
};

// Frames are timed from the end of the last one, after the network has been waited for (the
// clock stands still while a request is on the wire), to the end of the draw.
engine::loop::HookId timeFrames(Frames& frames) {
    frames.start = nowMs();
    return engine::loop::addHook(engine::loop::Phase::Render, [&frames] {
        // As the window draws: a frame that built a screen presents the picture before it.
        const bool drawn = !engine::composer::holdsPicture();
        if (drawn) engine::render::renderOffscreen();
        frames.ms.push_back(nowMs() - frames.start);
        frames.peak.take(frames.ms.size());
        if (drawn && !frames.roleShown && engine::stage()->findPath("roleCreate")) frames.roleShown = frames.ms.size();
        // Replies are only waited for here: what they set off runs in the next frame, timed.
        engine::net::waitForWire();
        frames.start = nowMs();
    });
}

std::vector<std::string> roadSteps() {
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/scripts/demo.script");
    std::vector<std::string> steps;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line.rfind("shot ", 0) != 0) steps.push_back(line);
    return steps;
}

void BM_RoadFrames(benchmark::State& state) {
    static bool ran = false;
    if (ran) {
        state.SkipWithError("the road runs once per process");
        for (auto _ : state) {
        }
        return;
    }
    ran = true;
    const fs::path docs = fs::temp_directory_path() / ("road_bench_" + std::to_string(::getpid()));
    const codec::Key key = codec::Key::random();
    ServerProcess server;
    std::string error;
    const bool serving = server.start(key, error);
    engine::backend::initHeadless();
    if (!serving ||
        !engine::fs::initDirectories("gameclient", std::string(CLIENT_BUILD_DIR) + "/res", docs.string())) {
        state.SkipWithError(("cannot start: " + error).c_str());
        for (auto _ : state) {
        }
        return;
    }
    config::Settings settings;
    settings.lineUrl = server.lineUrl();
    settings.isOurSDK = 1;
    settings.areaRankHosts = {"127.0.0.1"};
    settings.wireKey = key.toBase64();
    config::setCurrent(settings);

    const double before = residentMb();
    Frames frames;
    std::size_t enterFrame = 0, hubFrame = 0;  // the frames of the enter tap and of the story's skip
    std::string failed;
    for (auto _ : state) {
        const auto hook = timeFrames(frames);
        startup::run();
        for (const auto& step : roadSteps()) {
            if (step == "tap gRoute/btnEnter") enterFrame = frames.ms.size() + 1;
            if (step == "tap btnSkip") hubFrame = frames.ms.size() + 1;
            const auto result = engine::driver::runScriptText(step);
            if (!result.ok) {
                failed = step + ": " + result.message;
                break;
            }
        }
        engine::loop::removeHook(hook);
    }
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    auto slice = [&](std::size_t from, std::size_t to) {  // frames from..to, counted from 1
        std::vector<double> out;
        for (std::size_t i = std::max<std::size_t>(from, 1); i <= std::min(to, frames.ms.size()); ++i)
            out.push_back(frames.ms[i - 1]);
        return out;
    };
    const auto enter = slice(enterFrame, frames.roleShown);
    auto all = frames.ms;
    std::sort(all.begin(), all.end());
    const auto images = engine::render::imageStats();
    state.counters["frames"] = static_cast<double>(frames.ms.size());
    state.counters["median_frame_ms"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["longest_frame_ms"] = all.empty() ? 0 : all.back();
    // Which frame it was (counted from 1), to find it again.
    state.counters["longest_frame_at"] = frames.ms.empty() ? 0
        : static_cast<double>(std::max_element(frames.ms.begin(), frames.ms.end()) - frames.ms.begin() + 1);
    state.counters["enter_tap_longest_ms"] =
        enter.empty() ? 0 : *std::max_element(enter.begin(), enter.end());
    state.counters["enter_tap_frames"] = static_cast<double>(enter.size());
    // The story's skip to the end of the road: the hub's first frames.
    const auto hub = slice(hubFrame, frames.ms.size());
    state.counters["hub_first_frames_longest_ms"] = hub.empty() || !hubFrame ? 0 : *std::max_element(hub.begin(), hub.end());
    state.counters["peak_rss_mb"] = peakResidentMb();
    state.counters["rss_before_mb"] = before;
    state.counters["rss_end_mb"] = residentMb();
    state.counters["images_mb"] = images.bytes / 1048576.0;
    const auto mi = mallinfo2();
    state.counters["heap_in_use_mb"] = (mi.uordblks + mi.hblkhd) / 1048576.0;
    state.counters["heap_arena_mb"] = (mi.arena + mi.hblkhd) / 1048576.0;
    state.counters["image_pixels_mb"] = images.pixelBytes / 1048576.0;
    state.counters["rss_per_image_mb"] = images.bytes ? peakResidentMb() / (images.bytes / 1048576.0) : 0;
    // The road's own growth (peak over what the client held before it) against the images held.
    state.counters["road_rss_per_image"] =
        images.bytes ? (peakResidentMb() - before) / (images.bytes / 1048576.0) : 0;
    state.counters["server_peak_rss_mb"] = server.peakMb();
    const auto& peak = frames.peak;
    state.counters["peak_frame"] = static_cast<double>(peak.frame);
    state.counters["peak_heap_mb"] = peak.heapMb;
    state.counters["peak_anon_mb"] = peak.anonMb;
    state.counters["peak_file_mb"] = peak.fileMb;
    state.counters["peak_code_mb"] = peak.codeMb;
    state.counters["peak_heap_in_use_mb"] = peak.heapInUseMb;
    state.counters["peak_images_mb"] = peak.imagesMb;
    state.counters["peak_image_pixels_mb"] = peak.imagePixelsMb;
    state.counters["peak_textures_mb"] = peak.texturesMb;
    state.counters["peak_heap_free_mb"] = peak.heapFreeMb;
    engine::loop::resetForTests();
    std::error_code ec;
    fs::remove_all(docs, ec);
}
BENCHMARK(BM_RoadFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
