#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

// A folder of a test's own under the temp dir ("crushlane-<label>-XXXXXX", unique even when
// suites run side by side), removed with all it holds when the folder object goes.
class ScratchFolder {
public:
    // Throws when the folder cannot be made; GoogleTest reports that as the test's failure.
    explicit ScratchFolder(std::string_view label) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("crushlane-" + std::string(label) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder " + pattern);
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;  // a file a test left open is no reason to fail the next test
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Writes `text` as the whole of `relative` (below this folder), making the folders on the way.
    void Write(const std::filesystem::path& relative, std::string_view text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
