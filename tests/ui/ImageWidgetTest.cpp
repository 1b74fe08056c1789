/*
 * Checks the image widget without reading a screen: DrawTree returns the recorded batches, and the
 * tests compare their quads, texture coordinates and colours with values worked out by hand. The
 * tests write their own pictures and atlas pages, so sizes and pixels are known. QuadRect turns
 * recorded vertices back into rectangles. Other tests ask the widget directly about sizes, hits
 * and reference counts. An atlas has to be written and loaded before the image that names one of
 * its frames is made.
 */
#include "ConsoleCapture.h"
#include "VisualFixture.h"

#include "render/AtlasFrame.h"
#include "render/TextureInfo.h"
#include "ui/ImageShader.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetFactory.h"

#include <algorithm>
#include <cmath>

using namespace TVZ;
using namespace TVZ::tarvel::ui;

namespace
{
// The rectangle a drawn quad covers (without the renderer's half-pixel shift).
struct Rect
{
    float x0, y0, x1, y1;
};

Rect QuadRect(const RecordedDraw& draw, int quad)
{
    // The limits start inside out, so the first vertex replaces them. A quad has four vertices in
    // a row: quad 2 reads numbers 8 to 11.
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 4; ++i)
    {
        const SVertex& v = draw.vertices[static_cast<size_t>(quad * 4 + i)];
        r.x0 = std::min(r.x0, v.x - 0.5f);
        r.y0 = std::min(r.y0, v.y - 0.5f);
        r.x1 = std::max(r.x1, v.x - 0.5f);
        r.y1 = std::max(r.y1, v.y - 0.5f);
    }
    return r;
}

void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x0, expected.x0, 1e-3f);
    EXPECT_NEAR(actual.y0, expected.y0, 1e-3f);
    EXPECT_NEAR(actual.x1, expected.x1, 1e-3f);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-3f);
}

// Notes the order of the shader calls and what Begin received, so a test can see which batch was
// wrapped. The texture pointer is kept for comparison and is not owned.
class RecordingShader : public IImageShader
{
public:
    void Begin(const float* matrix, STextureInfo* texture) override
    {
        calls.push_back("begin");
        beganWithMatrix = matrix != nullptr;
        beganWith = texture;
    }
    void End() override { calls.push_back("end"); }

    std::vector<std::string> calls;
    bool beganWithMatrix = false;
    STextureInfo* beganWith = nullptr;
};
} // namespace

class ImageWidgetTest : public VisualTest
{
protected:
    // An image at the origin with its top-left corner as pivot.
    CImageWidget* MakeImage(const std::string& texture)
    {
        CImageWidget* image = Make<CImageWidget>();
        // With the pivot in the top-left corner, local coordinates start at (0, 0), so the
        // expected rectangles need no shift by half the size.
        image->SetHotSpot(HS_UL);
        if (!texture.empty())
            image->SetTexture(texture);
        return image;
    }

    void WriteAtlas()
    {
        // A trimmed frame: 20 x 10 pixels are kept of a 32 x 32 picture, at (5, 6) inside it and
        // at (8, 16) on the 64 x 64 page. That gives u from 8 / 64 = 0.125 to 28 / 64 = 0.4375 and
        // v from 16 / 64 = 0.25 to 26 / 64 = 0.40625.
        WriteFilledPng("atlases/gallery.png", 64, 64, 0xFF808080);
        Write("atlases/gallery.xml", R"(<atlas width="64" height="64">
  <image id="images/star.png" x="8" y="16" width="20" height="10" u1="0.125" v1="0.25" u2="0.4375"
         v2="0.40625" atlas="gallery.png" ox="5" oy="6" bwidth="32" bheight="32"/>
</atlas>)");
        atlases.LoadAtlases("atlases");
    }
};

