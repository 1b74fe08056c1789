#include "RenderTestHelpers.h"

#include "core/SystemInfo.h"
#include "platform/gl/GLRenderDevice.h"

#include <memory>
#include <string>

// Clips read back: what a clip lets through must be exactly the pixels the mask quad itself
// covers when drawn, as a stencil written with that quad gave.
namespace
{
constexpr int W = 64;
constexpr int H = 64;
const RGB kWhite{255, 255, 255};
const RGB kBlack{0, 0, 0};

// A quad mesh with its corners given directly (top-left, top-right, bottom-left, bottom-right),
// indices 0 1 2 3 2 1 as every sprite has them.
CSpriteMesh QuadOf(Vector topLeft, Vector topRight, Vector bottomLeft)
{
    CSpriteMesh mesh;
    mesh.Allocate(4, 6);
    const Vector bottomRight(topRight.x + bottomLeft.x - topLeft.x, topRight.y + bottomLeft.y - topLeft.y);
    const Vector corners[4] = {topLeft, topRight, bottomLeft, bottomRight};
    SVertex* v = mesh.GetVertices();
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].color = 0xFFFFFFFF;
    }
    const uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
    std::copy(quad, quad + 6, mesh.GetIndices());
    return mesh;
}

CSpriteMesh Rectangle(float left, float top, float right, float bottom)
{
    return QuadOf(Vector(left, top), Vector(right, top), Vector(left, bottom));
}

class ClipPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Window.IsOpen());
        m_Render.Init();
        ASSERT_NE(m_Render.GetDevice(), nullptr);
    }

    // White over everything, clipped by the masks given, each begun inside the one before.
    PixelImage Clipped(std::initializer_list<const CSpriteMesh*> masks)
    {
        m_Render.BeginFrame();
        for (const CSpriteMesh* mask : masks)
        {
            m_Render.BeginClipMask();
            m_Render.AddMesh(nullptr, *mask);
            m_Render.ApplyClipMask();
        }
        DrawQuad(m_Render, nullptr, -100, -100, 200, 200, 0xFFFFFFFF);
        PixelImage image = ReadBack(m_Render, W, H);
        m_Render.EndClipMask();
        m_Render.EndFrame();
        return image;
    }

    // The mask quad itself drawn in white, unclipped.
    PixelImage Drawn(const CSpriteMesh& mask)
    {
        m_Render.BeginFrame();
        m_Render.AddMesh(nullptr, mask);
        PixelImage image = ReadBack(m_Render, W, H);
        m_Render.EndFrame();
        return image;
    }

    GLTestWindow m_Window{W, H};
    CRender m_Render;
};

int CountWhite(const PixelImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            count += image.At(x, y) == kWhite ? 1 : 0;
    return count;
}

// Pixels where the two images differ in being white, with the first few named.
::testing::AssertionResult SameWhitePixels(const PixelImage& actual, const PixelImage& expected)
{
    int differing = 0;
    std::string where;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if ((actual.At(x, y) == kWhite) != (expected.At(x, y) == kWhite) && differing++ < 8)
                where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ:" << where;
}
} // namespace

