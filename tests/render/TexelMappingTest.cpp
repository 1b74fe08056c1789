// What the renderer tells the device about a batch so that it can draw it cheaply: whether every
// quad shows its texels one to one on the pixels (point sampling then shows what linear
// filtering shows), whether every vertex colour is opaque, and about how many pixels it covers.
#include "RecordingRenderDevice.h"

#include "core/SystemInfo.h"
#include "core/Transform.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "render/TextureInfo.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TVZ;

namespace
{
class TexelMapping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<RecordingRenderDevice>(1024, 768);
        m_Device = device.get();
        m_Render.Init(std::move(device));
        m_Texture.width = 64;
        m_Texture.height = 32;
        m_Texture.size = Vector(64, 32);
        m_Texture.pixels.assign(64 * 32 * 4, 255);
    }

    struct SQuad
    {
        float x = 0.0f, y = 0.0f;       // design position of the top-left corner
        float w = 64.0f, h = 32.0f;     // size in design units
        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
        float scaleX = 1.0f, scaleY = 1.0f;
        float rotation = 0.0f;
        float warp = 0.0f;              // moves the top corners sideways (a swaying picture)
        uint32_t color = 0xFFFFFFFFu;
    };

    // The batch the quads make, one after the other, on the texture (or none).
    RecordedDraw Draw(std::initializer_list<SQuad> quads, STextureInfo* texture)
    {
        m_Device->Reset();
        m_Render.BeginFrame();
        for (const SQuad& q : quads)
        {
            CSpriteMesh mesh;
            mesh.Allocate(4, 6);
            mesh.m_CornerOffsets[0] = Vector(q.warp, 0.0f);
            mesh.m_CornerOffsets[1] = Vector(q.warp, 0.0f);
            STransform transform;
            transform.position = Vector(q.x, q.y);
            transform.scale = Vector(q.scaleX, q.scaleY, 1.0f);
            transform.rotation = q.rotation;
            mesh.BuildSprite(q.u0, q.v0, q.u1, q.v1, transform, Vector(q.w, q.h), q.color, texture, false, Vector(0, 0));
            m_Render.AddMesh(texture, mesh);
        }
        m_Render.EndFrame();
        EXPECT_EQ(m_Device->draws.size(), 1u);
        return m_Device->draws.empty() ? RecordedDraw() : m_Device->draws[0];
    }

    RecordingRenderDevice* m_Device = nullptr;
    CRender m_Render;
    STextureInfo m_Texture;
};
} // namespace

TEST_F(TexelMapping, OneTexelToAPixelOnWholePixelsOnly)
{
    struct Case
    {
        const char* name;
        SQuad quad;
        bool exact;
    } cases[] = {
        {"at its size on a whole design unit", {}, true},
        {"anywhere on whole units", {.x = -301.0f, .y = 117.0f}, true},
        {"half a pixel off", {.x = 10.5f}, false},
        {"a tenth of a pixel down", {.y = 0.1f}, false},
        {"a 300th of a pixel off, too little to tell", {.x = 1.0f / 300.0f}, true},
        {"shown smaller", {.w = 48.0f, .h = 24.0f}, false},
        {"shown larger", {.w = 128.0f}, false},
        {"mirrored", {.x = 64.0f, .scaleX = -1.0f}, true},
        {"upside down", {.y = 32.0f, .scaleY = -1.0f}, true},
        {"a quarter turn", {.rotation = 1.5707964f}, false},
        {"its top swaying", {.warp = 0.4f}, false},
        {"a frame of an atlas", {.w = 16.0f, .h = 16.0f, .u0 = 0.25f, .v0 = 0.5f, .u1 = 0.5f, .v1 = 1.0f}, true},
        {"a frame between texels", {.w = 16.0f, .h = 16.0f, .u0 = 0.26f, .v0 = 0.5f, .u1 = 0.51f, .v1 = 1.0f}, false},
        {"tinted and see-through", {.color = 0x80FF0000u}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw({c.quad}, &m_Texture).pixelExact, c.exact) << c.name;
}

TEST_F(TexelMapping, OneQuadOffTheGridMakesTheWholeBatchFiltered)
{
    EXPECT_TRUE(Draw({SQuad{}, SQuad{.x = 100.0f}}, &m_Texture).pixelExact);
    EXPECT_FALSE(Draw({SQuad{}, SQuad{.x = 100.25f}, SQuad{.x = 200.0f}}, &m_Texture).pixelExact);
    // Untextured quads look the same however they are sampled.
    EXPECT_TRUE(Draw({SQuad{.x = 0.3f, .w = 7.5f, .rotation = 0.4f}}, nullptr).pixelExact);
}

TEST_F(TexelMapping, TheOutputsScaleCountsInTheMapping)
{
    // A 1280 x 960 output shows the 1024 x 768 design at 1.25: a picture at its size is magnified.
    CSystemInfo info;
    Vector design;
    info.FitViewport(Vector(1280.0f, 960.0f), design);
    m_Render.SetSystemInfo(&info);
    m_Render.Init(std::make_unique<RecordingRenderDevice>(1280, 960));
    m_Device = static_cast<RecordingRenderDevice*>(m_Render.GetDevice());
    EXPECT_FALSE(Draw({SQuad{}}, &m_Texture).pixelExact);
    // Drawn at 0.8 of its size, 64 texels cover 64 pixels; they sit on whole pixels where the
    // corner lands on one: -0.1 + the sprite's half unit is 0.4 units, half a pixel.
    EXPECT_FALSE(Draw({SQuad{.w = 51.2f, .h = 25.6f}}, &m_Texture).pixelExact);
    EXPECT_TRUE(Draw({SQuad{.x = -0.1f, .y = -0.1f, .w = 51.2f, .h = 25.6f}}, &m_Texture).pixelExact);
    m_Render.SetSystemInfo(nullptr);
}

TEST_F(TexelMapping, OpaqueColoursAndCoveredPixels)
{
    const RecordedDraw opaque = Draw({SQuad{.w = 10.0f, .h = 20.0f, .color = 0xFF123456u}, SQuad{.w = 5.0f, .h = 4.0f}}, &m_Texture);
    EXPECT_TRUE(opaque.opaqueColors);
    EXPECT_FALSE(opaque.opaqueWhite);
    EXPECT_EQ(opaque.pixels, 220);
    EXPECT_FALSE(Draw({SQuad{}, SQuad{.color = 0xFEFFFFFFu}}, &m_Texture).opaqueColors);
    // A turned quad covers its own area, not the rectangle around it.
    EXPECT_NEAR(Draw({SQuad{.w = 30.0f, .h = 10.0f, .rotation = 0.7f}}, nullptr).pixels, 300, 1);
}
