/*
 * Filters server addresses by scheme and characters, and hands the system's browser only what
 * passes.
 */
#include "scene/active/welfareLinks.h"

#include <algorithm>
#include <cctype>

#include "engine/system/System.h"

namespace welfareLinks {

bool isOpenable(const std::string& link) {
    std::string head = link.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!head.starts_with("http://") && !head.starts_with("https://")) return false;
    if (link.size() <= (head.starts_with("https://") ? 8u : 7u)) return false;
    return std::none_of(link.begin(), link.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; });
}

bool open(const std::string& link) {
    if (!isOpenable(link)) return false;
    return engine::system::openURL(link);
}

}  // namespace welfareLinks
