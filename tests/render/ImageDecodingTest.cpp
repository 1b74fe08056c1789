/*
 * Checks how PNG, JPEG and BMP bytes become textures, how damaged or oversized pictures are
 * refused, and what the placeholder texture and the hit masks contain. ImageFiles builds the
 * pictures in memory, and the tests then cut them, alter their bytes or assemble a PNG chunk by
 * chunk. Decode passes the bytes to CTextureManager::DecodeTexture, where nullptr means refused,
 * and Pixel reads single pixels back for comparison. The largest image side is a setting shared by
 * the whole process, so the test that lowers it has to put it back.
 */
#include "ConsoleCapture.h"
#include "ImageFiles.h"

#include "render/ImageDecoder.h"
#include "render/PngImage.h"
#include "render/TextureInfo.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

using namespace TVZ;

namespace
{
// The record's pixel (x, y) as 0xAARRGGBB.
uint32_t Pixel(const STextureInfo& t, int x, int y)
{
    // Rows are stored top first without padding, four bytes a pixel in the order blue, green, red,
    // alpha. The bytes 1E 14 0A 28 therefore read as 0x280A141E.
    const uint8_t* p = t.pixels.data() + (static_cast<size_t>(y) * t.width + x) * 4;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// The caller owns the result through the unique_ptr. The path defaults to a png name even for
// other content.
std::unique_ptr<STextureInfo> Decode(const std::vector<uint8_t>& bytes, const std::string& path = "picture.png")
{
    return std::unique_ptr<STextureInfo>(CTextureManager::DecodeTexture(path, bytes.data(), bytes.size()));
}

// Rewrites a chunk's CRC after its data was changed (the chunk starts at `offset`, its length field).
void FixChunkCrc(std::vector<uint8_t>& png, size_t offset)
{
    // PNG stores its numbers with the highest byte first.
    const uint32_t length = (png[offset] << 24) | (png[offset + 1] << 16) | (png[offset + 2] << 8) | png[offset + 3];
    // The CRC covers the four type bytes and the data but not the length field. For an IHDR at
    // offset 8 with 13 data bytes it runs over bytes 12 to 28 and is stored at 29.
    const uint32_t crc = crc32(0, png.data() + offset + 4, length + 4);
    const size_t at = offset + 8 + length;
    png[at] = crc >> 24;
    png[at + 1] = crc >> 16;
    png[at + 2] = crc >> 8;
    png[at + 3] = crc;
}

// A chunk of a PNG file: length, type, data and CRC.
void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(length >> shift));
    // Taken after the length was written, so that the CRC below starts at the type. Empty data, as
    // in IEND, gives a CRC over the type alone.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uint32_t crc = crc32(0, png.data() + start, length + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(crc >> shift));
}

