// The main building: the stable workers mode, the workers its levels make available, its overlays
// and persons, and the parachute of the clock booster.
#include "BuildingFixture.h"
#include "ConsoleCapture.h"

#include "editor/SceneEditor.h"
#include "objects/buildings/MainBuilding.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"

#include <memory>

using TVZ::Vector;
using namespace buildings_test;

namespace
{
class MainBuildingTest : public BuildingFixture
{
protected:
    CMainBuilding* House(int level, const std::string& more = "")
    {
        return Build<CMainBuilding>("building_main", 2, level, more);
    }

    static int Persons(const CMainBuilding* house)
    {
        return static_cast<int>(house->GetPersons()->GetChildren().size());
    }
};
} // namespace

TEST_F(MainBuildingTest, TheStableWorkersModeSetsTheLevelOfTheHouse)
{
    enum EKey
    {
        NO_KEY,
        MAIN_KEY, // "stable_workers_mode_<level>"
        GV_KEY    // "stable_workers_mode_gv_<level>"
    };
    struct SCase
    {
        bool mode;
        EKey key; // a bool entry present (false: any value counts)
        bool gv;
        int fileLevel;
        int level;
        bool complete;
    };
    const SCase cases[] = {
        {false, NO_KEY, false, 1, 1, false},
        {false, MAIN_KEY, false, 0, 0, false},
        {true, NO_KEY, false, 0, 2, true},
        {true, MAIN_KEY, false, 2, 1, false},
        {true, GV_KEY, true, 0, 1, false},
        {true, MAIN_KEY, true, 0, 2, true}, // the main game's key in the bonus chapter
        {true, GV_KEY, false, 0, 2, true},
    };
    int levelNumber = 1;
    for (const SCase& c : cases)
    {
        // A level number of its own for each case, so that the keys of the others do not count.
        ++levelNumber;
        world.Scene().SetLevel(levelNumber);
        world.Scene().SetGVMode(c.gv);
        TVZ::CConfig& config = world.Config();
        config.SetBool("stable_workers_mode", c.mode);
        if (c.key != NO_KEY)
            config.SetBool((c.key == GV_KEY ? "stable_workers_mode_gv_" : "stable_workers_mode_") +
                               std::to_string(levelNumber),
                           false);
        CMainBuilding* house = House(c.fileLevel);
        EXPECT_EQ(house->GetLevel(), c.level) << "case for level " << levelNumber;
        EXPECT_EQ(house->IsComplete(), c.complete) << "case for level " << levelNumber;
        EXPECT_EQ(Persons(house), c.level == 0 ? 1 : c.level + 1); // "main_<level + 1>.xml"
        house->Destroy();
        GameWorld::Purge();
    }
}

TEST_F(MainBuildingTest, AHouseThatMayNotBeBuiltStaysUnbuiltInTheStableMode)
{
    // The house reaches level 0 only: one below its maximum is no level at all.
    world.LoadBalance(R"(<levels/><houses><house levels="2" level_0="1" level_1="5"/></houses>)");
    world.Config().SetBool("stable_workers_mode", true);
    world.Config().SetBool("stable_workers_mode_1", true);
    CMainBuilding* house = House(0);
    EXPECT_EQ(house->GetMaxLevel(), 0);
    EXPECT_EQ(house->GetLevel(), 0);
    EXPECT_EQ(house->GetCurrentLook()->GetTextureName(), "images/elements/night/buildings/main/level_0.png");
}

TEST_F(MainBuildingTest, EachNewLevelMakesOneMoreWorkerAvailable)
{
    std::vector<CWorker*> workers = AddWorkers(3, 1);
    CMainBuilding* house = House(1);
    house->Take(); // "building_main_1" takes 3 s
    world.Play(3.1f);
    EXPECT_EQ(house->GetLevel(), 2);
    EXPECT_TRUE(workers[2]->IsActive());
    EXPECT_EQ(workers[2]->GetTask(), CWorker::TASK_AT_HOME);
    EXPECT_FALSE(workers[1]->IsActive());
    EXPECT_EQ(Played("building_complete_main"), 1);
    // Lowering takes no one away; a level beyond the workers list changes nothing.
    house->SetLevel(1, true);
    EXPECT_TRUE(workers[2]->IsActive());
    world.Field().GetPersons().SetWorkers({workers[0]});
    house->SetLevel(2, false);
    EXPECT_EQ(house->GetLevel(), 2);
}

