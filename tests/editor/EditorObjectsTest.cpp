// The level editor's object mode: new objects hang on the pointer until they are dropped on a
// point or a road, and are moved, copied, nudged, turned, mirrored, varied and deleted.
#include "EditorFixture.h"

#include "core/Color.h"
#include "objects/BoxObject.h"
#include "objects/buildings/BaseBuilding.h"

#include <gtest/gtest.h>

namespace
{
// The places an object can take on a road, as the editor adds them up.
float RoadPlace(int steps)
{
    float t = 0.0f;
    for (int i = 0; i < steps; ++i)
        t += 0.05f;
    return t;
}

// Points 0 (-400, 0), 1 (0, 0) and 2 (400, 0), with roads 0-1 and 1-2 both ways: the places on a
// road lie 20 apart, so that one of them at a time is within the pick radius.
std::string LongRow()
{
    return R"(<points>
  <point id="0" x="-400" y="0"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="0" y="0"><neighbours><neighbour id="0"/><neighbour id="2"/></neighbours></point>
  <point id="2" x="400" y="0"><neighbours><neighbour id="1"/></neighbours></point>
</points>)";
}

uint32_t Packed(const TVZ::Color& color)
{
    return (static_cast<uint32_t>(color.GetA()) << 24) | (static_cast<uint32_t>(color.GetR()) << 16) |
           (static_cast<uint32_t>(color.GetG()) << 8) | color.GetB();
}
} // namespace

class EditorObjectsTest : public EditorFixture
{
protected:
    // A new object of the type on the pointer at a place, as a palette button adds it.
    SEditorObject* Hang(const std::string& type, float x, float y)
    {
        world.App().m_InputState.m_MousePosition = TVZ::Vector(x, y);
        SEditorObject* record = editor->AddObject(type);
        Settle();
        return record;
    }
};

TEST_F(EditorObjectsTest, AnUnknownTypeAddsNothing)
{
    Open(5, RowLevel());
    ConsoleCapture console;
    EXPECT_EQ(editor->AddObject("resource_nothing"), nullptr);
    EXPECT_TRUE(console.Contains("ERROR: Type is not register: resource_nothing"));
    EXPECT_TRUE(editor->GetObjects().empty());
    EXPECT_EQ(editor->GetDraggedObject(), nullptr);
}

TEST_F(EditorObjectsTest, ANewObjectHangsOnThePointerUntilItIsDroppedOnAPoint)
{
    Open(5, RowLevel());
    SEditorObject* record = Hang("resource_wood", 300, 200);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(editor->GetDraggedObject(), record);
    EXPECT_EQ(editor->GetSelectedObject(), record);
    EXPECT_EQ(ObjectAt(0).GetPosition(), TVZ::Vector(300, 200));
    EXPECT_EQ(ObjectAt(0).GetResourceId(), "resource_wood");
    EXPECT_TRUE(ObjectAt(0).GetChildByTag(CSceneEditor::TAG_MARKER, false)->IsVisible());

    // Off the path: translucent red, and a release leaves it on the pointer.
    Move(320, 150);
    EXPECT_FALSE(record->onPath);
    EXPECT_EQ(Packed(ObjectAt(0).GetOwnColor()), 0xAAFF0000u);
    EXPECT_EQ(ObjectAt(0).GetLayer(), 150);
    Click(320, 150);
    EXPECT_EQ(editor->GetDraggedObject(), record);

    // Within the pick radius of point 2: it takes the point's place, white again.
    Move(209, -9);
    EXPECT_TRUE(record->onPath);
    EXPECT_EQ(record->point, editor->GetPoints()[2].get());
    EXPECT_EQ(record->p1, nullptr);
    EXPECT_EQ(ObjectAt(0).GetPosition(), TVZ::Vector(200, 0));
    EXPECT_EQ(Packed(ObjectAt(0).GetOwnColor()), 0xFFFFFFFFu);
    EXPECT_EQ(ObjectAt(0).GetLayer(), 0);
    Click(209, -9);
    EXPECT_EQ(editor->GetDraggedObject(), nullptr);
    EXPECT_EQ(editor->GetSelectedObject(), record);
    EXPECT_EQ(record->offset, TVZ::Vector());
}

