#include "RenderTestHelpers.h"

#include "ImageFiles.h"

#include "core/Color.h"
#include "core/SystemInfo.h"
#include "platform/RenderDevice.h"
#include "platform/gl/GLRenderDevice.h"
#include "render/QuadMesh.h"
#include "render/TextureManager.h"

#include <functional>
#include <memory>
#include <thread>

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

// A 2 x 2 texture drawn at its size: each texel lands on one pixel, the half-transparent one
// blends with the background, the transparent one leaves it.
TEST_F(RenderPixels, TexelsLandOnPixels)
{
    STextureInfo texture;
    FillTexture(texture, 2, 2, {0xFFFF0000, 0xFF00FF00, 0x80FFFFFF, 0x00FFFFFF});
    m_Render.BeginFrame();
    DrawQuad(m_Render, nullptr, -32, -32, 64, 64, 0xFF0000FF);
    DrawQuad(m_Render, &texture, 0, 0, 2, 2, 0xFFFFFFFF);
    const PixelImage image = ReadBack(m_Render, W, H);
    EXPECT_TRUE(Near(image.At(33, 33), RGB{255, 0, 0}));
    EXPECT_TRUE(Near(image.At(34, 33), RGB{0, 255, 0}));
    EXPECT_TRUE(Near(image.At(33, 34), RGB{128, 128, 255}));
    EXPECT_TRUE(Near(image.At(34, 34), RGB{0, 0, 255}));
    EXPECT_TRUE(Near(image.At(32, 33), RGB{0, 0, 255}));
    EXPECT_TRUE(Near(image.At(35, 33), RGB{0, 0, 255}));
}

// Vertex colours multiply the texture; an untextured quad is the vertex colour.
TEST_F(RenderPixels, VertexColourModulatesTheTexture)
{
    STextureInfo texture;
    FillTexture(texture, 1, 1, {0xFF80FF40});
    m_Render.BeginFrame();
    DrawQuad(m_Render, &texture, -8, -8, 4, 4, 0xFF808080);
    DrawQuad(m_Render, nullptr, 4, 4, 4, 4, 0xFF336699);
    const PixelImage image = ReadBack(m_Render, W, H);
    EXPECT_TRUE(Near(image.At(32 - 6, 32 - 6), RGB{64, 128, 32}));
    EXPECT_TRUE(Near(image.At(32 + 6, 32 + 6), RGB{0x33, 0x66, 0x99}));
}

// The device draws opaque pictures in normal blending without blending: they replace what is
// below. See-through texels, see-through vertex colours and the other blend modes still blend,
// a picture whose pixels change after its first draw is judged again, and a picture half a
// pixel off the grid is still filtered (point sampling serves only one texel to a pixel).
TEST_F(RenderPixels, OpaquePicturesReplaceWhatIsBelowAndTheRestStillBlends)
{
    STextureInfo opaque;
    FillTexture(opaque, 2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
    STextureInfo holed;
    FillTexture(holed, 2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0x00FF0000});
    STextureInfo changing;
    FillTexture(changing, 2, 2, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00});
    STextureInfo stripes;
    FillTexture(stripes, 2, 1, {0xFF000000, 0xFFFFFFFF});

    m_Render.BeginFrame();
    DrawQuad(m_Render, &changing, 20, 20, 2, 2, 0xFFFFFFFF);
    m_Render.Flush(true);
    changing.pixels[3] = 0x80; // its first texel half see-through from now on
    changing.Touch();
    DrawQuad(m_Render, nullptr, -32, -32, 64, 64, 0xFF0000FF);
    DrawQuad(m_Render, &opaque, -20, -20, 2, 2, 0xFFFFFFFF);
    DrawQuad(m_Render, &opaque, -10, -20, 2, 2, 0x80FFFFFF);
    m_Render.SetBlendMode(BLEND_ADD);
    DrawQuad(m_Render, &opaque, 0, -20, 2, 2, 0xFFFFFFFF);
    m_Render.SetBlendMode(BLEND_NORMAL);
    DrawQuad(m_Render, &holed, 10, -20, 2, 2, 0xFFFFFFFF);
    DrawQuad(m_Render, &changing, 20, -20, 2, 2, 0xFFFFFFFF);
    DrawQuad(m_Render, &stripes, -19.5f, 0, 2, 1, 0xFFFFFFFF);
    const PixelImage image = ReadBack(m_Render, W, H);
    const RGB blue{0, 0, 255}, red{255, 0, 0}, purple{255, 0, 255}, half{128, 0, 127};
    struct
    {
        const char* what;
        int x, y;
        RGB expected;
    } cases[] = {
        {"opaque", 13, 13, red},
        {"opaque in half see-through colour", 23, 13, half},
        {"opaque, added", 33, 13, purple},
        {"a picture with a hole: its opaque texel", 43, 13, red},
        {"a picture with a hole: the hole", 44, 14, blue},
        {"pixels changed: the half see-through texel", 53, 13, RGB{0, 128, 127}},
        {"pixels changed: an opaque texel", 54, 13, RGB{0, 255, 0}},
        {"half a pixel off: between black and white", 14, 33, RGB{128, 128, 128}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(image.At(c.x, c.y), c.expected, 3)) << c.what;
}

