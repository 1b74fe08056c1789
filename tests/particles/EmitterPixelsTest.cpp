/*
 * Draws two emitters through a real OpenGL window and reads the pixels back to compare additive
 * with normal blending. SetUp needs the open window before the render can start, and shares the
 * render with the widgets until TearDown. The test lays down a grey background, draws both
 * emitters over it in one frame and samples points inside and beside the particles.
 */
#include "GLTestWindow.h"
#include "ParticleFixture.h"
#include "core/Transform.h"
#include "render/BlendMode.h"
#include "render/Render.h"
#include "ui/WidgetServices.h"
#include "render/SpriteMesh.h"

#include <cstdlib>
#include <vector>

namespace
{
class EmitterPixelsTest : public ParticleTest
{
protected:
    static constexpr int W = 64;
    static constexpr int H = 64;

    void SetUp() override
    {
        ParticleTest::SetUp();
        // A failed ASSERT in SetUp makes googletest skip the test body, so nothing is drawn
        // without a window.
        ASSERT_TRUE(m_Window.IsOpen());
        render.Init();
        ASSERT_NE(render.GetDevice(), nullptr);
        TVZ::tarvel::ui::CWidgetServices::SetRender(&render);
    }
    void TearDown() override
    {
        TVZ::tarvel::ui::CWidgetServices::SetRender(nullptr);
        ParticleTest::TearDown();
    }

    void FillBackground(uint32_t color)
    {
        TVZ::CSpriteMesh mesh;
        mesh.Allocate(4, 6);
        TVZ::STransform transform;
        // The scene's origin is the middle of the window, so a quad covering all of it starts at
        // (-32, -32).
        transform.position = TVZ::Vector(-W / 2.0f, -H / 2.0f);
        mesh.BuildSprite(0, 0, 1, 1, transform, TVZ::Vector(W, H), color, nullptr, false, TVZ::Vector());
        render.SetBlendMode(BLEND_NORMAL);
        render.AddMesh(nullptr, mesh);
    }

    RGB At(const std::vector<uint8_t>& rgb, int x, int y) const
    {
        // Rows follow each other with three bytes a pixel: (48, 32) starts at (32 x 64 + 48) x 3 =
        // 6288.
        const size_t i = (static_cast<size_t>(y) * W + x) * 3;
        return RGB{rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    // Declared before the render so that it is created first and destroyed last, as the render
    // needs its OpenGL context.
    GLTestWindow m_Window{W, H};
    TVZ::CRender render;
};

bool Near(const RGB& a, const RGB& b)
{
    // Two steps of tolerance per channel leave room for rounding in the blending.
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}
} // namespace

TEST_F(EmitterPixelsTest, AdditiveParticlesAddUpOverTheBackground)
{
    // Start, middle and end colours are equal, so the result does not depend on the particles'
    // age.
    const std::string colors = "<start r=\"100\" g=\"50\" b=\"20\" a=\"255\"/><mid r=\"100\" g=\"50\" b=\"20\" "
                               "a=\"255\"/><end r=\"100\" g=\"50\" b=\"20\" a=\"255\"/>";
    std::string plain = ParticleFile("count=\"2\"", "", "time=\"10\" max_time=\"10\"", "0", colors);
    plain = TVZ::ReplaceString(plain, "sizex=\"4\" maxsizex=\"4\" sizey=\"8\" maxsizey=\"8\" sizez=\"2\" maxsizez=\"2\"",
                               "sizex=\"10\" maxsizex=\"10\" sizey=\"10\" maxsizey=\"10\" sizez=\"10\" maxsizez=\"10\"",
                               false);
    Write("plain.xml", plain);
    Write("add.xml", TVZ::ReplaceString(plain, "additive=\"false\"", "additive=\"true\"", false));

    TVZ::tarvel::particles::CEmmiterWidget normal;
    normal.Init();
    ApplyLayout("path=\"add.xml\" x=\"16\" y=\"0\"");
    pugi::xml_document document;
    document.load_string("<object type=\"particle\" path=\"plain.xml\" x=\"-16\" y=\"0\"/>");
    normal.ApplyXml(document.document_element());
    // Two particles on the same spot of each emitter.
    emitter.Shoot(2);
    normal.Shoot(2);

    render.BeginFrame();
    // The background is 0x3C = 60 in each channel and must come first, since the additive
    // particles add to what is already there.
    FillBackground(0xFF3C3C3C);
    emitter.Draw();
    normal.Draw();
    render.Flush(true);
    std::vector<uint8_t> rgb(static_cast<size_t>(W) * H * 3);
    ASSERT_TRUE(render.ReadPixels(0, 0, W, H, rgb.data()));

    struct SCase
    {
        int x, y;
        RGB expected;
    } cases[] = {
        {32 + 16, 32, {255, 160, 100}}, // 60 + 2 x (100, 50, 20), red saturated
        {32 - 16, 32, {100, 50, 20}},   // normal blending: the particle's colour
        {32, 32, {60, 60, 60}},         // between them: the background
        {32 + 16, 32 + 8, {60, 60, 60}},
    };
    for (const SCase& c : cases)
        EXPECT_TRUE(Near(At(rgb, c.x, c.y), c.expected))
            << "at " << c.x << ", " << c.y << ": " << int(At(rgb, c.x, c.y).r) << " " << int(At(rgb, c.x, c.y).g)
            << " " << int(At(rgb, c.x, c.y).b);
}
