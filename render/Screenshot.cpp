/*
 * Reads the back buffer into a top-down RGBA picture and writes it as a PNG. Save hands the result
 * of Capture straight to the PNG writer, while NextPathIn only picks a free name and creates
 * nothing. Capture needs a current GL context and has to run before the buffers are swapped.
 */
#include "render/Screenshot.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include <epoxy/gl.h>

namespace render {

PngImage Screenshot::Capture(glm::ivec2 size) {
    PngImage image;
    image.width = size.x;
    image.height = size.y;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < size.y; ++y) {
        // GL returns the bottom row first: at a height of 3, picture row 0 is copied from row 2.
        std::copy_n(&bottomUp[static_cast<std::size_t>(size.y - 1 - y) * row], row, &image.pixels[static_cast<std::size_t>(y) * row]);
    }
    // The window is opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool Screenshot::Save(glm::ivec2 size, const std::filesystem::path& path, std::string& error) {
    return PngFile::Write(path, Capture(size), error);
}

std::filesystem::path Screenshot::NextPathIn(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = folder / (std::string("crushlane-") + stamp + ".png");
    std::error_code ignored;
    // Counting starts at 2, so the second picture within a second ends in -2. If the lookup fails,
    // exists answers false and the loop ends.
    for (int n = 2; std::filesystem::exists(path, ignored); ++n) {
        path = folder / (std::string("crushlane-") + stamp + "-" + std::to_string(n) + ".png");
    }
    return path;
}

}  // namespace render
