#pragma once
// What the bag's orders do to producing and affairs.
#include <cstdint>

namespace devserver {
class Call;

// A levy order: `n` collections of the type (2 silver, 3 grain, 1 soldiers) back, within the cap.
void restoreProducing(Call& c, int type, std::int64_t n);
// An affairs order: `n` more answers.
void addAffairs(Call& c, std::int64_t n);

}  // namespace devserver
