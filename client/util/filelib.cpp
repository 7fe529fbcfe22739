#include "util/filelib.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/core/Paths.h"

namespace fs = std::filesystem;

namespace filelib {
namespace {

// The path with its parent resolved (links in the parent followed) and its last piece kept as
// written, so that a link named by the path is judged as the link itself.
fs::path resolveParent(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec).lexically_normal();
    if (ec) return {};
    if (!abs.has_filename()) abs = abs.parent_path();  // "dir/" names dir
    if (abs.filename() == "..") return fs::weakly_canonical(abs, ec);
    fs::path parent = fs::weakly_canonical(abs.parent_path(), ec);
    if (ec) return {};
    return parent / abs.filename();
}

bool strictlyInside(const fs::path& p, const fs::path& root) {
    auto [rootEnd, pEnd] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    if (rootEnd != root.end()) {
        // A trailing empty piece ("dir/") of the root does not count.
        if (!(std::next(rootEnd) == root.end() && rootEnd->empty())) return false;
    }
    return pEnd != p.end() && !pEnd->empty();
}

bool removeTree(const fs::path& dir) {
    std::error_code ec;
    bool ok = true;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        std::error_code sec;
        // symlink_status: a link to a directory is a link, deleted as one.
        if (fs::symlink_status(entry, sec).type() == fs::file_type::directory) {
            ok = removeTree(entry) && ok;
        } else if (!fs::remove(entry, sec)) {
            ok = false;
        }
    }
    if (ec) ok = false;
    return fs::remove(dir, ec) && ok;
}

}  // namespace

bool mkdir(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool removeDir(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(engine::paths::documentsDir(), ec);
    if (ec || root.empty()) return false;
    const fs::path target = resolveParent(path);
    if (target.empty() || !strictlyInside(target, root)) return false;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (st.type() != fs::file_type::directory) return fs::remove(target, ec);
    return removeTree(target);
}

bool isFileExist(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

void removeFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) return {std::string(text)};
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace filelib
