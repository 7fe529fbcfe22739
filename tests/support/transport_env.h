#pragma once
// A fresh client state for transport, save, patch and configuration tests: an empty documents
// folder, the source tree's assets, the light bridge, and every module of that area reset.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class TransportEnv : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Path inside the documents folder.
    std::string doc(const std::string& name) const;
    std::string readDoc(const std::string& name) const;
    void writeDoc(const std::string& name, const std::string& content) const;

    std::string docs;
};

}  // namespace testsupport
