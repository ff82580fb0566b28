// Test support: every test runs in a fresh temporary working directory of its own.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <cstdlib>
#include <unistd.h>

namespace zep {

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string; made points into it and is copied to dir_.
        std::string pattern = (std::filesystem::temp_directory_path() / "zeptest-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        dir_ = made;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Step out of the directory before deleting it. The error_code overloads report failure
        // through ec instead of throwing.
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

} // namespace zep
