// The level loader on small level files of the test's own: roads and their ignore flags, the
// points of objects on road segments, the order of the level's scripts, the edition filter, the
// workers and the hero, the finish extension and the reports of bad files.
#include "ConsoleCapture.h"
#include "GameWorld.h"
#include "ListEnds.h"

#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/LevelLoader.h"
#include "persons/PersonsPool.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <random>

using TVZ::Vector;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// The container called objects is the layer that level objects and persons are put into; a scene
// without it loads no objects and gives an error line.
const char* const SCENE = R"~(<scene>
  <object type="image" name="background" texture="images/levels/1/background.png" layer="-1000"/>
  <object type="container" name="decor" layer="-500"/>
  <object type="container" name="objects" tag="300"/>
</scene>)~";

// The object types these levels may name. A type without a record here, such as obstacle_unknown
// further down, is reported and skipped.
const char* const RECORDS = R"~(<objects>
  <object id="resource_wood" take_time="1"><size x="64" y="48"/></object>
  <object id="resource_food" take_time="1"><size x="64" y="48"/></object>
</objects>)~";

// The ids a point lists, in order.
std::vector<int> Roads(const SGamePoint* point)
{
    // Keeps the order of the neighbour list, so a comparison also checks where a road was put in,
    // not only that it exists.
    std::vector<int> ids;
    for (const SGamePoint* neighbour : point->neighbours)
        ids.push_back(neighbour->id);
    return ids;
}

// Each test writes the level files it needs, loads them and looks at the field. Scripts inside the
// files report through globals, which the tests read back.
class LevelLoaderTest : public ::testing::Test
{
protected:
    // The switch to the test's own levels comes before the files are written. Only level 1 gets a
    // scene here; a test that loads another level has to write that one as well.
    void SetUp() override
    {
        world.UseOwnLevels();
        world.LoadObjects(RECORDS);
        world.WriteData("xml/levels/1/scene.xml", SCENE);
    }

    // Asks the loader for the folder, so the files land where it will look for them; gv selects
    // the second set of levels.
    void WritePath(const std::string& path, int level = 1, bool gv = false)
    {
        world.WriteData(CLevelLoader::GetFolder(level, gv) + "path.xml", path);
    }

    // Clears first, as the field would otherwise keep the points of the previous load and number
    // the new ones after them.
    void Load(int level = 1, bool gv = false)
    {
        world.Field().Clear();
        world.Field().LoadLevel(level, gv);
    }

    CField& Field() { return world.Field(); }
    CBaseWidget* Layer() { return Field().GetObjectsLayer(); }

    // The objects of the layer, in child order.
    std::vector<CBasePathObject*> LayerObjects()
    {
        // Empty when there is no layer. Destroyed objects are left out because they can stay in
        // the lists until the purge.
        std::vector<CBasePathObject*> objects;
        if (!Layer())
            return objects;
        for (CBaseWidget* child : Layer()->GetChildren())
            if (auto* object = dynamic_cast<CBasePathObject*>(child); object && !object->IsDestroyed())
                objects.push_back(object);
        // Objects added while the layer is being walked wait in this second list, so looking at
        // the children alone could miss some.
        for (CBaseWidget* child : Layer()->GetPendingAdds())
            if (auto* object = dynamic_cast<CBasePathObject*>(child); object && !object->IsDestroyed())
                objects.push_back(object);
        return objects;
    }

    GameWorld world;
};
} // namespace

