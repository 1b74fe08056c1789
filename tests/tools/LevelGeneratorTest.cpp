// The level generator on a small template of the test's own: what it places and where, the plan
// it checks a level with, the rules that make a level winnable or stop the build, and the level
// file it writes, read back by the game's own loader.
#include "Generator.h"
#include "GuideTexts.h"
#include "Inputs.h"
#include "LevelFiles.h"
#include "Planner.h"

#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "level/BalanceConfig.h"
#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "persons/PersonsPool.h"
#include "objects/BasePathObject.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A road west to east (house 0, hero 1, finish 4) with three dead ends: 5 and 6 north of 3 (a
// side road 3-5-6), 7 south of 2, and a river crossing from 3 to 8.
STemplate SmallTemplate()
{
    STemplate shape;
    shape.name = "small";
    // The ids equal the positions in the array, and a test below replaces points[1] to move the
    // hero's tent, so keep this order.
    const STemplatePoint points[] = {{0, -300, 0, "house"}, {1, -300, 100, "hero"}, {2, -150, 0, ""},  {3, 0, 0, ""},
                                     {4, 300, 0, "finish"}, {5, 0, -150, ""},       {6, 150, -150, ""}, {7, -150, 150, ""},
                                     {8, 0, 200, ""}};
    shape.points.assign(std::begin(points), std::end(points));
    const STemplateRoad roads[] = {{0, 1, ""}, {0, 2, ""}, {1, 2, ""}, {2, 3, ""}, {3, 4, ""},
                                   {3, 5, ""}, {5, 6, ""}, {2, 7, ""}, {3, 8, ""}};
    shape.roads.assign(std::begin(roads), std::end(roads));
    // The flag marks the crossing over water. That gate has to stay last, because the case of a
    // template without water removes it with pop_back.
    shape.gates = {{3, 5, false}, {5, 6, false}, {2, 7, false}, {3, 8, true}};
    // The four places lie off the main road, each reached over a gate. Point 5 is also on the way
    // to 6, so something standing at 5 bars the walk to 6.
    shape.piles = {5, 6, 7, 8};
    shape.lots = {{0, -300, -60, 0, 0, true}};
    return shape;
}

SGeneratorInputs SmallInputs()
{
    SGeneratorInputs inputs;
    inputs.templates["small"] = SmallTemplate();
    inputs.records["resource_food"].gives = {{"food", 10}};
    inputs.records["resource_wood"].gives = {{"wood", 10}};
    inputs.records["resource_stone"].gives = {{"stone", 8}};
    // The first list is the price and the second what the worker brings back: 5 food are spent and
    // 4 stone gained.
    inputs.records["obstacle_cobble"] = {4.0f, {{"food", 5}}, {{"stone", 4}}};
    inputs.records["obstacle_bridge_0"] = {6.0f, {{"wood", 20}}, {}};
    // This kind costs 10 stone on top of the wood of kind 0, so a test that gets a bridge has to
    // look at its type before it expects a price.
    inputs.records["obstacle_bridge_1"] = {8.0f, {{"wood", 20}, {"stone", 10}}, {}};
    inputs.records["obstacle_plant_bridge_0"] = {3.0f, {{"inventory:vine_seed", 1}}, {}};
    inputs.records["building_main_0"] = {6.0f, {{"wood", 20}}, {}};
    const std::vector<int> house = {1, 1, 3};
    inputs.houses.assign(6, house);
    inputs.bonusHouses.assign(6, house);
    return inputs;
}

SLevelSpec SmallSpec(int number = 9)
{
    // The default number 9 is part of the messages that the failure test expects, as is the key
    // "stable_workers_mode_9". The fixed seed keeps the made level the same from run to run.
    SLevelSpec spec;
    spec.number = number;
    spec.templateName = "small";
    spec.seed = 7;
    spec.piles = {{"food", 1}, {"wood", 1}};
    spec.obstacles = {{"cobble", 1}};
    spec.tasks = {"stone"};
    spec.share = 1.0f;
    return spec;
}

bool OnGate(const STemplate& shape, const SLevelObject& object)
{
    // A road has no direction here: an object between 5 and 3 lies on the gate 3-5 as well.
    return std::any_of(shape.gates.begin(), shape.gates.end(), [&](const STemplateGate& gate) {
        return (gate.a == object.p1 && gate.b == object.p2) || (gate.a == object.p2 && gate.b == object.p1);
    });
}
} // namespace

