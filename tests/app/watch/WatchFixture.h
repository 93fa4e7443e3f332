#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

namespace watch_test {

namespace fs = std::filesystem;

using test_support::ReadFile;

// Whether one of the lines of `text` starts with `start`.
inline bool HasLine(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
}

// A copy of the game's assets in a folder of its own, to save changes into.
class AssetsCopy : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(CRUSHLANE_SOURCE_DIR) / "assets", folder, fs::copy_options::recursive);
    }

    // Saves `file` with its first `from` replaced by `to`.
    void Edit(const std::string& file, const std::string& from, const std::string& to) const {
        test_support::ReplaceInFile(folder / file, from, to);
    }

    test_support::ScratchFolder scratch{"watch"};
    const fs::path folder = scratch / "assets";
    const std::string prefix = folder.generic_string() + "/";  // how problem lines name the folder
};

}  // namespace watch_test