TEST_F(LevelLoaderTest, ObjectsOnOneSegmentAreChainedInListOrder)
{
    // The object listed first lies further along the road, at 0.7, and the second at 0.3. The
    // chain therefore shows whether the loader goes by list order or by place.
    WritePath(R"~(<points>
  <point id="0" x="0" y="0"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="100" y="0"><neighbours><neighbour id="0"/></neighbours></point>
</points>
<objects>
  <object type="resource_wood" x="70" y="0" p1="0" p2="1" percent="0.7"/>
  <object type="resource_food" x="30" y="0" p1="0" p2="1" percent="0.3"/>
</objects>)~");
    Load();
    // Two points from the file and one for each object; the new ones take the next free ids, 2 and
    // 3.
    ASSERT_EQ(Field().GetPointCount(), 4u);
    const std::vector<CBasePathObject*> objects = Field().GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    SGamePoint* a = objects[0]->GetPoint();
    SGamePoint* b = objects[1]->GetPoint();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->id, 2);
    EXPECT_EQ(b->id, 3);
    // The place comes from the percent: 0 + 0.7 * 100 = 70.
    EXPECT_NEAR(a->position.x, 70.0f, 1e-4f);
    EXPECT_NEAR(b->position.x, 30.0f, 1e-4f);
    EXPECT_EQ(a->position.y, 0.0f);
    // P -> A' -> B' -> Q, both ways; P and Q no longer list each other.
    EXPECT_EQ(Roads(Field().FindPoint(0)), std::vector<int>{2});
    EXPECT_EQ(Roads(Field().FindPoint(1)), std::vector<int>{3});
    EXPECT_EQ(Roads(a), (std::vector<int>{0, 3}));
    EXPECT_EQ(Roads(b), (std::vector<int>{2, 1}));
    // The lengths stay beside their edges.
    ASSERT_EQ(a->lengths.size(), 2u);
    ASSERT_EQ(b->lengths.size(), 2u);
    // List order makes the way run 0 to 70, back to 30 and on to 100. Its pieces are 70, 40 and
    // 70, 180 in all on a road of 100.
    EXPECT_NEAR(a->lengths[0], 70.0f, 1e-4f);
    EXPECT_NEAR(a->lengths[1], 40.0f, 1e-4f);
    EXPECT_NEAR(b->lengths[0], 40.0f, 1e-4f);
    EXPECT_NEAR(b->lengths[1], 70.0f, 1e-4f);
    // The edge to the other end was replaced and not added to, so there is still one length for
    // one neighbour.
    EXPECT_EQ(Field().FindPoint(0)->lengths.size(), 1u);
    // The piles bar the chain until they are taken; then the route from P to Q walks it.
    EXPECT_TRUE(Field().FindRoute(0, 1).empty());
    objects[0]->SetTaked(true);
    objects[1]->SetTaked(true);
    EXPECT_EQ(Field().FindRoute(0, 1), (std::vector<int>{0, 2, 3, 1}));
}

TEST_F(LevelLoaderTest, AOneWayRoadWithAnObjectBecomesTwoWayAndObjectsOffRoadsGetNoPoint)
{
    // Three objects for three situations: a road listed by one end only, a pair of points where
    // the first does not list the second, and a road that is marked as ignored.
    WritePath(R"~(<points>
  <point id="0" x="0" y="0"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="0" y="100"/>
  <point id="2" x="50" y="50"><neighbours><neighbour id="0" ignore="true"/></neighbours></point>
</points>
<objects>
  <object type="resource_wood" x="0" y="50" p1="0" p2="1" percent="0.5"/>
  <object type="resource_wood" x="50" y="0" p1="0" p2="2" percent="0.5"/>
  <object type="resource_wood" x="25" y="25" p1="2" p2="0" percent="0.5"/>
</objects>)~");
    ConsoleCapture console;
    Load();
    const std::vector<CBasePathObject*> objects = Field().GetObjects();
    // An object without a road is still loaded and listed; it just has no point of its own.
    ASSERT_EQ(objects.size(), 3u);
    ASSERT_NE(objects[0]->GetPoint(), nullptr);
    // The file gives point 1 no neighbours. It now lists the object's point, so the road can be
    // walked from both ends.
    EXPECT_EQ(Roads(Field().FindPoint(1)), std::vector<int>{3});
    EXPECT_EQ(Roads(objects[0]->GetPoint()), (std::vector<int>{0, 1}));
    // 0 does not list 2, and 2's road to 0 is ignored.
    EXPECT_EQ(objects[1]->GetPoint(), nullptr);
    EXPECT_EQ(objects[2]->GetPoint(), nullptr);
    // Three points from the file plus one, as only the first object got a point.
    EXPECT_EQ(Field().GetPointCount(), 4u);
    EXPECT_TRUE(console.HasErrors());
}

TEST_F(LevelLoaderTest, IgnoredRoadsLeaveNoEdge)
{
    // Four spellings count as true and drop the road. Anything else keeps it, also an empty or an
    // unknown text.
    const struct
    {
        const char* ignore;
        bool kept;
    } cases[] = {{"true", false}, {"1", false}, {"Yes", false}, {"t", false},
                 {"false", true}, {"0", true}, {"no", true}, {"x", true}, {"", true}};
    std::string points = "<points>\n<point id=\"0\" x=\"0\" y=\"0\"><neighbours>\n";
    // Each case gets a neighbour id of its own, from 1 to 9, so the ids left at the end tell which
    // cases were kept.
    int id = 1;
    for (const auto& c : cases)
        points += "<neighbour id=\"" + std::to_string(id++) + "\" ignore=\"" + c.ignore + "\"/>\n";
    // Names point 1 again, now without the attribute. The first case dropped its road to that
    // point, so an ignored entry must not block a later one.
    points += "<neighbour id=\"1\"/>\n</neighbours></point>\n";
    // The points lie on one line at x = 10, 20, 30 and so on, so the distance from point 0 equals
    // the x of the neighbour.
    for (int i = 1; i < id; ++i)
        points += "<point id=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i * 10) + "\" y=\"0\"/>\n";
    points += "</points>";
    WritePath(points);
    Load();
    // Built from the table by the same numbering, this becomes 5, 6, 7, 8, 9 and finally 1.
    std::vector<int> expected;
    id = 1;
    for (const auto& c : cases)
    {
        if (c.kept)
            expected.push_back(id);
        ++id;
    }
    expected.push_back(1); // a neighbour without the attribute
    const SGamePoint* first = Field().FindPoint(0);
    EXPECT_EQ(Roads(first), expected);
    // A dropped road must not leave its length behind, or the later lengths would belong to the
    // wrong neighbours. Neighbour 5, for example, has to have 50.
    ASSERT_EQ(first->lengths.size(), first->neighbours.size());
    for (size_t i = 0; i < first->neighbours.size(); ++i)
        EXPECT_FLOAT_EQ(first->lengths[i], first->neighbours[i]->position.x);
}