// Checks the made level in two ways: by counting its objects against the row, and by playing its
// plan with the planner. The plan is then replayed with a smaller start stock, and the level is
// made a second time to compare.
TEST(LevelGenerator, AMadeLevelHoldsWhatItsRowAsksForAndItsPlanWinsIt)
{
    const SGeneratorInputs inputs = SmallInputs();
    const SLevelSpec spec = SmallSpec();
    const SLevel level = GenerateLevel(spec, inputs);
    int piles = 0, cobbles = 0, houses = 0;
    for (const SLevelObject& object : level.objects)
    {
        if (object.type == "resource_food" || object.type == "resource_wood" || object.type == "resource_stone")
        {
            ++piles;
            // A pile lies at one of the template's places or on one of its side roads.
            const bool atSite = std::count(inputs.templates.at("small").piles.begin(), inputs.templates.at("small").piles.end(),
                                           object.point) > 0;
            EXPECT_TRUE(atSite || OnGate(inputs.templates.at("small"), object)) << object.type;
        }
        cobbles += object.type == "obstacle_cobble" ? 1 : 0;
        houses += object.type == "building_main" ? 1 : 0;
        if (object.type == "obstacle_cobble")
        {
            EXPECT_TRUE(OnGate(inputs.templates.at("small"), object)) << object.p1 << "-" << object.p2;
        }
    }
    // This is a lower bound because the row asks for one food and one wood pile, while stone piles
    // laid for the task are counted as well.
    EXPECT_GE(piles, 2);
    EXPECT_EQ(cobbles, 1);
    EXPECT_EQ(houses, 1);
    ASSERT_EQ(level.tasks.size(), 1u);
    EXPECT_EQ(level.tasks[0].first, "stone");
    // The plan, taken as written, is paid and reaches the task.
    const CPlanner planner(level, inputs.records);
    // Standing() describes the level before any order is carried out, so the finish has to be open
    // from the house with every object still in place.
    EXPECT_TRUE(planner.Reaches(level.house, level.finishPoint, planner.Standing()));
    const CPlanner::SResult result = planner.Run(level.startResources, level.plan, spec.products);
    EXPECT_TRUE(result.done) << result.failure;
    EXPECT_GE(result.stock.at("stone"), level.tasks[0].second);
    // The cobble is the one thing here that has to be paid for; collecting a pile is not a step of
    // the plan.
    EXPECT_EQ(level.plan.size(), 1u);
    // The level starts with no more than the plan lacks: five less of any start resource and
    // the plan cannot be paid.
    for (int i = 0; i < 5; ++i)
    {
        // A resource the level does not start with cannot be cut, so it says nothing about spare
        // stock.
        if (level.startResources[i] == 0)
        {
            continue;
        }
        // Each round cuts a single resource in its own copy, so a failure names the one whose
        // start amount is too generous.
        int less[5];
        std::copy(std::begin(level.startResources), std::end(level.startResources), less);
        less[i] -= 5;
        EXPECT_FALSE(planner.Run(less, level.plan, spec.products).done) << i;
    }
    // The same seed makes the same level.
    const SLevel again = GenerateLevel(spec, inputs);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(again.objects.size(), level.objects.size());
    for (size_t i = 0; i < level.objects.size(); ++i)
    {
        EXPECT_EQ(again.objects[i].type, level.objects[i].type);
        EXPECT_EQ(again.objects[i].point, level.objects[i].point);
        EXPECT_EQ(again.objects[i].p1, level.objects[i].p1);
    }
}

