#include "RenderTestHelpers.h"

#include "core/Color.h"
#include "platform/RenderDevice.h"

namespace
{
class RenderPixels : public ::testing::Test
{
protected:
    static constexpr int W = 64;
    static constexpr int H = 64;

    void SetUp() override
    {
        ASSERT_TRUE(m_Window.IsOpen());
        m_Render.Init();
        ASSERT_NE(m_Render.GetDevice(), nullptr);
    }

    GLTestWindow m_Window{W, H};
    CRender m_Render;
};
} // namespace

// Design (0, 0) is the output's centre; a sprite's first pixel is one to the right of and one
// below its design corner, as under the original's projection.
TEST_F(RenderPixels, UntexturedQuadCoversItsPixels)
{
    m_Render.BeginFrame();
    DrawQuad(m_Render, nullptr, -10, -5, 20, 10, 0xFF20C040);
    const PixelImage image = ReadBack(m_Render, W, H);
    const RGB green{0x20, 0xC0, 0x40};
    const RGB black{0, 0, 0};
    struct Case
    {
        int x, y;
        RGB expected;
    } cases[] = {
        {32 - 10 + 1, 32 - 5 + 1, green}, {32 + 10, 32 + 5, green}, {32 - 10, 32, black},
        {32 + 10 + 1, 32, black},         {32, 32 - 5, black},      {32, 32 + 5 + 1, black},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(image.At(c.x, c.y), c.expected)) << "at " << c.x << ", " << c.y;
}

TEST_F(RenderPixels, BlendModesOverABackground)
{
    const RGB background{64, 128, 192};
    const int src[3] = {200, 100, 50};
    const float a = 128.0f / 255.0f;
    auto expect = [&](int mode) {
        RGB out;
        uint8_t* channels[3] = {&out.r, &out.g, &out.b};
        const int dst[3] = {background.r, background.g, background.b};
        for (int i = 0; i < 3; ++i)
        {
            const float s = src[i] / 255.0f;
            const float d = dst[i] / 255.0f;
            float r = 0;
            switch (mode)
            {
            case 0: r = s * a + d; break;
            case 1: r = s * (1 - d) + d; break;
            case 2: r = s * d + d; break;
            case 3: r = s * a + d * (1 - a); break;
            }
            *channels[i] = static_cast<uint8_t>(std::lround(std::min(r, 1.0f) * 255.0f));
        }
        return out;
    };

    m_Render.BeginFrame();
    m_Render.SetBlendMode(BLEND_NORMAL);
    DrawQuad(m_Render, nullptr, -32, -32, 64, 64, 0xFF4080C0);
    for (int mode = 0; mode < 4; ++mode)
    {
        m_Render.SetBlendMode(mode);
        DrawQuad(m_Render, nullptr, -30 + mode * 14, -10, 10, 20, 0x80C86432);
    }
    m_Render.SetBlendMode(BLEND_NORMAL);
    const PixelImage image = ReadBack(m_Render, W, H);
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_TRUE(Near(image.At(32 - 30 + mode * 14 + 5, 32), expect(mode))) << "blend mode " << mode;
    EXPECT_TRUE(Near(image.At(32 - 30 + 12, 32), background));
}
