#pragma once
// The server's own dice for what the game leaves to chance (visits, summons, relief, miracles,
// punishments). One stream from the server's seed, so a run with the same seed and the same
// requests draws the same outcomes, and every request draws afresh.
#include <cstdint>
#include <vector>

namespace devserver {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : state_(seed) {}

    std::uint64_t next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included (lo when hi < lo).
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
        return lo + static_cast<std::int64_t>(span == 0 ? next() : next() % span);
    }
    // True with the chance of `percent` in a hundred.
    bool percent(double percent) { return static_cast<double>(next() % 10000) < percent * 100; }
    // An index drawn by weights (0 when every weight is 0 or the list is empty).
    std::size_t weighted(const std::vector<std::int64_t>& weights) {
        std::int64_t total = 0;
        for (auto w : weights) total += w > 0 ? w : 0;
        if (total <= 0) return 0;
        std::int64_t roll = between(1, total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            roll -= weights[i] > 0 ? weights[i] : 0;
            if (roll <= 0) return i;
        }
        return weights.size() - 1;
    }

  private:
    std::uint64_t state_;
};

}  // namespace devserver
