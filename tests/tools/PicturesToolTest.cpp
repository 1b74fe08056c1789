// The picture tool's copies: a picture drawn again at other sizes keeps its shapes in the same
// places of the scaled picture; a copy of no size is refused and the tool fails.
#include "PngFile.h"

#include "platform/PosixSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
class PicturesToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tvz_pictures_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Runs the tool on a description; its exit code.
    int Draw(const std::string& description)
    {
        const fs::path file = folder / "description.xml";
        std::ofstream(file) << description;
        return TVZ::platform::RunProgram({std::string(TVZ_TEST_BIN_DIR) + "/pictures", file.string(), (folder / "out").string()}, true);
    }
    fs::path folder;
};

// The left half of a 10 x 8 picture red, a blue square in its lower right quarter.
const char* const SHAPES = "<rect x='0' y='0' w='5' h='8' fill='0xFFFF0000'/><rect x='6' y='5' w='2' h='2' fill='0xFF0000FF'/>";

TEST_F(PicturesToolTest, CopiesAreTheShapesScaled)
{
    ASSERT_EQ(Draw(std::string("<pictures><picture path='a.png' width='10' height='8' antialias='0'>") + SHAPES +
                   "<copy path='big/a_big.png' scale='2'/><copy path='a_small.png' scale='0.5'/></picture></pictures>"),
              0);
    const struct
    {
        const char* path;
        int width, height;
        float scale;
    } cases[] = {{"a.png", 10, 8, 1.0f}, {"big/a_big.png", 20, 16, 2.0f}, {"a_small.png", 5, 4, 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        Image image;
        ASSERT_TRUE(ReadPng((folder / "out" / c.path).string(), image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // Pixels well inside each shape, and one outside both, at the copy's scale.
        const auto at = [&](float x, float y) { return image.At(static_cast<int>(x * c.scale), static_cast<int>(y * c.scale)); };
        EXPECT_EQ(at(1, 1)[0], 255);
        EXPECT_EQ(at(1, 1)[3], 255);
        EXPECT_EQ(at(3, 6)[0], 255);
        if (c.scale >= 1.0f)
        {
            EXPECT_EQ(at(6.5f, 5.5f)[2], 255);
            EXPECT_EQ(at(6.5f, 5.5f)[0], 0);
        }
        EXPECT_EQ(at(8, 1)[3], 0);
    }
}

TEST_F(PicturesToolTest, ACopyOfNoSizeIsRefused)
{
    for (const char* scale : {"0", "-1", "100"})
    {
        SCOPED_TRACE(scale);
        EXPECT_EQ(Draw(std::string("<pictures><picture path='a.png' width='10' height='8'>") + SHAPES + "<copy path='b.png' scale='" +
                       scale + "'/></picture></pictures>"),
                  1);
        EXPECT_TRUE(fs::exists(folder / "out" / "a.png"));
        EXPECT_FALSE(fs::exists(folder / "out" / "b.png"));
    }
}
} // namespace
