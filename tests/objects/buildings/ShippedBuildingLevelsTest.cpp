// The shipped levels 2 and 3 with their buildings and decor, loaded as the game loads them:
// no error line, each building at its level with its scripts applied, the decor in the scene,
// and level 3's funicular carrying a person across its gorge.
#include "ConsoleCapture.h"
#include "GLTestWindow.h"
#include "GameWorld.h"

#include "level/BalanceConfig.h"
#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "objects/buildings/FoodFactory.h"
#include "objects/buildings/FunicularBuilding.h"
#include "objects/buildings/FunicularPoints.h"
#include "objects/buildings/GuardTowerBuilding.h"
#include "objects/buildings/MainBuilding.h"
#include "objects/buildings/Market.h"
#include "objects/buildings/MasterBuilding.h"
#include "objects/buildings/WarriorBuilding.h"
#include "objects/buildings/WoodFactory.h"
#include "objects/decor/BushDecor.h"
#include "objects/decor/CaveTrolleyDecor.h"
#include "objects/decor/FogDecor.h"
#include "objects/decor/TreeDecor.h"
#include "persons/Guard.h"
#include "persons/Person.h"
#include "persons/PersonsPool.h"
#include "persons/Worker.h"
#include "play/GameBoosterManager.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
class ShippedBuildingLevelsTest : public ::testing::Test
{
protected:
    void Load(int level)
    {
        CObjectsConfig::GetInstance().Load();
        CBalanceConfig::GetInstance().Load();
        CPersonsPool::GetInstance().CreatePersons();
        world.Scene().SetLevel(level);
        // The boosters of the level come before its scripts, which may wear them.
        world.Boosters().LoadLevel(level, false);
        world.Field().Clear();
        world.Field().LoadLevel(level, false);
        for (const std::string& line : console.Lines())
            EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
    }
    void TearDown() override { CPersonsPool::GetInstance().ResetPersons(); }

    // The level's building of a type (the first one).
    template <class T>
    T* Building(const std::string& type)
    {
        for (CBasePathObject* object : world.Field().GetBuildings())
        {
            if (object->GetResourceId() == type)
                return dynamic_cast<T*>(object);
        }
        return nullptr;
    }

    // How many decorations of a class the scene layout holds.
    template <class T>
    int Decor()
    {
        int count = 0;
        std::vector<TVZ::tarvel::ui::CBaseWidget*> open = {world.Field().GetSceneContainer()};
        while (!open.empty())
        {
            TVZ::tarvel::ui::CBaseWidget* widget = open.back();
            open.pop_back();
            count += dynamic_cast<T*>(widget) ? 1 : 0;
            for (TVZ::tarvel::ui::CBaseWidget* child : widget->GetChildren())
                open.push_back(child);
        }
        return count;
    }

    int ActiveWorkers()
    {
        const std::vector<CWorker*> workers = world.Field().GetPersons().GetWorkers();
        return static_cast<int>(
            std::count_if(workers.begin(), workers.end(), [](const CWorker* w) { return w->IsActive(); }));
    }

    ConsoleCapture console; // made first: it sees the loading
    GameWorld world{true};
};
} // namespace

TEST_F(ShippedBuildingLevelsTest, LevelTwoHasItsHouseFactoryAndMarket)
{
    Load(2);
    EXPECT_EQ(world.Field().GetBuildings().size(), 3u);
    auto* house = Building<CMainBuilding>("building_main");
    ASSERT_NE(house, nullptr);
    // The stable workers mode leaves level 2's house unbuilt: building it brings a worker.
    EXPECT_EQ(house->GetLevel(), 0);
    EXPECT_EQ(house->GetMaxLevel(), 1);
    EXPECT_FALSE(house->IsComplete());
    EXPECT_EQ(house->GetPoint(), world.Field().GetHousePoint());
    EXPECT_EQ(house->GetParachutePos(), TVZ::Vector(-330, 250));
    EXPECT_EQ(ActiveWorkers(), 1);
    ASSERT_TRUE(house->BuildInstantly());
    EXPECT_EQ(ActiveWorkers(), 2);

    auto* factory = Building<CFoodFactory>("building_food");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetLevel(), 0);
    EXPECT_EQ(factory->GetMaxLevel(), 2);
    EXPECT_EQ(factory->GetPoint(), world.Field().FindPoint(24));
    ASSERT_NE(factory->GetProduct(0), nullptr);
    EXPECT_EQ(factory->GetCurrentLook()->GetTextureName(), "images/elements/night/buildings/food/level_0.png");

    auto* market = Building<CMarket>("building_market");
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->GetQueue(), (std::deque<int32_t>{E_RESOURCE_STONE, E_RESOURCE_IRON}));
    EXPECT_EQ(market->GetProducts().size(), 5u);

    // Every building can be reached from the house once the road is clear ("cheats" and S).
    world.Config().SetBool("cheats", true);
    world.SetKey(0x53, true);
    for (CBasePathObject* building : world.Field().GetBuildings())
    {
        if (building->GetPoint() != world.Field().GetHousePoint())
        {
            EXPECT_FALSE(world.Field().FindRoute(0, building->GetPoint()->id).empty()) << building->GetResourceId();
        }
    }
    world.SetKey(0x53, false);

    EXPECT_EQ(Decor<CBushDecor>(), 2);
    EXPECT_EQ(Decor<CTreeDecor>(), 1);
}

