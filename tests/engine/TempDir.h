#pragma once
// A fresh folder per test that also serves as the documents and temporary folders.
#include <cstdlib>
#include <string>

#include "engine/core/Paths.h"
#include "engine/fs/Fs.h"

namespace testsupport {

struct TempDir {
    std::string path;

    TempDir() {
        std::string tmpl = "/tmp/client-test-XXXXXX";
        path = ::mkdtemp(tmpl.data());
        engine::paths::setDocumentsDir(path + "/docs");
        engine::paths::setTempDir(path + "/tmp");
        engine::fs::makeDirs(path + "/docs");
        engine::fs::makeDirs(path + "/tmp");
    }
    ~TempDir() { engine::fs::removeDir(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& relative) const { return path + "/" + relative; }
};

}  // namespace testsupport
