#include "TestApplication.h"

#include <gtest/gtest.h>

using namespace TVZ;

namespace
{
struct SPoint
{
    int x, y;
    float dx, dy;
};

// Fits the view to an output as the application's Run does (the design size goes into the current size).
void FitTo(TestApplication& test, float width, float height)
{
    test.App().m_SystemInfo.FitViewport(Vector(width, height), test.App().m_CurrentSize);
}

void ExpectMapping(TestApplication& test, const SPoint& p)
{
    test.App().m_InputState.SetMousePosition(p.x, p.y, true);
    const Vector& m = test.App().m_InputState.m_MousePosition;
    EXPECT_NEAR(m.x, p.dx, 1e-3f) << "pixel " << p.x << ", " << p.y;
    EXPECT_NEAR(m.y, p.dy, 1e-3f) << "pixel " << p.x << ", " << p.y;
    EXPECT_EQ(m.z, 0.0f);
}
} // namespace

TEST(PointerMapping, WindowPixelsBecomeCentreOriginDesignPositions)
{
    const struct
    {
        float width, height;
        std::vector<SPoint> points;
    } cases[] = {
        {1366, 768, {{683, 384, 0, 0}, {0, 0, -683, -384}, {1366, 768, 683, 384}, {854, 192, 171, -192}}},
        {1024, 768, {{512, 384, 0, 0}, {0, 0, -512, -384}, {1024, 768, 512, 384}}},
        {800, 600, {{400, 300, 0, 0}, {0, 0, -512, -384}, {800, 600, 512, 384}}},
        {1280, 1024, {{640, 512, 0, 0}, {0, 0, -512, -384}, {1280, 1024, 512, 384}, {960, 256, 256, -192}}},
        // letter-boxed: pointers on the bars above and below clamp to the view's edge in y only
        {640, 600, {{320, 300, 0, 0}, {320, 60, 0, -384}, {0, 0, -512, -384}, {640, 599, 512, 384}, {320, 10, 0, -384}}},
        // x is never clamped, even outside the window
        {1366, 768, {{-100, 384, -783, 0}, {1500, -50, 817, -384}}},
    };
    for (const auto& c : cases)
    {
        TestApplication test;
        FitTo(test, c.width, c.height);
        for (const SPoint& p : c.points)
            ExpectMapping(test, p);
    }
}

TEST(PointerMapping, WithoutConversionThePixelIsKept)
{
    TestApplication test;
    test.App().m_InputState.SetMousePosition(12, -7, false);
    EXPECT_EQ(test.App().m_InputState.m_MousePosition.x, 12.0f);
    EXPECT_EQ(test.App().m_InputState.m_MousePosition.y, -7.0f);
}

TEST(PointerMapping, StaysRightAfterSwitchingBetweenWindowAndFullScreen)
{
    // The profiles switch the window mode at every start; the pointer must still map to the
    // design (the window's right edge is the view's right edge, not 1366/1024 beyond it).
    TestApplication test;
    test.SetScreen(1920, 1080);
    test.App().SetFullscreen(false);
    ExpectMapping(test, {683, 384, 0, 0});
    ExpectMapping(test, {1366, 384, 683, 0});
    test.App().SetFullscreen(true);
    ExpectMapping(test, {960, 540, 0, 0});
    ExpectMapping(test, {1920, 0, 682.6667f, -384});
    test.App().SetFullscreen(false);
    ExpectMapping(test, {1366, 768, 683, 384});
}

TEST(InputState, TypedCharacterIsExactlyOneCharacter)
{
    CInputState input;
    input.SetTypedChar(L'ж');
    EXPECT_EQ(input.m_TypedChar, L"ж");
    input.SetTypedChar(0);
    EXPECT_EQ(input.m_TypedChar.size(), 1u);
    EXPECT_EQ(input.m_TypedChar[0], L'\0');
}

TEST(InputState, KeyFlagsOnlyFor0To255)
{
    CInputState input;
    input.m_Keys[0x10] = true;
    EXPECT_TRUE(input.IsKeyDown(0x10));
    EXPECT_FALSE(input.IsKeyDown(0x11));
    EXPECT_FALSE(input.IsKeyDown(256));
    EXPECT_FALSE(input.IsKeyDown(-1));
}