TEST_F(EditorObjectsTest, AnObjectOnARoadTakesTheFirstOfTheTwentyPlacesNearThePointer)
{
    struct SCase
    {
        float x, y;
        int from, to;
        int steps;
    };
    const SCase cases[] = {
        {-297, 3, 0, 1, 5},   // 0.25 of the road from point 0 to point 1
        {-19, -2, 0, 1, 19},  // 0.95: the last place tried before the point itself
        {-393, 0, 0, 1, 1},   // point 0, 7 away in x, wins over every road: see below
        {105, 8, 1, 2, 5},    // the road from 1 to 2, found from point 1 (0 has no road to 2)
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Open(5, LongRow());
        SEditorObject* record = Hang("resource_stone", 400, 300);
        Move(c.x, c.y);
        ASSERT_TRUE(record->onPath);
        if (c.x == -393)
        {
            // A point within the radius wins over every road.
            EXPECT_EQ(record->point, editor->GetPoints()[0].get());
            continue;
        }
        EXPECT_EQ(record->point, nullptr);
        EXPECT_EQ(IndexOf(record->p1), c.from);
        EXPECT_EQ(IndexOf(record->p2), c.to);
        EXPECT_EQ(record->percent, RoadPlace(c.steps));
        const TVZ::Vector from = editor->GetPoints()[static_cast<size_t>(c.from)]->position;
        const TVZ::Vector to = editor->GetPoints()[static_cast<size_t>(c.to)]->position;
        EXPECT_EQ(ObjectAt(0).GetPosition(), from + (to - from).Scale(RoadPlace(c.steps)));
    }
    // Beyond the radius of every point and road: off the path.
    Open(5, LongRow());
    SEditorObject* record = Hang("resource_stone", 0, 10);
    Move(0, 10);
    EXPECT_FALSE(record->onPath);
}

TEST_F(EditorObjectsTest, ShiftAtTheDropStampsTheSameTypeAgain)
{
    Open(5, LongRow());
    Hang("resource_food", 0, 200);
    Hold(TVZ::VK_SHIFT);
    for (float x : {-300.0f, -200.0f})
    {
        Move(x, 0);
        Click(x, 0);
    }
    Hold(TVZ::VK_SHIFT, false);
    Move(100, 0);
    Click(100, 0);
    ASSERT_EQ(editor->GetObjects().size(), 3u);
    EXPECT_EQ(editor->GetDraggedObject(), nullptr);
    const float percents[] = {RoadPlace(5), RoadPlace(10), RoadPlace(5)};
    for (size_t i = 0; i < 3; ++i)
    {
        const SEditorObject& record = *editor->GetObjects()[i];
        EXPECT_TRUE(record.onPath);
        EXPECT_EQ(record.percent, percents[i]);
        EXPECT_EQ(ObjectAt(i).GetResourceId(), "resource_food");
        EXPECT_EQ(ObjectAt(i).GetChildByTag(CSceneEditor::TAG_MARKER, false)->IsVisible(), i == 2) << i;
    }
    EXPECT_EQ(IndexOf(editor->GetObjects()[2]->p1), 1);
}

TEST_F(EditorObjectsTest, ControlDragsAnObjectToAnotherPlace)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="5" y="-3" ox="5" oy="-3" point="1"/>)"));
    Move(5, -3);
    SEditorObject* record = editor->GetObjects()[0].get();
    EXPECT_EQ(editor->GetHoveredObject(), record);
    Hold(TVZ::VK_CONTROL);
    Down(5, -3);
    EXPECT_EQ(editor->GetDraggedObject(), record);
    Move(-196, 2);
    Hold(TVZ::VK_CONTROL, false);
    Up(-196, 2);
    EXPECT_EQ(record->point, editor->GetPoints()[0].get());
    EXPECT_EQ(record->offset, TVZ::Vector()) << "dropped on the point itself";
    EXPECT_EQ(ObjectAt(0).GetPosition(), TVZ::Vector(-200, 0));
    // Without Control a press only selects.
    Move(-200, 0);
    Down(-200, 0);
    EXPECT_EQ(editor->GetDraggedObject(), nullptr);
    EXPECT_EQ(editor->GetSelectedObject(), record);
}

