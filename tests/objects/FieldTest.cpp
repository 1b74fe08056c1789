/*
 * Checks the level's field: its defaults, its points and edges, its lists of objects and persons,
 * and what Clear removes and what it leaves. Most tests own the guards, objects or hero they add
 * and hand the field plain pointers, so they can delete one and see the lists drop it. Bad ids and
 * failing scripts are judged by the error lines caught from the console.
 */
#include "../level/LevelFixture.h"
#include "ConsoleCapture.h"

#include "persons/Guard.h"
#include "persons/Zarvokh.h"
#include "script/LuaManager.h"

#include <gtest/gtest.h>

using fixtures::CLevelField;

namespace
{
// The caller keeps ownership and gives the field only the pointer. The guard must therefore stay
// alive as long as the test expects it in the list.
std::unique_ptr<CGuard> MakeGuard(bool visible, unsigned alpha)
{
    auto guard = std::make_unique<CGuard>();
    guard->Init();
    guard->SetVisible(visible);
    TVZ::Color color;
    color.SetA(alpha);
    guard->SetColor(color, false);
    return guard;
}
} // namespace

TEST(Field, NewFieldDefaults)
{
    CField field;
    EXPECT_EQ(field.GetSkin(), "night");
    EXPECT_EQ(field.GetLevel(), 0);
    EXPECT_EQ(field.GetPointCount(), 0u);
    EXPECT_EQ(field.GetHousePoint(), nullptr);
    EXPECT_EQ(field.GetFinishPoint(), nullptr);
    EXPECT_EQ(field.GetSelectedObject(), nullptr);
    EXPECT_EQ(field.GetPersons().GetZarvokh(), nullptr);
    EXPECT_EQ(field.GetFirstBlocker(), nullptr);
    EXPECT_EQ(field.GetBlockedRoutePointCount(), 9999);
    EXPECT_TRUE(field.GetFinishScript().empty());
    EXPECT_FALSE(field.GetPersons().IsGuardOnRoad());
}

// Two conditions must hold together: the guard is visible and its alpha is above 50.
TEST(Field, GuardOnRoadNeedsAVisibleGuardAboveAlpha50)
{
    struct Case
    {
        bool visible;
        unsigned alpha;
        bool onRoad;
    };
    // 50 fails and 51 passes, so the limit itself does not count; the fully opaque but hidden
    // guard shows that alpha alone is not enough.
    const Case cases[] = {{true, 50, false}, {true, 51, true}, {true, 255, true}, {false, 255, false}, {true, 0, false}};
    for (const Case& c : cases)
    {
        CField field;
        auto guard = MakeGuard(c.visible, c.alpha);
        field.GetPersons().AddGuard(guard.get());
        EXPECT_EQ(field.GetPersons().IsGuardOnRoad(), c.onRoad) << "visible " << c.visible << " alpha " << c.alpha;
    }
}

TEST(Field, OneGuardOnTheRoadAmongHiddenOnesIsEnough)
{
    CField field;
    auto hidden = MakeGuard(false, 255);
    auto faint = MakeGuard(true, 40);
    auto standing = MakeGuard(true, 200);
    field.GetPersons().AddGuard(hidden.get());
    field.GetPersons().AddGuard(faint.get());
    // Each of the two guards fails one condition: the first is opaque but hidden, the second
    // visible but only at alpha 40.
    EXPECT_FALSE(field.GetPersons().IsGuardOnRoad());
    field.GetPersons().AddGuard(standing.get());
    EXPECT_TRUE(field.GetPersons().IsGuardOnRoad());
    // A guard that is gone is no longer listed.
    standing.reset();
    EXPECT_FALSE(field.GetPersons().IsGuardOnRoad());
    // The list shrank from three to two without a call to the field; deleting the guard was
    // enough.
    EXPECT_EQ(field.GetPersons().GetGuards().size(), 2u);
}

TEST(Field, ClearDeletesPointsAndEmptiesTheLevelLists)
{
    CLevelField level;
    CField& field = level.Field();
    level.AddPoints(3);
    level.AddEdges("0-1 1-2");
    CBasePathObject* object = level.AddObject(1);
    // The same object is put into several lists and selected, to show which of these roles Clear
    // ends and which it leaves.
    field.AddBuilding(object);
    field.AddQuestMarkedObject(object);
    field.SetSelectedObject(object);
    level.AddWorker(0);
    auto guard = MakeGuard(true, 255);
    field.GetPersons().AddGuard(guard.get());
    // Both points belong to the field and are deleted by Clear, so these pointers would dangle if
    // they were kept.
    field.SetHousePoint(field.FindPoint(0));
    field.SetFinishPoint(field.FindPoint(2));

    field.Clear();
    EXPECT_EQ(field.GetPointCount(), 0u);
    EXPECT_TRUE(field.GetObjects().empty());
    EXPECT_TRUE(field.GetPersons().GetWorkers().empty());
    EXPECT_TRUE(field.GetQuestMarkedObjects().empty());
    // The list is empty but has room for at least 64 entries, which Clear sets aside in advance.
    EXPECT_GE(field.GetQuestMarkedCapacity(), 64u);
    EXPECT_EQ(field.GetSelectedObject(), nullptr);
    // The special points named deleted points.
    EXPECT_EQ(field.GetHousePoint(), nullptr);
    EXPECT_EQ(field.GetFinishPoint(), nullptr);
    // The level loader resets these itself.
    EXPECT_EQ(field.GetBuildings().size(), 1u);
    EXPECT_EQ(field.GetPersons().GetGuards().size(), 1u);
    // A new level starts with fresh ids.
    EXPECT_EQ(field.AddPoint(TVZ::Vector(5, 5))->id, 0);
}

