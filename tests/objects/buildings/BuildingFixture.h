/*
 * Builds a playable level in memory from two XML strings and runs the building tests on it. SetUp
 * loads the records and balance first, then the level number, the production time and the road,
 * because buildings placed later draw on all of these. Helpers put objects in through the same
 * world and read results back from its resources, trophies and logged sounds. The world is new for
 * each test, but the order queue is a singleton that outlives it, so it is emptied on both sides
 * of a test.
 */
#pragma once

// A small level for the buildings' tests: a road of six points from the house (point 0) to the
// east, records for every building at every level, a balance that lets every house reach level
// 2 on level 1, and helpers to place buildings, workers and a fast clock of frames.
#include "GameWorld.h"

#include "level/GamePoint.h"
#include "objects/buildings/BaseBuilding.h"
#include "persons/Worker.h"
#include "persons/orders/GameActionManager.h"
#include "play/GameBoosterManager.h"
#include "play/GameResources.h"
#include "profiles/RunnerPlayer.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace buildings_test
{
// A record's id is the building's type, an underscore and its level. Needs and take_time belong to
// work done at that level: raising "building_food_1" to level 2 costs 10 wood and takes 2 seconds.
// The gives are what the level yields. A record without take_time, such as "building_food_2", has
// its work finished within the call to Take.
inline const char* const RECORDS = R"(<objects>
  <object id="building_food_0" take_time="2"><size x="150" y="130"/><bounds left="-60" top="-50" right="60" bottom="50"/>
    <needs><need id="wood" count="5"/></needs><stock><item id="food" count="10"/></stock></object>
  <object id="building_food_1" take_time="2"><size x="150" y="130"/><bounds left="-60" top="-50" right="60" bottom="50"/>
    <needs><need id="wood" count="10"/></needs><gives><give id="food" count="10"/></gives><stock><item id="food" count="20"/></stock></object>
  <object id="building_food_2"><size x="150" y="130"/><gives><give id="food" count="20"/></gives></object>
  <object id="building_wood_0" take_time="2"><size x="150" y="130"/><needs><need id="wood" count="5"/></needs></object>
  <object id="building_wood_1" take_time="2"><size x="150" y="130"/><gives><give id="wood" count="12"/></gives></object>
  <object id="building_wood_2"><size x="150" y="130"/><gives><give id="wood" count="24"/></gives></object>
  <object id="building_gold_0" take_time="2"><size x="150" y="130"/></object>
  <object id="building_gold_1"><size x="150" y="130"/></object>
  <object id="building_market_0" take_time="1"><size x="150" y="120"/><needs><need id="wood" count="5"/></needs></object>
  <object id="building_market_1"><size x="150" y="120"/></object>
  <object id="building_main_0" take_time="3"><size x="180" y="150"/><bounds left="-80" top="-60" right="70" bottom="60"/>
    <needs><need id="wood" count="20"/></needs></object>
  <object id="building_main_1" take_time="3"><size x="180" y="150"/><bounds left="-80" top="-60" right="70" bottom="60"/>
    <needs><need id="wood" count="30"/></needs></object>
  <object id="building_main_2"><size x="180" y="150"/><bounds left="-80" top="-60" right="70" bottom="60"/></object>
  <object id="building_warrior_0" take_time="2"><size x="150" y="130"/></object>
  <object id="building_warrior_1"><size x="150" y="130"/></object>
  <object id="building_master_0" take_time="2"><size x="150" y="130"/></object>
  <object id="building_master_1" take_time="2"><size x="150" y="130"/></object>
  <object id="building_guard_tower_0" take_time="2"><size x="110" y="170"/></object>
  <object id="building_guard_tower_1"><size x="110" y="170"/></object>
  <object id="building_funicular_0" take_time="2"><size x="120" y="100"/></object>
  <object id="building_funicular_1"><size x="120" y="100"/></object>
  <object id="resource_food" take_time="1"><size x="64" y="48"/><gives><give id="food" count="3"/></gives></object>
  <object id="resource_wood" take_time="1"><size x="64" y="48"/><gives><give id="wood" count="3"/></gives></object>
  <object id="market_resource_food" take_time="1"><size x="48" y="40"/><gives><give id="food" count="15"/></gives></object>
  <object id="market_resource_wood" take_time="1"><size x="48" y="40"/><gives><give id="wood" count="15"/></gives></object>
  <object id="market_resource_stone" take_time="1"><size x="48" y="40"/><gives><give id="stone" count="10"/></gives></object>
  <object id="market_resource_iron" take_time="1"><size x="48" y="40"/><gives><give id="iron" count="8"/></gives></object>
  <object id="market_resource_gold" take_time="1"><size x="48" y="40"/><gives><give id="gold" count="8"/></gives></object>
</objects>)";

