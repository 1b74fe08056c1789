// The whole game script API walked from a script on a small level: every call of g_GameHelper,
// every class with its base, constructor and members, and the numbers; each row checks what the
// call does.
#include "../SceneFixture.h"

#include "frontend/scenes/Comics.h"
#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "objects/IfritPathObject.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "objects/buildings/FunicularBuilding.h"
#include "objects/buildings/FunicularPoints.h"
#include "objects/buildings/MainBuilding.h"
#include "objects/buildings/Market.h"
#include "persons/Companion.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/WalkingNPC.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "play/GameBoosterManager.h"
#include "play/GameCraftManager.h"
#include "play/GameResources.h"
#include "play/api/GameLuaHelper.h"
#include "play/windows/BoosterWindow.h"
#include "play/windows/TutorialWindow.h"
#include "play/windows/WinWindow.h"
#include "script/LuaManager.h"
#include "windows/KeptWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// Level 7: the house (0), the hero (1) and the finish (2) in a row; a market (3), a town hall
// (4), an ifrit over a scripted curse (5), a search place (6) and a funicular (7) off the road.
// Every point and object is in g_Array by name.
std::string ApiLevel()
{
    // Builds one point whose init script first stores the point under 'p' plus its id and then
    // runs the extra script. The attribute is in double quotes, so scripts passed in must use
    // single quotes. For example, point(4, 0, 0, "", {3, 5}) gives the key p4 and the neighbours 3
    // and 5.
    auto point = [](int id, int x, int y, const std::string& script, const std::vector<int>& next) {
        std::string text = "<point id='" + std::to_string(id) + "' x='" + std::to_string(x) + "' y='" + std::to_string(y) +
                           "' initS=\"g_Array['p" + std::to_string(id) + "'] = this " + script + "\"><neighbours>";
        for (int n : next)
            text += "<neighbour id='" + std::to_string(n) + "'/>";
        return text + "</neighbours></point>";
    };
    // The place text goes into the tag as it stands, so it carries the point together with
    // whatever else the type needs, such as a level or a percent. The object files itself in
    // g_Array under the given name, which is the key that Object() looks for later.
    auto object = [](const std::string& type, const std::string& name, const std::string& place) {
        return "<object type='" + type + "' x='0' y='0' " + place + " init=\"g_Array['" + name + "'] = this\"/>";
    };
    // Links are written on both ends, which makes one chain: 6-5-4-3-0-1-2-7. A point added here
    // needs its id in the neighbour list of the other end as well. The first three points name
    // themselves house, hero and finish through the helper, so these calls already run while the
    // level loads. The after_init script leaves a start hook whose "this" ends up in g_StartedBy,
    // which the hooks test reads.
    return "<points>" + point(0, -300, 100, "g_GameHelper:SetHousePoint(this)", {1, 3}) +
           point(1, -100, 100, "g_GameHelper:SetZarvokhPoint(this)", {0, 2}) +
           point(2, 100, 100, "g_GameHelper:SetFinishPoint(this)", {1, 7}) + point(3, -200, 0, "", {0, 4}) +
           point(4, 0, 0, "", {3, 5}) + point(5, 150, 0, "", {4, 6}) + point(6, 250, 0, "", {5}) +
           point(7, 300, 100, "", {2}) + "</points><objects>" +
           object("building_market", "market", "point='3' level='1'") +
           object("building_main", "main", "point='4' level='0'") +
           object("resource_scripted", "scripted", "point='5' percent='0'") + object("ifrit", "ifrit", "point='5'") +
           object("obstacle_search_place", "place", "point='6'") +
           object("building_funicular", "funicular", "point='7' level='1'") +
           "</objects><settings before_init='' after_init=\"g_Array['before_start_level'] = function() g_StartedBy = this end\" finish=''/>";
}

