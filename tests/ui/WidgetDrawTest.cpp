#include "WidgetProbe.h"

#include "core/Transform.h"
#include "platform/RenderDevice.h"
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
// A device that keeps the vertices of every draw call instead of drawing.
class CRecordingDevice : public TVZ::IRenderDevice
{
public:
    explicit CRecordingDevice(std::vector<std::vector<TVZ::SVertex>>* draws) : m_Draws(draws) {}

    bool Create() override { return true; }
    bool IsCreated() const override { return true; }
    void GetOutputSize(int& width, int& height) const override
    {
        width = 1024;
        height = 768;
    }
    void SetProjection(int, int, const float*) override {}
    void Clear(uint32_t) override {}
    void ClearStencil() override {}
    void SetBlendMode(int) override {}
    void SetStencilMode(TVZ::EStencilMode) override {}
    void SetTextureWrap(bool) override {}
    void Draw(TVZ::STextureInfo*, const TVZ::SVertex* vertices, int vertexCount, const uint16_t*, int) override
    {
        m_Draws->emplace_back(vertices, vertices + vertexCount);
    }
    void Present() override {}
    bool ReadPixels(int, int, int, int, uint8_t*) override { return false; }

private:
    std::vector<std::vector<TVZ::SVertex>>* m_Draws;
};

// A widget that draws its quad, untextured, in its effective colour.
class CQuadWidget : public CProbeWidget
{
public:
    using CProbeWidget::CProbeWidget;
    ReturnCodes Draw() override
    {
        TVZ::CSpriteMesh mesh;
        mesh.Allocate(4, 6);
        mesh.BuildSprite(0, 0, 1, 1, GetWorldTransform(), GetSize(), GetColor().GetPackedColor(), nullptr, false,
                         Vector(0, 0));
        GetWidgetRender()->AddMesh(nullptr, mesh);
        return RC_CONTINUE;
    }
};

// A renderer on the recording device, used by the widgets while it lives.
class RecordedFrame
{
public:
    RecordedFrame()
    {
        m_Render.Init(std::make_unique<CRecordingDevice>(&m_Draws));
        SetWidgetRender(&m_Render);
        m_Render.BeginFrame();
    }
    ~RecordedFrame() { SetWidgetRender(nullptr); }

    // The colour of each quad drawn, in order.
    std::vector<uint32_t> Quads()
    {
        m_Render.EndFrame();
        std::vector<uint32_t> colors;
        for (const auto& draw : m_Draws)
            for (size_t i = 0; i + 3 < draw.size(); i += 4)
                colors.push_back(draw[i].color);
        return colors;
    }

    std::vector<std::vector<TVZ::SVertex>>& Draws() { return m_Draws; }

private:
    std::vector<std::vector<TVZ::SVertex>> m_Draws;
    TVZ::CRender m_Render;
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
    ASSERT_EQ(quads.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quads[i], 0xB4FFFFFFu) << i;
    EXPECT_EQ(quads[4], 0xFF123456u);
    // The first edge runs along the top, 3 units to each side: y from -28 to -22.
    const auto& top = frame.Draws()[0];
    EXPECT_NEAR(top[0].y, -22.0f, 1e-4);
    EXPECT_NEAR(top[1].y, -28.0f, 1e-4);
}