TEST_F(LevelLoaderTest, TheLevelsScriptsRunInTheirOrder)
{
    // Each script appends its mark to one global. Only before_init assigns it, so it has to run
    // first: a mark made earlier would be lost.
    WritePath(R"~(<points>
  <point id="0" x="0" y="0" stepS="g_Log = g_Log .. 'step;'" initS="g_Log = g_Log .. 'point0:' .. tostring(this ~= nil) .. ';'"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="100" y="0" initS="g_Log = g_Log .. 'point1;'"><neighbours><neighbour id="0"/></neighbours></point>
</points>
<objects>
  <object type="resource_wood" x="0" y="0" point="0" init="g_Log = g_Log .. 'object:' .. this:GetResourceId() .. ';'"/>
  <object type="resource_food" x="100" y="0" point="1" init="g_Log = g_Log .. 'object:' .. this:GetResourceId() .. ';'"/>
</objects>
<settings before_init="g_Log = 'before_init;'" after_init="g_Log = g_Log .. 'after_init;'" finish="g_Log = g_Log .. 'finish;'"/>)~");
    Load();
    // All points come before all objects, and after_init closes the load. The step and finish
    // scripts are missing from the log because loading only stores them.
    EXPECT_EQ(GameWorld::LuaGlobal("g_Log"), "before_init;point0:true;point1;object:resource_wood;object:resource_food;after_init;");
    EXPECT_EQ(Field().GetFinishScript(), "g_Log = g_Log .. 'finish;'");
    EXPECT_EQ(Field().FindPoint(0)->stepS, "g_Log = g_Log .. 'step;'");
    EXPECT_EQ(Field().FindPoint(0)->type, E_POINT_NORMAL);
}

TEST_F(LevelLoaderTest, EachLevelStartsWithAnEmptyHookTable)
{
    // The script reads the entry before it writes it. If the table lived on, the second load would
    // find the "yes" of the first.
    WritePath(R"~(<settings before_init="g_Seen = g_Array.left_over; g_Array.left_over = 'yes'"/>)~");
    Load();
    EXPECT_EQ(GameWorld::LuaGlobal("g_Seen"), "");
    Load();
    // An entry that is not there reads as an empty text.
    EXPECT_EQ(GameWorld::LuaGlobal("g_Seen"), "");
}

