/*
 * Draws image widgets into an OpenGL window of 256 x 128, reads the frame back and compares chosen
 * pixels with expected colours. The base fixture is set up first, after which SetUp puts the
 * renderer of the window in its place. A test writes a picture of flat colours, puts an image at a
 * fixed corner and passes the result of DrawAndRead to Expect with a list of samples.
 */
#include "GLTestWindow.h"
#include "VisualFixture.h"

#include "ui/ImageWidget.h"

#include <cstdlib>

using namespace TVZ;
using namespace TVZ::tarvel::ui;

// Image widgets drawn by the OpenGL renderer and read back.
class ImagePixelsTest : public VisualTest
{
protected:
    static constexpr int W = 256;
    static constexpr int H = 128;

    void SetUp() override
    {
        VisualTest::SetUp();
        // A failed ASSERT ends SetUp and keeps the test body from running, so nothing is drawn
        // without a window and a device.
        ASSERT_TRUE(m_Window.IsOpen());
        m_GL.Init();
        ASSERT_NE(m_GL.GetDevice(), nullptr);
        CWidgetServices::SetRender(&m_GL);
    }

    PixelImage DrawAndRead(CBaseWidget& widget)
    {
        m_GL.BeginFrame();
        widget.DrawChildren();
        m_GL.Flush(true);
        PixelImage image;
        image.width = W;
        image.height = H;
        image.rgb.resize(static_cast<size_t>(W) * H * 3);
        // The flush sends the batches before the read. EXPECT is used because ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(m_GL.ReadPixels(0, 0, W, H, image.rgb.data()));
        return image;
    }

    struct Sample
    {
        int x, y; // design units from the image's top-left corner
        RGB expected;
    };

    // The image's top-left corner is at design (-100, -32); the design origin is the output's
    // centre, and a quad's first pixel is one to the right of and below its corner.
    static void Expect(const PixelImage& image, const std::vector<Sample>& samples, int tolerance)
    {
        for (const Sample& s : samples)
        {
            // Sample (10, 10) lies at pixel 128 - 100 + 10 + 1 = 39 across and 64 - 32 + 10 + 1 =
            // 43 down.
            const RGB got = image.At(W / 2 - 100 + s.x + 1, H / 2 - 32 + s.y + 1);
            EXPECT_LE(std::abs(got.r - s.expected.r), tolerance) << s.x << ", " << s.y;
            EXPECT_LE(std::abs(got.g - s.expected.g), tolerance) << s.x << ", " << s.y;
            EXPECT_LE(std::abs(got.b - s.expected.b), tolerance) << s.x << ", " << s.y;
        }
    }

    static constexpr RGB kRed{255, 0, 0};
    static constexpr RGB kGreen{0, 255, 0};
    static constexpr RGB kBlue{0, 0, 255};
    static constexpr RGB kYellow{255, 255, 0};
    static constexpr RGB kWhite{255, 255, 255};
    static constexpr RGB kMagenta{255, 0, 255};
    static constexpr RGB kBlack{0, 0, 0};

    // The window is declared before the renderer, so it is opened first and closed last.
    GLTestWindow m_Window{W, H};
    CRender m_GL;
};

TEST_F(ImagePixelsTest, NineSliceStretchesTheSeamBetweenUntouchedCorners)
{
    // Quadrants: red, green above; blue, yellow below.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back(y < 32 ? (x < 32 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 32 ? 0xFF0000FFu : 0xFFFFFF00u));
    WritePng("images/quadrants.png", 64, 64, pixels);
    CImageWidget* image = Make<CImageWidget>();
    Apply(*image, R"(<object type="image" hot_spot="HS_UL" x="-100" y="-32" scale9="true"
                      texture="images/quadrants.png" width="200" height="64"/>)");
    const PixelImage shot = DrawAndRead(*image);
    // The lower half repeats its column 31 in the same way, so x 99 is blue there. The samples at
    // -10 and 210 lie outside the 200 wide image and find the background.
    Expect(shot,
           {{10, 10, kRed},
            {99, 10, kRed}, // the top edge repeats the last red column
            {185, 10, kGreen},
            {10, 55, kBlue},
            {99, 55, kBlue},
            {185, 55, kYellow},
            {-10, 10, kBlack},
            {210, 10, kBlack}},
           8);
}

TEST_F(ImagePixelsTest, CropShowsTheChosenPart)
{
    // White above, magenta below.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            pixels.push_back(y < 20 ? 0xFFFFFFFFu : 0xFFFF00FFu);
    WritePng("images/bar.png", 100, 40, pixels);
    struct Case
    {
        float fx, fy;
        bool fromBottom;
        std::vector<Sample> samples;
    };
    // The kept part is drawn from the image's corner without stretching. The lower half is 20
    // high, so y 10 is magenta and y 30 is background; half in both directions leaves 50 x 20.
    const Case cases[] = {
        {1.0f, 0.5f, true, {{50, 10, kMagenta}, {50, 30, kBlack}, {95, 15, kMagenta}}},
        {0.5f, 0.5f, false, {{25, 10, kWhite}, {75, 10, kBlack}, {25, 30, kBlack}}},
        {1.0f, 1.0f, false, {{50, 10, kWhite}, {50, 30, kMagenta}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fx) + " " + std::to_string(c.fy) + (c.fromBottom ? " from bottom" : ""));
        CImageWidget* image = Make<CImageWidget>();
        image->SetHotSpot(HS_UL);
        image->SetPosition(Vector(-100, -32));
        image->SetTexture("images/bar.png");
        image->Crop(c.fx, c.fy, c.fromBottom);
        Expect(DrawAndRead(*image), c.samples, 3);
    }
}
