#include "WidgetProbe.h"

#include "core/StringUtils.h"
#include "ui/BaseWidget.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// A parent of content size 200 x 100 at the origin with the given hot spot, and a child in it.
struct Placement
{
    int anchor;
    int parentHotSpot;
    Vector position;
    Vector expected; // the child's resolved position
};
} // namespace

TEST(WidgetGeometry, PlacementByAnchorAndParentHotSpot)
{
    const std::vector<Placement> cases = {
        {HS_DR, HS_MID, Vector(-10, -10), Vector(90, 40)}, // ten units in from the bottom-right corner
        {HS_MID, HS_MID, Vector(3, 4), Vector(3, 4)},
        {HS_UL, HS_MID, Vector(0, 0), Vector(-100, -50)},
        {HS_MU, HS_MID, Vector(0, 0), Vector(0, -50)},
        {HS_UR, HS_MID, Vector(0, 0), Vector(100, -50)},
        {HS_ML, HS_MID, Vector(0, 0), Vector(-100, 0)},
        {HS_MR, HS_MID, Vector(0, 0), Vector(100, 0)},
        {HS_DL, HS_MID, Vector(0, 0), Vector(-100, 50)},
        {HS_MD, HS_MID, Vector(0, 0), Vector(0, 50)},
        // The parent's hot spot moves its pivot; the child is measured from there.
        {HS_DR, HS_UL, Vector(-10, -10), Vector(190, 90)},
        {HS_DR, HS_MU, Vector(-10, -10), Vector(90, 90)},
        {HS_DR, HS_UR, Vector(-10, -10), Vector(-10, 90)},
        {HS_DR, HS_ML, Vector(-10, -10), Vector(190, 40)},
        {HS_DR, HS_MR, Vector(-10, -10), Vector(-10, 40)},
        {HS_DR, HS_DL, Vector(-10, -10), Vector(190, -10)},
        {HS_DR, HS_MD, Vector(-10, -10), Vector(90, -10)},
        {HS_DR, HS_DR, Vector(-10, -10), Vector(-10, -10)},
        {HS_MID, HS_CUSTOM, Vector(0, 0), Vector(100 - 30, 50 - 20)}, // custom pivot (30, 20)
    };
    for (const Placement& test : cases)
    {
        CWidgetScope scope;
        CProbeWidget* parent = scope.Root(scope.Probe("parent"));
        parent->SetSize(Vector(200, 100));
        parent->SetHotSpot(test.parentHotSpot, Vector(30, 20));
        CProbeWidget* child = scope.Probe("child");
        child->SetAnchor(test.anchor);
        child->SetPosition(test.position);
        parent->AddChild(child);
        const Vector resolved = child->GetResolvedPosition();
        EXPECT_FLOAT_EQ(resolved.x, test.expected.x) << test.anchor << " " << test.parentHotSpot;
        EXPECT_FLOAT_EQ(resolved.y, test.expected.y) << test.anchor << " " << test.parentHotSpot;
        EXPECT_FLOAT_EQ(child->GetPosition().x, test.position.x); // the position as set stays
        // The world position is where the parent's rectangle puts the anchored point.
        const Vector world = child->GetWorldTransform().position;
        const Vector pivot = parent->GetHotSpotOffset(test.parentHotSpot);
        EXPECT_NEAR(world.x + pivot.x - 100, test.position.x + (test.anchor % 3 - 1) * 100, 1e-4);
    }
}