TEST_F(LevelLoaderTest, ScriptsSetTheSpecialPointsAndTheFinishIsExtended)
{
    // The finish lies at (100, 60) and its only neighbour at (100, 0); the extension goes on by
    // the same step in the same direction.
    WritePath(R"~(<points>
  <point id="0" x="0" y="0" initS="g_GameHelper:SetHousePoint(this)"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="100" y="0" initS="g_GameHelper:SetZarvokhPoint(this)"><neighbours><neighbour id="0"/><neighbour id="2"/></neighbours></point>
  <point id="2" x="100" y="60" initS="g_GameHelper:SetFinishPoint(this)"><neighbours><neighbour id="1"/></neighbours></point>
</points>)~");
    Load();
    ASSERT_EQ(Field().GetPointCount(), 4u);
    SGamePoint* finish = Field().FindPoint(2);
    // After the load this is the added point and no longer the one the script named; that one
    // keeps the type E_POINT_FINISH.
    SGamePoint* extension = Field().GetFinishPoint();
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->id, 3);
    // The finish plus its offset from the neighbour: (100, 60) + (0, 60) = (100, 120), hence also
    // the length of 60.
    EXPECT_EQ(extension->position, Vector(100, 120));
    EXPECT_EQ(extension->type, E_POINT_NORMAL);
    EXPECT_EQ(finish->type, E_POINT_FINISH);
    EXPECT_EQ(Roads(extension), std::vector<int>{2});
    // The road to the extension comes after those from the file, so the old neighbour stays first.
    EXPECT_EQ(Roads(finish), (std::vector<int>{1, 3}));
    EXPECT_EQ(extension->lengths, std::vector<float>{60.0f});
    EXPECT_EQ(Last(finish->lengths), 60.0f);
    EXPECT_EQ(Field().GetHousePoint(), Field().FindPoint(0));
    EXPECT_EQ(Field().GetZarvokhPoint(), Field().FindPoint(1));
    // The hero walks on through the finish point.
    EXPECT_EQ(Field().FindRoute(1, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(LevelLoaderTest, WithoutAFinishPointNothingIsExtended)
{
    WritePath(R"~(<points>
  <point id="0" x="0" y="0"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="100" y="0"><neighbours><neighbour id="0"/></neighbours></point>
</points>)~");
    Load();
    EXPECT_EQ(Field().GetPointCount(), 2u);
    EXPECT_EQ(Field().GetFinishPoint(), nullptr);
}

TEST_F(LevelLoaderTest, TheHeroAndTheWorkersArePlaced)
{
    // Set before CreatePersons, which makes as many workers as this value says.
    world.Config().SetInt("max_workers", 3);
    CPersonsPool::GetInstance().CreatePersons();
    WritePath(R"~(<points>
  <point id="0" x="-50" y="40" initS="g_GameHelper:SetHousePoint(this)"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="80" y="33.9" initS="g_GameHelper:SetZarvokhPoint(this)"><neighbours><neighbour id="0"/></neighbours></point>
</points>)~");
    Load();
    const std::vector<CWorker*> workers = Field().GetPersons().GetWorkers();
    ASSERT_EQ(workers.size(), 3u);
    for (size_t i = 0; i < workers.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(workers[i]->GetParent(), Layer());
        EXPECT_EQ(workers[i]->GetCurrentPoint(), 0);
        EXPECT_EQ(workers[i]->GetHome(), Field().FindPoint(0));
        EXPECT_EQ(workers[i]->GetPosition(), Vector(-50, 40));
        // Without the stable workers mode only the first worker starts active; the others are
        // placed at the house but stay inactive.
        EXPECT_EQ(workers[i]->IsActive(), i == 0);
        EXPECT_EQ(workers[i]->GetLook(), CLevelLoader::WORKER_LOOK);
    }
    CZarvokh* hero = Field().GetPersons().GetZarvokh();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero, CPersonsPool::GetInstance().GetHero());
    EXPECT_EQ(hero->GetParent(), Layer());
    EXPECT_EQ(hero->GetCurrentPoint(), 1);
    EXPECT_EQ(hero->GetHome(), Field().FindPoint(1));
    EXPECT_EQ(hero->GetPosition(), Vector(80, 33.9f));
    // The layer is y cut to a whole number, not rounded: 33.9 gives 33.
    EXPECT_EQ(hero->GetLayer(), 33);
    EXPECT_TRUE(hero->IsVisible());
    // All four channels are full, so the hero is opaque and untinted.
    EXPECT_EQ(hero->GetColor().GetPackedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(hero->GetLook(), CLevelLoader::HERO_LOOK);

    // A second level start moves them into the new layer, once.
    Load();
    EXPECT_EQ(hero->GetParent(), Layer());
    const std::vector<CBaseWidget*>& children = Layer()->GetChildren();
    // The persons come from a pool and are used again by each load. They have to move from the old
    // layer to the new one without being entered twice.
    EXPECT_EQ(std::count(children.begin(), children.end(), hero), 1);
    EXPECT_EQ(workers[0]->GetParent(), Layer());
}

TEST_F(LevelLoaderTest, NoWorkerIsPlacedWithoutAHousePointOrWithoutWorkers)
{
    world.Config().SetInt("max_workers", 2);
    CPersonsPool::GetInstance().CreatePersons();
    WritePath(R"~(<points><point id="0" x="0" y="0"/></points>)~");
    Load();
    ASSERT_EQ(Field().GetPersons().GetWorkers().size(), 2u);
    // The workers exist and are listed, but without a house point there is nowhere to put them, so
    // they stay out of the layer.
    for (CWorker* worker : Field().GetPersons().GetWorkers())
        EXPECT_EQ(worker->GetParent(), nullptr);

    world.Config().SetInt("max_workers", 0);
    // The pool is made again, since changing the setting alone does not remove the two workers
    // already there.
    CPersonsPool::GetInstance().CreatePersons();
    WritePath(R"~(<points><point id="0" x="0" y="0" initS="g_GameHelper:SetHousePoint(this)"/></points>)~");
    Load();
    EXPECT_TRUE(Field().GetPersons().GetWorkers().empty());
}

TEST_F(LevelLoaderTest, StableWorkersFollowTheMainBuildingsLevel)
{
    // The main building may reach level 2 from level 5 on: on level 7 workers 1 and 2 join.
    world.LoadBalance(R"~(<levels/><houses><house levels="3" level_0="1" level_1="3" level_2="5"/></houses>)~",
                      R"~(<levels/><houses><house levels="3" level_0="1" level_1="6" level_2="9"/></houses>)~");
    world.Config().SetInt("max_workers", 4);
    CPersonsPool::GetInstance().CreatePersons();
    // The same roads serve both sets of levels, so different results can only come from the
    // balance and the settings.
    const char* const path = R"~(<points><point id="0" x="0" y="0" initS="g_GameHelper:SetHousePoint(this)"/></points>)~";
    WritePath(path, 7);
    WritePath(path, 7, true);
    // The scene written by SetUp is for level 1 only, so level 7 needs one in each folder.
    world.WriteData("xml/levels/7/scene.xml", SCENE);
    world.WriteData("xml/levels_gv/7/scene.xml", SCENE);
    // Gives the flags in list order, so a comparison shows which workers are active and not just
    // how many.
    auto active = [this] {
        std::vector<bool> flags;
        for (CWorker* worker : Field().GetPersons().GetWorkers())
            flags.push_back(worker->IsActive());
        return flags;
    };
    world.Config().SetBool("stable_workers_mode", false);
    Load(7);
    // With the mode off the thresholds do not matter, and worker 0 alone is active.
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));

    world.Config().SetBool("stable_workers_mode", true);
    Load(7);
    // The thresholds 1, 3 and 5 are all reached on level 7, so the building can have level 2, and
    // two workers join the first.
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false}));

    // A bool under the level's key, whatever its value, takes one away.
    world.Config().SetBool("stable_workers_mode_7", false);
    Load(7);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false, false}));

    // The bonus chapter has its own thresholds and key.
    Load(7, true);
    // Of the thresholds 1, 6 and 9 only the first two are reached, so one worker joins. The key
    // stable_workers_mode_7 is still set and must not count here, or only worker 0 would be
    // active.
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false, false}));
    world.Config().SetBool("stable_workers_mode_gv_7", true);
    Load(7, true);
    // The one extra worker minus the one the key takes away leaves worker 0 alone.
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(LevelLoaderTest, MoreStableWorkersThanTheLevelHasAreReported)
{
    // All thresholds are 1, so level 1 already asks for two extra workers, while the pool has only
    // one besides the first.
    world.LoadBalance(R"~(<levels/><houses><house levels="3" level_0="1" level_1="1" level_2="1"/></houses>)~");
    world.Config().SetInt("max_workers", 2);
    world.Config().SetBool("stable_workers_mode", true);
    CPersonsPool::GetInstance().CreatePersons();
    WritePath(R"~(<points><point id="0" x="0" y="0" initS="g_GameHelper:SetHousePoint(this)"/></points>)~");
    ConsoleCapture console;
    Load();
    EXPECT_TRUE(console.HasErrors());
    // The shortage is reported, yet the extra worker that does exist is still made active.
    EXPECT_TRUE(Field().GetPersons().GetWorkers()[1]->IsActive());
}

