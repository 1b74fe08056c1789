/*
 * Turns PNG, JPEG and BMP bytes held in memory into top-down rows of blue, green, red and alpha.
 * Decode looks at the signature and passes the data to one decoder, and a failed decode leaves the
 * output empty. JPEG and BMP sizes are checked against the limit shared with the PNG reader before
 * memory for the pixels is taken. JPEG library errors jump out of ReadJpeg, so DecodeJpeg owns the
 * library's objects and frees them on success and failure alike.
 */
#include "render/ImageDecoder.h"

#include "render/PngImage.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace TVZ
{
namespace
{
// The JPEG library's own work memory (the coefficients a progressive image keeps whole).
constexpr long MAX_JPEG_WORK_MEMORY = 256L << 20;

// Takes 64-bit values so that unsigned JPEG sizes and signed BMP sizes compare without wrapping.
bool SizeAccepted(long long width, long long height)
{
    const long long largest = GetLargestImageSide();
    return width > 0 && height > 0 && width <= largest && height <= largest;
}

// ---- JPEG ----

struct SJpegError
{
    // Must stay the first member: JpegErrorExit casts the library's pointer to it back to the
    // whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// The library expects this handler not to return, so it jumps back to the setjmp in ReadJpeg,
// which then reports failure.
void JpegErrorExit(j_common_ptr info)
{
    SJpegError* error = reinterpret_cast<SJpegError*>(info->err);
    longjmp(error->jump, 1);
}

// A cut-off or corrupt stream is reported as a warning and the rest of the picture padded; it
// counts as damaged here (else a header alone would make the whole picture, however large).
void JpegMessage(j_common_ptr info, int level)
{
    // Warnings come with a negative level; trace messages from 0 upwards are dropped.
    if (level >= 0)
        return;
    switch (info->err->msg_code)
    {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
        JpegErrorExit(info);
        break;
    default:
        break; // harmless notes (unknown revisions, stray bytes between markers)
    }
}

// Turns a failed allocation into a result. An exception leaving ReadJpeg would pass over the
// jpeg_destroy_decompress in DecodeJpeg and leak the library's memory.
bool AppendRowOrFail(std::vector<uint8_t>& pixels, size_t rowBytes, size_t total)
{
    try
    {
        AppendRow(pixels, rowBytes, total);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// The caller owns every C++ object touched after setjmp, so the error exit skips no destructor.
bool ReadJpeg(jpeg_decompress_struct* jpeg, SJpegError* error, const uint8_t* data, size_t size, SDecodedImage* out)
{
    // Has to come before the first library call, since an error in any of them jumps here.
    if (setjmp(error->jump))
        return false;
    jpeg_create_decompress(jpeg);
    // Possible only after the create call, which sets up the memory manager.
    jpeg->mem->max_memory_to_use = MAX_JPEG_WORK_MEMORY;
    jpeg_mem_src(jpeg, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(jpeg, TRUE) != JPEG_HEADER_OK)
        return false;
    // Tested on the header alone, before jpeg_start_decompress takes working memory for the
    // picture.
    if (!SizeAccepted(jpeg->image_width, jpeg->image_height))
        return false;
    // Set after the header is read, because reading it fills in the default output format. The
    // alpha byte comes out as 255; a colour space that cannot be converted ends in the error exit.
    jpeg->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(jpeg);
    if (jpeg->output_components != 4)
        return false;
    out->width = static_cast<int>(jpeg->output_width);
    out->height = static_cast<int>(jpeg->output_height);
    const size_t rowBytes = static_cast<size_t>(out->width) * 4;
    const size_t total = rowBytes * static_cast<size_t>(out->height);
    // The memory is taken as the rows arrive.
    while (jpeg->output_scanline < jpeg->output_height)
    {
        if (!AppendRowOrFail(out->pixels, rowBytes, total))
            return false;
        // Taken anew for each row, since growing the vector may move its memory. output_scanline
        // is still the index of the row about to be read.
        JSAMPROW row = out->pixels.data() + static_cast<size_t>(jpeg->output_scanline) * rowBytes;
        if (jpeg_read_scanlines(jpeg, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(jpeg);
    return true;
}

// ---- BMP ----

uint32_t ReadU32(const uint8_t* p)
{
    // Little-endian whatever the machine's byte order: 28 00 00 00 (hex) gives 40. The top byte is
    // widened to unsigned first, as shifting a set high bit into an int's sign would overflow.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Scales the bits of a channel mask to 0-255.
struct SChannelMask
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit SChannelMask(uint32_t m) : mask(m)
    {
        // An absent channel keeps shift and max at 0; the loop below would never end on it.
        if (mask == 0)
            return;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        // For the mask 0x7C00 the shift is 10 and max is 31.
        max = mask >> shift;
    }

    uint8_t Extract(uint32_t value, uint8_t fallback) const
    {
        if (mask == 0)
            return fallback;
        const uint32_t v = (value & mask) >> shift;
        // Rounds to the nearest step: 16 of 31 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
        return static_cast<uint8_t>((v * 255u + max / 2) / max);
    }
};

bool ReadBmp(const uint8_t* data, size_t size, SDecodedImage& out)
{
    // 26 bytes are the 14-byte file header plus the smallest info header of 12, so the reads at
    // offsets 10 and 14 stay inside the data.
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t pixelOffset = ReadU32(data + 10);
    const uint32_t headerSize = ReadU32(data + 14);
    // After this test the whole info header lies within the data, so fields below headerSize can
    // be read without further checks.
    if (headerSize < 12 || headerSize > size - 14)
        return false;
    const uint8_t* header = data + 14;

    long long width = 0;
    long long height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    size_t paletteEntrySize = 4;
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t afterHeader = 14 + headerSize;

    // The 12-byte header has 16-bit sizes and palette entries of three bytes; the longer ones have
    // 32-bit sizes and entries of four.
    if (headerSize == 12)
    {
        width = ReadU16(header + 4);
        height = static_cast<int16_t>(ReadU16(header + 6));
        bitCount = ReadU16(header + 10);
        paletteEntrySize = 3;
    }
    else
    {
        if (headerSize < 40)
            return false;
        width = static_cast<int32_t>(ReadU32(header + 4));
        height = static_cast<int32_t>(ReadU32(header + 8));
        bitCount = ReadU16(header + 14);
        compression = ReadU32(header + 16);
        colorsUsed = ReadU32(header + 32);
        if (compression == 3 || compression == 6)
        {
            const int count = compression == 6 ? 4 : 3;
            // The masks lie at offset 40, inside the header when it is long enough (52 bytes for
            // three, 56 for four). Otherwise they follow it and push the palette position back.
            if (headerSize >= 40 + 4u * count)
            {
                for (int i = 0; i < count; ++i)
                    masks[i] = ReadU32(header + 40 + 4 * i);
            }
            else
            {
                if (afterHeader + 4u * count > size)
                    return false;
                for (int i = 0; i < count; ++i)
                    masks[i] = ReadU32(data + afterHeader + 4 * i);
                afterHeader += 4u * count;
            }
            // With three colour masks a header of 56 bytes or more still has room for an alpha
            // mask behind them.
            if (headerSize >= 56 && compression == 3)
                masks[3] = ReadU32(header + 52);
        }
        else if (compression != 0)
            return false; // run-length and embedded formats are not read
    }

    // A negative height marks rows stored top first. Negating the lowest 32-bit value is possible
    // because height is 64 bits wide.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (!SizeAccepted(width, height))
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    if ((compression == 3 || compression == 6) && bitCount != 16 && bitCount != 32)
        return false;
    // Without masks 16-bit pixels are read as five bits a channel, the top bit unused; the alpha
    // mask stays 0, so they come out opaque.
    if (compression == 0 && bitCount == 16)
    {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }

    // Palette
    uint8_t palette[256][3] = {};
    if (bitCount <= 8)
    {
        const uint32_t maxColors = 1u << bitCount;
        // A count of 0 or one too large means the full palette. With fewer colours the remaining
        // entries stay black, so any index a pixel can hold is valid.
        const uint32_t count = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
        if (afterHeader + count * paletteEntrySize > size)
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint8_t* entry = data + afterHeader + i * paletteEntrySize;
            palette[i][0] = entry[0];
            palette[i][1] = entry[1];
            palette[i][2] = entry[2];
        }
    }

    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap; then all rows are known to
    // lie inside the data.
    if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset)
        return false;

    const SChannelMask red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (long long y = 0; y < height; ++y)
    {
        // Bottom-up files are turned over: with a height of 4, output row 0 comes from source row
        // 3.
        const long long sourceRow = topDown ? y : height - 1 - y;
        const uint8_t* row = data + pixelOffset + stride * static_cast<size_t>(sourceRow);
        uint8_t* dest = out.pixels.data() + static_cast<size_t>(y) * width * 4;
        for (long long x = 0; x < width; ++x, dest += 4)
        {
            switch (bitCount)
            {
            case 1:
            case 4:
            case 8:
            {
                const size_t bit = static_cast<size_t>(x) * bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits a pixel, x = 0 shifts by
                // 4 and x = 1 by 0.
                const int shift = 8 - bitCount - static_cast<int>(bit % 8);
                const int index = (row[bit / 8] >> shift) & ((1 << bitCount) - 1);
                dest[0] = palette[index][0];
                dest[1] = palette[index][1];
                dest[2] = palette[index][2];
                dest[3] = 255;
                break;
            }
            case 16:
            {
                const uint32_t v = ReadU16(row + x * 2);
                dest[0] = blue.Extract(v, 0);
                dest[1] = green.Extract(v, 0);
                dest[2] = red.Extract(v, 0);
                dest[3] = alpha.Extract(v, 255);
                break;
            }
            case 24:
                dest[0] = row[x * 3];
                dest[1] = row[x * 3 + 1];
                dest[2] = row[x * 3 + 2];
                dest[3] = 255;
                break;
            case 32:
                // Without masks the fourth byte is not taken as alpha and the pixel is made
                // opaque.
                if (compression == 0)
                {
                    dest[0] = row[x * 4];
                    dest[1] = row[x * 4 + 1];
                    dest[2] = row[x * 4 + 2];
                    dest[3] = 255;
                }
                else
                {
                    const uint32_t v = ReadU32(row + x * 4);
                    dest[0] = blue.Extract(v, 0);
                    dest[1] = green.Extract(v, 0);
                    dest[2] = red.Extract(v, 0);
                    dest[3] = alpha.Extract(v, 255);
                }
                break;
            }
        }
    }
    return true;
}
} // namespace

bool CImageDecoder::DecodePngFile(const uint8_t* data, size_t size, SDecodedImage& out)
{
    out = SDecodedImage();
    SPngImage png = DecodePng(data, size);
    if (png.failed)
        return false;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    // Colour type 6 already has four bytes a pixel in the output order, so its memory is moved
    // over; otherwise the three-byte pixels are widened below.
    if (png.colorType == 6)
    {
        out.pixels = std::move(png.pixels);
        return true;
    }
    const size_t count = static_cast<size_t>(out.width) * out.height;
    out.pixels.resize(count * 4);
    for (size_t i = 0; i < count; ++i)
    {
        out.pixels[i * 4] = png.pixels[i * 3];
        out.pixels[i * 4 + 1] = png.pixels[i * 3 + 1];
        out.pixels[i * 4 + 2] = png.pixels[i * 3 + 2];
        out.pixels[i * 4 + 3] = 255;
    }
    return true;
}

bool CImageDecoder::DecodeJpeg(const uint8_t* data, size_t size, SDecodedImage& out)
{
    out = SDecodedImage();
    if (data == nullptr || size < 3 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    jpeg_decompress_struct jpeg;
    // Cleared so that jpeg_destroy_decompress finds a defined struct even when the library stops
    // while creating it.
    std::memset(&jpeg, 0, sizeof(jpeg));
    SJpegError error;
    jpeg.err = jpeg_std_error(&error.manager);
    // Both handlers are set after jpeg_std_error, which fills in the defaults and would overwrite
    // them.
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegMessage;
    const bool ok = ReadJpeg(&jpeg, &error, data, size, &out);
    jpeg_destroy_decompress(&jpeg);
    // An error halfway leaves the rows read so far, which must not reach the caller.
    if (!ok)
        out = SDecodedImage();
    return ok;
}

bool CImageDecoder::DecodeBmp(const uint8_t* data, size_t size, SDecodedImage& out)
{
    out = SDecodedImage();
    if (data == nullptr || !ReadBmp(data, size, out))
    {
        out = SDecodedImage();
        return false;
    }
    return true;
}

// Lets a caller recognise a DDS file, which Decode itself refuses. The size test keeps the
// comparison inside the data.
bool CImageDecoder::IsDds(const uint8_t* data, size_t size)
{
    return data != nullptr && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

bool CImageDecoder::Decode(const uint8_t* data, size_t size, SDecodedImage& out)
{
    out = SDecodedImage();
    if (data == nullptr || size < 4)
        return false;
    // Four bytes are enough to choose the decoder; DecodePng compares the full eight-byte
    // signature.
    if (data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        return DecodePngFile(data, size, out);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return DecodeJpeg(data, size, out);
    if (data[0] == 'B' && data[1] == 'M')
        return DecodeBmp(data, size, out);
    return false; // DDS and unknown formats
}
} // namespace TVZ