// A PNG whose header asks for a huge RGBA picture, followed by a few compressed bytes only.
std::vector<uint8_t> HugePngHeader(uint32_t width, uint32_t height, bool interlaced)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<uint8_t>(value >> shift));
    // Eight bits a channel, colour type 6 for RGBA, standard compression and filtering, then the
    // interlace flag.
    header.insert(header.end(), {8, 6, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
    AppendChunk(png, "IHDR", header);
    // One RGBA row of 16384 pixels needs 65536 bytes and a filter byte, so these 64 bytes do not
    // complete even the first row.
    const std::vector<uint8_t> row(64, 0);
    std::vector<uint8_t> packed(128);
    // Goes in as the room available and comes back as the bytes used. 128 is more than compress
    // can need for 64 bytes of input.
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, row.data(), row.size());
    packed.resize(packedSize);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

// A JPEG of 32 x 32 pixels whose frame header is changed to claim the given size.
std::vector<uint8_t> JpegClaiming(int width, int height, bool progressive)
{
    std::vector<uint8_t> jpeg = ImageFiles::Jpeg(32, 32, std::vector<uint8_t>(32 * 32 * 3, 90), 90, progressive);
    // 0xC2 marks a progressive frame header and 0xC0 a baseline one.
    const uint8_t frame = progressive ? 0xC2 : 0xC0;
    // The bound keeps i + 8, the last byte changed below, inside the file.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == frame) // length, precision, height, width
        {
            // After the two marker bytes come two of length and one of precision, so the height
            // starts at i + 5 and the width at i + 7, high byte first. A side of 16384 is written
            // as 0x40, 0x00. JPEG headers carry no checksum that would need updating.
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    return jpeg;
}

// The most memory the process has held so far, in bytes.
long long PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in units of 1024 bytes.
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// One PNG to write and what has to come out of it, both from DecodePng and as a finished texture.
struct PngCase
{
    const char* name;
    // PNG's own numbering: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    int colorType;
    int bitDepth;
    std::vector<uint16_t> samples; // two pixels, one row
    // Red, green and blue for each entry in turn.
    std::vector<uint8_t> palette;
    // For a palette, the alpha of each entry; for grey or RGB, the one colour that becomes
    // transparent.
    std::vector<uint16_t> transparency;
    bool interlaced;
    int decodedType;                // after the transformations
    uint32_t first, second;         // the texture's two pixels
};
} // namespace

TEST(PngDecoding, EveryColourTypeAndDepth)
{
    // Samples of 16 bits keep their high byte, so 0x0A99 becomes 0x0A. Smaller grey depths are
    // stretched to 255: at 4 bits the value 3 becomes 3 * 17 = 0x33. A pixel that matches the key
    // gets alpha 0 but keeps its colour, as in 0x00C86432.
    const std::vector<PngCase> cases = {
        {"rgba 8", 6, 8, {10, 20, 30, 40, 250, 128, 0, 255}, {}, {}, false, 6, 0x280A141E, 0xFFFA8000},
        {"rgba 16", 6, 16, {0x0A99, 0x1401, 0x1EFF, 0x2800, 0xFFFF, 0, 0x8000, 0xFFFF}, {}, {}, false, 6, 0x280A141E,
         0xFFFF0080},
        {"rgb 8", 2, 8, {1, 2, 3, 200, 100, 50}, {}, {}, false, 2, 0xFF010203, 0xFFC86432},
        {"rgb 16", 2, 16, {0x0100, 0x0200, 0x0300, 0xC800, 0x6400, 0x3200}, {}, {}, false, 2, 0xFF010203, 0xFFC86432},
        {"rgb with key", 2, 8, {1, 2, 3, 200, 100, 50}, {}, {200, 100, 50}, false, 6, 0xFF010203, 0x00C86432},
        {"grey 8", 0, 8, {0, 77}, {}, {}, false, 2, 0xFF000000, 0xFF4D4D4D},
        {"grey 1", 0, 1, {0, 1}, {}, {}, false, 2, 0xFF000000, 0xFFFFFFFF},
        {"grey 4 with key", 0, 4, {3, 15}, {}, {3}, false, 6, 0x00333333, 0xFFFFFFFF},
        {"grey 16", 0, 16, {0x4D00, 0xFFFF}, {}, {}, false, 2, 0xFF4D4D4D, 0xFFFFFFFF},
        {"grey alpha 8", 4, 8, {77, 128, 255, 0}, {}, {}, false, 6, 0x804D4D4D, 0x00FFFFFF},
        {"grey alpha 16", 4, 16, {0x4D12, 0x80FF, 0xFFFF, 0x0000}, {}, {}, false, 6, 0x804D4D4D, 0x00FFFFFF},
        {"palette 8", 3, 8, {1, 0}, {10, 20, 30, 40, 50, 60}, {}, false, 2, 0xFF28323C, 0xFF0A141E},
        {"palette 4 with alpha", 3, 4, {1, 0}, {10, 20, 30, 40, 50, 60}, {0, 128}, false, 6, 0x8028323C,
         0x000A141E},
        {"palette 2", 3, 2, {2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, false, 2, 0xFF070809, 0xFF040506},
        {"interlaced rgba", 6, 8, {10, 20, 30, 40, 250, 128, 0, 255}, {}, {}, true, 6, 0x280A141E, 0xFFFA8000},
    };
    for (const PngCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file =
            ImageFiles::Png(2, 1, c.colorType, c.bitDepth, c.samples, c.palette, c.transparency, c.interlaced);
        ASSERT_FALSE(file.empty());
        const SPngImage png = DecodePng(file.data(), file.size());
        ASSERT_FALSE(png.failed);
        EXPECT_EQ(png.width, 2u);
        EXPECT_EQ(png.height, 1u);
        EXPECT_EQ(png.bitDepth, 8);
        // Whatever the file holds, the result is RGBA if it has alpha or a transparent colour and
        // RGB otherwise.
        EXPECT_EQ(png.colorType, c.decodedType);
        // Two pixels of four or three bytes; RGB is not widened until the texture is made.
        EXPECT_EQ(png.rowBytes, c.decodedType == 6 ? 8u : 6u);

        const auto texture = Decode(file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->size.x, 2.0f);
        EXPECT_EQ(texture->size.y, 1.0f);
        EXPECT_EQ(Pixel(*texture, 0, 0), c.first);
        EXPECT_EQ(Pixel(*texture, 1, 0), c.second);
    }
}

TEST(PngDecoding, RowsComeTopFirst)
{
    // One column of red, green and blue, so rows in the wrong order would swap the first and last
    // colour.
    const std::vector<uint8_t> file = ImageFiles::Png(1, 3, 6, 8, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
    const auto texture = Decode(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Pixel(*texture, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*texture, 0, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*texture, 0, 2), 0xFF0000FFu);
}

TEST(PngDecoding, DamagedFilesFailWithTheMessage)
{
    const std::vector<uint8_t> good = ImageFiles::Png(8, 8, 6, 8, std::vector<uint16_t>(8 * 8 * 4, 200));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"garbage", std::vector<uint8_t>(100, 0x5A)});
    std::vector<uint8_t> signature = good;
    signature[1] = 'Q';
    cases.push_back({"bad signature", signature});
    // 8 leaves just the signature, 20 ends inside IHDR and 33 ends right after it. Removing 12
    // bytes takes away the whole IEND chunk, and removing one damages only its CRC; both have to
    // fail although the picture data is there.
    for (size_t keep : {size_t(8), size_t(20), size_t(33), good.size() / 2, good.size() - 12, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(keep), std::vector<uint8_t>(good.begin(), good.begin() + keep)});
    std::vector<uint8_t> huge = good; // IHDR width 1,000,000 with a correct CRC
    // The width follows 8 bytes of signature, 4 of length and 4 of type. 1,000,000 is 0x000F4240.
    huge[16] = 0x00;
    huge[17] = 0x0F;
    huge[18] = 0x42;
    huge[19] = 0x40;
    // With a stale CRC the file would be refused for that, and the size check would not be
    // reached.
    FixChunkCrc(huge, 8);
    cases.push_back({"huge width", huge});
    std::vector<uint8_t> tall = good; // 20000 x 20000
    // Offset 16 holds the width and 20 the height; 20000 is 0x4E20.
    for (int i : {16, 20})
    {
        tall[i] = 0;
        tall[i + 1] = 0;
        tall[i + 2] = 0x4E;
        tall[i + 3] = 0x20;
    }
    FixChunkCrc(tall, 8);
    cases.push_back({"huge size", tall});
    std::vector<uint8_t> corrupt = good;
    // Signature and IHDR take 33 bytes and the next chunk's length and type another 8, so its data
    // starts at 41. The CRC stays as it was and no longer matches.
    for (size_t i = 41; i < 50; ++i)
        corrupt[i] ^= 0xFF;
    cases.push_back({"corrupt data", corrupt});

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        ConsoleCapture console;
        // The same bytes go through both layers: DecodePng reports the failure in its flag, the
        // texture manager as nullptr with a message. For the empty case the size is 0 and the
        // pointer may be null.
        EXPECT_TRUE(DecodePng(bytes.data(), bytes.size()).failed);
        EXPECT_EQ(Decode(bytes), nullptr);
        EXPECT_TRUE(console.Contains("Failed to load texture from memory!"));
    }
}