// What a file of the shipped data holds.
std::string ShippedText(const std::string& relative)
{
    // A file that cannot be opened gives an empty string here, not a failure at this place. The
    // skins copied from it would then be empty too.
    std::ifstream file(std::string(TVZ_TEST_DATA_DIR) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Opens level 7 and starts it for each test, and offers the helpers that carry values between C++
// and the scripts. Results come back through Lua globals such as g_Check and g_Kind, so test
// scripts should keep clear of these two names.
class ScriptApiListTest : public SceneFixture
{
protected:
    ScriptApiListTest()
    {
        // The houses table has six entries of four levels, and the level starts with all resources
        // at 0. The tests still read a counter before they change it, so they do not depend on
        // these zeros.
        world.WriteData("xml/config/ballance.xml",
                        "<levels><level id='7' time='300' bonus_type='1' skin='night' start_resources='0,0,0,0,0'/></levels>"
                        "<houses><house levels='4' level_0='1' level_1='1' level_2='1' level_3='1'/>"
                        "<house levels='4' level_0='1' level_1='1' level_2='1' level_3='1'/>"
                        "<house levels='4' level_0='1' level_1='1' level_2='1' level_3='1'/>"
                        "<house levels='4' level_0='1' level_1='1' level_2='1' level_3='1'/>"
                        "<house levels='4' level_0='1' level_1='1' level_2='1' level_3='1'/>"
                        "<house levels='4' level_0='1' level_1='1' level_2='1' level_3='1'/></houses>");
        // One booster, offered from level 9 on: on level 7 only a script makes it available.
        world.WriteData(CGameBoosterManager::TABLE,
                        "<elements><element id='boosters_count' type='int' value='1'/>"
                        "<element id='booster_0_id' type='string' value='crown'/>"
                        "<element id='booster_0_type' type='string' value='head'/>"
                        "<element id='booster_0_position' type='int' value='0'/>"
                        "<element id='booster_0_first_level' type='int' value='9'/>"
                        "<element id='booster_0_effect' type='float' value='0'/>"
                        "<element id='booster_0_effect_time' type='float' value='999'/>"
                        "<element id='booster_0_cooldown' type='float' value='40'/></elements>");
        // The level files and both second skins are written before the tables are read and the
        // level is opened, because opening level 7 loads them.
        world.WriteData("xml/levels/7/scene.xml", SCENE_FILE);
        world.WriteData("xml/levels/7/path.xml", ApiLevel());
        // Second looks of the hero and the workers, as the shipped ones.
        world.WriteData("xml/screens/game/zarvokh_night.xml", ShippedText("xml/screens/game/zarvokh.xml"));
        world.WriteData("xml/screens/game/worker_night.xml", ShippedText("xml/screens/game/worker.xml"));
        // The order matters: the tables and the objects' configuration are read from the data
        // written above, then the level is opened and begun. The console is cleared last, so that
        // lines from loading do not count as errors of a test.
        ReadTables();
        CObjectsConfig::GetInstance().Load();
        scene = &Open(7);
        Begin(*scene);
        console.Clear();
    }

    static void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }
    // A C++ object as a script global, for the rows to compare with.
    template <class T>
    static void Publish(const char* name, T* object)
    {
        // Works by running "name = this" with the object as "this", so the name must be a valid
        // Lua global. The pointer's static type goes along to RunWithThisAs, which is why callers
        // cast a worker to CPerson or the scene to CBaseWidget first.
        TVZ::CLuaManager::GetInstance().RunWithThisAs(object, std::string(name) + " = this");
    }
    // The expression is compared with true inside Lua, so it has to yield a boolean: nil gives
    // false, and so does a number, although Lua itself would treat a number as true in a
    // condition. Write comparisons, as in "g_Collected['food'] == 3".
    static bool True(const std::string& expression)
    {
        Run("g_Check = (" + expression + ") == true");
        return GameWorld::LuaGlobal("g_Check") == "true";
    }
    CField& Field() { return scene->GetField(); }
    // Finds the C++ object behind a g_Array name by letting Lua compare each object of the field
    // with the entry. No match gives null, and so does a match of another class, because the cast
    // is dynamic. Callers must therefore check the result before they use it.
    template <class T>
    T* Object(const char* name)
    {
        TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
        CBasePathObject* found = nullptr;
        for (CBasePathObject* object : Field().GetObjects())
        {
            lua.RunWithThisAs(object, std::string("g_Kind = this == g_Array['") + name + "']");
            if (GameWorld::LuaGlobal("g_Kind") == "true")
                found = object;
        }
        return dynamic_cast<T*>(found);
    }
    // Looks at the direct children of the objects layer and at those still waiting to be added. A
    // widget made by a script in the current frame may still be in the second list, and the rows
    // below count without running a frame in between.
    int Count(const std::function<bool(CBaseWidget*)>& kind)
    {
        CBaseWidget* layer = Field().GetObjectsLayer();
        int n = 0;
        for (CBaseWidget* child : layer->GetChildren())
            n += kind(child) ? 1 : 0;
        for (CBaseWidget* child : layer->GetPendingAdds())
            n += kind(child) ? 1 : 0;
        return n;
    }

    CSceneDuskhollow* scene = nullptr;
};

// One call of the helper with its proof. The fields are filled by position, so a row that needs a
// preparation must also write its error count, even when that is 0, as the StartFunicular row
// does.
struct SRow
{
    // Serves twice: it labels the failures of the row, and it is looked up on g_GameHelper to show
    // that the function exists.
    const char* name;
    // Run after the name was found on g_GameHelper.
    std::string script;
    // What the call did (EXPECTs); the rows run in order on one level.
    std::function<void()> check;
    // The error lines the script is meant to give.
    int errors = 0;
    // What the level needs before the script runs.
    std::function<void()> before = nullptr;
};
} // namespace