TEST_F(MainBuildingTest, TheHouseKeepsItsOverlayAndPersonsInTheLevel)
{
    struct SCase
    {
        bool flipped;
        float sign;
    };
    for (const SCase& c : {SCase{false, 1.0f}, SCase{true, -1.0f}})
    {
        CMainBuilding* house = House(1, c.flipped ? R"(flip="true")" : "");
        for (TVZ::tarvel::ui::CImageWidget* overlay : {house->GetCurrentOverlay(), house->GetNextOverlay()})
        {
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->GetParent(), &world.Layer());
            EXPECT_EQ(overlay->GetLayer(), house->GetLayer() + 50);
            EXPECT_FLOAT_EQ(overlay->GetScale().x, 0.75f * c.sign);
            EXPECT_EQ(overlay->GetPosition(), house->GetPosition());
        }
        EXPECT_EQ(house->GetCurrentOverlay()->GetTextureName(),
                  "images/elements/night/buildings/main/level_1_overlay.png");
        EXPECT_FALSE(house->GetNextOverlay()->IsVisible());
        TVZ::tarvel::ui::CBaseWidget* persons = house->GetPersons();
        EXPECT_EQ(persons->GetParent(), &world.Layer());
        EXPECT_EQ(persons->GetLayer(), house->GetLayer() + 100);
        EXPECT_FLOAT_EQ(persons->GetScale().x, c.sign);
        EXPECT_EQ(persons->GetPosition(), house->GetPosition());
        EXPECT_EQ(Persons(house), 2); // "main_2.xml"
        // The ready marks use the upgrade pictures even unbuilt.
        EXPECT_EQ(house->GetReadyIcon()->GetTextureName(), CBaseBuilding::UPGRADE_READY_ICON);

        // A new level brings the persons layout of that level, where the old one stood.
        ASSERT_TRUE(house->BuildInstantly());
        world.Play(0.8f, 0.01f);
        EXPECT_EQ(Persons(house), 3);
        EXPECT_EQ(persons->GetPosition(), house->GetPosition());
        EXPECT_FLOAT_EQ(persons->GetScale().x, c.sign);
        EXPECT_EQ(persons->GetLayer(), house->GetLayer() + 100);
        EXPECT_EQ(house->GetCurrentOverlay()->GetTextureName(),
                  "images/elements/night/buildings/main/level_2_overlay.png");
        EXPECT_EQ(house->GetCurrentLook()->GetTextureName(), "images/elements/night/buildings/main/level_2.png");
        EXPECT_FALSE(house->GetNextOverlay()->IsVisible());
        house->Destroy();
        GameWorld::Purge();
    }
    // The overlays, persons and parachute went with their houses.
    for (TVZ::tarvel::ui::CBaseWidget* child : world.Layer().GetChildren())
        EXPECT_TRUE(child->IsDestroyed() || dynamic_cast<CWorker*>(child)) << child->GetName();
}

TEST_F(MainBuildingTest, TheParachuteBringsTheQueuedResourcesInTheirOrder)
{
    CMainBuilding* house = House(1);
    TVZ::tarvel::ui::CSpriteAnimationWidget* parachute = house->GetParachute();
    ASSERT_NE(parachute, nullptr);
    EXPECT_EQ(parachute->GetParent(), &world.Layer());
    EXPECT_EQ(parachute->GetLayer(), CMainBuilding::PARACHUTE_LAYER);
    EXPECT_EQ(parachute->GetFramesCount(), CMainBuilding::PARACHUTE_FRAMES);
    EXPECT_EQ(parachute->GetFramePath(0), "images/misc/parachute/0.png");
    EXPECT_FALSE(parachute->IsVisible());

    house->SetParachutePos(100.0f, 50.0f);
    house->AddItemToQueue(E_RESOURCE_GOLD);
    house->AddItemToQueue(E_RESOURCE_FOOD);
    house->DropParachute();
    EXPECT_EQ(parachute->GetPosition(), Vector(100.0f, -150.0f));
    EXPECT_EQ(parachute->GetColor().GetA(), 0u);
    world.Play(1.0f, 0.01f);
    EXPECT_TRUE(parachute->IsVisible());
    EXPECT_NEAR(parachute->GetPosition().y, -150.0f + 200.0f / 1.64f, 1.0f);
    // It lands at 1.64 s, waits half a second, and delivers as it fades.
    world.Play(1.1f, 0.01f);
    EXPECT_EQ(parachute->GetPosition(), Vector(100.0f, 50.0f));
    EXPECT_EQ(Count(E_RESOURCE_GOLD), 0);
    // ... as the fade starts (2.14 s and a frame or two), not once it has faded (2.44 s).
    world.Play(0.12f, 0.01f);
    EXPECT_EQ(Count(E_RESOURCE_GOLD), 8);
    ASSERT_FALSE(world.PopUps().empty());
    EXPECT_EQ(world.PopUps().back().second, "+8");
    world.Play(0.5f);
    house->DropParachute();
    world.Play(2.3f);
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 8);
    EXPECT_EQ(Count(E_RESOURCE_GOLD), 8);
}

TEST_F(MainBuildingTest, AnEmptyOrBadQueueBringsARandomResource)
{
    ConsoleCapture console;
    CMainBuilding* house = House(1);
    auto total = [this] {
        int sum = 0;
        for (int i = 0; i < CGameResources::COUNT; ++i)
            sum += Count(i);
        return sum;
    };
    house->DeliverParachute();
    EXPECT_EQ(total(), 8);
    EXPECT_FALSE(console.HasErrors());
    house->AddItemToQueue(9);
    house->DeliverParachute();
    EXPECT_EQ(total(), 16);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_TRUE(house->GetQueue().empty());
}

TEST_F(MainBuildingTest, TheLevelEditorLeavesOutTheOverlaysPersonsAndParachute)
{
    auto editor = std::make_unique<CSceneEditor>();
    CMainBuilding* house = House(1);
    EXPECT_EQ(house->GetCurrentOverlay(), nullptr);
    EXPECT_EQ(house->GetParachute(), nullptr);
    EXPECT_EQ(house->GetPersons()->GetParent(), nullptr);
    EXPECT_EQ(house->GetReadyIcon()->GetParent(), nullptr);
    house->DropParachute(); // nothing to drop
    house->Destroy();
    GameWorld::Purge();
}
