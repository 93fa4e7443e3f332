#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace watch_test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether one of the lines of `text` starts with `start`.
inline bool HasLine(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
}

// A copy of the game's assets in a folder of its own, to save changes into.
class AssetsCopy : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "crushlane-watch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        folder = scratch / "assets";
        fs::copy(fs::path(CRUSHLANE_SOURCE_DIR) / "assets", folder, fs::copy_options::recursive);
        prefix = folder.generic_string() + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    // Saves `file` with its first `from` replaced by `to`.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadFile(folder / file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        text.replace(at, from.size(), to);
        std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path scratch;
    fs::path folder;
    std::string prefix;  // how problem lines name the folder
};

}  // namespace watch_test