TEST(LevelGenerator, ALevelStartsWithWhatItsFirstPaidOrderLacks)
{
    // The bridge over the river is the only way on, and the level's one wood pile lies beyond it:
    // the level starts with the bridge's price.
    SGeneratorInputs inputs = SmallInputs();
    // With one place beyond the river and one gate on it, the pile and the bridge have nowhere
    // else to go, whatever the seed.
    inputs.templates["small"].piles = {8};
    inputs.templates["small"].gates = {{3, 8, true}};
    SLevelSpec spec = SmallSpec();
    spec.piles = {{"wood", 1}};
    spec.obstacles = {{"bridge", 1}};
    // Without a task no further pile is asked for, which the single place could not take.
    spec.tasks = {};
    const SLevel level = GenerateLevel(spec, inputs);
    const SLevelObject* bridge = nullptr;
    for (const SLevelObject& object : level.objects)
        if (object.type == "obstacle_bridge")
            bridge = &object;
    ASSERT_NE(bridge, nullptr);
    // The ends may come in either order, so both pairs are sorted before they are compared.
    EXPECT_EQ(std::minmax(bridge->p1, bridge->p2), std::minmax(3, 8));
    EXPECT_EQ(level.startResources[1], 20);
    // The start resources are indexed with food at 0, wood at 1 and stone at 2. Kind 1 costs 20
    // wood and 10 stone, kind 0 just the wood, and the generator may choose either.
    EXPECT_EQ(level.startResources[2], bridge->bridgeType == 1 ? 10 : 0);
    ASSERT_EQ(level.plan.size(), 1u);
    // A plan step names its object by its index in level.objects, so the order of that list
    // matters to every user of the plan.
    EXPECT_EQ(level.objects[static_cast<size_t>(level.plan[0].object)].type, "obstacle_bridge");
}