// An opaque picture of the output's size, placed on the pixel grid, shows every texel exactly
// on its pixel, whatever the driver's fast copy of such pictures does with channel order and
// depth; mirrored, each row shows its texels in reverse.
TEST_F(RenderPixels, AnOpaquePictureOverTheWholeOutputShowsExactlyItsTexels)
{
    std::vector<uint32_t> argb(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            argb[static_cast<size_t>(y) * W + x] = 0xFF000000u | static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                                                  static_cast<uint32_t>((x * 5 + y * 73) & 0xFF) << 8 |
                                                  static_cast<uint32_t>((x * y + 3) & 0xFF);
    STextureInfo picture;
    FillTexture(picture, W, H, argb);
    auto texel = [&](int x, int y) {
        const uint32_t c = argb[static_cast<size_t>(y) * W + x];
        return RGB{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
    };
    for (const bool mirrored : {false, true})
    {
        m_Render.BeginFrame();
        // A sprite shows from the pixel right of and below its corner.
        DrawQuad(m_Render, &picture, mirrored ? W / 2 - 1 : -W / 2 - 1, -H / 2 - 1, W, H, 0xFFFFFFFF,
                 mirrored ? -1.0f : 1.0f);
        const PixelImage image = ReadBack(m_Render, W, H);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const RGB expected = texel(mirrored ? W - 1 - x : x, y);
                if (!Near(image.At(x, y), expected, 0) && wrong++ < 3)
                    ADD_FAILURE() << (mirrored ? "mirrored, " : "") << "at " << x << ", " << y << ": "
                                  << Near(image.At(x, y), expected, 0).message();
            }
        EXPECT_EQ(wrong, 0) << (mirrored ? "mirrored" : "upright");
        m_Render.EndFrame();
    }
}

// The clear is left out only when the frame's first draw writes every pixel over: opaque, in
// normal blending, unclipped, with a quad that holds the whole output. Each frame starts over
// a yellow one that was never shown, so a clear wrongly left out shows yellow.
TEST_F(RenderPixels, TheClearIsLeftOutOnlyUnderAFirstDrawThatCoversTheWholeOutput)
{
    auto* device = dynamic_cast<CGLRenderDevice*>(m_Render.GetDevice());
    ASSERT_NE(device, nullptr);
    std::vector<uint32_t> argb(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    STextureInfo picture;
    FillTexture(picture, W, H, argb);
    const RGB clear{0x20, 0x40, 0xA0};
    m_Render.SetClearColor(0xFF2040A0);
    auto texel = [&](int x, int y) {
        const uint32_t c = argb[static_cast<size_t>(y) * W + x];
        return RGB{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
    };
    auto blend = [](const RGB& over, const RGB& under, float alpha) {
        auto mix = [&](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(std::lround(a * alpha + b * (1.0f - alpha)));
        };
        return RGB{mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
    };
    CSpriteMesh middle; // a clip mask over the middle of the output
    middle.Allocate(4, 6);
    middle.BuildSprite(0, 0, 1, 1, STransform(), Vector(20, 20), 0xFFFFFFFF, nullptr, false, Vector(-10, -10));

    struct Case
    {
        const char* what;
        std::function<void()> draw;
        bool leftOut;
        std::function<RGB(int x, int y)> expected;
    } cases[] = {
        {"an opaque picture over the whole output",
         [&] { DrawQuad(m_Render, &picture, -W / 2 - 1, -H / 2 - 1, W, H, 0xFFFFFFFF); }, true,
         [&](int x, int y) { return texel(x, y); }},
        {"an opaque untextured quad larger than the output",
         [&] { DrawQuad(m_Render, nullptr, -100, -100, 200, 200, 0xFF10E070); }, true,
         [&](int, int) { return RGB{0x10, 0xE0, 0x70}; }},
        {"a small quad first, the whole picture after it",
         [&] {
             DrawQuad(m_Render, nullptr, 0, 0, 4, 4, 0xFFFFFFFF);
             m_Render.Flush(true);
             DrawQuad(m_Render, &picture, -W / 2 - 1, -H / 2 - 1, W, H, 0xFFFFFFFF);
         },
         false, [&](int x, int y) { return texel(x, y); }},
        {"the picture one pixel short of the top row and the left column",
         [&] { DrawQuad(m_Render, &picture, -W / 2, -H / 2, W, H, 0xFFFFFFFF); }, false,
         [&](int x, int y) { return x == 0 || y == 0 ? clear : texel(x - 1, y - 1); }},
        {"the picture in half see-through colour",
         [&] { DrawQuad(m_Render, &picture, -W / 2 - 1, -H / 2 - 1, W, H, 0x80FFFFFF); }, false,
         [&](int x, int y) { return blend(texel(x, y), clear, 128.0f / 255.0f); }},
        {"the picture added",
         [&] {
             m_Render.SetBlendMode(BLEND_ADD);
             DrawQuad(m_Render, nullptr, -W / 2 - 1, -H / 2 - 1, W, H, 0xFF100000);
             m_Render.SetBlendMode(BLEND_NORMAL);
         },
         false, [&](int, int) { return RGB{0x30, 0x40, 0xA0}; }},
        {"the picture through a clip over the middle",
         [&] {
             m_Render.BeginClipMask();
             m_Render.AddMesh(nullptr, middle);
             m_Render.ApplyClipMask();
             DrawQuad(m_Render, &picture, -W / 2 - 1, -H / 2 - 1, W, H, 0xFFFFFFFF);
             m_Render.EndClipMask();
         },
         false,
         [&](int x, int y) {
             const bool inside = x >= W / 2 - 10 + 1 && x <= W / 2 + 10 && y >= H / 2 - 10 + 1 && y <= H / 2 + 10;
             return inside ? texel(x, y) : clear;
         }},
    };
    for (const Case& c : cases)
    {
        m_Render.BeginFrame();
        DrawQuad(m_Render, nullptr, -100, -100, 200, 200, 0xFFFFFF00);
        m_Render.Flush(true);
        m_Render.BeginFrame(); // over the yellow frame, which was never handed over
        const int before = device->GetClearsSkipped();
        c.draw();
        const PixelImage image = ReadBack(m_Render, W, H);
        EXPECT_EQ(device->GetClearsSkipped() - before, c.leftOut ? 1 : 0) << c.what;
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!Near(image.At(x, y), c.expected(x, y)) && wrong++ < 3)
                    ADD_FAILURE() << c.what << ", at " << x << ", " << y << ": "
                                  << Near(image.At(x, y), c.expected(x, y)).message();
        EXPECT_EQ(wrong, 0) << c.what;
        m_Render.EndFrame();
    }
}

// Negative scales mirror the picture; a negative size mirrors it about the offset.
TEST_F(RenderPixels, FlippedAndMirroredSprites)
{
    STextureInfo row;
    FillTexture(row, 2, 1, {0xFFFF0000, 0xFF00FF00});
    STextureInfo column;
    FillTexture(column, 1, 2, {0xFFFF0000, 0xFF0000FF});
    m_Render.BeginFrame();
    DrawQuad(m_Render, &row, -20, -20, 2, 1, 0xFFFFFFFF);        // plain: red, green at x -19, -18
    DrawQuad(m_Render, &row, -10, -20, 2, 1, 0xFFFFFFFF, -1, 1); // mirrored: covers x -12..-10
    DrawQuad(m_Render, &column, 10, 10, 1, 2, 0xFFFFFFFF, 1, -1); // flipped: covers y 8..10
    DrawQuad(m_Render, &row, 20, -20, -2, 1, 0xFFFFFFFF);        // negative width: x 18..20
    const PixelImage image = ReadBack(m_Render, W, H);
    const RGB red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    struct
    {
        int x, y;
        RGB expected;
    } cases[] = {
        {32 - 19, 32 - 19, red},  {32 - 18, 32 - 19, green}, {32 - 11, 32 - 19, green}, {32 - 10, 32 - 19, red},
        {32 + 11, 32 + 9, blue},  {32 + 11, 32 + 10, red},   {32 + 19, 32 - 19, green}, {32 + 20, 32 - 19, red},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(image.At(c.x, c.y), c.expected)) << "at " << c.x << ", " << c.y;
}

// A line of thickness t covers 2t pixels across it and its length along it.
TEST_F(RenderPixels, LinesOfAThickness)
{
    m_Render.BeginFrame();
    m_Render.DrawLine(Vector(-10, -20), Vector(10, -20), 2.0f, Color(255, 255, 255, 255));
    m_Render.DrawLine(Vector(20, -10), Vector(20, 10), 1.0f, Color(255, 255, 0, 0));
    const PixelImage image = ReadBack(m_Render, W, H);
    const RGB white{255, 255, 255}, red{255, 0, 0}, black{0, 0, 0};
    for (int y = 32 - 24; y <= 32 - 16; ++y)
        EXPECT_TRUE(Near(image.At(32, y), (y >= 32 - 22 && y < 32 - 18) ? white : black)) << "row " << y;
    EXPECT_TRUE(Near(image.At(32 - 10, 32 - 20), white));
    EXPECT_TRUE(Near(image.At(32 - 11, 32 - 20), black));
    EXPECT_TRUE(Near(image.At(32 + 9, 32 - 20), white));
    EXPECT_TRUE(Near(image.At(32 + 10, 32 - 20), black));
    for (int x = 32 + 17; x <= 32 + 23; ++x)
        EXPECT_TRUE(Near(image.At(x, 32), (x >= 32 + 19 && x < 32 + 21) ? red : black)) << "column " << x;
}

TEST_F(RenderPixels, PlaceholderDrawnAtItsSize)
{
    CTextureManager manager;
    manager.CreateDefaultTexture();
    m_Render.BeginFrame();
    DrawQuad(m_Render, manager.GetDefaultTexture(), -16, -16, 32, 32, 0xFFFFFFFF);
    const PixelImage image = ReadBack(m_Render, W, H);
    // Texel (x, y) lands on pixel (17 + x, 17 + y).
    EXPECT_TRUE(Near(image.At(17 + 16, 17 + 0), RGB{255, 0, 0}));
    EXPECT_TRUE(Near(image.At(17 + 0, 17 + 0), RGB{255, 255, 0}));
    EXPECT_TRUE(Near(image.At(17 + 0, 17 + 31), RGB{0, 0, 255}));
    EXPECT_TRUE(Near(image.At(17 + 31, 17 + 31), RGB{0, 0, 255}));
}

// Pixels decoded on another thread are uploaded by the main thread at the first draw.
TEST_F(RenderPixels, TextureDecodedOnAnotherThread)
{
    const std::vector<uint8_t> file = ImageFiles::Png(2, 1, 6, 8, {255, 128, 0, 255, 0, 64, 255, 255});
    std::unique_ptr<STextureInfo> texture;
    std::thread loader([&] { texture.reset(CTextureManager::DecodeTexture("a.png", file.data(), file.size())); });
    loader.join();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->deviceTexture, 0u);
    m_Render.BeginFrame();
    DrawQuad(m_Render, texture.get(), 0, 0, 2, 1, 0xFFFFFFFF);
    const PixelImage image = ReadBack(m_Render, W, H);
    EXPECT_NE(texture->deviceTexture, 0u);
    EXPECT_TRUE(Near(image.At(33, 33), RGB{255, 128, 0}));
    EXPECT_TRUE(Near(image.At(34, 33), RGB{0, 64, 255}));
}

// Video frames replace the pixels in place; a frame of another size makes a new texture.
TEST_F(RenderPixels, VideoFramesUpdateTheTexture)
{
    STextureInfo video;
    const uint8_t rgba[] = {10, 20, 30, 40, 200, 100, 50, 255};
    m_Render.UpdateTexture(rgba, 4, 2, 1, video);
    ASSERT_EQ(video.pixels.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(video.pixels.begin(), video.pixels.begin() + 4), (std::vector<uint8_t>{30, 20, 10, 40}));
    const uint8_t rgb[] = {10, 20, 30};
    STextureInfo opaque;
    m_Render.UpdateTexture(rgb, 3, 1, 1, opaque);
    EXPECT_EQ(opaque.pixels, (std::vector<uint8_t>{30, 20, 10, 255}));

    video.size = Vector(2, 1);
    m_Render.BeginFrame();
    DrawQuad(m_Render, &video, 0, 0, 2, 1, 0xFFFFFFFF);
    PixelImage image = ReadBack(m_Render, W, H);
    EXPECT_TRUE(Near(image.At(34, 33), RGB{200, 100, 50}));
    m_Render.EndFrame();

    const uint8_t next[] = {0, 255, 0, 0, 0, 255, 255, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    m_Render.UpdateTexture(next, 3, 3, 2, video);
    m_Render.BeginFrame();
    DrawQuad(m_Render, &video, 0, 0, 3, 2, 0xFFFFFFFF);
    image = ReadBack(m_Render, W, H);
    EXPECT_TRUE(Near(image.At(33, 33), RGB{0, 255, 0}));
    EXPECT_TRUE(Near(image.At(35, 33), RGB{255, 255, 255}));
    EXPECT_TRUE(Near(image.At(35, 34), RGB{7, 8, 9}));
}

// The right half of a split frame is the left half's alpha (its first byte).
TEST_F(RenderPixels, SplitAlphaFrames)
{
    const uint8_t frame[] = {255, 0, 0, 0, 0, 255, 255, 9, 9, 0, 9, 9, // picture, then alpha 255 and 0
                             0, 0, 255, 0, 255, 0, 128, 0, 0, 128, 0, 0};
    STextureInfo video;
    m_Render.UpdateTextureSplitAlpha(frame, 4, 2, video);
    ASSERT_EQ(video.width, 2);
    ASSERT_EQ(video.height, 2);
    EXPECT_EQ(std::vector<uint8_t>(video.pixels.begin(), video.pixels.begin() + 8),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 0}));
    EXPECT_EQ(video.pixels[11], 128);
    video.size = Vector(2, 2);
    m_Render.BeginFrame();
    DrawQuad(m_Render, &video, 0, 0, 2, 2, 0xFFFFFFFF);
    const PixelImage image = ReadBack(m_Render, W, H);
    EXPECT_TRUE(Near(image.At(33, 33), RGB{255, 0, 0}));
    EXPECT_TRUE(Near(image.At(34, 33), RGB{0, 0, 0}));
    EXPECT_TRUE(Near(image.At(33, 34), RGB{0, 0, 128}));
}

// The view's clip mask on a letterboxed output: 640 x 600 shows the design at scale 0.625,
// 60 rows below and above stay black whatever is drawn.
TEST(RenderLetterbox, StencilKeepsTheViewOnly)
{
    GLTestWindow window(640, 600);
    ASSERT_TRUE(window.IsOpen());
    CSystemInfo fit;
    fit.m_Scale = Vector(0.625f, 0.625f);
    CRender render;
    render.SetSystemInfo(&fit);
    render.Init();
    ASSERT_NE(render.GetDevice(), nullptr);
    CTextureManager manager;
    manager.CreateDefaultTexture();
    CQuadMesh view;
    STransform origin;

    render.BeginFrame();
    render.BeginClipMask();
    view.Draw(render, manager.GetDefaultTexture(), origin, 1024, 768);
    render.ApplyClipMask();
    DrawQuad(render, nullptr, -2000, -2000, 4000, 4000, 0xFFFFFFFF);
    DrawQuad(render, nullptr, -512, -384, 16, 16, 0xFF00FF00); // top-left corner of the design
    // A textured sprite ends the batch; the next one, reaching over the top bar, is clipped too.
    DrawQuad(render, manager.GetDefaultTexture(), -100, 100, 8, 8, 0xFFFFFFFF);
    DrawQuad(render, nullptr, 200, -480, 100, 120, 0xFFFF0000);
    render.EndClipMask();
    const PixelImage image = ReadBack(render, 640, 600);
    const RGB black{0, 0, 0}, white{255, 255, 255}, green{0, 255, 0};
    struct
    {
        int x, y;
        RGB expected;
    } cases[] = {
        {320, 0, black},   {320, 59, black}, {320, 60, white}, {320, 300, white},
        {0, 300, white},   {639, 300, white}, {320, 539, white}, {320, 540, black}, {320, 599, black},
        {5, 65, green},    {0, 60, white},   {639, 59, black},
        {470, 30, black},  {470, 59, black}, {470, 65, RGB{255, 0, 0}}, // the later sprite over the bar
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(image.At(c.x, c.y), c.expected)) << "at " << c.x << ", " << c.y;
}