// Found by fuzzing: a header alone made the decoders fill a buffer of the whole picture (up to
// 1 GiB for 16384 x 16384) before a single row was read.
TEST(ImageDecoding, AHugeHeaderWithoutItsRowsCostsNoMoreThanItsRows)
{
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"png 16384 x 16384", HugePngHeader(16384, 16384, false)},
        {"interlaced png 16384 x 16384", HugePngHeader(16384, 16384, true)},
        {"png 16384 x 4096", HugePngHeader(16384, 4096, false)},
        {"jpeg 16384 x 16384", JpegClaiming(16384, 16384, false)},
        {"progressive jpeg 16384 x 16384", JpegClaiming(16384, 16384, true)},
    };
    // Signature, IHDR and the framing of the other two chunks take 57 bytes, and the packed row
    // adds only a few more.
    ASSERT_LT(cases[0].second.size(), 100u);
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        // The peak never falls, so the difference shows only what this case adds to the highest
        // point reached so far.
        const long long before = PeakMemory();
        ConsoleCapture console;
        EXPECT_EQ(Decode(bytes, name.find("jpeg") != std::string::npos ? "photo.jpg" : "picture.png"), nullptr);
        EXPECT_TRUE(console.Contains("Failed to load texture from memory!"));
        // The limit is 128 MiB. Even the smallest PNG here, 16384 x 4096 at four bytes a pixel,
        // would fill 256 MiB.
        EXPECT_LT(PeakMemory() - before, 128LL << 20) << "the picture's buffer was filled before its rows arrived";
    }
}