TEST_F(ImageWidgetTest, MissingPictureShowsThePlaceholder)
{
    ConsoleCapture console;
    CImageWidget* missing = MakeImage("images/none.png");
    EXPECT_EQ(missing->GetSize().x, 32.0f);
    EXPECT_EQ(missing->GetSize().y, 32.0f);
    ASSERT_NE(missing->GetTextureInfo(), nullptr);
    EXPECT_EQ(missing->GetTextureInfo(), CTextureResource::GetLoader()->GetPlaceholder());
    // A name of no picture type at all takes the shared placeholder resource.
    CImageWidget* odd = MakeImage("images/none.gif");
    EXPECT_EQ(odd->GetTextureResource(), CTextureResource::GetDefault());
    EXPECT_EQ(odd->GetSize().x, 32.0f);
    EXPECT_TRUE(console.HasErrors());

    // Drawn as one textured quad of 32 x 32.
    const auto& draws = DrawTree(*missing);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, missing->GetTextureInfo());
    ExpectRect(QuadRect(draws[0], 0), {0, 0, 32, 32});
}

TEST_F(ImageWidgetTest, LocaleInTheNameIsTheCurrentLanguage)
{
    // The two pictures differ in size, so the width tells which language's file was taken.
    WriteFilledPng("images/en/title.png", 20, 10);
    WriteFilledPng("images/de/title.png", 24, 12);
    struct Case
    {
        const char* language;
        float width;
    };
    for (const Case& c : {Case{"en", 20.0f}, Case{"de", 24.0f}})
    {
        // The language has to be set before the texture, because %LOCALE% is replaced when the
        // resource is looked up. The texture name keeps the mark, while the resource path holds
        // the language.
        strings.SetLanguage(c.language);
        CImageWidget* image = MakeImage("images/%LOCALE%/title.png");
        EXPECT_EQ(image->GetSize().x, c.width) << c.language;
        EXPECT_EQ(image->GetTextureResource()->GetPath(), std::string("images/") + c.language + "/title.png");
        EXPECT_EQ(image->GetTextureName(), "images/%LOCALE%/title.png");
    }
}

TEST_F(ImageWidgetTest, AtlasFrameTakesFullSizeDrawsTrimmedAndShifted)
{
    WriteAtlas();
    CImageWidget* star = MakeImage("images/star.png");
    ASSERT_TRUE(star->IsFromAtlas());
    // The size used for layout is the full 32 x 32 picture; the draw size is the 20 x 10 that were
    // kept.
    EXPECT_EQ(star->GetSize().x, 32.0f);
    EXPECT_EQ(star->GetSize().y, 32.0f);
    EXPECT_EQ(star->GetDrawSize().x, 20.0f);
    EXPECT_EQ(star->GetDrawSize().y, 10.0f);
    EXPECT_EQ(star->GetTextureResource()->GetPath(), "atlases/gallery.png");

    const auto& draws = DrawTree(*star);
    ASSERT_EQ(draws.size(), 1u);
    ExpectRect(QuadRect(draws[0], 0), {5, 6, 25, 16});
    // The frame's coordinates, widened by half a texel.
    const SVertex& first = draws[0].vertices[0];
    // Corners run top-left, top-right, bottom-left, bottom-right, so vertices 0 and 3 span the
    // quad.
    const SVertex& last = draws[0].vertices[3];
    EXPECT_FLOAT_EQ(first.u, 0.125f - 0.5f / 64);
    EXPECT_FLOAT_EQ(first.v, 0.25f - 0.5f / 64);
    EXPECT_FLOAT_EQ(last.u, 0.4375f + 0.5f / 64);
    EXPECT_FLOAT_EQ(last.v, 0.40625f + 0.5f / 64);

    // The offset follows a change of the hot spot: the quad stays on the frame's place.
    star->SetHotSpot(HS_MID);
    const auto& centred = DrawTree(*star);
    // The shift is half of the full 32, not half of the drawn 20 x 10: the quad covers -11 to 9
    // across and -10 to 0 down.
    ExpectRect(QuadRect(centred[0], 0), {5 - 16, 6 - 16, 25 - 16, 16 - 16});
}