TEST_F(ShippedBuildingLevelsTest, LevelThreeHasTheTowerTheCastBuildingsAndTheFunicular)
{
    Load(3);
    EXPECT_EQ(world.Field().GetBuildings().size(), 6u);
    auto* house = Building<CMainBuilding>("building_main");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetLevel(), 2);
    EXPECT_TRUE(house->IsComplete());
    EXPECT_EQ(ActiveWorkers(), 3);
    // The level's image set ("day") has no buildings: they use the night ones.
    EXPECT_EQ(world.Field().GetSkin(), "day");
    EXPECT_EQ(house->GetSkin(), "night");

    auto* barracks = Building<CWarriorBuilding>("building_warrior");
    ASSERT_NE(barracks, nullptr);
    EXPECT_EQ(barracks->GetLevel(), 0);
    EXPECT_EQ(world.Field().GetWarriorBuilding(), barracks);
    EXPECT_EQ(world.Field().GetWarriorPoint(), barracks->GetPoint());

    auto* workshop = Building<CMasterBuilding>("building_master");
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(world.Field().GetMasterPoint(), workshop->GetPoint());
    EXPECT_EQ(world.Field().GetPersons().GetMaster(), nullptr);

    auto* tower = Building<CGuardTowerBuilding>("building_guard_tower");
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(tower->GetGuard(), nullptr);
    EXPECT_EQ(world.Field().GetPersons().GetGuards().size(), 1u);
    EXPECT_EQ(tower->GetGuard()->GetHome(), tower->GetPoint());

    auto* sawmill = Building<CWoodFactory>("building_wood");
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(sawmill->GetLevel(), 1);
    // The wood pile on the main road keeps the tower's guard from the sawmill; taken, it is the
    // first target.
    EXPECT_FALSE(tower->IsRaidable(sawmill));
    for (CBasePathObject* object : world.Field().GetObjects())
    {
        if (object->GetResourceId() == "resource_wood")
            object->SetTaked(true);
    }
    EXPECT_TRUE(tower->IsRaidable(sawmill));

    auto* funicular = Building<CFunicularBuilding>("building_funicular");
    ASSERT_NE(funicular, nullptr);
    EXPECT_TRUE(funicular->IsBlocking());
    EXPECT_TRUE(funicular->AreWagonsCreated());
    EXPECT_EQ(CFunicularPoints::GetInstance().GetCount(), 1u);
    EXPECT_TRUE(world.Field().FindRoute(6, 9).empty());

    EXPECT_EQ(Decor<CCaveTrolleyDecor>(), 1);
    EXPECT_EQ(Decor<CFogDecor>(), 2);
    EXPECT_EQ(Decor<CTreeDecor>(), 3);
    EXPECT_EQ(Decor<CBushDecor>(), 2);
    CGuardTowerBuilding::ClearRaidTargets();
}

TEST_F(ShippedBuildingLevelsTest, LevelThreesFunicularCarriesAPersonAcrossTheGorge)
{
    Load(3);
    auto* funicular = Building<CFunicularBuilding>("building_funicular");
    ASSERT_NE(funicular, nullptr);
    funicular->Take(); // the master's repair
    world.Play(6.6f);
    ASSERT_EQ(funicular->GetLevel(), 1);
    auto* person = TVZ::tarvel::Create<CPerson>();
    world.Field().GetObjectsLayer()->AddChild(person);
    person->PlaceAtPoint(5);
    person->GoTo(9);
    ASSERT_EQ(person->GetRoute(), (std::vector<int>{5, 6, 7, 8, 9}));
    // At point 7 its step script starts the ride; the person gets off at 8 and walks to 9.
    bool rode = false;
    for (int frame = 0; frame < 1000 && person->GetCurrentPoint() != 9; ++frame)
    {
        world.Play(0.02f);
        rode = rode || person->IsPaused();
    }
    EXPECT_TRUE(rode);
    EXPECT_EQ(person->GetCurrentPoint(), 9);
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(ShippedBuildingLevelsTest, LevelThreeDrawsItsBuildingsAndDecor)
{
    Load(3);
    world.Play(0.1f);
    PixelImage image;
    ASSERT_TRUE(world.DrawScene(image));
    auto at = [&image](float x, float y) { return image.At(512 + static_cast<int>(x), 384 + static_cast<int>(y)); };
    auto grey = [](const RGB& c) { return std::abs(int(c.r) - int(c.g)) < 20 && std::abs(int(c.g) - int(c.b)) < 25; };

    // The guard tower's stone wall, the sawmill's brown roof, the broken funicular's posts.
    const RGB tower = at(40, -200);
    EXPECT_TRUE(grey(tower) && tower.r < 140) << int(tower.r) << " " << int(tower.g) << " " << int(tower.b);
    const RGB roof = at(95, 282);
    EXPECT_GT(roof.r, roof.b + 30) << int(roof.r) << " " << int(roof.g) << " " << int(roof.b);
    EXPECT_LT(roof.g, 140);
    const RGB post = at(284, 170);
    EXPECT_GT(post.r, post.b + 30) << int(post.r) << " " << int(post.g) << " " << int(post.b);
    // The meadow between them stays green; the trolley's grey body stands on its rails.
    const RGB grass = at(-40, 120);
    EXPECT_GT(grass.g, grass.r + 30) << int(grass.r) << " " << int(grass.g) << " " << int(grass.b);
    const RGB trolley = at(-470, -326);
    EXPECT_TRUE(grey(trolley)) << int(trolley.r) << " " << int(trolley.g) << " " << int(trolley.b);
    if (::testing::Test::HasFailure() || std::getenv("TVZ_SAVE_SHOTS"))
        image.SavePpm("shipped_level_3.ppm");
}