TEST_F(LevelLoaderTest, WithoutTheLargerEditionItsHiddenCollectiblesGo)
{
    // The script itself sets the resource id that the filter looks for, so the loader can only
    // decide after the object's init has run.
    const char* const path = R"~(<points><point id="0" x="0" y="0"/></points>
<objects>
  <object type="resource_wood" x="0" y="0" point="0" init="g_GameHelper:RegisterObject('cat', this); this:SetResourceId('gv_cat_3')"/>
  <object type="resource_food" x="0" y="0" point="0" init="g_Next = 'ran'"/>
</objects>)~";
    WritePath(path);
    world.SetLargerEdition(false);
    Load();
    // Its init ran (it registered itself), yet it is neither listed nor in the layer.
    CBasePathObject* cat = CGameLuaHelper::GetInstance().FindByName("cat");
    ASSERT_NE(cat, nullptr);
    // Filtered means marked for deletion: the object can still be found by its name until the
    // purge deletes it.
    EXPECT_TRUE(cat->IsDestroyed());
    ASSERT_EQ(Field().GetObjects().size(), 1u);
    EXPECT_EQ(Field().GetObjects()[0]->GetResourceId(), "resource_food");
    EXPECT_EQ(LayerObjects(), Field().GetObjects());
    // Dropping one object must not stop the loop; the next one is loaded and its init runs.
    EXPECT_EQ(GameWorld::LuaGlobal("g_Next"), "ran");
    GameWorld::Purge();
    EXPECT_EQ(CGameLuaHelper::GetInstance().FindByName("cat"), nullptr);

    // The same file with the larger edition on keeps both objects, so it was the edition that
    // dropped one.
    world.SetLargerEdition(true);
    Load();
    EXPECT_EQ(Field().GetObjects().size(), 2u);
}