TEST(WidgetGeometry, ParentWithoutSizeAnchorsAgainstTheScreen)
{
    CWidgetScope scope;
    CProbeWidget* parent = scope.Root(scope.Probe("parent"));
    CProbeWidget* child = scope.Probe("child");
    child->SetAnchor(HS_DR);
    parent->AddChild(child);
    const Vector screen = GetWidgetScreenSize();
    ASSERT_GT(screen.x, 0.0f);
    EXPECT_FLOAT_EQ(child->GetResolvedPosition().x, screen.x / 2);
    EXPECT_FLOAT_EQ(child->GetResolvedPosition().y, screen.y / 2);

    // A parent of 0 x 50 is not "without size": its own rectangle is used.
    parent->SetSize(Vector(0, 50));
    child->UpdatePlacement();
    EXPECT_FLOAT_EQ(child->GetResolvedPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(child->GetResolvedPosition().y, 25.0f);
}

TEST(WidgetGeometry, RotationWrapsOnce)
{
    const std::vector<std::pair<float, float>> cases = {
        {370, 10}, {-30, 330}, {800, 440}, {720, 360}, {360, 0}, {0, 0}, {359.5f, 359.5f}, {-360, 0}, {-400, -40},
        {NAN, 0}, {INFINITY, 0}};
    CWidgetScope scope;
    CProbeWidget* w = scope.Root(scope.Probe("w"));
    for (const auto& [degrees, stored] : cases)
    {
        w->SetRotation(degrees);
        EXPECT_FLOAT_EQ(w->GetRotation(), stored) << degrees;
        EXPECT_FLOAT_EQ(w->GetTransform().rotation, stored * 3.1415927f / 180.0f) << degrees;
    }
}

TEST(WidgetGeometry, HotSpotMovesThePivotWithoutReplacing)
{
    CWidgetScope scope;
    CProbeWidget* parent = scope.Root(scope.Probe("parent"));
    parent->SetSize(Vector(100, 100));
    CProbeWidget* w = scope.Probe("w");
    w->SetSize(Vector(40, 20));
    parent->AddChild(w);
    w->SetPositionF(10, 0, 0);
    EXPECT_FLOAT_EQ(w->GetTransform().pivot.x, 20.0f);
    w->SetHotSpot(HS_UL);
    EXPECT_FLOAT_EQ(w->GetTransform().pivot.x, 0.0f);
    EXPECT_FLOAT_EQ(w->GetTransform().pivot.y, 0.0f);
    EXPECT_FLOAT_EQ(w->GetResolvedPosition().x, 10.0f);
    // The quad's top-left corner is now at the position.
    EXPECT_NEAR(w->GetCorners()[0].x, 10.0f, 1e-4);
    EXPECT_NEAR(w->GetCorners()[0].y, 0.0f, 1e-4);
}

TEST(WidgetGeometry, CornersOfARotatedScaledQuadUnderAParent)
{
    CWidgetScope scope;
    CProbeWidget* parent = scope.Root(scope.Probe("parent"));
    parent->SetSize(Vector(200, 200));
    parent->SetPositionF(100, 50, 0);
    CProbeWidget* w = scope.Probe("w");
    w->SetSize(Vector(40, 20));
    parent->AddChild(w);
    w->SetScaleOne(2.0f);
    w->SetRotation(90);
    // Pivot (20, 10); scaled and turned a quarter: the top-left corner (-40, -20) becomes (20, -40).
    const auto& c = w->GetCorners();
    const Vector expected[4] = {Vector(120, 10), Vector(120, 90), Vector(80, 90), Vector(80, 10)};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(c[i].x, expected[i].x, 0.2) << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 0.2) << i;
    }
    // The quad keeps the vertex order top-left, top-right, bottom-left, bottom-right of the rectangle.
    EXPECT_NEAR(w->GetQuad()[2].x, c[3].x, 1e-4);
    EXPECT_NEAR(w->GetQuad()[3].x, c[2].x, 1e-4);
}

TEST(WidgetGeometry, HitTestsOnRotatedAndSingularQuads)
{
    CWidgetScope scope;
    CProbeWidget* w = scope.Root(scope.Probe("w"));
    w->SetSize(Vector(100, 20));
    w->SetRotation(45);
    struct Hit
    {
        Vector point;
        bool inside;
    };
    // A 100 x 20 bar turned 45 degrees about its centre at the origin.
    const std::vector<Hit> hits = {
        {Vector(0, 0), true},   {Vector(30, 30), true},  {Vector(-30, -30), true},
        {Vector(40, 0), false}, {Vector(0, 40), false},  {Vector(45, 0), false},
        {Vector(30, -30), false}, {Vector(60, 60), false},
    };
    for (const Hit& hit : hits)
        EXPECT_EQ(w->HitTest(hit.point), hit.inside) << hit.point.x << "," << hit.point.y;

    TVZ::Vector local;
    EXPECT_TRUE(w->WorldToLocal(Vector(0, 0), local));
    EXPECT_NEAR(local.x, 50.0f, 0.1);
    EXPECT_NEAR(local.y, 10.0f, 0.1);

    // Scaled to nothing: no hit, and no local point.
    w->SetScaleF(0, 1, 1);
    EXPECT_FALSE(w->HitTest(Vector(0, 0)));
    EXPECT_FALSE(w->WorldToLocal(Vector(0, 0), local));
    EXPECT_FALSE(std::isnan(local.x));
    EXPECT_LT(local.x, -1e20f);

    // A widget of size 0 x 0 never hits.
    CProbeWidget* empty = scope.Root(scope.Probe("empty"));
    EXPECT_FALSE(empty->HitTest(Vector(0, 0)));
}

