#pragma once
// What the contest tests share: the token that lets a player take part (the world's
// content/contest.json "propID").
#include <string>

namespace contesttest {

inline constexpr int kToken = 213;
inline const std::string kTokenKey = std::to_string(kToken);

}  // namespace contesttest
