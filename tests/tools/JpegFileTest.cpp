// The content tools' JPEG writer: what it writes the engine's decoder reads back, colour for
// colour; a path that cannot be written fails without leaving a file.
#include "JpegFile.h"

#include "render/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class JpegFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tvz_jpeg_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

// Four flat quarters: red, green, blue (half transparent) and a fully transparent white.
Image Quarters(int size)
{
    Image image(size, size);
    const uint8_t colours[4][4] = {{220, 30, 30, 255}, {30, 200, 40, 255}, {40, 60, 230, 128}, {255, 255, 255, 0}};
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const uint8_t* c = colours[(y >= size / 2 ? 2 : 0) + (x >= size / 2 ? 1 : 0)];
            std::copy(c, c + 4, image.At(x, y));
        }
    }
    return image;
}
} // namespace

TEST_F(JpegFileTest, TheDecoderReadsBackTheColoursCompositedOverBlack)
{
    const fs::path file = folder / "deep" / "er" / "quarters.jpg";
    ASSERT_TRUE(WriteImage(file.string(), Quarters(64)));
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF); // a JPEG, not a PNG
    EXPECT_EQ(bytes[1], 0xD8);
    TVZ::SDecodedImage decoded;
    ASSERT_TRUE(TVZ::CImageDecoder::Decode(bytes.data(), bytes.size(), decoded));
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 64);
    const struct
    {
        int x, y;
        int r, g, b;
    } cases[] = {
        {16, 16, 220, 30, 30}, {48, 16, 30, 200, 40}, {16, 48, 20, 30, 115}, {48, 48, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        const uint8_t* pixel = &decoded.pixels[(static_cast<size_t>(c.y) * 64 + c.x) * 4]; // BGRA
        EXPECT_NEAR(pixel[2], c.r, 8) << c.x << "," << c.y;
        EXPECT_NEAR(pixel[1], c.g, 8) << c.x << "," << c.y;
        EXPECT_NEAR(pixel[0], c.b, 8) << c.x << "," << c.y;
        EXPECT_EQ(pixel[3], 255);
    }
}

TEST_F(JpegFileTest, OtherEndingsStayPng)
{
    const fs::path file = folder / "quarters.png";
    ASSERT_TRUE(WriteImage(file.string(), Quarters(8)));
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
}

TEST_F(JpegFileTest, AFileThatCannotBeWrittenFails)
{
    // A folder stands where the file should go; an empty picture has nothing to write.
    fs::create_directories(folder / "taken.jpg");
    EXPECT_FALSE(WriteJpeg((folder / "taken.jpg").string(), Quarters(8)));
    EXPECT_FALSE(WriteJpeg((folder / "empty.jpg").string(), Image()));
    EXPECT_FALSE(fs::exists(folder / "empty.jpg"));
}