TEST_F(LevelLoaderTest, ObjectsAreReadIntoTheLayerWithTheirLayersAndLists)
{
    // The objects name their points in the opposite order of the list, so a loader that matched
    // them by position would be noticed.
    WritePath(R"~(<points><point id="0" x="0" y="0"/><point id="1" x="0" y="0"/></points>
<objects>
  <object type="resource_wood" x="10" y="55.7" point="1" init="g_GameHelper:RegisterObject('wood', this)"/>
  <object type="resource_food" x="-10" y="-20" point="0"/>
</objects>)~");
    // A skin from before must not reach the level; the load sets it from the balance.
    world.Field().SetSkin("ignored");
    Load();
    const std::vector<CBasePathObject*> objects = Field().GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    // As with the hero, the layer is the whole part of y: 55.7 gives 55 and -20 stays -20.
    EXPECT_EQ(objects[0]->GetLayer(), 55);
    EXPECT_EQ(objects[1]->GetLayer(), -20);
    EXPECT_EQ(objects[0]->GetPoint(), Field().FindPoint(1));
    EXPECT_EQ(objects[0]->GetSkin(), ""); // the balance has no record of level 1 here
    EXPECT_NE(objects[0]->GetConfig(), nullptr);
    EXPECT_EQ(CGameLuaHelper::GetInstance().FindByName("wood"), objects[0]);
    std::vector<CBasePathObject*> layer = LayerObjects();
    // The layer may order its children differently from the field's list, so both are sorted by
    // address and compared as sets.
    std::sort(layer.begin(), layer.end());
    std::vector<CBasePathObject*> listed = objects;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(layer, listed);
}

TEST_F(LevelLoaderTest, TheLoaderTimesItsPhases)
{
    WritePath(R"~(<points><point id="0" x="0" y="0"/></points>)~");
    ConsoleCapture console;
    Load();
    std::vector<std::string> timing;
    for (const std::string& line : console.Lines())
    {
        // Keeps the text before the colon only, so the check is about the phases and their order,
        // not about how long they took.
        if (line.rfind("Time to load", 0) == 0)
            timing.push_back(line.substr(0, line.find(':')));
    }
    EXPECT_EQ(timing, (std::vector<std::string>{"Time to load path", "Time to load workers", "Time to load level"}));
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(LevelLoaderTest, BadLevelFilesAreReportedAndLoadedAsFarAsTheyGo)
{
    // One bad level: its two files, how many points and objects must still be loaded, and the
    // start of the error line that has to appear.
    struct Case
    {
        const char* what;
        const char* path; // null: no file
        const char* scene;
        size_t points;
        size_t objects;
        const char* error;
    };
    // Each level has a single kind of fault, and the counts show how far the loader gets. With an
    // unknown object type, for example, the point and the second object are still there.
    const Case cases[] = {
        {"an unknown type", R"~(<points><point id="0" x="0" y="0"/></points>
<objects><object type="obstacle_unknown" point="0"/><object type="resource_wood" point="0"/></objects>)~",
         SCENE, 1, 1, "ERROR: Type is not register: obstacle_unknown"},
        {"a neighbour that is no point", R"~(<points><point id="0" x="0" y="0"><neighbours><neighbour id="5"/></neighbours></point></points>)~",
         SCENE, 1, 0, "ERROR: The waypoint 0 names the neighbour 5"},
        {"an id that is not the position", R"~(<points><point id="4" x="0" y="0"/><point id="1" x="9" y="0"/></points>)~",
         SCENE, 2, 0, "ERROR: The waypoint at position 0 of the level file has the id 4"},
        {"a finish point without roads",
         R"~(<points><point id="0" x="0" y="0" initS="g_GameHelper:SetFinishPoint(this)"/></points>)~", SCENE, 1, 0,
         "ERROR: The finish point 0 has no neighbour"},
        {"a failing script", R"~(<points><point id="0" x="0" y="0" initS="error('stop')"/></points>
<settings before_init="nil()" after_init="g_After = 'yes'"/>)~",
         SCENE, 1, 0, "ERROR: LUA:: -> "},
        {"a path file that does not parse", "<points><point id=\"0\"></points>", SCENE, 0, 0,
         "ERROR: The level file xml/levels/1/path.xml does not parse"},
        {"no path file", nullptr, SCENE, 0, 0, "ERROR: No such file - xml/levels/1/path.xml"},
        {"a scene without objects layer", R"~(<points><point id="0" x="0" y="0"/></points>
<objects><object type="resource_wood" point="0"/></objects>)~",
         "<scene><object type=\"container\"/></scene>", 1, 0, "ERROR: xml/levels/1/scene.xml has no objects layer"},
        {"no scene file", R"~(<points><point id="0" x="0" y="0"/></points>)~", nullptr, 1, 0,
         "ERROR: No such file - xml/levels/1/scene.xml"},
    };
    // The number is raised before use, so the first case loads level 2 and each case has a folder
    // of its own. Level 1 is left out because SetUp gave it a scene, which would spoil the case
    // without a scene file.
    for (int level = 1; const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = "xml/levels/" + std::to_string(++level) + "/";
        if (c.path)
            world.WriteData(folder + "path.xml", c.path);
        if (c.scene)
            world.WriteData(folder + "scene.xml", c.scene);
        ConsoleCapture console;
        Load(level);
        EXPECT_EQ(Field().GetPointCount(), c.points);
        EXPECT_EQ(Field().GetObjects().size(), c.objects);
        // The table writes its paths for level 1; the number is replaced by the level in use, so
        // the first case looks for levels/2/.
        std::string error = c.error;
        const std::string one = "levels/1/";
        if (const size_t at = error.find(one); at != std::string::npos)
            error.replace(at, one.size(), "levels/" + std::to_string(level) + "/");
        bool found = false;
        // Only the start of the line is compared, since a message may go on, as a script error
        // does after its arrow.
        for (const std::string& line : console.Lines())
            found = found || line.rfind(error, 0) == 0;
        EXPECT_TRUE(found) << error;
        // The loader reached its end.
        EXPECT_TRUE(console.Contains("Time to load level: 0ms"));
    }
    // The level after the failing script ran its after_init.
    EXPECT_EQ(GameWorld::LuaGlobal("g_After"), "yes");
}