TEST(ImageDecoding, PicturesLargerThanTheLargestTextureAreRefused)
{
    // The limit is inclusive and holds for each side alone: 64 is read, while 65 is refused as
    // width or as height, however short the other side is.
    SetLargestImageSide(64);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decoded;
    } cases[] = {
        {"png 64 x 64", ImageFiles::Png(64, 64, 6, 8, std::vector<uint16_t>(64 * 64 * 4, 7)), true},
        {"png 65 x 1", ImageFiles::Png(65, 1, 6, 8, std::vector<uint16_t>(65 * 4, 7)), false},
        {"png 1 x 65", ImageFiles::Png(1, 65, 2, 8, std::vector<uint16_t>(65 * 3, 7)), false},
        {"jpeg 64 x 8", ImageFiles::Jpeg(64, 8, std::vector<uint8_t>(64 * 8 * 3, 7)), true},
        {"jpeg 8 x 65", ImageFiles::Jpeg(8, 65, std::vector<uint8_t>(8 * 65 * 3, 7)), false},
        {"bmp 64 x 2", ImageFiles::Bmp(64, 2, 24, std::vector<uint8_t>(64 * 2 * 3, 7)), true},
        {"bmp 65 x 2", ImageFiles::Bmp(65, 2, 24, std::vector<uint8_t>(65 * 2 * 3, 7)), false},
    };
    for (const auto& c : cases)
    {
        ConsoleCapture console;
        // EXPECT lets the loop and the test go on after a failure. An ASSERT would return early
        // and leave the limit of 64 in force for the tests that follow.
        EXPECT_EQ(Decode(c.bytes) != nullptr, c.decoded) << c.name;
    }
    SetLargestImageSide(1u << 20); // a renderer cannot raise it past what is read at all
    EXPECT_EQ(GetLargestImageSide(), MAX_IMAGE_SIDE);
    // Restores the limit for later tests, even if the check above has failed.
    SetLargestImageSide(MAX_IMAGE_SIDE);
}

TEST(JpegDecoding, ColoursAndSize)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
        {
            // The left half is 220, 40, 30, or 0xDC281E, and the right half 20, 40, 200, or
            // 0x1428C8.
            rgb.push_back(x < 12 ? 220 : 20);
            rgb.push_back(40);
            rgb.push_back(x < 12 ? 30 : 200);
        }
    const std::vector<uint8_t> file = ImageFiles::Jpeg(24, 16, rgb);
    const auto texture = Decode(file, "photo.jpg");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size.x, 24.0f);
    EXPECT_EQ(texture->size.y, 16.0f);
    // JPEG is lossy, so every channel, alpha included, may differ by up to 6: for 220 a value of
    // 214 passes and 213 does not.
    auto near = [](uint32_t a, uint32_t b) {
        for (int s = 0; s < 32; s += 8)
            if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 6)
                return false;
        return true;
    };
    // Both samples keep their distance from the colour change at x = 12, which falls inside the 8
    // x 8 block of columns 8 to 15 and is blurred there.
    EXPECT_TRUE(near(Pixel(*texture, 2, 8), 0xFFDC281E)) << std::hex << Pixel(*texture, 2, 8);
    EXPECT_TRUE(near(Pixel(*texture, 21, 8), 0xFF1428C8)) << std::hex << Pixel(*texture, 21, 8);
}