// State passes from row to row, so moving or removing one can break another. GetGuardian expects
// three guards because CreateGuardian left two, InitFuniculars needs the record filled by
// GetFunicularPoint, and WearBooster follows the row that made the booster available.
TEST_F(ScriptApiListTest, EveryCallOfTheHelperDoesWhatItSays)
{
    CGameLuaHelper& helper = CGameLuaHelper::GetInstance();
    CZarvokh* hero = Field().GetPersons().GetZarvokh();
    ASSERT_NE(hero, nullptr);
    // The list must not be empty, since its first worker is published below as the person who is
    // not the hero.
    const std::vector<CWorker*> workers = Field().GetPersons().GetWorkers();
    ASSERT_FALSE(workers.empty());
    Publish("g_Hero", hero);
    Publish("g_Worker", static_cast<CPerson*>(workers[0]));
    // These pointers are fetched once and captured by the rows. They are checked together before a
    // row can use them.
    auto* market = Object<CMarket>("market");
    auto* main = Object<CMainBuilding>("main");
    auto* ifrit = Object<CIfritPathObject>("ifrit");
    auto* scripted = Object<CScriptedObject>("scripted");
    auto* place = Object<CSearchPlaceObject>("place");
    auto* funicular = Object<CFunicularBuilding>("funicular");
    ASSERT_TRUE(market && main && ifrit && scripted && place && funicular);
    auto guards = [this] { return Count([](CBaseWidget* w) { return dynamic_cast<CGuard*>(w) != nullptr; }); };
    auto mummies = [this] { return Count([](CBaseWidget* w) { return dynamic_cast<CMummy*>(w) != nullptr; }); };
    auto walkers = [this] { return Count([](CBaseWidget* w) { return dynamic_cast<CWalkingNPC*>(w) != nullptr; }); };
    CRunnerPlayer& player = world.Player();
    // An id the player has no entry for counts as 0, so the rows can compare against a number in
    // either case.
    auto trophy = [&player](const char* id) {
        auto found = player.GetTrophies().find(id);
        return found == player.GetTrophies().end() ? 0 : found->second.count;
    };
    // The rows capture these by reference. They are filled after the table is built and before the
    // first row runs, so the checks see the starting counts and not the zeros.
    int catCount = 0, princessCount = 0, delivered = 0;

    const std::vector<SRow> rows = {
        {"SetSkin", "g_GameHelper:SetSkin('dusk')", [&] { EXPECT_EQ(Field().GetSkin(), "dusk"); }},
        {"SetHousePoint", "g_GameHelper:SetHousePoint(g_Array.p3)",
         [&] { EXPECT_EQ(Field().GetHousePoint(), Field().FindPoint(3)); }},
        {"SetZarvokhPoint", "g_GameHelper:SetZarvokhPoint(g_Array.p4)",
         [&] { EXPECT_EQ(Field().GetZarvokhPoint(), Field().FindPoint(4)); }},
        {"SetFinishPoint", "g_GameHelper:SetFinishPoint(g_Array.p5)",
         [&] {
             // The script set point 2 as the finish while loading, so finding point 5 here shows
             // that a later call replaces the earlier one. The point's own type changes along with
             // it.
             EXPECT_EQ(Field().GetFinishPoint(), Field().FindPoint(5));
             EXPECT_EQ(Field().FindPoint(5)->type, 5);
         }},
        {"SetLadderPoint", "g_GameHelper:SetLadderPoint(g_Array.p6, true) g_GameHelper:SetLadderPoint(g_Array.p3, false)",
         [&] {
             // The second argument selects the type: true makes point 6 a 3, false makes point 3 a
             // 2. Both cases run in one script on two points, so neither result can hide the
             // other.
             EXPECT_EQ(Field().FindPoint(6)->type, 3);
             EXPECT_EQ(Field().FindPoint(3)->type, 2);
         }},
        {"SetJumpPoint", "g_GameHelper:SetJumpPoint(g_Array.p4)", [&] { EXPECT_EQ(Field().FindPoint(4)->type, 4); }},
        {"InitResources", "g_GameHelper:InitResources(11, 12, 13, 14, 15)",
         [&] {
             // The arguments are in the order food, wood, stone, iron, gold, and the resource
             // constants must count up from 0 in the same order. Food is then 11 + 0 = 11 and gold
             // 11 + 4 = 15.
             for (int r = E_RESOURCE_FOOD; r <= E_RESOURCE_GOLD; ++r)
                 EXPECT_EQ(scene->GetResources().Get(r), 11 + r) << r;
         }},
        // The casts hand the object on; the class cast to checks each call.
        {"ToMarket",
         "local m = g_GameHelper:ToMarket(g_Array.market) g_Same = m == g_Array.market m:AddItemToQueue(E_RESOURCE_GOLD) "
         "g_GameHelper:ToMarket(g_Array.main):AddItemToQueue(E_RESOURCE_FOOD)",
         [&] {
             // The market's last queue entry is checked and not the whole queue. The main
             // building's queue must still be empty here; a later row adds to it.
             EXPECT_TRUE(True("g_Same"));
             EXPECT_EQ(market->GetQueue().back(), E_RESOURCE_GOLD);
             EXPECT_TRUE(main->GetQueue().empty());
         },
         1},
        {"ToIfrit",
         "g_GameHelper:ToIfrit(g_Array.scripted):Crash() g_Same = g_GameHelper:ToIfrit(g_Array.scripted) == g_Array.scripted",
         [&] {
             // The real ifrit stands on the same point as the scripted object, so this also shows
             // that the refused call was not passed on to the neighbour.
             EXPECT_TRUE(True("g_Same"));
             EXPECT_FALSE(ifrit->IsCrashing());
         },
         1},
        {"ToScripted",
         "g_GameHelper:ToScripted(g_Array.scripted):SetObstacle(true) g_GameHelper:ToScripted(g_Array.ifrit):SetObstacle(true) "
         "g_Blocks = g_GameHelper:ToScripted(g_Array.scripted):IsObstacle()",
         [&] {
             EXPECT_TRUE(scripted->IsObstacle());
             EXPECT_TRUE(True("g_Blocks"));
         },
         1},
        {"ToSearchPlace", "g_GameHelper:ToSearchPlace(g_Array.place):Show(true) g_GameHelper:ToSearchPlace(g_Array.market):Hide()",
         [&] {
             // Hide on the market is the one error expected. The market must stay untaken, since
             // later rows still use it.
             EXPECT_FALSE(place->IsDisabled());
             EXPECT_FALSE(market->IsTaked());
         },
         1},
        {"ToMainBuilding",
         "local h = g_GameHelper:ToMainBuilding(g_Array.main) h:SetParachutePos(7, 8) h:AddItemToQueue(E_RESOURCE_STONE) "
         "g_GameHelper:ToMainBuilding(g_Array.market):SetParachutePos(1, 1)",
         [&] {
             // The second cast in the script tries to set (1, 1) through the market. Finding (7,
             // 8) shows that the refused call did not reach the main building.
             EXPECT_EQ(main->GetParachutePos(), TVZ::Vector(7, 8));
             EXPECT_EQ(main->GetQueue().back(), E_RESOURCE_STONE);
         },
         1},
        {"ToZarvokh", "g_IsHero = g_GameHelper:ToZarvokh(g_Hero) == g_Hero g_NotHero = g_GameHelper:ToZarvokh(g_Worker) == nil",
         [&] {
             // Unlike the casts of path objects above, this one tests the class at once: a worker
             // gives nil, and without an error line, as the row expects none.
             EXPECT_TRUE(True("g_IsHero"));
             EXPECT_TRUE(True("g_NotHero"));
         }},
        {"GetZarvokh", "g_Got = g_GameHelper:GetZarvokh() == g_Hero", [&] { EXPECT_TRUE(True("g_Got")); }},
        {"ChangeZarvokhSkin", "g_GameHelper:ChangeZarvokhSkin('xml/screens/game/zarvokh_night.xml')",
         [&] { EXPECT_EQ(hero->GetLook(), "xml/screens/game/zarvokh_night.xml"); }},
        {"SetWorkersSkin", "g_GameHelper:SetWorkersSkin('xml/screens/game/worker_night.xml')",
         [&] {
             for (CWorker* worker : workers)
                 EXPECT_EQ(worker->GetLook(), "xml/screens/game/worker_night.xml");
         }},
        {"CreateGuardian", "g_GameHelper:CreateGuardian('g') g_First = g_GameHelper:GetGuardian('g') g_GameHelper:CreateGuardian('g')",
         [&] {
             // Creating under a name already in use makes a second guard and gives the name to it.
             // The first guard stays on the layer, which is why two are counted although one name
             // was used.
             EXPECT_EQ(guards(), 2);
             EXPECT_TRUE(True("g_First ~= g_GameHelper:GetGuardian('g')"));
         }},
        {"GetGuardian", "g_Made = g_GameHelper:GetGuardian('new') g_Again = g_GameHelper:GetGuardian('new') == g_Made",
         [&] {
             // Asking for an unknown name creates the guard, so 2 + 1 = 3, and asking again
             // returns the same one. The count comes before the direct call on the helper because
             // that call could itself create a guard.
             EXPECT_EQ(guards(), 3);
             EXPECT_TRUE(True("g_Again"));
             EXPECT_NE(helper.GetGuardian("new"), nullptr);
         }},
        {"CreateMummy", "g_GameHelper:CreateMummy('m') g_GameHelper:CreateMummy('m')", [&] { EXPECT_EQ(mummies(), 2); }},
        {"GetMummy", "g_Same = g_GameHelper:GetMummy('m') == g_GameHelper:GetMummy('m') g_GameHelper:GetMummy('other')",
         [&] {
             // Two mummies came from the row before. The two lookups of 'm' add none, and the
             // lookup of 'other' adds the third.
             EXPECT_TRUE(True("g_Same"));
             EXPECT_EQ(mummies(), 3);
         }},
        {"CreateWalkingNPC", "g_GameHelper:CreateWalkingNPC('w') g_GameHelper:CreateWalkingNPC('w')", [&] { EXPECT_EQ(walkers(), 2); }},
        {"GetWalkingNPC", "g_Same = g_GameHelper:GetWalkingNPC('w') == g_GameHelper:GetWalkingNPC('w') g_GameHelper:GetWalkingNPC('x')",
         [&] {
             // The walkers follow the same rule as guards and mummies: 'w' is found and 'x' is
             // made, which brings two to three.
             EXPECT_TRUE(True("g_Same"));
             EXPECT_EQ(walkers(), 3);
         }},
        {"CreateFunicularPoint", "g_GameHelper:CreateFunicularPoint('cable')",
         [&] {
             ASSERT_NE(CFunicularPoints::GetInstance().Get("cable"), nullptr);
             EXPECT_EQ(CFunicularPoints::GetInstance().Get("cable")->building, nullptr);
         }},
        {"GetFunicularPoint",
         "local r = g_GameHelper:GetFunicularPoint('cable') r.building = g_Array.funicular r.p1 = g_Array.p1 r.p2 = g_Array.p7 "
         "r.p1Pos = Vector(-100, 100) r.p2Pos = Vector(300, 100) g_Shared = g_GameHelper:GetFunicularPoint('cable').p2Pos.x "
         "local fresh = g_GameHelper:GetFunicularPoint('fresh') g_Zeroed = fresh.building == nil and fresh.p1 == nil "
         "and fresh.p2Pos.x == 0 fresh.p1Pos = Vector(9, 0) g_Kept = g_GameHelper:GetFunicularPoint('fresh').p1Pos.x",
         [&] {
             // The script writes p2Pos through one reference and reads it through a second lookup.
             // Reading 300 shows that both refer to one record and not to copies.
             EXPECT_EQ(GameWorld::LuaGlobal("g_Shared"), "300");
             // A name not stored yet: a new zeroed record, shared by the later calls.
             EXPECT_TRUE(True("g_Zeroed"));
             EXPECT_EQ(GameWorld::LuaGlobal("g_Kept"), "9");
             EXPECT_EQ(CFunicularPoints::GetInstance().Get("cable")->p2, Field().FindPoint(7));
         }},
        {"InitFuniculars", "g_GameHelper:InitFuniculars(g_Array.funicular)", [&] { EXPECT_TRUE(funicular->AreWagonsCreated()); }},
        // The hero on the record's first end, on his way to the other.
        {"StartFunicular", "g_GameHelper:StartFunicular(g_Hero)", [&] { EXPECT_TRUE(hero->IsPaused()); }, 0,
         [&] {
             // The earlier SetZarvokhPoint row changed the field's start point to 4, but the hero
             // himself still stands on point 1. That is the p1 end of the cable record, and 7 is
             // its p2 end, so the ride can take him over and pause his walk.
             ASSERT_EQ(hero->GetCurrentPoint(), 1);
             hero->GoTo(7);
         }},
        {"RegisterObject", "g_GameHelper:RegisterObject('gate', g_Array.market)",
         [&] { EXPECT_EQ(helper.FindByName("gate"), market); }},
        {"SetManualFinish", "g_GameHelper:SetManualFinish()", [&] { EXPECT_TRUE(scene->GetManualFinish()); }},
        {"GetSceneContainer", "g_Box = g_GameHelper:GetSceneContainer()",
         [&] { EXPECT_TRUE(True("g_Box == g_SceneContainer and g_Box:GetTag() == 300")); }},
        {"UnlockCraft", "g_GameHelper:UnlockCraft(1, 2)",
         [&] { EXPECT_TRUE(scene->GetCraftManager()->IsRecipeUnlocked(1, 2)); }},
        {"ProgressTrophy", "g_GameHelper:ProgressTrophy('trophy_5', 2)",
         [&] {
             // Compared with the count before the rows, so progress the player may already have
             // does not disturb the result.
             EXPECT_EQ(trophy("trophy_5"), delivered + 2);
         }},
        {"ActivateBooster", "g_GameHelper:ActivateBooster('crown')",
         [&] {
             // The booster's own first level is 9, so on level 7 this flag comes from the script
             // call. The window must be open as well, under the scene's window layer.
             ASSERT_NE(scene->GetBoosterManager()->FindBooster("crown"), nullptr);
             EXPECT_TRUE(scene->GetBoosterManager()->FindBooster("crown")->unlocked);
             CBoosterWindow* window = CKeptWindow<CBoosterWindow>::Get();
             ASSERT_NE(window, nullptr);
             EXPECT_TRUE(window->IsShown());
             EXPECT_EQ(window->GetParent(), scene->GetLayout().GetWindowLayer());
         }},
        {"WearBooster", "g_GameHelper:WearBooster('crown')",
         [&] { EXPECT_TRUE(scene->GetBoosterManager()->FindBooster("crown")->worn); }},
        {"UnwearBooster", "g_GameHelper:UnwearBooster('crown')",
         [&] { EXPECT_FALSE(scene->GetBoosterManager()->FindBooster("crown")->worn); }},
        {"RunComics", "g_GameHelper:RunComics('xml/comics/start.xml')",
         [&] {
             CComics* comics = nullptr;
             // The first comics found is kept, and the pending children are searched too, because
             // no frame has run since the script added it.
             for (CBaseWidget* child : scene->GetChildren())
                 comics = comics ? comics : dynamic_cast<CComics*>(child);
             for (CBaseWidget* child : scene->GetPendingAdds())
                 comics = comics ? comics : dynamic_cast<CComics*>(child);
             ASSERT_NE(comics, nullptr);
             EXPECT_EQ(comics->GetLayer(), 1410065407);
             EXPECT_GT(comics->GetPageCount(), 0u);
         }},
        // Step 4 has its picture and no step keys in the configuration.
        {"ShowTutorial", "g_GameHelper:ShowTutorial(4, g_Array.market)",
         [&] {
             CTutorialWindow* tutorial = CKeptWindow<CTutorialWindow>::Get();
             ASSERT_NE(tutorial, nullptr);
             // Step 4 is current and -1 stands for no following step. The ShowTutorialWithNext row
             // shows the same step with 1 given by the script, so the two rows differ in the next
             // step alone.
             EXPECT_EQ(tutorial->GetCurrentStep(), 4);
             EXPECT_EQ(tutorial->GetNextStep(), -1);
         }},
        {"HideTutorial", "g_GameHelper:HideTutorial()",
         [&] {
             CTutorialWindow* tutorial = CKeptWindow<CTutorialWindow>::Get();
             ASSERT_NE(tutorial, nullptr);
             // The window object remains after hiding; it is the step number -1 and the hidden
             // state that tell it is idle.
             EXPECT_EQ(tutorial->GetCurrentStep(), -1);
             EXPECT_FALSE(tutorial->IsShown());
         }},
        {"ShowTutorialWithNext", "g_GameHelper:ShowTutorialWithNext(4, g_Array.main, 1)",
         [&] {
             CTutorialWindow* tutorial = CKeptWindow<CTutorialWindow>::Get();
             ASSERT_NE(tutorial, nullptr);
             EXPECT_EQ(tutorial->GetCurrentStep(), 4);
             EXPECT_EQ(tutorial->GetNextStep(), 1);
         }},
        {"ActivateCompanion", "g_GameHelper:ActivateCompanion(g_Array.p3)",
         [&] {
             // Checked in the same frame as the call, while the alpha is still 0. A frame run
             // before this would let the fade begin and break the comparison.
             CCompanion* companion = Field().GetPersons().GetCompanion();
             ASSERT_NE(companion, nullptr);
             EXPECT_EQ(companion->GetCurrentPoint(), 3);
             EXPECT_EQ(companion->GetColor().GetA(), 0u); // it fades in
         }},
        {"ActivateCompanionFast", "g_GameHelper:ActivateCompanionFast(g_Array.p4)",
         [&] {
             // The companion has been active since the row before. This call puts it on point 4 at
             // full alpha at once, without a fade.
             CCompanion* companion = Field().GetPersons().GetCompanion();
             ASSERT_NE(companion, nullptr);
             EXPECT_EQ(companion->GetCurrentPoint(), 4);
             EXPECT_EQ(companion->GetColor().GetA(), 255u);
         }},
        {"AddFoundCat", "g_GameHelper:AddFoundCat('cat_7') g_GameHelper:AddFoundCat('cat_7')",
         [&] { EXPECT_EQ(trophy("trophy_19"), catCount + 1); }},
        {"AddFoundPrincessPicture", "g_GameHelper:AddFoundPrincessPicture('princess_7')",
         [&] { EXPECT_EQ(trophy("trophy_20"), princessCount + 1); }},
        // Last: it ends the level.
        {"Finish", "g_GameHelper:Finish()", [&] { EXPECT_TRUE(scene->GetWinWindow()->IsShown()); }},
    };
    // Shows that the booster exists and is still locked. Without this, the ActivateBooster row
    // could pass on a booster that was available from the start.
    ASSERT_NE(scene->GetBoosterManager()->FindBooster("crown"), nullptr);
    EXPECT_FALSE(scene->GetBoosterManager()->FindBooster("crown")->unlocked);
    // These are the starting values for the trophy rows. The cat row adds the same cat twice and
    // expects one more than this, so a repeated id must not count again.
    catCount = trophy("trophy_19");
    princessCount = trophy("trophy_20");
    delivered = trophy("trophy_5");
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(True(std::string("type(g_GameHelper.") + row.name + ") == 'function'"));
        // The preparation runs before the console is cleared, so lines it prints are not counted
        // against the script's expected errors.
        if (row.before)
            row.before();
        console.Clear();
        Run(row.script);
        // The count must match exactly: a missing error line fails the row just as an extra one
        // does. The first console line is shown to help find the cause.
        EXPECT_EQ(console.ErrorCount(), row.errors) << (console.Lines().empty() ? "" : console.Lines()[0]);
        // An ASSERT inside a check returns from that lambda and not from the test, so the
        // following rows still run after it fails.
        row.check();
    }
}