namespace
{
// The error lines about positions beyond the level's extent.
int FarPositionErrors(const ConsoleCapture& console)
{
    const std::vector<std::string> lines = console.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        // Both parts are needed: the prefix makes it an error, and the phrase picks this kind, so
        // other errors in the same load are not counted.
        return line.rfind("ERROR: ", 0) == 0 && line.find("beyond 1e+06 from the level's origin") != std::string::npos;
    }));
}
} // namespace

TEST_F(LevelLoaderTest, PositionsBeyondTheLevelAreReportedAndMovedToItsEdge)
{
    CPersonsPool::GetInstance().CreatePersons();
    struct Case
    {
        // The coordinates are texts because they go into the file as they are, also when they are
        // far too large for a position.
        const char* x;
        const char* y;
        Vector at;
        int errors; // the waypoint's and the object's
    };
    // Each coordinate is limited on its own: 1e30 becomes 1e6 while the 10 beside it stays. An
    // error is counted per position, so the third case gives 2 although both of its coordinates
    // are too large.
    const Case cases[] = {
        {"10", "1e30", Vector(10, 1e6f), 2},
        {"10", "-1e30", Vector(10, -1e6f), 2},
        {"-3e38", "2147483648", Vector(-1e6f, 1e6f), 2},
        {"1000000", "-1000000", Vector(1e6f, -1e6f), 0}, // the edge itself is inside
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        // The waypoint and the object get the same place, so each bad case is reported twice, once
        // for either of them.
        const std::string at = std::string("x=\"") + c.x + "\" y=\"" + c.y + "\"";
        WritePath("<points><point id=\"0\" " + at + " initS=\"g_GameHelper:SetZarvokhPoint(this)\"/></points>"
                  "<objects><object type=\"resource_wood\" " + at + " point=\"0\"/></objects>");
        ConsoleCapture console;
        Load();
        EXPECT_EQ(FarPositionErrors(console), c.errors);
        ASSERT_EQ(Field().GetPointCount(), 1u);
        EXPECT_EQ(Field().FindPoint(0)->position, c.at);
        const std::vector<CBasePathObject*> objects = Field().GetObjects();
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->GetPosition(), c.at);
        // The layer is made from the limited y. Turning 1e30 into an int directly would be
        // undefined behaviour.
        EXPECT_EQ(objects[0]->GetLayer(), static_cast<int>(c.at.y));
        CZarvokh* hero = Field().GetPersons().GetZarvokh();
        ASSERT_NE(hero, nullptr);
        // The hero takes the place of his point, which has been limited already, so he adds no
        // error of his own.
        EXPECT_EQ(hero->GetPosition(), c.at);
        EXPECT_EQ(hero->GetLayer(), static_cast<int>(c.at.y));
        EXPECT_TRUE(console.Contains("Time to load level: 0ms"));
    }
    // A percent far beyond the segment puts the object's point at the level's edge.
    WritePath(R"~(<points>
  <point id="0" x="0" y="0"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="0" y="100"><neighbours><neighbour id="0"/></neighbours></point>
</points>
<objects><object type="resource_wood" x="0" y="50" p1="0" p2="1" percent="1e30"/></objects>)~");
    ConsoleCapture console;
    Load();
    // The object's own place (0, 50) is fine; only the point worked out from the percent is
    // reported.
    EXPECT_EQ(FarPositionErrors(console), 1);
    ASSERT_EQ(Field().GetObjects().size(), 1u);
    const SGamePoint* point = Field().GetObjects()[0]->GetPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->position, Vector(0, 1e6f));
}

