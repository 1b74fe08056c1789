// The level editor's point mode: chains of points laid by clicks, roads linked with Insert,
// points removed with Delete, dragged with Control and nudged with the keys.
#include "EditorFixture.h"

#include "ui/ButtonWidget.h"

#include <gtest/gtest.h>

class EditorPointsTest : public EditorFixture
{
protected:
    // The toolbar's point button clicked, as the developer does.
    void PointMode()
    {
        ClickButton(CSceneEditor::TAG_POINT_MODE);
        ASSERT_EQ(editor->GetMode(), CSceneEditor::MODE_POINTS);
    }
    TVZ::Vector PositionOf(size_t index) const { return editor->GetPoints().at(index)->position; }
};

TEST_F(EditorPointsTest, ClicksLayAChainOfLinkedPoints)
{
    Open(5, "<points/><objects/><settings/>");
    PointMode();
    EXPECT_TRUE(editor->GetToolbarButton(CSceneEditor::TAG_POINT_MODE)->IsDisabled()) << "the active mode's look";
    struct SStep
    {
        const char* what;
        float x, y;
        bool control;
        size_t points;
        int selected;
    };
    const SStep steps[] = {
        {"the first point has no road", -100, 0, false, 1, 0},
        {"a click off the points adds one linked to the selection", 0, 0, false, 2, 1},
        {"and again", 100, 50, false, 3, 2},
        {"Control off the points only clears the selection", 300, 300, true, 3, -1},
        {"without a selection a click adds nothing", 300, 300, false, 3, -1},
        {"a click on a point selects it", -100, 0, false, 3, 0},
        {"the chain branches from the selected point", -100, 100, false, 4, 3},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        Hold(TVZ::VK_CONTROL, step.control);
        Click(step.x, step.y);
        Hold(TVZ::VK_CONTROL, false);
        EXPECT_EQ(editor->GetPoints().size(), step.points);
        EXPECT_EQ(IndexOf(editor->GetSelectedPoint()), step.selected);
    }
    EXPECT_EQ(LinksOf(0), (std::vector<int>{1, 3}));
    EXPECT_EQ(LinksOf(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(LinksOf(2), (std::vector<int>{1}));
    EXPECT_EQ(LinksOf(3), (std::vector<int>{0}));
    EXPECT_EQ(PositionOf(2), TVZ::Vector(100, 50));
    for (const std::unique_ptr<SEditorPoint>& point : editor->GetPoints())
    {
        EXPECT_EQ(point->type, 0);
        for (const SEditorLink& link : point->links)
            EXPECT_FALSE(link.ignore);
    }
}

TEST_F(EditorPointsTest, APointIsHoveredOnlyStrictlyWithinThePickRadius)
{
    Open(5, RowLevel());
    PointMode();
    struct SCase
    {
        float dx, dy;
        bool hovered;
    };
    for (const SCase& c : {SCase{0, 0, true}, SCase{9.9f, 0, true}, SCase{-9.9f, 9.9f, true}, SCase{10, 0, false},
                           SCase{0, -10, false}, SCase{9.9f, 10.5f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Move(200 + c.dx, c.dy);
        EXPECT_EQ(IndexOf(editor->GetHoveredPoint()), c.hovered ? 2 : -1);
    }
    // The first of the list wins where two are near.
    world.WriteData("xml/levels/6/path.xml", R"(<points><point id="0" x="5" y="0"/><point id="1" x="0" y="0"/></points>)");
    OpenWritten(6);
    PointMode();
    Move(2, 0);
    EXPECT_EQ(IndexOf(editor->GetHoveredPoint()), 0);
}

TEST_F(EditorPointsTest, InsertLinksTwoPointsOnceAndMovesTheSelection)
{
    Open(5, RowLevel());
    PointMode();
    Click(-200, 0);
    Move(200, 0);
    Press(TVZ::VK_INSERT);
    EXPECT_EQ(LinksOf(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(LinksOf(2), (std::vector<int>{1, 0}));
    EXPECT_EQ(IndexOf(editor->GetSelectedPoint()), 2);
    // Already linked: nothing more, the selection moves on.
    Move(0, 0);
    Press(TVZ::VK_INSERT);
    EXPECT_EQ(LinksOf(2), (std::vector<int>{1, 0}));
    EXPECT_EQ(LinksOf(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(IndexOf(editor->GetSelectedPoint()), 1);
    // The selected point under the pointer: nothing.
    Press(TVZ::VK_INSERT);
    EXPECT_EQ(LinksOf(1), (std::vector<int>{0, 2}));
}

TEST_F(EditorPointsTest, DeleteRemovesAPointAndTheRoadsToIt)
{
    Open(5, RowLevel());
    PointMode();
    Click(0, 0);
    Press(TVZ::VK_DELETE);
    ASSERT_EQ(editor->GetPoints().size(), 2u);
    EXPECT_TRUE(LinksOf(0).empty());
    EXPECT_TRUE(LinksOf(1).empty());
    EXPECT_EQ(editor->GetSelectedPoint(), nullptr);
    EXPECT_EQ(editor->GetHoveredPoint(), nullptr);
    // A click now selects nothing that is gone, and a new chain starts from a click on a point.
    Click(200, 0);
    Click(200, 100);
    EXPECT_EQ(LinksOf(1), (std::vector<int>{2}));
}

TEST_F(EditorPointsTest, APointThatCarriesAnObjectIsNotDeleted)
{
    struct SCase
    {
        const char* object;
        float x;
    };
    for (const SCase& c : {SCase{R"(<object type="resource_wood" x="0" y="0" point="1"/>)", 0},
                           SCase{R"(<object type="resource_wood" x="100" y="0" p1="1" p2="2" percent="0.5"/>)", 200}})
    {
        SCOPED_TRACE(c.object);
        Open(5, RowLevel(c.object));
        PointMode();
        Click(c.x, 0);
        ConsoleCapture console;
        Press(TVZ::VK_DELETE);
        EXPECT_EQ(editor->GetPoints().size(), 3u);
        EXPECT_EQ(console.ErrorCount(), 1);
        EXPECT_EQ(IndexOf(editor->GetSelectedPoint()), c.x == 0 ? 1 : 2);
        // The object's anchor is still a point of the list.
        const SEditorObject& record = *editor->GetObjects().at(0);
        for (const SEditorPoint* anchor : {record.point, record.p1, record.p2})
            EXPECT_TRUE(anchor == nullptr || IndexOf(anchor) >= 0);
    }
}

TEST_F(EditorPointsTest, ADraggedPointTakesTheObjectsOnItAndOnItsRoads)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="10" y="-5" ox="10" oy="-5" point="1"/>)"
                     R"(<object type="resource_food" x="100" y="20" ox="0" oy="20" p1="1" p2="2" percent="0.5"/>)"
                     R"(<object type="resource_stone" x="-100" y="0" p1="0" p2="1" percent="0.5"/>)"));
    PointMode();
    Hold(TVZ::VK_CONTROL);
    Down(0, 0);
    Move(40, 30);
    Move(60, 100);
    Hold(TVZ::VK_CONTROL, false);
    Up(60, 100);
    EXPECT_EQ(PositionOf(1), TVZ::Vector(60, 100));
    EXPECT_EQ(editor->GetDraggedPoint(), nullptr);
    EXPECT_EQ(IndexOf(editor->GetSelectedPoint()), 1);
    // On the point: moved by the pointer's steps.
    EXPECT_EQ(ObjectAt(0).GetPosition(), TVZ::Vector(70, 95));
    // On its roads: at the same fraction of the road, shifted by the offset.
    EXPECT_EQ(ObjectAt(1).GetPosition(), TVZ::Vector(130, 70));
    EXPECT_EQ(ObjectAt(2).GetPosition(), TVZ::Vector(-70, 50));
}

TEST_F(EditorPointsTest, KeysNudgeTheSelectedPointOnRelease)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" point="1"/>)"));
    PointMode();
    Click(0, 0);
    struct SCase
    {
        int key;
        bool shift;
        TVZ::Vector at;
    };
    const SCase cases[] = {
        {Letter('W'), false, {0, -1}},  {TVZ::VK_UP, true, {0, -11}},   {Letter('S'), false, {0, -10}},
        {TVZ::VK_DOWN, false, {0, -9}}, {Letter('A'), true, {-10, -9}}, {TVZ::VK_LEFT, false, {-11, -9}},
        {Letter('D'), false, {-10, -9}}, {TVZ::VK_RIGHT, true, {0, -9}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        Hold(TVZ::VK_SHIFT, c.shift);
        Root().OnKeyDown(c.key);
        EXPECT_NE(PositionOf(1), c.at) << "a held key does nothing";
        Root().OnKeyUp(c.key);
        Hold(TVZ::VK_SHIFT, false);
        EXPECT_EQ(PositionOf(1), c.at);
    }
    // Only the point moves; the object on it stays until the point is dragged.
    EXPECT_EQ(ObjectAt(0).GetPosition(), TVZ::Vector(0, 0));
    // A right click takes the selection away: the keys move nothing.
    Click(500, 300, RIGHT);
    EXPECT_EQ(editor->GetSelectedPoint(), nullptr);
    Press(Letter('W'));
    EXPECT_EQ(PositionOf(1), TVZ::Vector(0, -9));
}