// The classes: their bases, what calling the class name makes, and their members.
TEST_F(ScriptApiListTest, EveryClassHasItsBaseConstructorAndMembers)
{
    // Says how two calls of a class name relate, which decides the comparison made in the switch
    // below and whether the results are destroyed afterwards.
    enum EMade
    {
        RECORD,    // a new record each call
        SINGLETON, // the one object each call
        WIDGET     // a new widget without a parent
    };
    // An empty base means the class stands alone. The member lists are samples of what a class
    // must define itself, so an empty list is no claim that it has none.
    const struct
    {
        const char* name;
        const char* base;
        EMade made;
        std::vector<const char*> members;
    } classes[] = {
        {"SGamePoint", "", RECORD, {}},
        {"CFunicularPoint", "", RECORD, {}},
        {"CGameLuaHelper", "", SINGLETON, {"SetSkin", "Finish", "ToSearchPlace"}},
        {"CDialogWindow", "CWindowWidget", WIDGET, {"SetBG", "InitDialog", "AddRemark", "AddRemarkWithOppositeChange", "ShowDelayed"}},
        {"CQuestMark", "CBaseWidget", WIDGET, {"SetReady", "SetUnready", "SetInstantReady", "SetComplete"}},
        {"CBasePathObject", "CBaseWidget", WIDGET,
         {"Take", "SetAfterTakeScript", "ActivateQuestMark", "GetQuestMark", "HideResource", "GetObjectContainer", "SetTaked",
          "UpdateRequirements", "GetResourceId", "SetResourceId"}},
        {"CScriptedObject", "CBasePathObject", WIDGET, {"SetObstacle"}},
        {"CSearchPlaceObject", "CBasePathObject", WIDGET, {"Show", "Hide"}},
        {"CIfritPathObject", "CBasePathObject", WIDGET, {"Crash"}},
        {"CMainBuilding", "CBasePathObject", WIDGET, {"SetParachutePos", "AddItemToQueue"}},
        {"CMummyPathObject", "CBasePathObject", WIDGET, {}},
        {"CMarket", "CBasePathObject", WIDGET, {"AddItemToQueue"}},
        {"CPerson", "CBaseWidget", WIDGET, {}},
        {"CZarvokh", "CPerson", WIDGET, {"ChangeSkin", "ConvertToBat"}},
        {"CGuard", "CPerson", WIDGET, {"AddPoint", "Run", "Deactivate"}},
        {"CMummy", "CPerson", WIDGET, {"AddPoint", "Run", "GetPathObject"}},
        {"CWalkingNPC", "CPerson", WIDGET, {"AddPoint", "Run", "SetSkin", "Deactivate", "SetLayerOffset"}},
        {"CGameActionManager", "", SINGLETON,
         {"TakeResource", "CustomAction", "RepairBuilding", "Paint", "RemoveAcid", "RemoveTower", "ZarvokhCustomAction",
          "ZarvokhCustomWithIdleAction", "ZarvokhSuper", "ZarvokhHoover", "ZarvokhResearch", "MasterRepair", "CompanionAttack",
          "CompanionAttackDangerous", "CompanionRepair"}},
        {"CGameTasks", "CBaseWidget", WIDGET, {"Add", "AddCustom", "Complete", "CompleteCustom"}},
        {"CInventory", "", RECORD, {"AddItem", "GetItem", "GetItemCount"}},
    };
    for (const auto& c : classes)
    {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        EXPECT_TRUE(True("type(" + name + ") == 'table'"));
        // Inheritance is read from the metatable: its __index must be the very table of the base
        // class. A class without a base still has a metatable, but with no __index in it.
        if (*c.base)
            EXPECT_TRUE(True("getmetatable(" + name + ").__index == " + c.base));
        else
            EXPECT_TRUE(True("getmetatable(" + name + ").__index == nil"));
        // rawget skips the metatable, so a method that is merely inherited fails here. CMarket
        // must carry its own AddItemToQueue, for instance, and not find one through
        // CBasePathObject.
        for (const char* member : c.members)
            EXPECT_TRUE(True("type(rawget(" + name + ", '" + member + "')) == 'function'")) << member;
        // Two objects are made so that they can be compared: a singleton gives the same one twice,
        // the other kinds give two different ones.
        Run("g_A = " + name + "() g_B = " + name + "()");
        EXPECT_TRUE(True("type(g_A) == 'userdata' and type(g_B) == 'userdata'"));
        switch (c.made)
        {
        case RECORD:
            EXPECT_TRUE(True("g_A ~= g_B"));
            break;
        case SINGLETON:
            EXPECT_TRUE(True("g_A == g_B"));
            break;
        case WIDGET:
            EXPECT_TRUE(True("g_A ~= g_B and g_A:GetParent() == nil"));
            break;
        }
        // The made widgets go with the frame's purge.
        Run("if " + std::string(c.made == WIDGET ? "true" : "false") + " then g_A:Destroy() g_B:Destroy() end g_A = nil g_B = nil");
    }
    // The streamed text is evaluated when the check fails, and then there is at least one line, so
    // taking the first one is valid even though the list may be empty on success.
    EXPECT_FALSE(console.HasErrors()) << console.Lines()[0];
    GameWorld::Purge();

    // The funicular record's properties read and write; a new one is zeroed.
    Run("local r = CFunicularPoint() g_Empty = r.building == nil and r.p1 == nil and r.p2 == nil and r.p1Pos.x == 0 "
        "r.p1Pos = Vector(3, 4) r.p2Pos = Vector(5, 6) r.building = g_Array.funicular r.p1 = g_Array.p1 r.p2 = g_Array.p2 "
        "g_Read = r.p1Pos.y + r.p2Pos.x == 9 and r.building == g_Array.funicular and r.p1 == g_Array.p1 and r.p2 == g_Array.p2");
    // The sum in g_Read is 4 + 5 = 9: y of the first position plus x of the second. It proves that
    // both positions were stored and that their coordinates did not mix.
    EXPECT_TRUE(True("g_Empty"));
    EXPECT_TRUE(True("g_Read"));
    EXPECT_FALSE(console.HasErrors()) << console.Lines()[0];
}

