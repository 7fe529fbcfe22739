#pragma once
// Addresses from the server that the welfare hub opens in the system's browser.
#include <string>

namespace welfareLinks {

// An http or https address without control characters or spaces (so it can only ever be one
// argument of the opener, never an option); anything else is refused.
bool isOpenable(const std::string& link);
// Opens an openable address; refuses the rest quietly. True when it was handed on.
bool open(const std::string& link);

}  // namespace welfareLinks
