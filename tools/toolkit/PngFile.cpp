/*
 * Reads and writes PNG files through libpng's simplified API, with Image as tightly packed 8-bit
 * RGBA. WritePng first creates the parent folders.
 */
#include "PngFile.h"

#include <png.h>

#include <cstring>
#include <filesystem>

bool MakeParentFolders(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no folder to create.
    if (parent.empty())
        return true;
    std::filesystem::create_directories(parent, error);
    return !error;
}

bool ReadPng(const std::string& path, Image& image)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Set after the header is read, which fills in the file's own format; libpng then converts to
    // RGBA.
    png.format = PNG_FORMAT_RGBA;
    image = Image(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 means tightly packed rows. Image has already been replaced here, so a
    // failure does not preserve its old contents.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr))
    {
        png_image_free(&png);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image)
{
    if (!MakeParentFolders(path))
        return false;
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}