TEST(Field, ClearOnAnEmptyFieldOnlyMakesRoomForQuestMarks)
{
    CField field;
    field.Clear();
    EXPECT_EQ(field.GetPointCount(), 0u);
    EXPECT_GE(field.GetQuestMarkedCapacity(), 64u);
    EXPECT_EQ(field.GetSkin(), "night");
}

TEST(Field, PointIdsOutsideTheTableGiveNoPointAndAnErrorLine)
{
    CLevelField level;
    level.AddPoints(2);
    ConsoleCapture console;
    // With two points the valid ids are 0 and 1, so 2 is the first one beyond the table and -1
    // lies just below it.
    for (int id : {-1, 2, 1000})
    {
        console.Clear();
        EXPECT_EQ(level.Field().GetPoint(id), nullptr) << id;
        EXPECT_TRUE(console.HasErrors()) << id;
    }
    console.Clear();
    EXPECT_EQ(level.Field().GetPoint(1)->id, 1);
    EXPECT_FALSE(console.HasErrors());
}

TEST(Field, PointsAreNumberedInOrderAndEdgesMeasured)
{
    CLevelField level;
    CField& field = level.Field();
    // The z of 7 is given to be dropped: points lie in the plane.
    SGamePoint* a = field.AddPoint(TVZ::Vector(0, 0, 7));
    SGamePoint* b = field.AddPoint(TVZ::Vector(30, 40));
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(a->position.z, 0.0f);
    EXPECT_EQ(a->type, E_POINT_NORMAL);
    a->AddNeighbour(b);
    ASSERT_EQ(a->lengths.size(), 1u);
    // The steps of 30 and 40 give the length 50, measured when the edge is made.
    EXPECT_FLOAT_EQ(a->lengths[0], 50.0f);
    // AddNeighbour makes a one-way edge; the way back needs a call on the other point.
    EXPECT_TRUE(b->neighbours.empty());
    EXPECT_TRUE(a->RemoveNeighbour(b));
    // A second removal finds nothing and says so. The length has to go with its neighbour because
    // the two lists are matched by index.
    EXPECT_FALSE(a->RemoveNeighbour(b));
    EXPECT_TRUE(a->lengths.empty());
}

TEST(Field, ObjectsAndPersonsThatAreGoneDropOutOfItsLists)
{
    CLevelField level;
    level.AddPoints(2);
    CField& field = level.Field();
    CBasePathObject* kept = level.AddObject(0);
    // Owned by the test, unlike the object the level fixture made, so it can be deleted while the
    // field still lists it.
    auto passing = std::make_unique<fixtures::CTestObject>();
    field.AddObject(passing.get());
    field.SetSelectedObject(passing.get());
    auto hero = std::make_unique<CZarvokh>();
    field.GetPersons().SetZarvokh(hero.get());
    ASSERT_EQ(field.GetObjects().size(), 2u);
    passing.reset();
    hero.reset();
    ASSERT_EQ(field.GetObjects().size(), 1u);
    EXPECT_EQ(field.GetObjects()[0], kept);
    EXPECT_EQ(field.GetSelectedObject(), nullptr);
    EXPECT_EQ(field.GetPersons().GetZarvokh(), nullptr);
    EXPECT_TRUE(field.RemoveObject(kept));
    // False on the second call: the object had already left the list.
    EXPECT_FALSE(field.RemoveObject(kept));
}

TEST(Field, PointScriptsRunWithThePointAsThis)
{
    TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
    lua.Shutdown();
    lua.Init();
    ConsoleCapture console;
    SGamePoint point;
    // The printed form of this must carry the type name, so the script got the point itself and
    // not just some value. The result goes into a global that is read below.
    RunPointScript(&point, "seen = (this ~= nil) and (tostring(this):find('SGamePoint') ~= nil)");
    // An empty script is allowed and must not report anything.
    RunPointScript(&point, "");
    lua_getglobal(lua.GetState(), "seen");
    EXPECT_TRUE(lua_toboolean(lua.GetState(), -1));
    lua_pop(lua.GetState(), 1);
    EXPECT_FALSE(console.HasErrors());
    // A failing script is reported and the game goes on.
    RunPointScript(&point, "error('broken point')");
    // The script's error ends as a console line and does not come out of RunPointScript, so the
    // code after it goes on.
    EXPECT_TRUE(console.HasErrors());
    lua.Shutdown();
}
