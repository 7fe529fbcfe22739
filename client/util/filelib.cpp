#include "util/filelib.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/core/Paths.h"
#include "engine/fs/Fs.h"
#include "tools/common.h"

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

}  // namespace

bool mkdir(const std::string& path) {
    return engine::fs::makeDirs(path);
}

bool removeDir(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(engine::paths::documentsDir(), ec);
    if (ec || root.empty()) return false;
    const fs::path target = resolveParent(path);
    if (target.empty() || !strictlyInside(target, root)) return false;
    // The engine removes links as links, at any depth.
    return engine::fs::removeDir(target.string());
}

bool isFileExist(const std::string& path) {
    return engine::fs::exists(path);
}

void removeFile(const std::string& path) {
    engine::fs::removeFile(path);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    return common::split(text, separator);
}

}  // namespace filelib