TEST(WidgetGeometry, OpacityAndColourCascade)
{
    CWidgetScope scope;
    CProbeWidget* parent = scope.Root(scope.Probe("parent"));
    CProbeWidget* child = scope.Probe("child");
    CProbeWidget* grandchild = scope.Probe("grandchild");
    child->AddChild(grandchild);
    parent->AddChild(child);

    parent->SetOpacity(127.9f);
    EXPECT_EQ(parent->GetColor().GetA(), 127u);
    EXPECT_EQ(parent->GetOwnColor().GetA(), 127u);
    EXPECT_EQ(child->GetColor().GetA(), 127u);
    EXPECT_EQ(child->GetOwnColor().GetA(), 255u);
    EXPECT_EQ(grandchild->GetColor().GetA(), 127u);

    parent->SetOpacity(128);
    child->SetOpacity(128); // 128 of the child's own; the parent's alpha is not applied to the value
    EXPECT_EQ(child->GetColor().GetA(), 128u);
    EXPECT_EQ(grandchild->GetColor().GetA(), 128u);
    parent->SetOpacity(128); // pushed down: 128 x 128 / 255
    EXPECT_EQ(child->GetColor().GetA(), 64u);
    EXPECT_EQ(grandchild->GetColor().GetA(), 64u);

    // Red, green and blue pass down only with cascade colour change.
    parent->SetOpacity(255);
    child->SetOpacity(255);
    parent->SetColor(TVZ::Color(255, 128, 0, 255), true);
    EXPECT_EQ(child->GetColor().GetPackedColor(), 0xFFFFFFFFu);
    parent->SetCascadeColorChange(true);
    parent->SetColor(TVZ::Color(128, 128, 0, 255), true);
    EXPECT_EQ(child->GetColor().GetPackedColor(), 0x808000FFu);
    EXPECT_EQ(grandchild->GetColor().GetPackedColor(), 0x80FFFFFFu); // the child does not cascade colour
    child->SetIgnoreCascadeColor(true);
    parent->SetColor(TVZ::Color(255, 128, 0, 255), true);
    EXPECT_EQ(child->GetColor().GetPackedColor(), 0xFFFFFFFFu);

    // Without cascade opacity the children keep their own alpha.
    parent->SetCascadeOpacity(false);
    parent->SetOpacity(10);
    EXPECT_EQ(child->GetColor().GetA(), 255u);

    // Out-of-range opacities are clamped.
    child->SetOpacity(300.0f);
    EXPECT_EQ(child->GetOwnColor().GetA(), 255u);
    child->SetOpacity(-5.0f);
    EXPECT_EQ(child->GetOwnColor().GetA(), 0u);
    child->SetOpacity(NAN);
    EXPECT_EQ(child->GetOwnColor().GetA(), 0u);
}

TEST(WidgetGeometry, AddingUnderATranslucentParentScalesTheAlpha)
{
    CWidgetScope scope;
    CProbeWidget* parent = scope.Root(scope.Probe("parent"));
    parent->SetOpacity(128);
    CProbeWidget* child = scope.Probe("child");
    parent->AddChild(child);
    EXPECT_EQ(child->GetColor().GetPackedColor(), 0x80FFFFFFu);
    EXPECT_EQ(child->GetOwnColor().GetPackedColor(), 0xFFFFFFFFu);
}

TEST(WidgetGeometry, WideHexColour)
{
    EXPECT_EQ(CBaseWidget::ParseWideHexColor(L"80FF0000").GetPackedColor(), 0x80FF0000u);
    EXPECT_EQ(CBaseWidget::ParseWideHexColor(L"ff00ff7f").GetPackedColor(), 0xFF00FF7Fu);
    EXPECT_EQ(CBaseWidget::ParseWideHexColor(L"80FF").GetPackedColor(), 0x80FFFFFFu); // missing pairs stay 255
    EXPECT_EQ(CBaseWidget::ParseWideHexColor(L"").GetPackedColor(), 0xFFFFFFFFu);
}

