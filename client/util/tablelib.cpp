#include "util/tablelib.h"

#include <nlohmann/json.hpp>

namespace tablelib {

// A JSON value owns its whole tree, so its copy is already deep.
nlohmann::json deepclone(const nlohmann::json& table) {
    return table;
}

}  // namespace tablelib
