#pragma once

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "render/PngFile.h"

namespace render {

// The picture in the current framebuffer (the frame just drawn, before it is shown).
class Screenshot {
public:
    static PngImage Capture(glm::ivec2 size);
    static bool Save(glm::ivec2 size, const std::filesystem::path& path, std::string& error);
    // A new file name in a folder: crushlane-YYYYMMDD-HHMMSS(-N).png.
    static std::filesystem::path NextPathIn(const std::filesystem::path& folder);
};

}  // namespace render
