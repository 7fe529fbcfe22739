#include "data/serverData.h"

namespace serverData {
nlohmann::json data = nlohmann::json::object();
}  // namespace serverData