TEST_F(ImageWidgetTest, CropTable)
{
    WriteFilledPng("images/bar.png", 100, 40);
    WriteAtlas();
    struct Case
    {
        const char* texture;
        float fx, fy;
        bool fromBottom;
        float u1, v1, u2, v2, width, height;
    };
    // Atlas coordinates reach half a texel outwards, while a picture with its own texture is taken
    // half a texel inwards, as the first rows show.
    const float fu1 = 0.125f - 0.5f / 64, fv1 = 0.25f - 0.5f / 64;
    const float fu2 = 0.4375f + 0.5f / 64, fv2 = 0.40625f + 0.5f / 64;
    // For the 100 x 40 picture half a texel is 0.005 across and 0.0125 down. Cropped to a quarter
    // from the bottom, v runs from 0.75 + 0.0125 to 1 - 0.0125 and the height is 40 / 4 = 10. For
    // the atlas frame the factor scales the widened range, and the resulting size comes from the
    // kept 20 x 10.
    const Case cases[] = {
        {"images/bar.png", 0.5f, 1.0f, false, 0.005f, 0.0125f, 0.495f, 0.9875f, 50, 40},
        {"images/bar.png", 1.0f, 0.25f, true, 0.005f, 0.7625f, 0.995f, 0.9875f, 100, 10},
        {"images/bar.png", 0.25f, 0.5f, false, 0.005f, 0.0125f, 0.245f, 0.4875f, 25, 20},
        {"images/star.png", 0.5f, 1.0f, false, fu1, fv1, fu1 + (fu2 - fu1) * 0.5f, fv2, 10, 10},
        {"images/star.png", 1.0f, 0.5f, true, fu1, fv2 - (fv2 - fv1) * 0.5f, fu2, fv2, 20, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.texture) + " " + std::to_string(c.fx) + " " + std::to_string(c.fy));
        CImageWidget* image = MakeImage(c.texture);
        image->Crop(c.fx, c.fy, c.fromBottom);
        float u1, v1, u2, v2;
        image->GetUV(u1, v1, u2, v2);
        EXPECT_NEAR(u1, c.u1, 1e-6f);
        EXPECT_NEAR(v1, c.v1, 1e-6f);
        EXPECT_NEAR(u2, c.u2, 1e-6f);
        EXPECT_NEAR(v2, c.v2, 1e-6f);
        EXPECT_FLOAT_EQ(image->GetSize().x, c.width);
        EXPECT_FLOAT_EQ(image->GetSize().y, c.height);
        // The drawn quad carries the cropped coordinates.
        const auto& draws = DrawTree(*image);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(draws[0].vertices[0].u, c.u1, 1e-6f);
        EXPECT_NEAR(draws[0].vertices[3].v, c.v2, 1e-6f);
    }
}

TEST_F(ImageWidgetTest, CropOfAnAtlasFrameScalesTheContentSize)
{
    WriteAtlas();
    CImageWidget* star = MakeImage("images/star.png");
    star->Crop(0.5f, 0.25f, false);
    // The content size is scaled from the full picture, not from the trimmed part: 32 * 0.5 = 16
    // and 32 * 0.25 = 8.
    EXPECT_FLOAT_EQ(star->GetContentSize().x, 16.0f);
    EXPECT_FLOAT_EQ(star->GetContentSize().y, 8.0f);
}