TEST(JpegDecoding, DamagedFilesFail)
{
    const std::vector<uint8_t> good = ImageFiles::Jpeg(32, 32, std::vector<uint8_t>(32 * 32 * 3, 128));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    cases.push_back({"only the start marker", {0xFF, 0xD8, 0xFF}});
    cases.push_back({"cut in the headers", std::vector<uint8_t>(good.begin(), good.begin() + 100)});
    cases.push_back({"cut in the data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 3 / 4)});
    // The frame header is made to claim 0xFFF0, or 65520, for both sides.
    std::vector<uint8_t> huge = good;
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) // SOF0: length, precision, height, width
        {
            huge[i + 5] = 0xFF;
            huge[i + 6] = 0xF0;
            huge[i + 7] = 0xFF;
            huge[i + 8] = 0xF0;
            break;
        }
    cases.push_back({"huge size", huge});
    std::vector<uint8_t> garbage = good;
    // 0xFF introduces a marker in JPEG data. The first 20 bytes stay, so the file is still
    // recognised by its start marker.
    for (size_t i = 20; i < garbage.size(); i += 3)
        garbage[i] = 0xFF;
    cases.push_back({"markers everywhere", garbage});
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        ConsoleCapture console;
        EXPECT_EQ(Decode(bytes, "photo.jpg"), nullptr);
        EXPECT_TRUE(console.Contains("Failed to load texture from memory!"));
    }
}

TEST(BmpDecoding, TwentyFourAndThirtyTwoBits)
{
    // Listed top row first, while a BMP normally stores the bottom row first. Three pixels take 9
    // bytes, padded to 12 in the file, so ignoring the padding would spoil one of the rows.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const auto bottomUp = Decode(ImageFiles::Bmp(3, 2, 24, rgb), "old.bmp");
    ASSERT_NE(bottomUp, nullptr);
    EXPECT_EQ(bottomUp->size.x, 3.0f);
    EXPECT_EQ(bottomUp->size.y, 2.0f);
    EXPECT_EQ(Pixel(*bottomUp, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*bottomUp, 2, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(*bottomUp, 2, 1), 0xFF46505Au);

    const std::vector<uint8_t> rgba = {1, 2, 3, 0, 4, 5, 6, 7};
    const auto topDown = Decode(ImageFiles::Bmp(1, 2, 32, rgba, true), "old.bmp");
    ASSERT_NE(topDown, nullptr);
    EXPECT_EQ(Pixel(*topDown, 0, 0), 0xFF010203u); // the fourth byte is not alpha in a plain BMP
    EXPECT_EQ(Pixel(*topDown, 0, 1), 0xFF040506u);
}

TEST(BmpDecoding, DamagedFilesFail)
{
    const std::vector<uint8_t> good = ImageFiles::Bmp(4, 4, 24, std::vector<uint8_t>(48, 9));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    // The file header of 14 bytes and the info header of 40 make 54, so this ends inside the
    // second.
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
    cases.push_back({"pixels cut", std::vector<uint8_t>(good.begin(), good.end() - 5)});
    std::vector<uint8_t> huge = good;
    // The width is a signed 32-bit number at byte 18, low byte first. 0x7FFFFFFF is its largest
    // value, and three bytes for each pixel no longer fit 32 bits.
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0xFF;
    huge[21] = 0x7F;
    cases.push_back({"huge width", huge});
    std::vector<uint8_t> offset = good;
    // Bytes 10 to 13 say where the pixels start, here far behind the end of this small file.
    offset[10] = 0xF0;
    offset[11] = 0xFF;
    cases.push_back({"pixels past the end", offset});
    std::vector<uint8_t> bits = good;
    // Byte 28 starts the bits per pixel, and BMP has no depth of 7.
    bits[28] = 7;
    cases.push_back({"unknown bit count", bits});
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Decode(bytes, "old.bmp"), nullptr);
    }
}

TEST(TextureManager, DdsIsNotRead)
{
    // The DDS signature and a zeroed header, 4 + 124 bytes.
    std::vector<uint8_t> dds = {'D', 'D', 'S', ' '};
    dds.resize(128, 0);
    ConsoleCapture console;
    EXPECT_EQ(Decode(dds, "texture.dds"), nullptr);
    EXPECT_TRUE(console.Contains("Failed to load texture from memory!"));
}