// A small level whose every number is replaced by hostile texts: all numbers by one text at a
// time, then each number by a text of its own drawn from a seeded generator. The loader reaches
// its end, and what it built stays finite and within the level.
TEST_F(LevelLoaderTest, HostileNumbersLeaveAFiniteLevelWithinItsExtent)
{
    world.Config().SetInt("max_workers", 2);
    CPersonsPool::GetInstance().CreatePersons();
    // Values past the int range or past the level's extent, texts that are not finite numbers,
    // hexadecimal forms, texts that are no numbers at all, and an ordinary 5 for comparison.
    const char* const hostile[] = {"1e30", "-1e30", "2147483648", "-2147483649", "nan", "inf", "-inf", "0x7fffffff",
                                   "-0x80000000", "", "abc", "3.4e38", "1e-45", "99999999999999999999", " -7 ", "5"};
    // The level with each number written as "#": ids, positions, percents and angles.
    const std::string pattern = R"~(<points>
  <point id="#" x="#" y="#" initS="g_GameHelper:SetHousePoint(this)"><neighbours><neighbour id="#"/><neighbour id="#"/></neighbours></point>
  <point id="#" x="#" y="#" initS="g_GameHelper:SetZarvokhPoint(this)"><neighbours><neighbour id="#"/></neighbours></point>
  <point id="#" x="#" y="#" initS="g_GameHelper:SetFinishPoint(this)"><neighbours><neighbour id="#"/></neighbours></point>
</points>
<objects>
  <object type="resource_wood" x="#" y="#" p1="#" p2="#" percent="#" angle="#"/>
  <object type="resource_food" x="#" y="#" point="#" angle="#" flip="true"/>
</objects>)~";
    // Copies the pattern and asks next for a text at each "#", from left to right. The caller
    // decides whether that is the same text each time or a new one.
    const auto fill = [&pattern](const std::function<std::string()>& next) {
        std::string text;
        for (char c : pattern)
            text += c == '#' ? next() : std::string(1, c);
        return text;
    };
    std::vector<std::string> levels;
    // Gives 16 levels, one for each text, with that text in all places at once.
    for (const char* value : hostile)
        levels.push_back(fill([value] { return std::string(value); }));
    // The standard fixes this generator's sequence, so the seed gives the same 16 mixed levels on
    // every platform, and a failure can be repeated.
    std::minstd_rand random(26);
    for (int i = 0; i < 16; ++i)
        levels.push_back(fill([&] {
            // Half of the numbers stay sensible, so that the level has roads and objects on them.
            const unsigned draw = random() % (2 * std::size(hostile));
            // The draw runs from 0 to 31. Below 16 it picks a hostile text; the others become 0, 1
            // or 2, which are also the ids of the three waypoints. A draw of 20 gives "2".
            return draw < std::size(hostile) ? std::string(hostile[draw]) : std::to_string(draw % 3);
        }));
    // The edge of 1e6 counts as inside, because that is where the loader moves positions that lie
    // too far out.
    const auto inside = [](const Vector& at) {
        return std::isfinite(at.x) && std::isfinite(at.y) && std::fabs(at.x) <= 1e6f && std::fabs(at.y) <= 1e6f;
    };
    for (const std::string& level : levels)
    {
        // Prints the whole level with a failure, as the mixed ones cannot be told apart by a name.
        SCOPED_TRACE(level);
        WritePath(level);
        ConsoleCapture console;
        Load();
        EXPECT_TRUE(console.Contains("Time to load level: 0ms"));
        for (const SGamePoint* point : Field().GetPoints())
        {
            EXPECT_TRUE(inside(point->position)) << point->id;
            // Even with both ends inside the extent a length could be wrong if it was measured
            // before the points were moved, so it is checked separately.
            for (float length : point->lengths)
                EXPECT_TRUE(std::isfinite(length)) << point->id;
        }
        // The layer holds the persons as well as the objects, so this also covers the places the
        // hero and the workers took from their points.
        for (const CBaseWidget* child : Layer()->GetChildren())
        {
            EXPECT_TRUE(inside(child->GetPosition()));
            // Layers come from y, so they have to stay within the same million.
            EXPECT_LE(std::abs(child->GetLayer()), 1000000);
        }
        // Widgets still waiting to join the layer are held to the same extent.
        for (const CBaseWidget* child : Layer()->GetPendingAdds())
            EXPECT_TRUE(inside(child->GetPosition()));
    }
}
