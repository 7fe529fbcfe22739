#pragma once
// The one-key price list of a daily feature (the expedition's sweep, the voyage's run): asked
// once, kept until a reply changes the state it was priced for; an empty list refuses with the
// feature's toast and never calls `done`.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/reply.h"

namespace scene::map {

template <class Model>
void askOneKeyPrices(Model& model, std::optional<std::vector<int64_t>>& cache, nlohmann::json body,
                     const char* refusal, std::function<void()> done) {
    auto settle = [done, refusal](const std::vector<int64_t>& prices) {
        if (prices.empty()) {
            gUI::toast(refusal);
            return;
        }
        if (done) done();
    };
    if (cache) {
        settle(*cache);
        return;
    }
    gNet::call({.data = std::move(body), .ackFunc = model.bind([&cache, settle](const gNet::Reply* reply) {
                    std::vector<int64_t> prices;
                    for (const reply::Value v : reply::Value(reply)["info"])
                        if (auto n = v.num(reply::Range{0, 1000000000000000})) prices.push_back(*n);
                    cache = prices;
                    settle(prices);
                })});
}

}  // namespace scene::map
