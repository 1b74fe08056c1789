#include "render/PngImage.h"

#include "render/DecodedImage.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <new>

namespace TVZ
{
namespace
{
std::atomic<uint32_t> g_LargestSide{MAX_IMAGE_SIDE};

// Deflate gives at most 1032 bytes for each byte read (258-byte copies in 2 bits); more than that
// from a file of this size cannot be real image data.
constexpr unsigned long long MAX_INFLATE_RATIO = 1032;

struct SPngSource
{
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
}
} // namespace

// libpng's read request against the memory source; reading past the end is an error.
void PngReadCallback(png_structp png, png_bytep destination, png_size_t length)
{
    SPngSource* source = static_cast<SPngSource*>(png_get_io_ptr(png));
    if (source == nullptr || length > source->size - source->offset)
        png_error(png, "truncated");
    std::memcpy(destination, source->data + source->offset, length);
    source->offset += length;
}

namespace
{
// Reads the whole image; the caller owns every C++ object touched after setjmp, so leaving through
// the error handler skips no destructor.
bool ReadPng(png_structp png, png_infop info, SPngSource* source, SPngImage* image, std::vector<png_bytep>* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;

    const uint32_t largest = GetLargestImageSide();
    png_set_user_limits(png, largest, largest);
    png_set_chunk_malloc_max(png, 64u << 20);
    png_set_read_fn(png, source, PngReadCallback);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // The rows of the file, filter bytes included, must fit what its bytes can inflate to.
    const unsigned long long fileRows = (static_cast<unsigned long long>(png_get_rowbytes(png, info)) + 1) *
                                        png_get_image_height(png, info);
    if (fileRows > MAX_INFLATE_RATIO * source->size)
        png_error(png, "more pixels than the file holds");
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;

    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    image->width = png_get_image_width(png, info);
    image->height = png_get_image_height(png, info);
    image->bitDepth = png_get_bit_depth(png, info);
    image->colorType = png_get_color_type(png, info);
    image->rowBytes = png_get_rowbytes(png, info);
    png_set_bgr(png);

    const size_t channels = image->colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    if (image->width == 0 || image->height == 0 || image->bitDepth != 8 ||
        (image->colorType != PNG_COLOR_TYPE_RGB_ALPHA && image->colorType != PNG_COLOR_TYPE_RGB) ||
        image->rowBytes != image->width * channels)
        png_error(png, "unsupported layout");

    const size_t total = image->rowBytes * image->height;
    if (interlaced)
    {
        // Every pass writes into every row: the whole picture at once.
        bool allocated = true;
        try
        {
            image->pixels.resize(total);
            rows->resize(image->height);
        }
        catch (const std::bad_alloc&)
        {
            allocated = false; // the error handler jumps: not from inside the handler
        }
        if (!allocated)
            png_error(png, "out of memory");
        for (uint32_t i = 0; i < image->height; ++i)
            (*rows)[i] = image->pixels.data() + i * image->rowBytes;
        png_read_image(png, rows->data());
    }
    else
    {
        // The memory is taken as the rows arrive.
        for (uint32_t i = 0; i < image->height; ++i)
        {
            bool allocated = true;
            try
            {
                AppendRow(image->pixels, image->rowBytes, total);
            }
            catch (const std::bad_alloc&)
            {
                allocated = false;
            }
            if (!allocated)
                png_error(png, "out of memory");
            png_read_row(png, image->pixels.data() + static_cast<size_t>(i) * image->rowBytes, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}
} // namespace

void SetLargestImageSide(uint32_t side)
{
    g_LargestSide.store(std::clamp<uint32_t>(side, 1, MAX_IMAGE_SIDE));
}

uint32_t GetLargestImageSide()
{
    return g_LargestSide.load();
}

SPngImage DecodePng(const uint8_t* data, size_t size)
{
    SPngImage image;
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return image;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr)
        return image;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return image;
    }

    SPngSource source{data, size, 8};
    std::vector<png_bytep> rows;
    const bool ok = ReadPng(png, info, &source, &image, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
    {
        image = SPngImage();
        return image;
    }
    image.failed = false;
    return image;
}
} // namespace TVZ
