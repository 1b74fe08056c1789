/*
 * Builds whole PNG, JPEG and BMP files in memory from raw samples and returns them as byte
 * vectors. PNG and JPEG go through libpng and libjpeg, while the BMP headers and rows are written
 * byte by byte. The functions share no state, and the pixel arrays must hold every sample of width
 * times height, since their sizes are not checked.
 */
#include "ImageFiles.h"

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>

namespace ImageFiles
{
namespace
{
// libpng hands over the file in consecutive pieces, so appending each to the vector registered in
// Png rebuilds it in order.
void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but passing null instead would make libpng use its default flush,
// which expects a FILE pointer.
void Flush(png_structp)
{
}

// Lowest byte first, as BMP wants: 54 becomes 36 00 00 00 in hex.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
} // namespace

std::vector<uint8_t> Png(int width, int height, int colorType, int bitDepth, const std::vector<uint16_t>& samples,
                         const std::vector<uint8_t>& palette, const std::vector<uint16_t>& transparency,
                         bool interlaced)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below jumps back here, and the caller gets an empty vector.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, width, height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    // An incomplete triple at the end is dropped: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < palette.size(); i += 3)
        colors.push_back(png_color{palette[i], palette[i + 1], palette[i + 2]});
    if (!colors.empty())
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    std::vector<png_byte> alphas;
    png_color_16 key{};
    if (!transparency.empty())
    {
        if (colorType == PNG_COLOR_TYPE_PALETTE)
        {
            // One alpha per palette entry from the first on; entries past the end of the list stay
            // opaque.
            for (uint16_t a : transparency)
                alphas.push_back(static_cast<png_byte>(a));
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
        else if (colorType == PNG_COLOR_TYPE_GRAY)
        {
            key.gray = transparency[0];
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
        else
        {
            // This branch reads three samples, so a shorter transparency list is not allowed here.
            key.red = transparency[0];
            key.green = transparency[1];
            key.blue = transparency[2];
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    // Writes the chunks that precede the image data, so palette and transparency must be set by
    // now.
    png_write_info(png, info);

    int channels = 1;
    if (colorType == PNG_COLOR_TYPE_RGB)
        channels = 3;
    else if (colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        channels = 4;
    else if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        channels = 2;
    const size_t rowSamples = static_cast<size_t>(width) * channels;
    // Rounded up to whole bytes: three 4-bit samples are 12 bits and take 2 bytes.
    const size_t rowBytes = (rowSamples * bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < height; ++y)
        for (size_t s = 0; s < rowSamples; ++s)
        {
            const uint16_t value = samples[y * rowSamples + s];
            std::vector<png_byte>& row = rows[y];
            if (bitDepth == 16)
            {
                // PNG stores 16-bit samples high byte first.
                row[s * 2] = static_cast<png_byte>(value >> 8);
                row[s * 2 + 1] = static_cast<png_byte>(value);
            }
            else if (bitDepth == 8)
                row[s] = static_cast<png_byte>(value);
            else
            {
                const size_t bit = s * bitDepth;
                // The leftmost sample takes the highest bits. At depth 2, sample 1 starts at bit 2
                // and is shifted by 8 - 2 - 2 = 4, so 3 becomes 0x30. The OR relies on the zeroed
                // row and on values that fit the depth.
                row[bit / 8] |= static_cast<png_byte>(value << (8 - bitDepth - bit % 8));
            }
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes all rows at once because an interlaced image is written in several passes over them.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> Jpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality, bool progressive)
{
    jpeg_compress_struct jpeg;
    jpeg_error_mgr error;
    // Set before the compressor is created, since creation can already report errors through it.
    jpeg.err = jpeg_std_error(&error);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the memory and enlarges it as needed; it is ours to
    // free.
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, and they would overwrite a quality or
    // progression set earlier.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height)
    {
        // next_scanline moves on with each row written, which ends the loop. The cast only suits
        // the library's non-const parameter.
        JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + jpeg.next_scanline * width * 3;
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    // Pointer and size are final only after jpeg_finish_compress, and the copy must precede the
    // free.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&jpeg);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> Bmp(int width, int height, int bitCount, const std::vector<uint8_t>& pixels, bool topDown)
{
    const int channels = bitCount / 8;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, giving 12 bytes
    // for 9 of data.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    std::vector<uint8_t> out = {'B', 'M'};
    // The pixels follow 14 bytes of file header and 40 of info header, hence 54.
    Put32(out, static_cast<uint32_t>(54 + stride * height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height marks the rows as stored top first.
    Put32(out, static_cast<uint32_t>(topDown ? -height : height));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bitCount));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(stride * height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int row = 0; row < height; ++row)
    {
        // Bottom-up files start with the last row: with height 3, row 0 takes y = 2.
        const int y = topDown ? row : height - 1 - row;
        size_t written = 0;
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * channels;
            // BMP stores blue, green, red, so the RGB input is swapped; alpha stays last.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            if (channels == 4)
                out.push_back(p[3]);
            written += channels;
        }
        for (; written < stride; ++written)
            out.push_back(0);
    }
    return out;
}
} // namespace ImageFiles
