// Cost of the chat panel's message list with hundreds of rows: placing them (measured a batch a
// frame) and a frame of scrolling through them (rows drawn only near the visible band).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/widget/TableView.h"
#include "engine/core/Loop.h"
#include "headlessClient.h"
#include "gamelib/gUI_chatList.h"
#include "model/userModel.h"
#include "tools/common.h"

namespace {

std::vector<nlohmann::json> rows(int n) {
    std::vector<nlohmann::json> out;
    const char* texts[] = {"新人报到，请多关照！", "有没有一起联姻的？我家小儿才貌双全，欢迎各位大人前来提亲。",
                           "精忠报国，联盟招人，有意者私聊。", "今日寻访遇到红颜，运气不错。"};
    for (int i = 0; i < n; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "2019-03-03 %02d:%02d:%02d", (i / 3600) % 24, (i / 60) % 60, i % 60);
        out.push_back({200000 + i, "玩家" + std::to_string(i), 12, std::string(texts[i % 4]) + std::to_string(i), time,
                       i % 7, i % 5 == 0 ? 62 + i % 5 : 0});
    }
    return out;
}

// Every row given, placed over as many frames as the per-frame batch needs.
void BM_ChatListPlaceRows(benchmark::State& state) {
    bench::headlessClient();
    const auto data = rows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto list = gUI::chat::createChatList({.builder = gUI::chat::rowBuilder(1), .initData = data});
        while (list->waiting() > 0) engine::loop::advance(engine::loop::kFrameMs);
        common::cleanGroups(list);
    }
}
BENCHMARK(BM_ChatListPlaceRows)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// One frame of scrolling a list of n rows: the content moves, rows near the band are drawn.
void scrollFrames(benchmark::State& state, const gUI::chat::RowBuilder& builder) {
    bench::headlessClient();
    auto list = gUI::chat::createChatList({.builder = builder, .initData = rows(static_cast<int>(state.range(0)))});
    while (list->waiting() > 0) engine::loop::advance(engine::loop::kFrameMs);
    const double lowest = list->view->height() - list->getHeight();
    double y = 0;
    for (auto _ : state) {
        y -= 37;
        if (y < lowest) y = 0;
        list->view->setContentPosition(0, y);
        engine::loop::advance(engine::loop::kFrameMs);
    }
    common::cleanGroups(list);
}
void BM_ChatListScrollFrame(benchmark::State& state) {
    scrollFrames(state, gUI::chat::rowBuilder(1));
}
BENCHMARK(BM_ChatListScrollFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

// The contest chat's history pull builds a new list of every held row: the frame that makes a list
// of n rows (placing only the first batch) and then one frame of scrolling it once all are placed.
void BM_ContestChatRebuildFrame(benchmark::State& state) {
    bench::headlessClient();
    const auto data = rows(static_cast<int>(state.range(0)));
    const auto builder = gUI::chat::contestRowBuilder(12);
    for (auto _ : state) {
        auto list = gUI::chat::createChatList({.builder = builder, .initData = data});
        engine::loop::advance(engine::loop::kFrameMs);
        state.PauseTiming();
        common::cleanGroups(list);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContestChatRebuildFrame)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ContestChatScrollFrame(benchmark::State& state) {
    scrollFrames(state, gUI::chat::contestRowBuilder(12));
}
BENCHMARK(BM_ContestChatScrollFrame)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