// Wrong types and objects of a finished level: an error line, and the level goes on.
TEST_F(ScriptApiListTest, WrongArgumentsAndObjectsOfAFinishedLevelAreRefused)
{
    // Keeps one object of each kind in globals while level 7 is running. They are used again after
    // another level has been opened.
    Run("g_OldGuard = g_GameHelper:GetGuardian('old') g_OldMarket = g_Array.market "
        "g_OldMark = g_Array.market:GetQuestMark() g_OldInventory = g_Inventory g_OldTasks = g_Tasks g_OldPoint = g_Array.p3");
    // The rows cover a table for a text, a text for a number, a person and a number for an object,
    // a call with a dot that passes no helper, and a method called on a widget of another class.
    const struct
    {
        const char* script;
        const char* message;
    } wrong[] = {
        {"g_GameHelper:SetSkin({})", "SetSkin"},
        {"g_GameHelper:InitResources('a lot', 1, 2, 3, 4)", "InitResources"},
        {"g_GameHelper:ToMarket(g_Hero)", "ToMarket"},
        {"g_GameHelper:RegisterObject('x', 5)", "RegisterObject"},
        {"g_GameHelper.Finish()", "Finish"},
        {"CMarket.AddItemToQueue(g_SceneContainer, 1)", "AddItemToQueue"},
    };
    // The ToMarket row needs a real object of the wrong class. With g_Hero unset the cast would
    // receive nil, which it hands back without an error line, and the row would fail.
    Publish("g_Hero", Field().GetPersons().GetZarvokh());
    console.Clear();
    for (const auto& w : wrong)
    {
        SCOPED_TRACE(w.script);
        console.Clear();
        Run(w.script);
        EXPECT_EQ(console.ErrorCount(), 1);
        const std::vector<std::string> lines = console.Lines();
        // The line has to begin with the error prefix and contain the method's name, so the
        // script's writer can tell which call was refused.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&w](const std::string& line) {
            return line.rfind("ERROR: ", 0) == 0 && line.find(w.message) != std::string::npos;
        }));
    }
    // The call to Finish without the helper must have had no effect; otherwise the win window
    // would be open now.
    EXPECT_FALSE(scene->GetWinWindow()->IsShown());

    // The next level: what the scripts kept of the last one is refused, each with an error line.
    scene = &Open(3);
    Begin(*scene);
    // Old objects appear both as the one called and as an argument. In the GetGuardian row the
    // guard is a new one on the running level and only the point is stale, so arguments must be
    // checked as well.
    const char* stale[] = {
        "g_OldGuard:Run()",
        "g_OldMarket:GetResourceId()",
        "g_GameHelper:ToMarket(g_OldMarket):AddItemToQueue(1)",
        "g_OldMark:SetReady()",
        "g_OldInventory:AddItem('rope', 1)",
        "g_OldTasks:Add(E_TASK_WOOD, 5)",
        "g_GameHelper:SetHousePoint(g_OldPoint)",
        "g_GameHelper:GetGuardian('new'):AddPoint(g_OldPoint, 0, 0)",
        "g_GameHelper:ActivateCompanion(g_OldPoint)",
    };
    for (const char* script : stale)
    {
        SCOPED_TRACE(script);
        console.Clear();
        Run(script);
        // One error is expected for the whole script, also for the row that chains a cast and a
        // call on the old market.
        EXPECT_EQ(console.ErrorCount(), 1);
    }
    // The level goes on: its frames run clean and its scripts still work.
    console.Clear();
    // The new value is six above the present one, so a call that did nothing could not pass. It is
    // compared after half a second of frames, which must run without an error.
    const int wood = scene->GetResources().Get(E_RESOURCE_WOOD);
    Run("g_GameHelper:InitResources(0, " + std::to_string(wood + 6) + ", 0, 0, 0)");
    world.Frames(0.5f);
    EXPECT_EQ(scene->GetResources().Get(E_RESOURCE_WOOD), wood + 6);
    EXPECT_FALSE(console.HasErrors()) << console.Lines()[0];
}

