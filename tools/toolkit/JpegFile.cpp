/*
 * Writes images to disk, choosing JPEG or PNG by the path's ending. WriteJpeg flattens RGBA to RGB
 * first, then opens the file and passes both to Compress, which runs libjpeg and turns its fatal
 * errors into false. WriteJpeg keeps ownership of the file and the buffer, so it cleans up on
 * either outcome.
 */
#include "JpegFile.h"

#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{
// libjpeg reports a fatal error through this hook: it jumps back instead of ending the process.
struct SJpegError
{
    // Must stay the first member: OnJpegError casts the library's pointer to it back to the whole
    // struct.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void OnJpegError(j_common_ptr info)
{
    // libjpeg requires that this hook never returns; the jump lands at setjmp in Compress.
    std::longjmp(reinterpret_cast<SJpegError*>(info->err)->back, 1);
}

// Compares backwards from the last character. Only text is lowercased, so end must be given in
// lowercase; ".jpg" then matches "A.JPG".
bool EndsWith(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Everything libjpeg touches lives here, so that nothing with a destructor is skipped by its jump.
bool Compress(std::FILE* file, const Image& image, int quality, const std::vector<JSAMPLE>& rgb)
{
    jpeg_compress_struct jpeg;
    SJpegError error;
    jpeg.err = jpeg_std_error(&error.manager);
    // Set after jpeg_std_error, which fills in the default handlers and would overwrite it.
    error.manager.error_exit = OnJpegError;
    // Returns 0 when first called and 1 after a jump, so the branch is the failure path.
    if (setjmp(error.back))
    {
        jpeg_destroy_compress(&jpeg);
        return false;
    }
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = static_cast<JDIMENSION>(image.width);
    jpeg.image_height = static_cast<JDIMENSION>(image.height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // Needs in_color_space already set, and resets the compression settings, so the quality must
    // follow it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    const size_t stride = static_cast<size_t>(image.width) * 3;
    while (jpeg.next_scanline < jpeg.image_height)
    {
        // The library advances next_scanline itself. Its row type is not const, hence the cast.
        JSAMPROW row = const_cast<JSAMPLE*>(rgb.data() + jpeg.next_scanline * stride);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    return true;
}
} // namespace

bool WriteJpeg(const std::string& path, const Image& image, int quality)
{
    if (image.width <= 0 || image.height <= 0 || !MakeParentFolders(path))
        return false;
    std::vector<JSAMPLE> rgb(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t i = 0, o = 0; i < image.rgba.size(); i += 4, o += 3)
    {
        // Composited over black: a transparent pixel is black whatever colour it holds.
        const unsigned alpha = image.rgba[i + 3];
        // Adding 127 rounds to nearest: 100 at alpha 127 is 49.8 and gives 50, not 49.
        rgb[o] = static_cast<JSAMPLE>((image.rgba[i] * alpha + 127) / 255);
        rgb[o + 1] = static_cast<JSAMPLE>((image.rgba[i + 1] * alpha + 127) / 255);
        rgb[o + 2] = static_cast<JSAMPLE>((image.rgba[i + 2] * alpha + 127) / 255);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = Compress(file, image, quality, rgb);
    // Closing flushes buffered data, so a write error may only show here; it counts as failure and
    // the file is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::remove(path.c_str());
    return written && closed;
}

bool WriteImage(const std::string& path, const Image& image)
{
    if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg"))
        return WriteJpeg(path, image);
    return WritePng(path, image);
}
