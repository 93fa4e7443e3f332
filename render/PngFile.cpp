/*
 * Converts PNG files to and from 8-bit RGBA pixels with libpng's simplified `png_image` interface,
 * which reports failures through a message instead of a jump out of the call.
 */
#include "render/PngFile.h"

#include <cstring>
#include <system_error>

#include <png.h>

namespace render {

bool PngFile::Read(const std::filesystem::path& path, PngImage& image, std::string& error) {
    png_image reader;
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        error = reader.message;
        return false;
    }
    // Whatever the file holds, libpng converts it to four bytes per pixel. PNG_IMAGE_SIZE depends
    // on this format, so it is set first: a 2 by 3 picture then needs 24 bytes.
    reader.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.pixels.assign(PNG_IMAGE_SIZE(reader), 0);
    // When this step fails, `image` already has its new size, so its contents mean nothing after a
    // false answer.
    if (!png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
        error = reader.message;
        png_image_free(&reader);
        return false;
    }
    return true;
}

bool PngFile::Write(const std::filesystem::path& path, const PngImage& image, std::string& error) {
    // libpng gets only a pointer and the dimensions, so a buffer shorter than they promise would
    // be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "the picture is empty";
        return false;
    }
    // A folder that cannot be made is not reported here; opening the temporary file then fails and
    // gives the reason.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::filesystem::path temporary = path;
    temporary += ".part";
    png_image writer;
    std::memset(&writer, 0, sizeof writer);
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.width);
    writer.height = static_cast<png_uint_32>(image.height);
    writer.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&writer, temporary.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = writer.message;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        error = renamed.message();
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace render