// Every house may reach level 2 from level 1 on.
inline const char* const BALANCE = R"(<levels/>
<houses>
  <house levels="3" level_0="1" level_1="1" level_2="1"/>
  <house levels="3" level_0="1" level_1="1" level_2="1"/>
  <house levels="3" level_0="1" level_1="1" level_2="1"/>
  <house levels="3" level_0="1" level_1="1" level_2="1"/>
  <house levels="3" level_0="1" level_1="1" level_2="1"/>
  <house levels="3" level_0="1" level_1="1" level_2="1"/>
</houses>)";

// The production time of the tests' buildings.
constexpr float PRODUCTION = 10.0f;

// Base of the building tests. A derived fixture that overrides SetUp must call this one first, or
// it has no records, road or house point to place anything on.
class BuildingFixture : public ::testing::Test
{
protected:
    // The order matters in places: points must exist before they are joined or looked up, and the
    // production time is set before any test places a building.
    void SetUp() override
    {
        world.LoadObjects(RECORDS);
        world.LoadBalance(BALANCE, BALANCE);
        world.Scene().SetLevel(1);
        world.Config().SetFloat("building_production_time", PRODUCTION);
        // A road east from the house: 0 - 1 - 2 - 3 - 4 - 5, 100 units a step.
        world.AddPoints({TVZ::Vector(0, 0), TVZ::Vector(100, 0), TVZ::Vector(200, 0), TVZ::Vector(300, 0),
                         TVZ::Vector(400, 0), TVZ::Vector(500, 0)});
        // Joins neighbours only, so the road is a single line and a worker from the house passes
        // points 1 and 2 on the way to point 3.
        world.Join({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
        world.Field().SetHousePoint(world.Field().FindPoint(0));
        world.Player().SetMode(GAME_MODE_NORMAL);
        // The run's order queue starts and ends each test empty.
        CGameActionManager::GetInstance().Clear();
    }
    // Runs before the world member is destroyed, so orders are dropped while the buildings and
    // workers they concern still exist.
    void TearDown() override { CGameActionManager::GetInstance().Clear(); }

    // A building of a registered type on a point, as the level loader places it.
    template <class T>
    T* Build(const std::string& type, int point, int level, const std::string& more = "")
    {
        // The point must be one of the six made in SetUp, because its position is read straight
        // away.
        const SGamePoint* at = world.Field().FindPoint(point);
        // Coordinates are written with six decimals, as in "200.000000", and the extra attributes
        // are added as they are, so they must be valid XML such as flip="true".
        const std::string element = "<object type=\"" + type + "\" x=\"" + std::to_string(at->position.x) + "\" y=\"" +
                                    std::to_string(at->position.y) + "\" point=\"" + std::to_string(point) +
                                    "\" level=\"" + std::to_string(level) + "\" " + more + "/>";
        // The type name decides the class that is created. Only an object of the building category
        // is also entered in the field's list of buildings.
        CBasePathObject* object = world.Place(element);
        if (object && object->GetCategory() == E_OBJECT_BUILDING)
            world.Field().AddBuilding(object);
        // Gives null when nothing was created or when the object is of another class than T, so
        // callers check the result before using it.
        return dynamic_cast<T*>(object);
    }

    // Free workers at the house; the first ones active.
    std::vector<CWorker*> AddWorkers(int count, int active)
    {
        // The count is the total and active says how many of them, from the front, can be sent:
        // with 3 and 1 the first worker is active and two are not.
        std::vector<CWorker*> workers;
        for (int i = 0; i < count; ++i)
        {
            auto* worker = TVZ::tarvel::Create<CWorker>();
            worker->SetCurrentPoint(0);
            worker->SetActive(i < active);
            // Each worker is placed in the layer here and handed to the field's persons below. The
            // returned pointers are for the test to look at, not to delete.
            world.Layer().AddChild(worker);
            workers.push_back(worker);
        }
        world.Field().GetPersons().SetWorkers(workers);
        return workers;
    }

    // A passive booster worn on the level ("hat", "boots", ...).
    void Wear(const std::string& id)
    {
        // Marked both worn and unlocked, so no earlier purchase or level is needed. Tests put it
        // on before creating the building whose behaviour it changes.
        CGameBoosterManager::SBooster booster;
        booster.id = id;
        booster.worn = true;
        booster.unlocked = true;
        world.Boosters().AddBooster(booster);
    }

    int Count(int resource) { return world.Scene().GetResources().Get(resource); }
    int Trophy(const std::string& id) { return world.Player().GetTrophies()[id].count; }
    int Played(const std::string& sound)
    {
        // Counts exact matches in the sounds logged since the test began or since the log was last
        // cleared. A test interested in one step clears the log just before it.
        return static_cast<int>(std::count(world.sounds.begin(), world.sounds.end(), sound));
    }

    // Owned by the fixture, and the test framework makes a new fixture for each test, so
    // resources, trophies, boosters and sounds do not carry over.
    GameWorld world;
};
} // namespace buildings_test
