#pragma once
// A child born to one of the role's wives: a new row of the children module, unnamed, at level 1.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace devserver {
class Call;

nlohmann::json bornTo(Call& c, std::int64_t wifeID);

}  // namespace devserver