TEST_F(EditorObjectsTest, KeysShiftTurnMirrorAndVaryTheSelectedObject)
{
    Open(5, RowLevel(R"(<object type="resource_box" x="0" y="0" point="1" box_type="1"/>)"));
    Click(0, 0);
    SEditorObject* record = editor->GetObjects()[0].get();
    ASSERT_EQ(editor->GetSelectedObject(), record);
    CBasePathObject& box = ObjectAt(0);
    Press(Letter('W'));
    Hold(TVZ::VK_SHIFT);
    Press(TVZ::VK_RIGHT);
    Hold(TVZ::VK_SHIFT, false);
    EXPECT_EQ(box.GetPosition(), TVZ::Vector(10, -1));
    EXPECT_EQ(record->offset, TVZ::Vector(10, -1));
    Press(Letter('Z'));
    // Rotations are kept within a turn.
    EXPECT_FLOAT_EQ(box.GetObjectContainer()->GetRotation(), 355.0f);
    Hold(TVZ::VK_SHIFT);
    Press(Letter('X'));
    Hold(TVZ::VK_SHIFT, false);
    EXPECT_FLOAT_EQ(box.GetObjectContainer()->GetRotation(), 40.0f);
    Press(Letter('F'));
    EXPECT_TRUE(box.IsFlipped());
    Root().OnKeyDown(Letter('F'));
    EXPECT_TRUE(box.IsFlipped()) << "keys act on release";
    Root().OnKeyUp(Letter('F'));
    EXPECT_FALSE(box.IsFlipped());
    auto& typed = dynamic_cast<CBoxObject&>(box);
    Press(TVZ::VK_NEXT);
    EXPECT_EQ(typed.GetBoxType(), 2);
    Press(TVZ::VK_PRIOR);
    Press(TVZ::VK_PRIOR);
    EXPECT_EQ(typed.GetBoxType(), 0);
}

TEST_F(EditorObjectsTest, RightClickAndDeleteRemoveTheSelectedObject)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" point="1"/>)"
                     R"(<object type="resource_food" x="200" y="0" point="2"/>)"));
    for (int key : {-1, static_cast<int>(TVZ::VK_DELETE)})
    {
        SCOPED_TRACE(key);
        const float x = key < 0 ? 0.0f : 200.0f;
        Click(x, 0);
        ASSERT_NE(editor->GetSelectedObject(), nullptr);
        CBasePathObject* object = editor->GetSelectedObject()->object.Get();
        if (key < 0)
            Click(x, 0, RIGHT);
        else
            Press(key);
        EXPECT_FALSE(TVZ::tarvel::ui::CWidgetRegistry::GetInstance().IsLive(object));
        EXPECT_EQ(editor->GetSelectedObject(), nullptr);
        EXPECT_EQ(editor->GetHoveredObject(), nullptr);
    }
    EXPECT_TRUE(editor->GetObjects().empty());
}

TEST_F(EditorObjectsTest, SpaceSetsWhereTheSelectedBuildingsProductsAppear)
{
    Open(5, RowLevel(R"(<object type="building_food" x="0" y="0" point="1" level="1" product_x="0" product_y="0"/>)"));
    Click(0, 0);
    ASSERT_NE(editor->GetSelectedObject(), nullptr);
    Hold(TVZ::VK_SPACE);
    Move(-60, 25);
    Hold(TVZ::VK_SPACE, false);
    EXPECT_EQ(dynamic_cast<CBaseBuilding&>(ObjectAt(0)).GetProductPosition(), TVZ::Vector(-60, 25));
}

TEST_F(EditorObjectsTest, NothingNamesARecordAfterEverythingIsCleared)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" point="1"/>)"));
    Click(0, 0);
    Hang("resource_food", 100, 100);
    ASSERT_NE(editor->GetDraggedObject(), nullptr);
    Hold(TVZ::VK_CONTROL);
    Press(Letter('C'));
    Hold(TVZ::VK_CONTROL, false);
    EXPECT_TRUE(editor->GetPoints().empty());
    EXPECT_TRUE(editor->GetObjects().empty());
    for (const void* record : {static_cast<const void*>(editor->GetHoveredObject()), static_cast<const void*>(editor->GetSelectedObject()),
                               static_cast<const void*>(editor->GetDraggedObject()), static_cast<const void*>(editor->GetHoveredPoint()),
                               static_cast<const void*>(editor->GetSelectedPoint()), static_cast<const void*>(editor->GetDraggedPoint())})
        EXPECT_EQ(record, nullptr);
    // The next moves, presses and keys find nothing to follow (the sanitizer build watches).
    Move(0, 0);
    Click(0, 0);
    Press(Letter('W'));
    Press(TVZ::VK_DELETE);
    EXPECT_TRUE(editor->GetObjects().empty());
    // A new level is laid from scratch.
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    Click(0, 0);
    EXPECT_EQ(editor->GetPoints().size(), 1u);
}
