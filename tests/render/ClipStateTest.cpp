#include "ConsoleCapture.h"
#include "RecordingRenderDevice.h"
#include "TestApplication.h"

#include "core/Config.h"
#include "core/Transform.h"
#include "render/QuadMesh.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "render/TextureInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace TVZ;

// The clip the renderer makes of a mask, as the device receives it (a 1024 x 768 output at
// scale 1: design (x, y) lands on the pixel centre (512 + x, 384 + y)).
namespace
{
CSpriteMesh Sprite(Vector position, Vector size, float rotation = 0.0f, uint32_t color = 0xFFFFFFFF)
{
    CSpriteMesh mesh;
    mesh.Allocate(4, 6);
    STransform transform;
    transform.position = position;
    transform.rotation = rotation;
    mesh.BuildSprite(0, 0, 1, 1, transform, size, color, nullptr, false, Vector(0, 0));
    return mesh;
}

// The view-quad form: corners exactly at the rectangle's edges (no half-pixel offset).
void DrawRectangle(CRender& render, float left, float top, float right, float bottom)
{
    static CQuadMesh quad;
    STransform transform;
    transform.position = Vector((left + right) * 0.5f, (top + bottom) * 0.5f);
    quad.Draw(render, nullptr, transform, right - left, bottom - top);
}

class ClipState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<RecordingRenderDevice>();
        m_Device = device.get();
        m_Render.Init(std::move(device));
        m_Quad = Sprite(Vector(0, 0), Vector(4, 4));
        m_Render.BeginFrame();
    }

    // The clip of a mask begun inside the clip in force.
    SClipState Mask(const std::function<void()>& draw)
    {
        m_Render.BeginClipMask();
        draw();
        m_Render.ApplyClipMask();
        return m_Render.GetClip();
    }

    SClipState Rectangle(float left, float top, float right, float bottom)
    {
        return Mask([&] { DrawRectangle(m_Render, left, top, right, bottom); });
    }

    // The clip a batch drawn now gets.
    SClipState DrawnClip()
    {
        m_Device->Reset();
        m_Render.AddMesh(nullptr, m_Quad);
        m_Render.Flush(true);
        EXPECT_EQ(m_Device->draws.size(), 1u);
        return m_Device->draws.empty() ? SClipState() : m_Device->draws.back().clip;
    }

    RecordingRenderDevice* m_Device = nullptr;
    CRender m_Render;
    CSpriteMesh m_Quad;
};