// Nine-slice pieces of a 64 x 64 texture: what shows and where, for several sizes.
TEST_F(ImageWidgetTest, NineSliceTable)
{
    WriteFilledPng("images/frame.png", 64, 64);
    struct Piece
    {
        bool shown;
        Rect rect; // in the image's own coordinates
    };
    struct Case
    {
        float width, height;
        float resultWidth, resultHeight;
        Piece pieces[9]; // by tag, upper-left first
    };
    // Half the texture is 32. On a stretched axis the first piece ends at 31 and the last keeps
    // 32, so at 200 the middle runs from 31 to 200 - 32 = 168. A size below the texture's is
    // raised to 64, as with 40 x 30. When one axis is not stretched the centre still shows as a
    // thin strip, one unit high at 200 x 64 and two wide at 64 x 200.
    const Case cases[] = {
        {200, 64, 200, 64,
         {{true, {0, 0, 31, 32}},
          {true, {31, 0, 168, 31}},
          {true, {168, 0, 200, 32}},
          {false, {}},
          {true, {31, 31, 168, 32}},
          {false, {}},
          {true, {0, 32, 31, 64}},
          {true, {31, 32, 168, 64}},
          {true, {168, 32, 200, 64}}}},
        {40, 30, 64, 64,
         {{true, {0, 0, 32, 32}},
          {false, {}},
          {true, {32, 0, 64, 32}},
          {false, {}},
          {false, {}},
          {false, {}},
          {true, {0, 32, 32, 64}},
          {false, {}},
          {true, {32, 32, 64, 64}}}},
        {64, 200, 64, 200,
         {{true, {0, 0, 32, 31}},
          {false, {}},
          {true, {32, 0, 64, 31}},
          {true, {0, 31, 32, 168}},
          {true, {31, 31, 33, 168}},
          {true, {32, 31, 64, 168}},
          {true, {0, 168, 32, 200}},
          {false, {}},
          {true, {32, 168, 64, 200}}}},
        {200, 150, 200, 150,
         {{true, {0, 0, 31, 31}},
          {true, {31, 0, 168, 31}},
          {true, {168, 0, 200, 31}},
          {true, {0, 31, 31, 118}},
          {true, {31, 31, 168, 118}},
          {true, {168, 31, 200, 118}},
          {true, {0, 118, 31, 150}},
          {true, {31, 118, 168, 150}},
          {true, {168, 118, 200, 150}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CImageWidget* image = Make<CImageWidget>();
        Apply(*image, "<object type=\"image\" hot_spot=\"HS_UL\" scale9=\"true\" texture=\"images/frame.png\" width=\"" +
                          std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) + "\"/>");
        EXPECT_FLOAT_EQ(image->GetSize().x, c.resultWidth);
        EXPECT_FLOAT_EQ(image->GetSize().y, c.resultHeight);

        const auto& draws = DrawTree(*image);
        // One batch: all pieces share the texture, and the image itself draws nothing.
        ASSERT_EQ(draws.size(), 1u);
        // Hidden pieces leave no quad, so this index moves on for shown pieces alone, and their
        // quads are expected in tag order. The check after the loop finds quads that no piece
        // accounts for.
        int quad = 0;
        for (int i = 0; i < 9; ++i)
        {
            SCOPED_TRACE("piece " + std::to_string(i));
            auto* piece = dynamic_cast<CImageWidget*>(
                image->GetScale9Container()->GetChildByTag(CImageWidget::TAG_UPPER_LEFT + i, false));
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->IsVisible(), c.pieces[i].shown);
            if (!c.pieces[i].shown)
                continue;
            ASSERT_LT(quad, draws[0].Quads());
            ExpectRect(QuadRect(draws[0], quad++), c.pieces[i].rect);
        }
        EXPECT_EQ(quad, draws[0].Quads());
    }
}

TEST_F(ImageWidgetTest, NineSliceEdgesUseTheSeamTexels)
{
    WriteFilledPng("images/frame.png", 64, 64);
    CImageWidget* image = Make<CImageWidget>();
    Apply(*image, R"(<object type="image" scale9="true" texture="images/frame.png" width="200" height="64"/>)");
    auto* top = dynamic_cast<CImageWidget*>(image->GetScale9Container()->GetChildByTag(CImageWidget::TAG_TOP, false));
    auto* centre =
        dynamic_cast<CImageWidget*>(image->GetScale9Container()->GetChildByTag(CImageWidget::TAG_CENTRE, false));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(centre, nullptr);
    float u1, v1, u2, v2;
    top->GetUV(u1, v1, u2, v2);
    // The top edge stretches one texel column, from 31 / 64 to 32 / 64, and the centre stretches
    // the single texel (31, 31).
    EXPECT_FLOAT_EQ(u1, 0.5f - 1.0f / 64);
    EXPECT_FLOAT_EQ(v1, 0.5f / 64);
    EXPECT_FLOAT_EQ(u2, 0.5f);
    EXPECT_FLOAT_EQ(v2, 0.5f - 1.0f / 64);
    centre->GetUV(u1, v1, u2, v2);
    EXPECT_FLOAT_EQ(u1, 0.5f - 1.0f / 64);
    EXPECT_FLOAT_EQ(v1, 0.5f - 1.0f / 64);
    EXPECT_FLOAT_EQ(u2, 0.5f);
    EXPECT_FLOAT_EQ(v2, 0.5f);
    EXPECT_EQ(top->GetTextureResource(), image->GetTextureResource());
}

TEST_F(ImageWidgetTest, NineSliceTintReachesThePieces)
{
    WriteFilledPng("images/frame.png", 64, 64);
    CImageWidget* image = Make<CImageWidget>();
    // The colour reads alpha, red, green, blue. A sliced image draws nothing of its own, so the
    // colour has to reach the vertices of the pieces to be seen.
    Apply(*image, R"(<object type="image" scale9="true" texture="images/frame.png" width="100" height="100"
                      color="#80FF0000"/>)");
    const auto& draws = DrawTree(*image);
    ASSERT_EQ(draws.size(), 1u);
    for (const SVertex& v : draws[0].vertices)
        EXPECT_EQ(v.color, 0x80FF0000u);
}

TEST_F(ImageWidgetTest, AlphaMaskHitTest)
{
    // Left half transparent, right half opaque.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(x < 4 ? 0x00FFFFFFu : 0xFFFFFFFFu);
    WritePng("images/half.png", 8, 8, pixels);
    CImageWidget* image = MakeImage("images/half.png");
    image->SetPosition(Vector(100, 50));
    // The mask is read from the image's texture, so the texture has to be set first; switching the
    // mask on is a separate step.
    image->SetAlphaMask(image->ReadAlphaMask());
    image->SetUseAlphaMask(true);
    struct Case
    {
        Vector point;
        bool hit;
    };
    // Less the position (100, 50), x 103.9 falls in column 3, which is transparent, and 104 in
    // column 4, which is opaque. 108.5 and 99 lie outside the 8 x 8 quad.
    for (const Case& c : {Case{{101, 51}, false}, Case{{103.9f, 57}, false}, Case{{104, 51}, true},
                          Case{{107.5f, 57.5f}, true}, Case{{108.5f, 52}, false}, Case{{99, 52}, false}})
        EXPECT_EQ(image->HitTest(c.point), c.hit) << c.point.x << ", " << c.point.y;
    // Without the mask the whole quad hits.
    image->SetUseAlphaMask(false);
    EXPECT_TRUE(image->HitTest(Vector(101, 51)));
}

TEST_F(ImageWidgetTest, AlphaMaskOfATrimmedAtlasFrame)
{
    // The frame's pixels: a 4 x 4 square whose left column is transparent, at (8, 8) of the atlas.
    std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFFu);
    // The rest of the page is opaque, so a mask read from the wrong place would report a hit where
    // the transparent column is.
    for (int y = 8; y < 12; ++y)
        pixels[static_cast<size_t>(y * 32 + 8)] = 0x00000000u;
    WritePng("atlases/mask.png", 32, 32, pixels);
    Write("atlases/mask.xml", R"(<atlas width="32" height="32">
  <image id="shape" width="4" height="4" u1="0.25" v1="0.25" u2="0.375" v2="0.375" atlas="mask.png"
         ox="2" oy="2" bwidth="8" bheight="8"/>
</atlas>)");
    atlases.LoadAtlases("atlases");
    CImageWidget* image = MakeImage("shape");
    image->SetAlphaMask(image->ReadAlphaMask());
    image->SetUseAlphaMask(true);
    // Less the frame offset of 2, x 2.5 is column 0 and 3.5 is column 1. The point (4, 1) is
    // inside the full 8 x 8 but above the frame, so it misses.
    struct Case
    {
        Vector point;
        bool hit;
    };
    // Local (2..6, 2..6) is the frame; its first column is transparent.
    for (const Case& c : {Case{{1.5f, 3}, false}, Case{{2.5f, 3}, false}, Case{{3.5f, 3}, true},
                          Case{{5.5f, 5.5f}, true}, Case{{6.5f, 3}, false}, Case{{4, 1}, false}})
        EXPECT_EQ(image->HitTest(c.point), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(ImageWidgetTest, MeshWarpMovesTheCorners)
{
    WriteFilledPng("images/plain.png", 10, 10);
    ConsoleCapture console;
    CImageWidget* image = Make<CImageWidget>();
    Apply(*image, R"(<object type="image" hot_spot="HS_UL" texture="images/plain.png"
                      mesh_warp="1,2;;3,4;bad;5,6;7,8"/>)");
    // The third entry is malformed: its corner stays put and an error names it.
    EXPECT_TRUE(console.HasErrors());
    const auto& draws = DrawTree(*image);
    ASSERT_EQ(draws.size(), 1u);
    const SVertex* v = draws[0].vertices.data();
    // Offsets are added to the corners of the 10 x 10 quad: (10, 0) plus (3, 4) gives (13, 4), and
    // (10, 10) plus (5, 6) gives (15, 16). The empty entry takes up no corner, and the fifth pair
    // is left over.
    EXPECT_FLOAT_EQ(v[0].x - 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(v[0].y - 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(v[1].x - 0.5f, 13.0f);
    EXPECT_FLOAT_EQ(v[1].y - 0.5f, 4.0f);
    EXPECT_FLOAT_EQ(v[2].x - 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(v[2].y - 0.5f, 10.0f);
    EXPECT_FLOAT_EQ(v[3].x - 0.5f, 15.0f);
    EXPECT_FLOAT_EQ(v[3].y - 0.5f, 16.0f);

    TVZ::Vector corners[4];
    // One number, three numbers, a letter, and a value beyond the range of float: the first four
    // entries are malformed, so the call fails and the x values stay 0.
    EXPECT_FALSE(CImageWidget::ParseMeshWarp("1;2,3,4;x,1;1e99,1;,;", corners));
    for (const Vector& corner : corners)
        EXPECT_EQ(corner.x, 0.0f);
}

TEST_F(ImageWidgetTest, WrapAddressingAndShaderEachGetTheirOwnBatch)
{
    WriteFilledPng("images/plain.png", 10, 10);
    CBaseWidget* root = Make<CBaseWidget>();
    CImageWidget* a = TVZ::tarvel::CreateImageWidget("images/plain.png");
    CImageWidget* b = TVZ::tarvel::CreateImageWidget("images/plain.png");
    CImageWidget* c = TVZ::tarvel::CreateImageWidget("images/plain.png");
    for (CImageWidget* image : {a, b, c})
        root->AddChild(image);
    // The three images use the same texture and could share a batch; changing the middle one
    // separates it from both neighbours, which gives three.
    b->SetWrapAddressing(true);
    const auto& draws = DrawTree(*root);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FALSE(draws[0].wrap);
    EXPECT_TRUE(draws[1].wrap);
    EXPECT_FALSE(draws[2].wrap);

    // Wrapping goes off again, so that the shader is the sole reason for the split.
    b->SetWrapAddressing(false);
    RecordingShader shader;
    b->SetShader(&shader);
    const auto& shaded = DrawTree(*root);
    ASSERT_EQ(shaded.size(), 3u);
    EXPECT_EQ(shader.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(shader.beganWithMatrix);
    EXPECT_EQ(shader.beganWith, b->GetTextureInfo());
    // One begin, one end and a single quad in the middle batch show that the neighbours are drawn
    // without the shader.
    EXPECT_EQ(shaded[1].Quads(), 1);
}

TEST_F(ImageWidgetTest, TextureCountsAreGivenBack)
{
    WriteFilledPng("images/plain.png", 10, 10);
    CImageWidget* image = MakeImage("images/plain.png");
    CTextureResource* resource = image->GetTextureResource();
    ASSERT_NE(resource, nullptr);
    // The image holds one count, and a second user of the same resource adds another. Setting null
    // or a different texture gives the count back.
    EXPECT_EQ(resource->GetRefCount(), 1);
    CImageWidget* other = MakeImage("");
    other->SetTextureResource(resource);
    EXPECT_EQ(resource->GetRefCount(), 2);
    EXPECT_EQ(other->GetSize().x, 10.0f);
    other->SetTextureResource(nullptr);
    EXPECT_EQ(resource->GetRefCount(), 1);
    image->SetTexture("images/none.png");
    // This read relies on the resource outliving its last count.
    EXPECT_EQ(resource->GetRefCount(), 0);
    // The placeholder resource is not counted.
    other->SetTextureResource(CTextureResource::GetDefault());
    other->SetTextureResource(nullptr);
}

TEST_F(ImageWidgetTest, LayoutTypeIsRegistered)
{
    WriteFilledPng("images/plain.png", 10, 20);
    CBaseWidget* root = Make<CBaseWidget>();
    Apply(*root, R"(<root><object type="image" name="pic" texture="images/plain.png"/></root>)");
    // The child is built from its type name in the layout; a missing name or a widget of another
    // class would both give null here.
    auto* image = dynamic_cast<CImageWidget*>(root->GetChildByName("pic", false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSize().y, 20.0f);
}
