#include "GLTestWindow.h"
#include "RecordingRenderDevice.h"
#include "TestApplication.h"
#include "WidgetProbe.h"

#include "core/TextureResource.h"
#include "core/Transform.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "ui/ListViewWidget.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// A plain coloured rectangle of its own size.
class CQuadWidget : public CBaseWidget
{
public:
    CQuadWidget(Vector size, uint32_t color, ReturnCodes result = RC_CONTINUE) : m_Color(color), m_Result(result)
    {
        m_Mesh.Allocate(4, 6);
        m_InitialSize = size;
    }
    void Init() override { SetSize(m_InitialSize); }
    ReturnCodes Draw() override
    {
        m_Mesh.BuildSprite(0, 0, 1, 1, GetWorldTransform(), GetSize(), m_Color, nullptr, false, Vector(0, 0));
        GetWidgetRender()->AddMesh(nullptr, m_Mesh);
        return RC_CONTINUE;
    }
    // The walk's result (a row may stop the draw walk).
    ReturnCodes DrawChildren() override
    {
        const ReturnCodes walk = CBaseWidget::DrawChildren();
        return m_Result != RC_CONTINUE ? m_Result : walk;
    }

private:
    TVZ::CSpriteMesh m_Mesh;
    Vector m_InitialSize;
    uint32_t m_Color;
    ReturnCodes m_Result;
};

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;

// A 64 x 96 window: narrower than 4:3, so the 1024 x 768 design shows letter-boxed at 16 units
// a pixel, the view in rows 24 to 71 with black bars above and below.
class ListClipPixels : public ::testing::Test
{
protected:
    static constexpr int W = 64;
    static constexpr int H = 96;

    void SetUp() override
    {
        ASSERT_TRUE(m_Window.IsOpen());
        TVZ::CGameApplication& app = m_App.App();
        app.m_SystemInfo.FitViewport(Vector(W, H), app.m_CurrentSize);
        app.m_Render.Init();
        app.m_TextureManager->CreateDefaultTexture();
    }

    // One frame as the application draws it: the view's mask, the tree, the mask off.
    PixelImage DrawFrame(CBaseWidget& root)
    {
        TVZ::CGameApplication& app = m_App.App();
        TVZ::CRender& render = app.m_Render;
        render.BeginFrame();
        render.BeginClipMask();
        const Vector view = app.m_SystemInfo.GetScreenSize();
        app.m_ViewQuad.Draw(render, TVZ::CTextureResource::GetDefault()->GetTexture(), TVZ::STransform(), view.x,
                            view.y);
        render.ApplyClipMask();
        root.DrawChildren();
        render.Flush(true);
        PixelImage image;
        image.width = W;
        image.height = H;
        image.rgb.resize(static_cast<size_t>(W) * H * 3);
        EXPECT_TRUE(render.ReadPixels(0, 0, W, H, image.rgb.data()));
        render.EndClipMask();
        return image;
    }

    struct SExpected
    {
        int x, y;
        RGB color;
        const char* what;
    };

    void Check(const PixelImage& image, std::initializer_list<SExpected> table)
    {
        for (const SExpected& e : table)
        {
            const RGB got = image.At(e.x, e.y);
            EXPECT_EQ(got, e.color) << e.what << " at (" << e.x << ", " << e.y << "): got " << int(got.r) << " "
                                    << int(got.g) << " " << int(got.b);
        }
    }

    GLTestWindow m_Window{W, H};
    TestApplication m_App;
    CWidgetScope m_Scope;
    CBaseWidget* m_Root = m_Scope.Root(Create<CBaseWidget>());
};

const RGB kBlack{0, 0, 0};
} // namespace

// The list clips its rows to its rectangle, and what is drawn after it stays clipped to the view.
TEST_F(ListClipPixels, RowsAreClippedAndTheViewClipHoldsAfterTheList)
{
    auto* list = Create<CListViewWidget>();
    list->SetSize(Vector(512, 256)); // pixels 16 to 48 across, 40 to 56 down
    m_Root->AddChild(list);
    list->AddItem(Create<CQuadWidget>(Vector(2000, 2000), kRed));
    auto* strip = Create<CQuadWidget>(Vector(256, 2000), kGreen); // pixels 0 to 16 across, full height
    strip->SetPosition(Vector(-384, 0));
    m_Root->AddChild(strip);

    Check(DrawFrame(*m_Root), {
                                  {32, 48, {255, 0, 0}, "row inside the list"},
                                  {56, 30, kBlack, "row right of the list"},
                                  {30, 62, kBlack, "row below the list"},
                                  {8, 48, {0, 255, 0}, "later sprite inside the view"},
                                  {8, 10, kBlack, "later sprite above the view"},
                                  {8, 85, kBlack, "later sprite below the view"},
                              });
}

// A list inside a list: after the inner one, the outer list's clip holds for its next rows.
TEST_F(ListClipPixels, NestedListsRestoreTheOuterClip)
{
    auto* outer = Create<CListViewWidget>();
    outer->SetSize(Vector(768, 384)); // pixels 8 to 56 across, 36 to 60 down
    m_Root->AddChild(outer);
    auto* inner = Create<CListViewWidget>();
    inner->SetSize(Vector(256, 128)); // the outer list's first row: pixels 8 to 24, 36 to 44
    inner->AddItem(Create<CQuadWidget>(Vector(2000, 2000), kYellow));
    outer->AddItem(inner);
    outer->AddItem(Create<CQuadWidget>(Vector(2000, 64), kBlue)); // from y -54: rows 44 to 48

    Check(DrawFrame(*m_Root), {
                                  {16, 40, {255, 255, 0}, "inner row"},
                                  {30, 40, kBlack, "inner row clipped to the inner list"},
                                  {40, 46, {0, 0, 255}, "outer row after the inner list"},
                                  {60, 46, kBlack, "outer row clipped to the outer list"},
                              });
}

// A child that stops the draw walk skips DrawDebug; the clip still ends with the list.
TEST(ListClip, EndsWhenAChildStopsTheDrawWalk)
{
    TestApplication app;
    auto device = std::make_unique<RecordingRenderDevice>(1366, 768);
    RecordingRenderDevice* record = device.get();
    app.App().m_Render.Init(std::move(device));
    CWidgetScope scope;
    CBaseWidget* root = scope.Root(Create<CBaseWidget>());
    auto* list = Create<CListViewWidget>();
    list->SetSize(Vector(100, 100));
    root->AddChild(list);
    list->AddItem(Create<CQuadWidget>(Vector(50, 50), kRed, RC_CONSUMED));
    auto* after = scope.Root(Create<CQuadWidget>(Vector(10, 10), kGreen));

    app.App().m_Render.BeginFrame();
    EXPECT_EQ(root->DrawChildren(), RC_CONSUMED); // the row stops the walk of the whole tree
    after->DrawChildren();                        // drawn later in the frame (an overlay)
    app.App().m_Render.Flush(true);
    // The row inside the list's clip; the later sprite inside the view's again, which is the
    // whole 1366 x 768 output: no clip.
    ASSERT_EQ(record->draws.size(), 2u);
    const TVZ::SClipState& row = record->draws[0].clip;
    EXPECT_TRUE(row.scissor);
    EXPECT_EQ(row.right - row.left, 100);
    EXPECT_EQ(row.bottom - row.top, 100);
    EXPECT_EQ(record->draws[0].vertices[0].color, kRed);
    EXPECT_TRUE(record->draws[1].clip.IsOff());
    EXPECT_EQ(record->draws[1].vertices[0].color, kGreen);
}