TEST(TextureManager, ContentDecidesTheFormat)
{
    // A JPEG saved under a png name still loads, as the file's content tells what it is.
    const std::vector<uint8_t> jpeg = ImageFiles::Jpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 100));
    const auto texture = Decode(jpeg, "renamed.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 8);
}

TEST(TextureManager, PlaceholderPixels)
{
    CTextureManager manager;
    manager.CreateDefaultTexture();
    const STextureInfo* texture = manager.GetDefaultTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size.x, 32.0f);
    EXPECT_EQ(texture->size.y, 32.0f);
    // The points sit on both sides of each edge: x = 11 is outside the red bar and 12 inside, 20
    // inside and 21 outside. Beside the bar, row 15 is still yellow and row 16 already blue.
    struct
    {
        int x, y;
        uint32_t argb;
    } cases[] = {{16, 0, 0xFFFF0000}, {0, 0, 0xFFFFFF00}, {0, 31, 0xFF0000FF}, {12, 31, 0xFFFF0000},
                 {20, 16, 0xFFFF0000}, {11, 15, 0xFFFFFF00}, {21, 16, 0xFF0000FF}, {31, 31, 0xFF0000FF}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(*texture, c.x, c.y), c.argb) << c.x << ", " << c.y;
}

TEST(TextureManager, HitMask)
{
    // Alpha 0 on the diagonal of a 4 x 4 texture, 255 elsewhere.
    STextureInfo texture;
    texture.width = texture.height = 4;
    texture.size = Vector(4, 4);
    texture.pixels.assign(4 * 4 * 4, 255);
    // Byte 3 of a pixel is its alpha; for i = 1 that is (1 * 4 + 1) * 4 + 3 = 23.
    for (int i = 0; i < 4; ++i)
        texture.pixels[(i * 4 + i) * 4 + 3] = 0;

    // The four numbers act as left, top, right and bottom edges, and a side measures last - first
    // + 1. From 0 to 4 that makes 5 entries, of which the last is never set.
    const THitMask mask = CreateTextureHitMask(&texture, 0, 0, 4, 4);
    ASSERT_EQ(mask.size(), 5u);
    for (const auto& column : mask)
        ASSERT_EQ(column.size(), 5u);
    // The mask is indexed by column first, then row.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(mask[x][y], x < 4 && y < 4 && x != y) << x << ", " << y;

    // A rectangle inside the texture is indexed from its corner; one reaching outside stays false there.
    const THitMask inner = CreateTextureHitMask(&texture, 1.9f, 1.0f, 3.0f, 6.0f);
    // The left edge 1.9 is cut to 1, so the columns stand for x = 1 to 3 and the rows for y = 1 to
    // 6.
    ASSERT_EQ(inner.size(), 3u);
    ASSERT_EQ(inner[0].size(), 6u);
    EXPECT_FALSE(inner[0][0]); // pixel (1, 1)
    EXPECT_TRUE(inner[1][0]);  // pixel (2, 1)
    EXPECT_FALSE(inner[1][1]); // pixel (2, 2)
    EXPECT_FALSE(inner[0][4]); // row 5 lies outside the texture

    // The last column and row stay false also where the texture goes on and is opaque.
    STextureInfo opaque;
    opaque.width = opaque.height = 6;
    opaque.size = Vector(6, 6);
    opaque.pixels.assign(6 * 6 * 4, 255);
    const THitMask middle = CreateTextureHitMask(&opaque, 1, 1, 4, 4);
    ASSERT_EQ(middle.size(), 4u);
    // Index 3 stands for texture column or row 4, which exists and is opaque here but must still
    // be false.
    for (int x = 0; x < 4; ++x)
    {
        ASSERT_EQ(middle[x].size(), 4u);
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(middle[x][y], x < 3 && y < 3) << x << ", " << y;
    }

    ConsoleCapture console;
    // A right edge left of the left one gives an empty mask.
    EXPECT_TRUE(CreateTextureHitMask(&texture, 4, 0, 0, 4).empty());
    // Sides of 100 million would need 10^16 entries, so the request is refused with an empty mask.
    EXPECT_TRUE(CreateTextureHitMask(&texture, 0, 0, 1e8f, 1e8f).empty());
    EXPECT_TRUE(console.HasErrors());
}