// At scale 1 on 64 x 64 pixels, design x lands on pixel centre 32 + x: edges at whole design
// units lie exactly on pixel centres, and a centre on the left or top edge is inside, one on
// the right or bottom edge outside.
TEST_F(ClipPixels, RectanglesShowThePixelsWhoseCentresTheyCover)
{
    struct Case
    {
        const char* name;
        float left, top, right, bottom;
        int firstColumn, firstRow, lastColumn, lastRow;
    } cases[] = {
        {"edges on pixel centres", -10, -4, 6, 8, 22, 28, 37, 39},
        {"edges between pixel centres", -10.25f, -4.75f, 6.5f, 8.25f, 22, 28, 38, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CSpriteMesh mask = Rectangle(c.left, c.top, c.right, c.bottom);
        const PixelImage clipped = Clipped({&mask});
        EXPECT_TRUE(SameWhitePixels(clipped, Drawn(mask)));
        EXPECT_EQ(CountWhite(clipped), (c.lastColumn - c.firstColumn + 1) * (c.lastRow - c.firstRow + 1));
        const int x0 = c.firstColumn, y0 = c.firstRow, x1 = c.lastColumn, y1 = c.lastRow;
        struct
        {
            int x, y;
            RGB expected;
        } pixels[] = {
            {x0, y0, kWhite},     {x1, y0, kWhite},     {x0, y1, kWhite},     {x1, y1, kWhite},
            {x0 - 1, y0, kBlack}, {x1 + 1, y1, kBlack}, {x0, y0 - 1, kBlack}, {x1, y1 + 1, kBlack},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(clipped.At(p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
    }
}

// Rotated and skewed masks, their corners on the rasteriser's 1/256 grid and no pixel centre
// on an edge: the clip shows exactly the pixels the quad covers.
TEST_F(ClipPixels, RotatedAndSkewedMasksShowTheirPixels)
{
    struct Case
    {
        const char* name;
        Vector topLeft, topRight, bottomLeft;
        int area;
    } cases[] = {
        {"rotated 20 x 10", {-5.1875f, -14.3125f}, {10.8125f, -2.3125f}, {-11.1875f, -6.3125f}, 200},
        {"skewed", {-12.3125f, -9.4375f}, {7.6875f, -5.4375f}, {-8.3125f, 2.5625f}, 224},
        {"rotated the other way", {9.9375f, -18.875f}, {17.9375f, -12.875f}, {-3.0625f, -1.875f}, 214},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CSpriteMesh mask = QuadOf(c.topLeft, c.topRight, c.bottomLeft);
        const PixelImage clipped = Clipped({&mask});
        EXPECT_TRUE(SameWhitePixels(clipped, Drawn(mask)));
        // As many pixel centres as units of area, give or take the edges.
        EXPECT_NEAR(CountWhite(clipped), c.area, c.area / 10);
    }
}

// A clip begun inside another shows only where both let through; ending it removes every clip.
TEST_F(ClipPixels, NestedClipsIntersect)
{
    const CSpriteMesh outer = Rectangle(-20, -10, 20, 10);
    const CSpriteMesh rotated = QuadOf({-5.1875f, -14.3125f}, {10.8125f, -2.3125f}, {-11.1875f, -6.3125f});
    const CSpriteMesh inner = Rectangle(-30.5f, -2.25f, 4.75f, 30);

    const PixelImage outerOnly = Drawn(outer);
    const PixelImage rotatedOnly = Drawn(rotated);
    const PixelImage innerOnly = Drawn(inner);
    auto both = [](const PixelImage& a, const PixelImage& b) {
        PixelImage result = a;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (!(b.At(x, y) == kWhite))
                    std::fill_n(result.rgb.begin() + (static_cast<size_t>(y) * a.width + x) * 3, 3, 0);
        return result;
    };

    const PixelImage outerRotated = both(outerOnly, rotatedOnly);
    EXPECT_TRUE(SameWhitePixels(Clipped({&outer, &rotated}), outerRotated));
    EXPECT_TRUE(SameWhitePixels(Clipped({&outer, &inner}), both(outerOnly, innerOnly)));
    EXPECT_TRUE(SameWhitePixels(Clipped({&outer, &rotated, &inner}), both(outerRotated, innerOnly)));
    // Two rotated masks inside each other.
    const CSpriteMesh skewed = QuadOf({-12.3125f, -9.4375f}, {7.6875f, -5.4375f}, {-8.3125f, 2.5625f});
    const PixelImage twoMasks = Clipped({&rotated, &skewed});
    EXPECT_TRUE(SameWhitePixels(twoMasks, both(rotatedOnly, Drawn(skewed))));
    EXPECT_GT(CountWhite(twoMasks), 50);

    // After the clips, the plain program draws everywhere again.
    m_Render.BeginFrame();
    m_Render.BeginClipMask();
    m_Render.AddMesh(nullptr, rotated);
    m_Render.ApplyClipMask();
    DrawQuad(m_Render, nullptr, -100, -100, 200, 200, 0xFFFF0000);
    m_Render.EndClipMask();
    DrawQuad(m_Render, nullptr, -100, -100, 200, 200, 0xFFFFFFFF);
    EXPECT_EQ(CountWhite(ReadBack(m_Render, W, H)), W * H);
    m_Render.EndFrame();
}

// A rotated mask on a letter-boxed output: 64 x 96 shows the 1024 x 768 design at 1/16 in rows 24
// to 71, and a mask is tested in the output's pixels, whatever the view's scale.
TEST(ClipLetterbox, RotatedMaskAtTheViewScale)
{
    GLTestWindow window(64, 96);
    ASSERT_TRUE(window.IsOpen());
    CSystemInfo fit;
    Vector design;
    fit.FitViewport(Vector(64, 96), design);
    CRender render;
    render.SetSystemInfo(&fit);
    render.Init();
    ASSERT_NE(render.GetDevice(), nullptr);
    const CSpriteMesh view = Rectangle(-512, -384, 512, 384);
    // 16 design units a pixel: the corners on 1/16 of a pixel.
    const CSpriteMesh mask = QuadOf({-83, -229}, {173, -37}, {-179, -101});

    auto frame = [&](bool clip) {
        render.BeginFrame();
        if (clip)
        {
            render.BeginClipMask();
            render.AddMesh(nullptr, view);
            render.ApplyClipMask();
            render.BeginClipMask();
            render.AddMesh(nullptr, mask);
            render.ApplyClipMask();
            DrawQuad(render, nullptr, -2000, -2000, 4000, 4000, 0xFFFFFFFF);
        }
        else
            render.AddMesh(nullptr, mask);
        PixelImage image = ReadBack(render, 64, 96);
        render.EndClipMask();
        render.EndFrame();
        return image;
    };
    const PixelImage clipped = frame(true);
    EXPECT_TRUE(SameWhitePixels(clipped, frame(false)));
    EXPECT_GT(CountWhite(clipped), 100);
}

// Batches of many quads through the device's runs, hand-overs and ring: every quad lands on
// its pixel in its colour, frame after frame, whatever the run and hand-over lengths.
TEST(DeviceRuns, ManyQuadsLandOnTheirPixels)
{
    constexpr int SIDE = 128;
    GLTestWindow window(SIDE, SIDE);
    ASSERT_TRUE(window.IsOpen());
    struct
    {
        int run, flush;
    } cases[] = {{1020, 30000}, {6, 0}, {0, 0}, {600, 1200}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "run " << c.run << " flush " << c.flush);
        auto device = std::make_unique<CGLRenderDevice>();
        device->SetMaxIndicesPerDraw(c.run);
        device->SetFlushIndices(c.flush);
        CRender render;
        render.Init(std::move(device));
        ASSERT_NE(render.GetDevice(), nullptr);
        // 16,384 quads a frame (two batches), nine frames: both rings are used and used again;
        // every frame is read back.
        auto color = [](int x, int y, int frame) {
            return 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 2) << 8 |
                   static_cast<uint32_t>(frame * 30);
        };
        for (int frame = 0; frame < 9; ++frame)
        {
            render.BeginFrame();
            for (int y = 0; y < SIDE; ++y)
                for (int x = 0; x < SIDE; ++x)
                    DrawQuad(render, nullptr, x - SIDE / 2 - 1.0f, y - SIDE / 2 - 1.0f, 1, 1, color(x, y, frame));
            {
                const PixelImage image = ReadBack(render, SIDE, SIDE);
                int wrong = 0;
                for (int y = 0; y < SIDE; ++y)
                    for (int x = 0; x < SIDE; ++x)
                    {
                        const uint32_t expected = color(x, y, frame);
                        const RGB want{static_cast<uint8_t>(expected >> 16), static_cast<uint8_t>(expected >> 8),
                                       static_cast<uint8_t>(expected)};
                        wrong += image.At(x, y) == want ? 0 : 1;
                    }
                EXPECT_EQ(wrong, 0) << "frame " << frame;
                EXPECT_EQ(render.GetDrawCalls(), 2); // 9,999 quads fill a batch
            }
            render.EndFrame();
        }
    }
}