::testing::AssertionResult IsScissor(const SClipState& clip, int left, int top, int right, int bottom)
{
    if (clip.scissor && clip.maskCount == 0 && clip.left == left && clip.top == top && clip.right == right &&
        clip.bottom == bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scissor " << clip.scissor << " [" << clip.left << ", " << clip.right
                                         << ") x [" << clip.top << ", " << clip.bottom << "), masks "
                                         << clip.maskCount;
}

bool IsEmpty(const SClipState& clip)
{
    return clip.scissor && (clip.right <= clip.left || clip.bottom <= clip.top);
}
} // namespace

// The pixels whose centres the rectangle covers; a centre on the left or top edge is inside.
TEST_F(ClipState, AxisAlignedMaskIsTheScissorOfTheCoveredPixels)
{
    struct Case
    {
        const char* name;
        float left, top, right, bottom;
        int x0, y0, x1, y1;
    } cases[] = {
        {"edges on centres", -10, -4, 6, 8, 502, 380, 518, 392},
        {"edges between centres", -10.25f, -4.75f, 6.5f, 8.25f, 502, 380, 519, 393},
        {"edges just past centres", -9.99f, -3.99f, 6.01f, 8.01f, 503, 381, 519, 393},
        {"partly outside", -600, -400, -500, 0, 0, 0, 12, 384},
        {"one pixel", 0.5f, 0.5f, 1.5f, 1.5f, 513, 385, 514, 386},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(IsScissor(Rectangle(c.left, c.top, c.right, c.bottom), c.x0, c.y0, c.x1, c.y1)) << c.name;
        EXPECT_TRUE(IsScissor(DrawnClip(), c.x0, c.y0, c.x1, c.y1)) << c.name;
        m_Render.EndClipMask();
    }
}

TEST_F(ClipState, MaskThatCoversNoPixelCentreShowsNothing)
{
    for (const auto& r : std::vector<std::vector<float>>{{600, 0, 700, 10}, {0, 0, 0, 10}, {0.1f, 0, 0.9f, 10}})
    {
        EXPECT_TRUE(IsEmpty(Rectangle(r[0], r[1], r[2], r[3]))) << r[0] << " " << r[2];
        m_Render.EndClipMask();
    }
    // Nothing drawn between Begin and Apply: nothing shows.
    EXPECT_TRUE(IsEmpty(Mask([] {})));
}

// The window's aspect is the design's: the view's mask covers the output and no clip is set.
TEST_F(ClipState, MaskOverTheWholeOutputSetsNoClip)
{
    for (const auto& r : std::vector<std::vector<float>>{{-512, -384, 512, 384}, {-600, -400, 600, 400}})
    {
        EXPECT_TRUE(Rectangle(r[0], r[1], r[2], r[3]).IsOff());
        EXPECT_TRUE(DrawnClip().IsOff());
        m_Render.EndClipMask();
    }
    EXPECT_EQ(m_Device->clipChanges, 0);
}

// A rotated quad becomes a mask: its corners map to the corners of the unit square, and the
// scissor is the rectangle of pixels around it.
TEST_F(ClipState, RotatedMaskMapsItsCornersToTheUnitSquare)
{
    const CSpriteMesh mask = Sprite(Vector(10, -5), Vector(40, 20), 0.5f);
    const SClipState clip = Mask([&] { m_Render.AddMesh(nullptr, mask); });
    ASSERT_EQ(clip.maskCount, 1);
    ASSERT_TRUE(clip.scissor);
    const float expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 4; ++i)
    {
        // Output pixels from the top-left corner (centres at + 0.5), with the projection's nudge.
        const SVertex& v = mask.GetVertices()[i];
        const double x = 512.5 + v.x;
        const double y = 384.5 + v.y - 1.0 / 256;
        const float* m = clip.masks[0];
        EXPECT_NEAR(m[0] * x + m[1] * y + m[2], expected[i][0], 1e-4) << "corner " << i;
        EXPECT_NEAR(m[3] * x + m[4] * y + m[5], expected[i][1], 1e-4) << "corner " << i;
        minX = std::min(minX, static_cast<float>(x));
        maxX = std::max(maxX, static_cast<float>(x));
        minY = std::min(minY, static_cast<float>(y));
        maxY = std::max(maxY, static_cast<float>(y));
    }
    EXPECT_EQ(clip.left, static_cast<int>(std::floor(minX)));
    EXPECT_EQ(clip.right, static_cast<int>(std::ceil(maxX)));
    EXPECT_EQ(clip.top, static_cast<int>(std::floor(minY)));
    EXPECT_EQ(clip.bottom, static_cast<int>(std::ceil(maxY)));
    EXPECT_EQ(DrawnClip().maskCount, 1);

    // The masked drawing lasts only while the clip does.
    m_Render.EndClipMask();
    EXPECT_TRUE(DrawnClip().IsOff());
}