// The hooks the game calls through g_Array: each with its argument and its "this"; a missing entry
// is skipped.
TEST_F(ScriptApiListTest, TheGameCallsTheScriptsHooks)
{
    // The level's own script set the start hook; the click on the preloader ran it.
    EXPECT_TRUE(True("g_StartedBy ~= nil"));
    Run("g_Collected = {}");
    // The name is the first half of the hook's key, so food is reported to
    // g_Array['food_collected'].
    const struct
    {
        const char* name;
        int resource;
    } counters[] = {{"food", E_RESOURCE_FOOD}, {"wood", E_RESOURCE_WOOD}, {"stone", E_RESOURCE_STONE},
                    {"iron", E_RESOURCE_IRON}, {"gold", E_RESOURCE_GOLD}};
    for (const auto& c : counters)
    {
        SCOPED_TRACE(c.name);
        const std::string key = std::string(c.name) + "_collected";
        Run("g_Array['" + key + "'] = function(total) g_Collected['" + c.name + "'] = total end");
        // The hook receives the counter's new total and not the amount added: a counter at 0 that
        // gains 3 reports 3, and one at 5 would report 8.
        const int before = scene->GetResources().Get(c.resource);
        scene->GetResources().Add(c.resource, 3);
        EXPECT_TRUE(True("g_Collected['" + std::string(c.name) + "'] == " + std::to_string(before + 3)));
    }
    // Without an entry nothing is called and nothing fails.
    Run("g_Array['wood_collected'] = nil g_Collected['wood'] = nil");
    // Both the hook and its last result were removed, so the result must still be nil after this.
    // A hook that was still called would have stored a number again.
    scene->GetResources().Add(E_RESOURCE_WOOD, 1);
    EXPECT_TRUE(True("g_Collected['wood'] == nil"));

    Run("g_Array['before_win'] = function() g_WonBy = this end");
    // Published as a CBaseWidget so that the scripts can compare it with the "this" that the two
    // hooks stored.
    Publish("g_Scene", static_cast<CBaseWidget*>(scene));
    Run("g_GameHelper:Finish()");
    EXPECT_TRUE(True("g_WonBy == g_Scene"));
    Run("g_Array['before_next_level'] = function() g_NextBy = this end");
    // The hook is checked straight after the call with no frame in between, so it has to run
    // inside NextLevel itself. The same holds for before_win and Finish above.
    scene->NextLevel();
    EXPECT_TRUE(True("g_NextBy == g_Scene"));
    EXPECT_FALSE(console.HasErrors()) << console.Lines()[0];
}
