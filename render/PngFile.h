#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

// RGBA pictures read and written with libpng; rows run from the top.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
};

class PngFile {
public:
    // False, with the reason in `error`, when the file cannot be read as a PNG.
    static bool Read(const std::filesystem::path& path, PngImage& image, std::string& error);
    // Writes to a temporary file beside the target and renames it, so a failed write never leaves
    // half a picture behind.
    static bool Write(const std::filesystem::path& path, const PngImage& image, std::string& error);
};

}  // namespace render