TEST_F(ClipState, NestedClipsIntersectAndEndRemovesThemAll)
{
    Rectangle(-100, -50, 100, 50);
    EXPECT_TRUE(IsScissor(Rectangle(50, 0, 300, 200), 562, 384, 612, 434));

    // A rotated mask across its top-left corner: its rectangle cut to the clip around it, and its mask.
    const CSpriteMesh rotated = Sprite(Vector(40, -5), Vector(30, 10), 0.3f);
    SClipState clip = Mask([&] { m_Render.AddMesh(nullptr, rotated); });
    EXPECT_EQ(clip.maskCount, 1);
    EXPECT_EQ(clip.left, 562);
    EXPECT_EQ(clip.top, 384);
    EXPECT_GT(clip.right, 562);
    EXPECT_LT(clip.right, 612);
    EXPECT_GT(clip.bottom, 384);
    EXPECT_LT(clip.bottom, 434);

    // A second rotated mask inside the first: both are tested.
    const CSpriteMesh other = Sprite(Vector(45, 12), Vector(10, 30), -0.7f);
    const SClipState inner = Mask([&] { m_Render.AddMesh(nullptr, other); });
    ASSERT_EQ(inner.maskCount, 2);
    EXPECT_TRUE(std::equal(clip.masks[0], clip.masks[0] + 6, inner.masks[1]));
    EXPECT_EQ(DrawnClip(), inner);

    m_Render.EndClipMask();
    EXPECT_TRUE(DrawnClip().IsOff());
    // After the end, a new clip is not cut to the old ones.
    EXPECT_TRUE(IsScissor(Rectangle(-300, -200, -150, -100), 212, 184, 362, 284));
    m_Render.EndClipMask();
}

