/*
 * Places area widgets under a moved parent and asks whether world points hit them, for circles,
 * polygons, rectangles and type numbers with no shape. Other tests feed broken polygon text to the
 * parser, count the lines of debug drawing and check the image held by a cursor widget. Areas made
 * with Create are attached to a parent before they are tested or drawn, because their position is
 * relative to it.
 */
#include "ConsoleCapture.h"
#include "VisualFixture.h"

#include "ui/AreaWidget.h"
#include "ui/CursorWidget.h"
#include "ui/ImageWidget.h"

#include <cmath>

using namespace TVZ;
using namespace TVZ::tarvel::ui;

class AreaWidgetTest : public VisualTest
{
};

TEST_F(AreaWidgetTest, HitTestByShape)
{
    // The areas sit at (100, 100) in the world: their parent is moved there.
    CBaseWidget* parent = Make<CBaseWidget>();
    parent->SetPosition(Vector(60, 80));
    struct Case
    {
        const char* element;
        Vector point;
        bool hit;
    };
    // Offsets from (100, 100) decide the rows. (107, 107) is about 9.9 away and inside radius 10,
    // (108, 108) is about 11.3 away and outside, and (110, 100) lies exactly on the edge, which
    // counts as a hit. Polygon points start at the area's position, while a rectangle is centred
    // on it: 20 x 10 covers 90..110 by 95..105. The ellipse row expects a hit where a true ellipse
    // would miss (0.81 + 0.64 is over 1).
    const Case cases[] = {
        {R"(<object type="area" area_type="circle" radius="10" x="40" y="20"/>)", {107, 107}, true},
        {R"(<object type="area" area_type="circle" radius="10" x="40" y="20"/>)", {108, 108}, false},
        {R"(<object type="area" area_type="circle" radius="10" x="40" y="20"/>)", {110, 100}, true},
        // The circle ignores scale.
        {R"(<object type="area" area_type="circle" radius="10" x="40" y="20" scale="3"/>)", {115, 100}, false},
        {R"(<object type="area" area_type="circle" x="40" y="20"/>)", {100, 100}, true},
        {R"(<object type="area" area_type="polygon" polygon="0,0;20,0;0,20" x="40" y="20"/>)", {105, 105}, true},
        {R"(<object type="area" area_type="polygon" polygon="0,0;20,0;0,20" x="40" y="20"/>)", {115, 115}, false},
        {R"(<object type="area" area_type="polygon" polygon="0,0;;20,0;" x="40" y="20"/>)", {105, 0}, false},
        {R"(<object type="area" width="20" height="10" x="40" y="20"/>)", {109, 104}, true},
        {R"(<object type="area" width="20" height="10" x="40" y="20"/>)", {109, 106}, false},
        {R"(<object type="area" area_type="ellipse" width="20" height="10" x="40" y="20"/>)", {109, 104}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        auto* area = TVZ::tarvel::Create<CAreaWidget>();
        Apply(*area, c.element);
        parent->AddChild(area);
        EXPECT_EQ(area->HitTest(c.point), c.hit);
        parent->RemoveChild(area);
        area->Destroy();
    }
}

// A type other than the three (set from code or a script) is never hit, not even where every
// shape it might stand for would be.
TEST_F(AreaWidgetTest, AnAreaOfAnotherTypeIsNeverHit)
{
    CBaseWidget* parent = Make<CBaseWidget>();
    parent->SetPosition(Vector(60, 80));
    auto* area = TVZ::tarvel::Create<CAreaWidget>();
    Apply(*area, R"(<object type="area" width="20" height="10" x="40" y="20"/>)");
    area->SetRadius(10.0f);
    // At y = 1 this triangle still reaches from x = -2 to 2, so (101, 101) is inside it as well as
    // inside the circle and the rectangle.
    area->SetPolygon({Vector(-5, -5), Vector(5, -5), Vector(0, 5)});
    parent->AddChild(area);
    const Vector centre(100, 100);
    for (int type : {0, 1, 2}) // rectangle, circle, polygon
    {
        area->SetAreaType(type);
        EXPECT_TRUE(area->HitTest(centre)) << type; // each of the three takes the centre
    }
    for (int type : {3, 4, -1, 100})
    {
        area->SetAreaType(type);
        EXPECT_EQ(area->GetAreaType(), type);
        EXPECT_FALSE(area->HitTest(centre)) << type;
        EXPECT_FALSE(area->HitTest(Vector(101, 101))) << type;
    }
    parent->RemoveChild(area);
    area->Destroy();
}

TEST_F(AreaWidgetTest, MalformedPolygonEntriesAreSkipped)
{
    ConsoleCapture console;
    CAreaWidget* area = Make<CAreaWidget>();
    // Of the seven entries only 0,0 and 10,0 and 0,10 hold exactly two numbers. The others are
    // dropped with an error and the rest kept, so entry 1 is (10, 0).
    Apply(*area, R"(<object type="area" area_type="polygon" polygon="0,0;10;1,2,3;a,b;10,0;0,10;5,"/>)");
    EXPECT_TRUE(console.HasErrors());
    ASSERT_EQ(area->GetPolygon().size(), 3u);
    EXPECT_EQ(area->GetPolygon()[1].x, 10.0f);
    EXPECT_TRUE(area->HitTest(Vector(2, 2)));
    std::vector<Vector> points;
    EXPECT_TRUE(CAreaWidget::ParsePolygon(" 1.5 , -2 ;3,4", points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].y, -2.0f);
}

TEST_F(AreaWidgetTest, DebugDrawingOfCircleAndPolygon)
{
    CBaseWidget* root = Make<CBaseWidget>();
    auto* circle = TVZ::tarvel::Create<CAreaWidget>();
    Apply(*circle, R"(<object type="area" area_type="circle" radius="10" x="100" y="50" debug="1"/>)");
    auto* triangle = TVZ::tarvel::Create<CAreaWidget>();
    Apply(*triangle, R"(<object type="area" area_type="polygon" polygon="0,0;20,0;0,20" debug="true"/>)");
    auto* quiet = TVZ::tarvel::Create<CAreaWidget>();
    Apply(*quiet, R"(<object type="area" area_type="polygon" polygon="0,0;20,0;0,20"/>)");
    for (CAreaWidget* area : {circle, triangle, quiet})
        root->AddChild(area);
    const auto& draws = DrawTree(*root);
    // Untextured white lines of thickness 1 (quads two units across); the widgets' own debug
    // outlines are thicker and are not counted.
    int lines = 0;
    for (const RecordedDraw& draw : draws)
    {
        EXPECT_EQ(draw.texture, nullptr);
        for (int q = 0; q < draw.Quads(); ++q)
        {
            const SVertex& a = draw.vertices[static_cast<size_t>(q * 4)];
            const SVertex& b = draw.vertices[static_cast<size_t>(q * 4 + 1)];
            // The first two corners of a line's quad lie across it, not along it: a circle side is
            // about 1.74 long and a triangle side at least 20, so only the width gives 2.
            if (std::abs(std::hypot(b.x - a.x, b.y - a.y) - 2.0f) < 1e-3f)
                ++lines;
        }
    }
    // 36 sides of the circle and 3 of the triangle, whose last point is joined to its first. The
    // area without debug adds none.
    EXPECT_EQ(lines, 36 + 3);
    // The circle's first point is at angle 0, on the right of the centre.
    bool found = false;
    // That point is (100 + 10, 50). The quad's corners lie one unit off the middle of the line,
    // hence a tolerance just over 1.
    for (const RecordedDraw& draw : draws)
        for (const SVertex& v : draw.vertices)
            found = found || (std::abs(v.x - 110.0f) < 1.01f && std::abs(v.y - 50.0f) < 1.01f &&
                              v.color == 0xFFFFFFFFu);
    EXPECT_TRUE(found);
}

TEST_F(AreaWidgetTest, CursorHoldsOneImage)
{
    WriteFilledPng("images/cursor.png", 32, 32);
    CCursorWidget* cursor = Make<CCursorWidget>();
    ASSERT_NE(cursor->GetImage(), nullptr);
    EXPECT_EQ(cursor->GetImage()->GetParent(), cursor);
    cursor->GetImage()->SetTexture("images/cursor.png");
    const auto& draws = DrawTree(*cursor);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Quads(), 1);
}
