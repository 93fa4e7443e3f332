#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace test_support {

// The whole of a file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The 1-based line that the character at `at` of `text` stands on, as problem lines count them.
inline int LineOf(std::string_view text, std::size_t at) {
    const std::size_t end = std::min(at, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The line of the first `what` in `file`; a file without it fails the test (0).
inline int LineIn(const std::filesystem::path& file, std::string_view what) {
    const std::string text = ReadFile(file);
    const std::size_t at = text.find(what);
    if (at == std::string::npos) {
        ADD_FAILURE() << "'" << what << "' is not in " << file.string();
        return 0;
    }
    return LineOf(text, at);
}

// Saves `file` with its first `from` replaced by `to`; the line `from` stood on. A file without
// `from` fails the test and is left as it was (0).
inline int ReplaceInFile(const std::filesystem::path& file, std::string_view from, std::string_view to) {
    std::string text = ReadFile(file);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "'" << from << "' is not in " << file.string();
        return 0;
    }
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return LineOf(text, at);
}

}  // namespace test_support