// More than four rotated masks inside each other: the outermost are dropped, with one error.
TEST_F(ClipState, TooManyRotatedMasksKeepTheInnermost)
{
    ConsoleCapture console;
    std::vector<CSpriteMesh> masks;
    for (int i = 0; i < 6; ++i)
        masks.push_back(Sprite(Vector(i, 0), Vector(50, 50), 0.1f * (i + 1)));
    SClipState clip;
    for (const CSpriteMesh& mask : masks)
        clip = Mask([&] { m_Render.AddMesh(nullptr, mask); });
    EXPECT_EQ(clip.maskCount, SClipState::MAX_MASKS);
    int errors = 0;
    for (const std::string& line : console.Lines())
        errors += line.rfind("ERROR: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

// Apply with no mask begun: the last clip of the frame again; before any, nothing shows.
TEST_F(ClipState, ApplyWithoutAMaskReappliesTheLastOne)
{
    m_Render.ApplyClipMask();
    EXPECT_TRUE(IsEmpty(DrawnClip()));
    m_Render.EndClipMask();
    Rectangle(-10, -4, 6, 8);
    m_Render.EndClipMask();
    EXPECT_TRUE(DrawnClip().IsOff());
    m_Render.ApplyClipMask();
    EXPECT_TRUE(IsScissor(DrawnClip(), 502, 380, 518, 392));
    // A new frame starts without clips.
    m_Render.EndFrame();
    m_Render.BeginFrame();
    EXPECT_TRUE(DrawnClip().IsOff());
}

// What is drawn for the mask is not drawn: no batch, no draw call, whatever its texture.
TEST_F(ClipState, MaskDrawsNothing)
{
    STextureInfo texture;
    texture.width = texture.height = 1;
    texture.pixels.assign(4, 255);
    m_Render.AddMesh(&texture, m_Quad);
    m_Render.BeginClipMask();
    DrawRectangle(m_Render, -10, -10, 10, 10);
    m_Render.ApplyClipMask();
    m_Render.AddMesh(&texture, m_Quad);
    m_Render.EndClipMask();
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 2u);
    EXPECT_TRUE(m_Device->draws[0].clip.IsOff());
    EXPECT_TRUE(m_Device->draws[1].clip.scissor);
    EXPECT_EQ(m_Render.GetDrawCalls(), 2);
    EXPECT_EQ(m_Render.GetFrameTriangles(), 4);
}

// A mask of several meshes (or of a shape other than a quad) is cut to the rectangle around
// them, with one error for the renderer's life.
TEST_F(ClipState, MaskOfSeveralMeshesIsTheRectangleAroundThem)
{
    ConsoleCapture console;
    for (int frame = 0; frame < 2; ++frame)
    {
        const SClipState clip = Mask([&] {
            DrawRectangle(m_Render, -10, -4, 0, 0);
            DrawRectangle(m_Render, 20, 10, 30, 20);
        });
        EXPECT_TRUE(IsScissor(clip, 502, 380, 542, 404));
        m_Render.EndClipMask();
    }
    CSpriteMesh triangle;
    triangle.Allocate(3, 3);
    const float points[3][2] = {{0, 0}, {10, 0}, {0, 10}};
    for (int i = 0; i < 3; ++i)
    {
        triangle.GetVertices()[i].x = points[i][0];
        triangle.GetVertices()[i].y = points[i][1];
        triangle.GetIndices()[i] = static_cast<uint16_t>(i);
    }
    EXPECT_TRUE(IsScissor(Mask([&] { m_Render.AddMesh(nullptr, triangle); }), 512, 384, 522, 394));
    int errors = 0;
    for (const std::string& line : console.Lines())
        errors += line.rfind("ERROR: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

// Batches whose vertices are all opaque white are marked so: the device may show the texture
// unchanged.
TEST_F(ClipState, BatchesOfOpaqueWhiteVerticesAreMarked)
{
    STextureInfo a, b;
    for (STextureInfo* t : {&a, &b})
    {
        t->width = t->height = 1;
        t->pixels.assign(4, 255);
    }
    const CSpriteMesh white = Sprite(Vector(0, 0), Vector(4, 4));
    const CSpriteMesh faded = Sprite(Vector(0, 0), Vector(4, 4), 0.0f, 0x80FFFFFF);
    CSpriteMesh oneCorner = white;
    oneCorner.GetVertices()[3].color = 0xFFFFFFFE;
    m_Render.AddMesh(&a, white);
    m_Render.AddMesh(&a, white);
    m_Render.AddMesh(&b, white);
    m_Render.AddMesh(&b, faded);
    m_Render.AddMesh(&a, oneCorner);
    m_Render.AddMesh(&b, white);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 4u);
    const bool expected[4] = {true, false, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_Device->draws[i].opaqueWhite, expected[i]) << "batch " << i;
}

// The renderer reads the cheats flag, the draw limit and the render-change handler from what its
// owner hands it, not from the application object.
TEST(RenderSettings, ComeFromTheOwner)
{
    TestApplication app; // published as the application object, with cheats and a limit of 0
    app.App().m_Config.SetBool("cheats", true);
    app.App().SetDebugDrawLimit(0);

    CConfig config;
    int limit = -1;
    std::vector<int> changes;
    auto device = std::make_unique<RecordingRenderDevice>();
    RecordingRenderDevice* record = device.get();
    CRender render;
    render.SetRenderChangeHandler([&](RenderChangeType type) {
        changes.push_back(type);
        if (type == RENDER_CHANGE_AFTER_RESET)
        {
            EXPECT_EQ(render.GetRenderMode(), -1);
        }
    });
    render.Init(std::move(device));
    EXPECT_EQ(changes, (std::vector<int>{0, 1}));
    EXPECT_FALSE(render.GetDebugFlag());

    STextureInfo a, b;
    for (STextureInfo* t : {&a, &b})
    {
        t->width = t->height = 1;
        t->pixels.assign(4, 255);
    }
    const CSpriteMesh quad = Sprite(Vector(0, 0), Vector(4, 4));
    auto drawnBatches = [&] {
        record->Reset();
        render.BeginFrame();
        for (STextureInfo* t : {&a, &b, &a})
            render.AddMesh(t, quad);
        render.EndFrame();
        return record->draws.size();
    };
    EXPECT_EQ(drawnBatches(), 3u); // the application's cheats and limit do not reach it

    render.SetConfig(&config);
    render.SetDebugDrawLimitSource([&] { return limit; });
    struct
    {
        bool cheats;
        int limit;
        size_t drawn;
    } cases[] = {{true, 1, 1}, {true, -1, 3}, {false, 1, 3}, {true, 0, 0}};
    for (const auto& c : cases)
    {
        config.SetBool("cheats", c.cheats);
        limit = c.limit;
        changes.clear();
        render.CreateDevice(); // the flag is read after each device creation
        EXPECT_EQ(changes, (std::vector<int>{0, 1}));
        EXPECT_EQ(render.GetDebugFlag(), c.cheats);
        EXPECT_EQ(drawnBatches(), c.drawn) << "cheats " << c.cheats << " limit " << c.limit;
    }
}
