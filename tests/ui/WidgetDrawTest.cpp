/*
 * Checks which widgets of a small tree are drawn, in what order and with what return code, by
 * letting each one draw a quad whose colour identifies it. A test builds and changes its widgets,
 * opens a RecordedFrame, calls DrawChildren on the root, and then reads the colours back from the
 * recording device. Quads() also ends the frame, so drawing has to come before it and each frame
 * is read once.
 */
#include "RecordingRenderDevice.h"
#include "TestApplication.h"
#include "WidgetProbe.h"

#include "core/Transform.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "render/Vertex.h"
#include "ui/BaseWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// A widget that draws its quad, untextured, in its effective colour.
class CQuadWidget : public CProbeWidget
{
public:
    using CProbeWidget::CProbeWidget;
    ReturnCodes Draw() override
    {
        // Four vertices and six indices make one quad of two triangles; Quads() relies on this
        // when it steps through the vertices in fours.
        TVZ::CSpriteMesh mesh;
        mesh.Allocate(4, 6);
        mesh.BuildSprite(0, 0, 1, 1, GetWorldTransform(), GetSize(), GetColor().GetPackedColor(), nullptr, false,
                         Vector(0, 0));
        GetWidgetRender()->AddMesh(nullptr, mesh);
        return RC_CONTINUE;
    }
};

// The application's renderer on a recording device, for one frame.
class RecordedFrame
{
public:
    RecordedFrame()
    {
        auto device = std::make_unique<RecordingRenderDevice>();
        // Init takes the device over and leaves the local pointer null, so the raw pointer is kept
        // first. It doesn't own the device.
        m_Device = device.get();
        m_Test.App().m_Render.Init(std::move(device));
        m_Test.App().m_Render.BeginFrame();
    }

    // The colour of each quad drawn, in order.
    std::vector<uint32_t> Quads()
    {
        m_Test.App().m_Render.EndFrame();
        std::vector<uint32_t> colors;
        // One colour per four vertices, taken from the first: a draw of 8 vertices gives the
        // colours at 0 and 4. Writing the bound as i + 3 keeps an empty draw from wrapping the
        // unsigned size below zero.
        for (const RecordedDraw& draw : m_Device->draws)
            for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4)
                colors.push_back(draw.vertices[i].color);
        return colors;
    }

    // Read this after Quads(), which ends the frame.
    const std::vector<RecordedDraw>& Draws() const { return m_Device->draws; }

private:
    TestApplication m_Test;
    RecordingRenderDevice* m_Device = nullptr;
};

// root (colour 0xFF000001) with a (0xFF000002, child a1 0xFF000003) and b (0xFF000004).
struct Tree
{
    CQuadWidget* root;
    CQuadWidget* a;
    CQuadWidget* a1;
    CQuadWidget* b;
};

Tree MakeTree(CWidgetScope& scope)
{
    auto make = [](uint32_t color) {
        auto* w = Create<CQuadWidget>();
        w->SetSize(Vector(10, 10));
        w->SetColor(TVZ::Color::FromPacked(color), true);
        return w;
    };
    // Only the root is handed to the scope; the others are attached below it. Adding a before b is
    // what puts a's subtree first in the default draw order.
    Tree t{scope.Root(make(0xFF000001)), make(0xFF000002), make(0xFF000003), make(0xFF000004)};
    t.a->AddChild(t.a1);
    t.root->AddChild(t.a);
    t.root->AddChild(t.b);
    return t;
}
} // namespace

TEST(WidgetDraw, DrawGates)
{
    struct Case
    {
        const char* label;
        std::function<void(Tree&)> change;
        std::vector<uint32_t> expected;
        ReturnCodes result;
    };
    const std::vector<Case> cases = {
        {"all drawn, first child first", [](Tree&) {}, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, RC_CONTINUE},
        {"alpha 0 hides the subtree", [](Tree& t) { t.a->SetOpacity(0); }, {0xFF000001, 0xFF000004}, RC_CONTINUE},
        {"alpha 0 of the child alone",
         [](Tree& t) { t.a1->SetOpacity(0); },
         {0xFF000001, 0xFF000002, 0xFF000004},
         RC_CONTINUE},
        {"a child's own alpha does not bring it back",
         [](Tree& t) {
             // With the cascade off, a1 has full alpha of its own, yet a's alpha of 0 still skips
             // the whole subtree.
             t.a->SetCascadeOpacity(false);
             t.a->SetOpacity(0);
             t.a1->SetOpacity(255);
         },
         {0xFF000001, 0xFF000004},
         RC_CONTINUE},
        {"invisible", [](Tree& t) { t.a->SetVisible(false); }, {0xFF000001, 0xFF000004}, RC_CONTINUE},
        {"not renderable", [](Tree& t) { t.b->SetRenderable(false); }, {0xFF000001, 0xFF000002, 0xFF000003},
         RC_CONTINUE},
        {"destroyed", [](Tree& t) { t.a->Destroy(); }, {0xFF000001, 0xFF000004}, RC_CONTINUE},
        {"invisible root", [](Tree& t) { t.root->SetVisible(false); }, {}, RC_IGNORED},
        {"transparent root", [](Tree& t) { t.root->SetOpacity(0); }, {}, RC_CONTINUE},
        {"layers", [](Tree& t) { t.a->SetLayer(1); }, {0xFF000001, 0xFF000004, 0xFF000002, 0xFF000003}, RC_CONTINUE},
    };
    for (const Case& test : cases)
    {
        // A new scope and tree for each case, so one change can't carry over into the next.
        CWidgetScope scope;
        Tree tree = MakeTree(scope);
        test.change(tree);
        RecordedFrame frame;
        EXPECT_EQ(tree.root->DrawChildren(), test.result) << test.label;
        EXPECT_EQ(frame.Quads(), test.expected) << test.label;
    }
}

TEST(WidgetDraw, DebugOutlineIsDrawnBeforeTheWidget)
{
    CWidgetScope scope;
    auto* w = scope.Root(Create<CQuadWidget>());
    w->SetSize(Vector(100, 50));
    w->SetColor(TVZ::Color::FromPacked(0xFF123456), true);
    w->SetDebug(true);
    RecordedFrame frame;
    w->DrawChildren();
    const std::vector<uint32_t> quads = frame.Quads();
    // Four outline edges plus the widget's own quad. Stopping here on a mismatch protects the
    // indexing below.
    ASSERT_EQ(quads.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quads[i], 0xB4FFFFFFu) << i;
    EXPECT_EQ(quads[4], 0xFF123456u);
    // The first edge runs along the top, 3 units to each side: y from -28 to -22.
    const auto& top = frame.Draws()[0].vertices;
    // The 50 unit high widget is centred on the origin, so its top edge lies at y = -25, and 3
    // units either way give -22 and -28.
    EXPECT_NEAR(top[0].y, -22.0f, 1e-4);
    EXPECT_NEAR(top[1].y, -28.0f, 1e-4);
}
