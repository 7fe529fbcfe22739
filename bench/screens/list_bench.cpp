// The frames of opening a long list: the servant grid with 2,000 servants, the bag with 2,500
// items and the mail box with 500 mails, each opened through navigation against the local server
// as the tour opens it, then scrolled to its end. Every frame (update and software draw) is timed
// from the navigation on, in the client thread's CPU time; the longest of opening and of
// scrolling are reported against the 16.7 ms budget, beside the same screen opened with the
// tour's few rows.
//   list_bench [--servants N] [--items N] [--mails N]
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/clock.h"
#include "engine/core/Loop.h"
#include "engine/render/Renderer.h"
#include "gamelib/gFunc.h"
#include "main/wiring.h"
#include "model/userModel.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"
#include "ui/module/listView.h"

namespace {

using benchclock::median;

constexpr double kBudgetMs = 1000.0 / 60.0;

// The client's own work: the thread's CPU time, so that a frame that waits for the local server's
// reply (the harness holds the clock until it comes) counts only what the client did in it.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Result {
    std::string what;
    int rows = 0;
    double openLongest = 0, openMedian = 0, scrollLongest = 0;
    double baseLongest = 0;  // opening the same screen with the tour's own few rows
    int built = 0;
    std::string failure;
};

// Frames of the running client, each timed.
std::vector<double> frames(harness::ClientHarness& app, int n, const std::function<void(int)>& before = {}) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        if (before) before(i);
        // The harness's sharing of the record with the local server is left out.
        app.shareChanges();
        app.shareAutomatically(false);
        const double t0 = nowMs();
        app.advance(engine::loop::kFrameMs);
        engine::render::renderOffscreen();
        ms.push_back(nowMs() - t0);
        app.shareAutomatically(true);
    }
    return ms;
}

const tour::Stop& stopOf(const std::string& screen) {
    for (const auto& s : tour::stops())
        if (s.screen == screen && s.picture.empty()) return s;
    std::fprintf(stderr, "no tour stop for %s\n", screen.c_str());
    std::exit(2);
}

// Opens the screen after `fill` has given the player many of something, then scrolls its list
// (found by name) from top to end over a second.
Result measure(const std::string& what, const std::string& screen, const std::string& listName, int rows,
               const std::function<void(harness::ClientHarness&)>& fill) {
    Result r{.what = what, .rows = rows};
    harness::ClientHarness app;
    const auto& stop = stopOf(screen);
    if (stop.prepare) stop.prepare(app);
    fill(app);
    gFunc::gotoScene(screen);
    const auto opening = frames(app, 90);
    r.openLongest = *std::max_element(opening.begin(), opening.end());
    r.openMedian = median(opening);
    auto list = std::dynamic_pointer_cast<ui::ListView>(app.find(listName));
    if (!list) {
        r.failure = "no list " + listName;
        return r;
    }
    const double end = -(list->getView()->height() - list->areaHeight());
    const auto scrolling = frames(app, 60, [&](int i) { list->setViewPosition(0, end * (i + 1) / 60.0); });
    r.scrollLongest = *std::max_element(scrolling.begin(), scrolling.end());
    r.built = list->rowsBuilt();
    tour::leaveTheRoad();
    return r;
}

void servants(harness::ClientHarness&, int n) {
    const auto& table = userModel::data.servants;
    const auto model = table.empty() ? servantModel::create() : table.begin()->second;
    for (int i = 0; i < n; ++i) {
        auto s = model;
        s.servantID = 100000 + i;
        s.isLock = 0;
        s.sort = i;
        s.name = "门客" + std::to_string(i + 1);
        userModel::data.servants[s.servantID] = s;
    }
}

// The records are walked by id from 1 up to the first gap: the new items follow the last one.
void items(harness::ClientHarness&, int n) {
    const auto& table = userModel::data.props;
    const auto model = table.empty() ? propModel::create() : table.begin()->second;
    int next = 1;
    while (table.contains(next)) ++next;
    for (int i = 0; i < n; ++i) {
        auto p = model;
        p.propID = next + i;
        p.number = 1 + i % 50;
        p.status = -1;
        p.sort = i;
        p.name = "道具" + std::to_string(i + 1);
        userModel::data.props[p.propID] = p;
    }
}

void mails(harness::ClientHarness& app, int n) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({1000 + i, "邮件" + std::to_string(i + 1), "内容", i % 3 == 0 ? nlohmann::json::array({{1, 2, 0, 100}}) : nlohmann::json::array(),
                        i % 4 + 1, i % 2, 100000000 - i * 60});
    app.server().reply("080100", {{"stat", 1}, {"mail", list}});
}

}  // namespace

int main(int argc, char** argv) {
    int nServants = 2000, nItems = 2500, nMails = 500;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const int v = std::max(0, std::atoi(argv[i + 1]));
        if (arg == "--servants") nServants = v;
        else if (arg == "--items") nItems = v;
        else if (arg == "--mails") nMails = v;
    }
    startup::wire();
    // Each screen is opened once before it is measured, so that its pictures are decoded and
    // what is left is the frames' own work; then with the tour's rows and with many.
    const auto twice = [](const std::string& what, const std::string& screen, const std::string& listName, int rows,
                          const std::function<void(harness::ClientHarness&)>& fill) {
        measure(what, screen, listName, 0, [](harness::ClientHarness&) {});
        const auto base = measure(what, screen, listName, 0, [](harness::ClientHarness&) {});
        auto r = measure(what, screen, listName, rows, fill);
        r.baseLongest = base.openLongest;
        return r;
    };
    const std::vector<Result> results = {
        twice("servants", "home.servantView", "servantGrid/grid", nServants,
              [&](harness::ClientHarness& app) { servants(app, nServants); }),
        twice("bag items", "home.propsView", "list", nItems, [&](harness::ClientHarness& app) { items(app, nItems); }),
        twice("mails", "home.mailView", "list", nMails, [&](harness::ClientHarness& app) { mails(app, nMails); }),
    };
    std::printf("%-10s %6s %14s %13s %16s %11s %18s\n", "list", "rows", "open longest", "open median",
                "scroll longest", "rows built", "few rows, longest");
    int over = 0;
    for (const auto& r : results) {
        if (!r.failure.empty()) {
            std::printf("%-10s failed: %s\n", r.what.c_str(), r.failure.c_str());
            ++over;
            continue;
        }
        std::printf("%-10s %6d %11.2f ms %10.2f ms %13.2f ms %11d %15.2f ms\n", r.what.c_str(), r.rows, r.openLongest,
                    r.openMedian, r.scrollLongest, r.built, r.baseLongest);
        over += r.openLongest > kBudgetMs || r.scrollLongest > kBudgetMs;
    }
    std::printf("budget %.1f ms a frame: %s\n", kBudgetMs, over ? "missed" : "kept");
    return over ? 1 : 0;
}