TEST(WidgetGeometry, RenderChangeReanchorsAgainstTheNewSize)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    root->SetSize(Vector(1024, 768));
    CProbeWidget* corner = scope.Probe("corner");
    corner->SetAnchor(HS_UL);
    root->AddChild(corner);
    EXPECT_FLOAT_EQ(corner->GetResolvedPosition().x, -512.0f);
    root->SetSize(Vector(1366, 768));
    root->OnRenderChange(1);
    EXPECT_FLOAT_EQ(corner->GetResolvedPosition().x, -683.0f);
}

namespace
{
// The angle in [0, 2 pi).
float WrapRadians(float radians)
{
    const float turn = 2.0f * 3.1415927f;
    float wrapped = std::fmod(radians, turn);
    return wrapped < 0.0f ? wrapped + turn : wrapped;
}

// Whether two angles are the same up to whole turns.
void ExpectSameAngle(float a, float b, const std::string& where)
{
    const float d = std::fabs(WrapRadians(a) - WrapRadians(b));
    EXPECT_LT(std::min(d, 2.0f * 3.1415927f - d), 1e-3f) << where;
}
} // namespace

TEST(WidgetGeometry, MoveToParentKeepsRotationAndScaleOnScreen)
{
    const struct
    {
        float fromRotation, fromScale; // the old parent
        float toRotation, toScale;     // the new parent
        float ownRotation, ownScale;   // the widget's own
    } cases[] = {
        {0, 1, 0, 1, 30, 1},
        {0, 1, 90, 1, 0, 1},    // the widget turns back by the new parent's angle: 270 degrees
        {45, 2, 0, 1, 10, 1},   // the old parent's angle and scale come into the widget's own
        {300, 1, 20, 0.5f, 50, 3},
        {10, 1, 350, 1, 0, 1},  // a small negative difference wraps to just under 360
        {180, 0.25f, 180, 4, 90, 2},
    };
    for (const auto& c : cases)
    {
        const std::string where = std::to_string(c.fromRotation) + " -> " + std::to_string(c.toRotation);
        CWidgetScope scope;
        CProbeWidget* root = scope.Root(scope.Probe("root"));
        root->SetSize(Vector(400, 400));
        CProbeWidget* from = scope.Probe("from");
        CProbeWidget* to = scope.Probe("to");
        for (CProbeWidget* w : {from, to})
        {
            w->SetSize(Vector(100, 100));
            root->AddChild(w);
        }
        from->SetPositionF(-100, 20, 0);
        from->SetRotation(c.fromRotation);
        from->SetScaleOne(c.fromScale);
        to->SetPositionF(120, -40, 0);
        to->SetRotation(c.toRotation);
        to->SetScaleOne(c.toScale);
        CProbeWidget* item = scope.Probe("item");
        item->SetSize(Vector(10, 10));
        from->AddChild(item);
        item->SetPositionF(15, -5, 0);
        item->SetRotation(c.ownRotation);
        item->SetScaleOne(c.ownScale);
        const TVZ::STransform before = item->GetWorldTransform();

        item->MoveToParent(to, true);
        ASSERT_EQ(item->GetParent(), to) << where;
        const TVZ::STransform after = item->GetWorldTransform();
        EXPECT_NEAR(after.position.x, before.position.x, 1e-2f) << where;
        EXPECT_NEAR(after.position.y, before.position.y, 1e-2f) << where;
        EXPECT_NEAR(after.scale.x, before.scale.x, 1e-4f) << where;
        EXPECT_NEAR(after.scale.y, before.scale.y, 1e-4f) << where;
        ExpectSameAngle(after.rotation, before.rotation, where);
        EXPECT_NEAR(item->GetScale().x * c.toScale, c.fromScale * c.ownScale, 1e-4f) << where;

        // The degrees a script reads are the ones drawn, in [0, 360): the angle the widget has
        // under its new parent, and setting them again turns nothing.
        const float degrees = item->GetRotation();
        EXPECT_GE(degrees, 0.0f) << where;
        EXPECT_LT(degrees, 360.0f) << where;
        ExpectSameAngle(degrees * 3.1415927f / 180.0f, (c.fromRotation + c.ownRotation - c.toRotation) * 3.1415927f / 180.0f, where);
        item->SetRotation(degrees);
        ExpectSameAngle(item->GetWorldTransform().rotation, before.rotation, where);
    }
}