TEST(LevelGenerator, WhatCannotBeMadeWinnableStopsTheBuildNamingTheLevelAndWhy)
{
    // Each case spoils one thing in a level that can otherwise be made, and the build has to stop
    // with a runtime_error. Twelve food piles, for instance, are more than the four places and
    // four gates can take.
    const struct
    {
        const char* what;
        std::function<void(SLevelSpec&, SGeneratorInputs&)> change;
        // A fragment of the message is enough; the level's name in front of it is checked apart.
        const char* message;
    } cases[] = {
        {"a foot trap without a master", [](SLevelSpec& s, SGeneratorInputs&) { s.obstacles = {{"foottrap", 1}}; },
         "needs the master's building"},
        {"a task whose piles find no place", [](SLevelSpec& s, SGeneratorInputs&) { s.tasks = {"gold"}; },
         "has no place or road left for another gold pile for its task"},
        {"the house without its configuration key", [](SLevelSpec& s, SGeneratorInputs&) { s.buildings = {{"main", 1}}; },
         "the configuration needs the bool \"stable_workers_mode_9\""},
        {"a funicular on a template without a gorge",
         [](SLevelSpec& s, SGeneratorInputs&) { s.buildings = {{"master", 1}, {"funicular", 1}}; }, "has no gorge"},
        {"an obstacle the generator does not know", [](SLevelSpec& s, SGeneratorInputs&) { s.obstacles = {{"lava", 1}}; },
         "unknown obstacle \"lava\""},
        {"more piles than places and roads", [](SLevelSpec& s, SGeneratorInputs&) { s.piles = {{"food", 12}}; },
         "has no place or road left for a food pile"},
        {"the hero's tent under the bonus bar",
         [](SLevelSpec&, SGeneratorInputs& in) { in.templates["small"].points[1] = {1, -450, 330, "hero"}; },
         "the hero's tent at point 1 stands under the HUD"},
        {"a bridge on a template without water",
         [](SLevelSpec& s, SGeneratorInputs& in) {
             s.obstacles = {{"bridge", 1}};
             // Takes away the gate 3-8, the one over water, so the bridge has no road it may stand
             // on.
             in.templates["small"].gates.pop_back();
         },
         "has no crossing left for the obstacle \"bridge\""},
    };
    for (const auto& c : cases)
    {
        // The spec and inputs are built anew for each case, so that one change cannot leak into
        // the next.
        SLevelSpec spec = SmallSpec();
        SGeneratorInputs inputs = SmallInputs();
        c.change(spec, inputs);
        try
        {
            GenerateLevel(spec, inputs);
            // Reached when nothing was thrown. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.what << ": made";
        }
        catch (const std::runtime_error& error)
        {
            const std::string message = error.what();
            // Finding the text at position 0 means that the message starts with the level's name.
            EXPECT_EQ(message.rfind("level 9: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}

// A tree by the time bar reached into it, and the corners' decor lay under the bonus bar and the
// booster slots: decor that would reach under the HUD is a heap of stones, or is left out.
TEST(LevelGenerator, DecorKeepsOutFromUnderTheHud)
{
    SGeneratorInputs inputs = SmallInputs();
    const std::pair<float, float> underTimeBar{0, -260}, belowTimeBar{0, -190}, bonusCorner{-420, 340},
        boosterCorner{460, 240};
    inputs.templates["small"].decor = {underTimeBar, belowTimeBar, bonusCorner, boosterCorner};
    std::set<std::string> kindsBelowTimeBar, kindsInBoosterCorner;
    // The kind of decor depends on the seed, so many seeds are tried and the kinds collected. The
    // sets compared at the end need each expected kind to turn up at least once.
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SLevelSpec spec = SmallSpec();
        spec.seed = seed;
        const SLevel level = GenerateLevel(spec, inputs);
        for (const SDecor& item : level.decor)
        {
            // Places are compared exactly, which relies on the generator keeping the template's
            // coordinates unchanged. If it moved them, the two checks below would prove nothing,
            // but the sets would stay empty and fail.
            const std::pair<float, float> at{item.x, item.y};
            EXPECT_NE(at, underTimeBar) << item.type << " seed " << seed;
            EXPECT_NE(at, bonusCorner) << item.type << " seed " << seed;
            if (at == belowTimeBar)
                kindsBelowTimeBar.insert(item.type);
            if (at == boosterCorner)
                kindsInBoosterCorner.insert(item.type);
        }
    }
    // Clear of the HUD, a place gets any kind; in the corner only the low heap of stones fits.
    EXPECT_EQ(kindsBelowTimeBar, (std::set<std::string>{"bush", "stones", "tree"}));
    // An empty set fails too, so the corner must get its stones under some seed and not just stay
    // bare.
    EXPECT_EQ(kindsInBoosterCorner, std::set<std::string>{"stones"});
}

TEST(LevelGenerator, EachMadeLevelBringsOneNewMechanicAtMost)
{
    SLevelSpec first;
    first.number = 1;
    // A level made by hand names its mechanics in its spec and has no entry in the map of made
    // levels.
    first.handMade = true;
    first.mechanics = {"food", "wood"};
    SLevelSpec second = SmallSpec(2);
    SLevelSpec third = SmallSpec(3);
    std::map<std::pair<bool, int>, SLevel> made;
    made[{false, 2}].mechanics = {"food", "cobble"};
    made[{false, 3}].mechanics = {"cobble", "bridge", "food"};
    // Level 1 has shown food and wood, so of food and cobble just the cobble is new. Level 3 then
    // knows cobble from level 2 and food from level 1, which leaves the bridge.
    EXPECT_EQ(CheckSchedule({first, second, third}, made).at({false, 2}), "cobble");
    EXPECT_EQ(CheckSchedule({first, second, third}, made).at({false, 3}), "bridge");
    // Now neither of level 2's mechanics has been seen before, and the error lists both in this
    // order.
    made[{false, 2}].mechanics = {"cobble", "bridge"};
    try
    {
        CheckSchedule({first, second, third}, made);
        ADD_FAILURE() << "two new mechanics passed";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("level 2 brings several new mechanics at once: cobble bridge"), std::string::npos)
            << error.what();
    }
}

TEST(LevelPlanner, AnObjectBarsItsPointButNotAWalkThatEndsThere)
{
    SLevel level;
    // Builds a row of four points, 0-1-2-3, where each knows the ones beside it. With no way
    // round, the pile at 2 cuts 3 off from 0.
    for (int i = 0; i < 4; ++i)
    {
        SLevelPoint point;
        point.id = i;
        point.x = static_cast<float>(i * 100);
        if (i > 0)
            point.neighbours.push_back(i - 1);
        if (i < 3)
            point.neighbours.push_back(i + 1);
        level.points.push_back(point);
    }
    SLevelObject pile;
    pile.type = "resource_food";
    pile.point = 2;
    level.objects.push_back(pile);
    const std::map<std::string, SObjectRecord> records;
    const CPlanner planner(level, records);
    // There is one flag per object, in the order of level.objects; true means that the object is
    // still in the way.
    std::vector<bool> standing = planner.Standing();
    ASSERT_EQ(standing, std::vector<bool>{true});
    EXPECT_TRUE(planner.Reaches(0, 2, standing));  // the target is never barred
    EXPECT_FALSE(planner.Reaches(0, 3, standing)); // a walk through it is
    EXPECT_TRUE(planner.Reaches(2, 3, standing));  // nor is the start
    // Clearing the flag stands for the pile having been collected, and the same walk is open
    // again.
    standing[0] = false;
    EXPECT_TRUE(planner.Reaches(0, 3, standing));
}

TEST(LevelPlanner, APlanThatLacksSomethingSaysWhatAndWhere)
{
    SLevel level;
    for (int i = 0; i < 3; ++i)
    {
        SLevelPoint point;
        point.id = i;
        // A row 0-1-2 with the house at 0: the cobble on the road 1-2 has to go before the plant
        // bridge at 2 can be reached.
        point.neighbours = i == 0 ? std::vector<int>{1} : i == 1 ? std::vector<int>{0, 2} : std::vector<int>{1};
        level.points.push_back(point);
    }
    level.house = 0;
    SLevelSpec spec;
    // The level holds a pointer to the spec, so the spec has to live as long as the level is used.
    level.spec = &spec;
    SLevelObject cobble;
    cobble.type = "obstacle_cobble";
    cobble.p1 = 1;
    cobble.p2 = 2;
    level.objects.push_back(cobble);
    SLevelObject bridge;
    bridge.type = "obstacle_plant_bridge";
    bridge.point = 2;
    bridge.performer = "worker";
    level.objects.push_back(bridge);
    std::map<std::string, SObjectRecord> records;
    records["obstacle_cobble"] = {4.0f, {{"food", 5}}, {{"stone", 4}}};
    records["obstacle_plant_bridge_0"] = {3.0f, {{"inventory:vine_seed", 1}}, {}};
    const CPlanner planner(level, records);
    const int none[5] = {0, 0, 0, 0, 0};
    // An empty plan leaves the order to the planner, which carries out what it can and reports the
    // first thing it cannot pay for.
    CPlanner::SResult result = planner.Run(none, {}, 2);
    EXPECT_FALSE(result.done);
    // The stock is empty, so the shortfall is the cobble's whole price.
    EXPECT_EQ(result.shortfall, (Items{{"food", 5}}));
    EXPECT_NE(result.failure.find("obstacle_cobble (object 0) cannot be paid for"), std::string::npos) << result.failure;
    const int food[5] = {5, 0, 0, 0, 0};
    result = planner.Run(food, {}, 2);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.shortfall, (Items{{"inventory:vine_seed", 1}}));
    // The cobble was cleared before the run stopped: 5 food less 5 leaves 0, and 4 stone came in.
    // What is missing next is the seed for the plant bridge.
    EXPECT_EQ(result.order.size(), 1u);
    EXPECT_EQ(result.stock.at("stone"), 4);
    EXPECT_EQ(result.stock.at("food"), 0);
    // A plan that names its order in the wrong turn is refused with the object's name.
    result = planner.Run(food, {SStep{1, 0}}, 2);
    // Step {1, 0} asks for the bridge first, while the cobble still bars the only road to it. The
    // seed is missing as well, but the way there is what gets reported.
    EXPECT_FALSE(result.done);
    EXPECT_NE(result.failure.find("obstacle_plant_bridge (object 1) cannot be reached"), std::string::npos) << result.failure;
}

// The level file that the generator writes, read by the game: the points and roads that the
// planner played on are those of the loaded field, object for object.
TEST(LevelGenerator, TheGameLoadsTheLevelFileAsThePlannerSawIt)
{
    const SGeneratorInputs inputs = SmallInputs();
    SLevelSpec spec = SmallSpec(44);
    spec.piles = {{"food", 2}, {"wood", 3}};
    spec.obstacles = {{"cobble", 1}, {"bridge", 1}};
    spec.tasks = {};
    const SLevel level = GenerateLevel(spec, inputs);
    const CPlanner planner(level, inputs.records);

    // Stands before the world and the loading, so that the lines checked below can include the
    // loader's errors.
    ConsoleCapture console;
    GameWorld world(true);
    world.UseOwnLevels();
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("tvz_levelgen_" + std::to_string(getpid()));
    ASSERT_TRUE(WriteLevelFiles(level, folder.string()));
    for (const char* file : {"path.xml", "scene.xml"})
    {
        std::ifstream in(folder / file);
        // The number in the path has to match the spec's 44 and the level loaded below.
        world.WriteData(std::string("xml/levels/44/") + file,
                        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    fs::remove_all(folder);
    // The configurations and the persons are loaded before the field reads the level.
    CObjectsConfig::GetInstance().Load();
    CBalanceConfig::GetInstance().Load();
    CPersonsPool::GetInstance().CreatePersons();
    world.Scene().SetLevel(44);
    world.Field().Clear();
    world.Field().LoadLevel(44, false);
    for (const std::string& line : console.Lines())
        EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
    CField& field = world.Field();
    // One more point than the planner knows: the one beyond the finish.
    ASSERT_EQ(field.GetPointCount(), static_cast<size_t>(planner.PointCount()) + 1);
    // The lookup by level.house works because the file keeps the generator's point ids.
    EXPECT_EQ(field.GetHousePoint(), field.FindPoint(level.house));
    ASSERT_EQ(field.GetObjects().size(), level.objects.size());
    for (size_t i = 0; i < level.objects.size(); ++i)
    {
        const SGamePoint* point = field.GetObjects()[i]->GetPoint();
        ASSERT_NE(point, nullptr) << i;
        // Object i of the field has to be object i of the level, since the plan's steps refer to
        // objects by index.
        EXPECT_EQ(point->id, planner.PointOf(static_cast<int>(i))) << level.objects[i].type;
    }
    // Every point's roads are the planner's, in the loader's order; the finish lists the point
    // beyond it last.
    for (int p = 0; p < planner.PointCount(); ++p)
    {
        const SGamePoint* point = field.FindPoint(p);
        std::vector<int> loaded;
        for (const SGamePoint* next : point->neighbours)
            loaded.push_back(next->id);
        std::vector<int> expected = planner.Neighbours(p);
        // The planner's ids run from 0 to PointCount() - 1, so the added point takes the next one:
        // 9 if the planner has nine points.
        if (p == level.finishPoint)
            expected.push_back(planner.PointCount());
        // Comparing the vectors checks the order of the neighbours as well as which ones there
        // are.
        EXPECT_EQ(loaded, expected) << "point " << p;
    }
    // The pool is a singleton and outlives this test, so the persons created above are put back
    // here.
    CPersonsPool::GetInstance().ResetPersons();
}

TEST(LevelGuideTexts, TheStrategyNamesThePlanInOrderWithTheLettersOfThePicture)
{
    const SGeneratorInputs inputs = SmallInputs();
    SLevelSpec spec = SmallSpec(12);
    // A bonus level's texts get keys with "sg_gv_" in front of the number, which the lookups below
    // expect.
    spec.bonus = true;
    const SLevel level = GenerateLevel(spec, inputs);
    const fs::path strings = fs::temp_directory_path() / ("tvz_strings_" + std::to_string(getpid()) + ".xml");
    {
        // The inner block closes the stream, so the text is fully written before the captions read
        // the file.
        std::ofstream out(strings);
        out << "<strings_file><strings><s key='obstacle_cobble' en='Cobbles' de='Ger&#246;ll'/>"
               "<s key='alias' en='#obstacle_cobble' de='#obstacle_cobble'/></strings></strings_file>";
    }
    const CCaptions captions(strings.string());
    // Deleting the file before the first Get means that the captions must already hold all the
    // texts they return.
    fs::remove(strings);
    // A value that starts with # points to another key, so the alias ends at the cobble's German
    // caption, with &#246; read as ö.
    EXPECT_EQ(captions.Get("alias", "de"), "Geröll");
    // An unknown key comes back as itself instead of as an empty text.
    EXPECT_EQ(captions.Get("missing", "en"), "missing");
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("strings");
    WriteGuideTexts(list, level, inputs.records, captions, "cobble");
    const pugi::xml_node strategy = list.find_child_by_attribute("s", "key", "sg_gv_12_strategy");
    const pugi::xml_node hints = list.find_child_by_attribute("s", "key", "sg_gv_12_hints");
    ASSERT_TRUE(strategy);
    ASSERT_TRUE(hints);
    const std::string en = strategy.attribute("en").as_string();
    const std::string de = strategy.attribute("de").as_string();
    // The letter A belongs to the plan's first step. The name comes from the captions file, and
    // the 5 food and 4 stone from the cobble's record, so changing SmallInputs changes this
    // sentence.
    EXPECT_NE(en.find("(A) Cobbles: for 5 food a worker clears the way and brings back 4 stone."), std::string::npos) << en;
    EXPECT_NE(de.find("(A) Geröll: Für 5 Nahrung macht ein Arbeiter den Weg frei und bringt 4 Stein mit."), std::string::npos)
        << de;
    EXPECT_NE(en.find("The goals: "), std::string::npos);
    EXPECT_NE(en.find("sticker"), std::string::npos); // the bonus chapter's finds
    EXPECT_NE(std::string(hints.attribute("en").as_string()).find("Cobbles cost 5 food"), std::string::npos);
    EXPECT_FALSE(std::string(hints.attribute("de").as_string()).empty());
}
