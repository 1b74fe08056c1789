/*
 * Checks how the screen is fitted to the design size and how the data folder is found at start.
 * The viewport tests feed an output size to FitViewport and read back scale, fitted size, view
 * size and offsets. The folder tests build a small program tree in a temporary folder, call Init
 * with the path of a program inside it and compare the folder chosen, so the result depends on
 * which Resources folders exist at that moment.
 */
#include "TestApplication.h"

#include "core/StringUtils.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace TVZ;
namespace fs = std::filesystem;

namespace
{
void ExpectVector(const Vector& v, float x, float y, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
}
} // namespace

TEST(FitViewport, OutputsOfEveryShape)
{
    // The offset is half of the fitted size minus the output. For 1920 x 1080 the scale is 1080 /
    // 768 = 1.40625, the fitted width 1024 * 1.40625 = 1440, the offset (1440 - 1920) / 2 = -240
    // and the view width 1920 / 1.40625 = 1365.33.
    const struct
    {
        float ox, oy;
        float sx, sy;           // scale
        float fw, fh;           // scaled design size
        float vw, vh;           // view size
        float offX, offY;
    } cases[] = {
        {1366, 768, 1, 1, 1024, 768, 1366, 768, -171, 0},                // wider than the design: more to see
        {1024, 768, 1, 1, 1024, 768, 1024, 768, 0, 0},                   // the design itself
        {800, 600, 0.78125f, 0.78125f, 800, 600, 1024, 768, 0, 0},       // 4:3 smaller
        {1280, 1024, 1.25f, 1.3333334f, 1280, 1024, 1024, 768, 0, 0},    // exactly 1.25: unequal scales
        {640, 600, 0.625f, 0.625f, 640, 480, 1024, 768, 0, -60},         // narrower than 4:3: letter-boxed
        {1920, 1080, 1.40625f, 1.40625f, 1440, 1080, 1365.3334f, 768, -240, 0},
        {768, 1024, 0.75f, 0.75f, 768, 576, 1024, 768, 0, -224},         // portrait
        {0, 0, 1, 1, 1024, 768, 1024, 768, 0, 0},                        // no screen: the design at scale 1
    };
    for (const auto& c : cases)
    {
        TestApplication test;
        CSystemInfo& info = test.App().m_SystemInfo;
        // Arbitrary start values show that the argument is an output and is overwritten.
        Vector design(1.0f, 2.0f);
        info.FitViewport(Vector(c.ox, c.oy), design);
        SCOPED_TRACE(testing::Message() << c.ox << " x " << c.oy);
        ExpectVector(design, 1024, 768, "design written back");
        ExpectVector(info.m_OutputSize, c.ox, c.oy, "output");
        ExpectVector(info.GetViewScale(), c.sx, c.sy, "scale");
        ExpectVector(info.GetFittedSize(), c.fw, c.fh, "scaled design");
        ExpectVector(info.GetScreenSize(), c.vw, c.vh, "view");
        EXPECT_NEAR(info.m_OffsetX, c.offX, 1e-3f);
        EXPECT_NEAR(info.m_OffsetY, c.offY, 1e-3f);
    }
}

TEST(FitViewport, FollowsTheDesignSize)
{
    TestApplication test;
    // With the default design of 1024 x 768 the same output has an offset of -171; a design as
    // wide as the output leaves none.
    test.App().m_DesignSize = Vector(1366.0f, 768.0f);
    Vector design;
    test.App().m_SystemInfo.FitViewport(Vector(1366.0f, 768.0f), design);
    ExpectVector(design, 1366, 768, "design");
    ExpectVector(test.App().m_SystemInfo.GetScreenSize(), 1366, 768, "view");
    EXPECT_EQ(test.App().m_SystemInfo.m_OffsetX, 0.0f);
}

namespace
{
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array is needed, since mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/tvz_data_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        fs::create_directories(m_Root + "/build/bin");
    }
    void TearDown() override { fs::remove_all(m_Root); }

    std::wstring DataFolder(bool debugger)
    {
        CSystemInfo info;
        // A language left from before, which Init has to clear.
        info.m_Language = "de";
        // No program file is created; its path is enough to find the folders.
        info.Init(Utf8ToWide(m_Root + "/build/bin/stonewake"), debugger);
        EXPECT_TRUE(info.m_Language.empty());
        return info.GetDataFolder();
    }
    std::wstring W(const std::string& s) const { return Utf8ToWide(m_Root + s); }

    std::string m_Root;
};
} // namespace

TEST_F(DataFolderTest, ResourcesBesideTheProgramComeFirst)
{
    fs::create_directories(m_Root + "/build/bin/Resources");
    fs::create_directories(m_Root + "/Resources");
    EXPECT_EQ(DataFolder(false), W("/build/bin/Resources/"));
}

TEST_F(DataFolderTest, WithoutThemTheFolderTwoLevelsUpIsTakenUntested)
{
    // The path is returned although no such folder exists yet, and creating it does not change the
    // answer.
    EXPECT_EQ(DataFolder(false), W("/build/bin/../../Resources/"));
    fs::create_directories(m_Root + "/Resources");
    EXPECT_EQ(DataFolder(false), W("/build/bin/../../Resources/"));
}

TEST_F(DataFolderTest, DebuggerTriesTheFolderTwoLevelsUpFirst)
{
    fs::create_directories(m_Root + "/build/bin/Resources");
    // Here the folder two levels up is tested for existence: while it is missing, the one beside
    // the program is used.
    EXPECT_EQ(DataFolder(true), W("/build/bin/Resources/"));
    fs::create_directories(m_Root + "/Resources");
    EXPECT_EQ(DataFolder(true), W("/build/bin/../../Resources/"));
}
