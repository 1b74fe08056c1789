// The boosters on the shipped HUD slots: what the table and the profile put on at a level's
// load (pairs and the ring included), the charge and effect times, what each clicked booster
// does to the level's buildings, the pair swap, the obstacles' lighter records, the worn boosters
// kept in the profile across a restart, the hover texts, the trophies, the script calls and the
// booster window.
#include "SceneFixture.h"

#include "level/ObjectsConfig.h"
#include "objects/BasePathObject.h"
#include "objects/buildings/BaseBuilding.h"
#include "objects/buildings/MainBuilding.h"
#include "objects/buildings/ProducingBuilding.h"
#include "particles/EmmiterWidget.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/windows/BoosterWindow.h"
#include "script/LuaManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace TVZ::tarvel::ui;
using Manager = CGameBoosterManager;

namespace
{
struct SRow
{
    const char* id;
    const char* type;
    int firstLevel;
    float effect, effectTime, cooldown;
};

// The booster table as a file: booster i takes the shipped HUD slot i, so the pairs are 0 and 1,
// 4 and 3, 5 and 6, 7 and 8.
std::string Table(const std::vector<SRow>& rows, const std::string& count = "")
{
    std::string text = "<elements><element id='boosters_count' type='int' value='" +
                       (count.empty() ? std::to_string(rows.size()) : count) + "'/>";
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const std::string key = "booster_" + std::to_string(i) + "_";
        const SRow& r = rows[i];
        text += "<element id='" + key + "id' type='string' value='" + r.id + "'/>";
        text += "<element id='" + key + "type' type='string' value='" + r.type + "'/>";
        text += "<element id='" + key + "first_level' type='int' value='" + std::to_string(r.firstLevel) + "'/>";
        text += "<element id='" + key + "effect' type='float' value='" + std::to_string(r.effect) + "'/>";
        text += "<element id='" + key + "effect_time' type='float' value='" + std::to_string(r.effectTime) + "'/>";
        text += "<element id='" + key + "cooldown' type='float' value='" + std::to_string(r.cooldown) + "'/>";
    }
    return text + "</elements>";
}

// Level 6: the house, the hero and the finish on a row, a town hall (level 0) on point 3, a
// sawmill (built) on point 4, a dead tree between 4 and 5 and a boulder between 1 and 2.
std::string BuildingsLevel()
{
    return "<points>"
           "<point id='0' x='-300' y='100' initS='g_GameHelper:SetHousePoint(this)'><neighbours><neighbour id='1'/><neighbour id='3'/></neighbours></point>"
           "<point id='1' x='-100' y='100' initS='g_GameHelper:SetZarvokhPoint(this)'><neighbours><neighbour id='0'/><neighbour id='2'/></neighbours></point>"
           "<point id='2' x='100' y='100' initS='g_GameHelper:SetFinishPoint(this)'><neighbours><neighbour id='1'/></neighbours></point>"
           "<point id='3' x='-200' y='0'><neighbours><neighbour id='0'/><neighbour id='4'/></neighbours></point>"
           "<point id='4' x='0' y='0'><neighbours><neighbour id='3'/><neighbour id='5'/></neighbours></point>"
           "<point id='5' x='200' y='0'><neighbours><neighbour id='4'/></neighbours></point>"
           "</points><objects>"
           "<object type='building_main' x='-200' y='-60' point='3' level='0' init='g_GameHelper:ToMainBuilding(this):SetParachutePos(-200, 0)'/>"
           "<object type='building_wood' x='0' y='-60' point='4' level='1' product_x='-60' product_y='30'/>"
           "<object type='obstacle_dead_tree' x='100' y='0' p1='4' p2='5' percent='0.5'/>"
           "<object type='obstacle_boulder' x='0' y='100' p1='1' p2='2' percent='0.5'/>"
           "</objects><settings before_init='' after_init='' finish=''/>";
}

const std::vector<SRow> ROWS = {
    {"crown", "head", 1, 0, 999, 10}, {"hat", "head", 1, 0, 5, 10},     {"hands", "right_hand", 1, 0, 0, 10},
    {"clock", "left_hand", 9, 0, 0, 10}, {"ring", "left_hand", 1, 0, 0, 0}, {"shoes", "leg", 1, 1.5f, 0, 0},
    {"boots", "leg", 9, 2, 0, 0},       {"coat", "body", 1, 0, 0, 0},      {"medal", "body", 1, 0, 0, 0},
};

class BoostersTest : public SceneFixture
{
protected:
    BoostersTest()
    {
        world.WriteData("xml/config/ballance.xml",
                        "<levels><level id='6' time='300' bonus_type='1' skin='night' start_resources='0,0,0,0,0'/></levels>"
                        "<houses><house levels='3' level_0='1' level_1='1' level_2='1'/><house levels='3' level_0='1' level_1='1' level_2='1'/>"
                        "<house levels='3' level_0='1' level_1='1' level_2='1'/><house levels='3' level_0='1' level_1='1' level_2='1'/>"
                        "<house levels='3' level_0='1' level_1='1' level_2='1'/><house levels='3' level_0='1' level_1='1' level_2='1'/></houses>");
        world.WriteData("xml/levels/6/scene.xml", SCENE_FILE);
        world.WriteData("xml/levels/6/path.xml", BuildingsLevel());
        // The shipped object records (the sawmill's goods, the obstacles' lighter records); the
        // town hall at the level the file gives.
        CObjectsConfig::GetInstance().Load();
        world.Config().SetBool("stable_workers_mode", false);
        UseTable(ROWS);
        world.Player().GetTrophies()["trophy_4"] = STrophyProgress{"trophy_4", 100, 0, false, false};
        world.Player().GetTrophies()["trophy_23"] = STrophyProgress{"trophy_23", 100, 0, false, false};
    }
    void UseTable(const std::vector<SRow>& rows, const std::string& count = "")
    {
        world.WriteData(Manager::TABLE, Table(rows, count));
        ReadTables();
    }
    Manager& Load()
    {
        scene = &Open(6);
        return *scene->GetBoosterManager();
    }
    Manager& Play()
    {
        Manager& boosters = Load();
        Begin(*scene);
        return boosters;
    }
    Manager::SBooster& Booster(const char* id)
    {
        Manager::SBooster* booster = scene->GetBoosterManager()->FindBooster(id);
        EXPECT_NE(booster, nullptr) << id;
        static Manager::SBooster none;
        return booster ? *booster : none;
    }
    CButtonWidget* Pair(const char* name)
    {
        CBaseWidget* layer = scene->GetLayout().GetFullScreenLayer();
        return layer ? dynamic_cast<CButtonWidget*>(layer->GetChildByName(name, false)) : nullptr;
    }
    template <class T>
    T* Building()
    {
        for (CBasePathObject* object : scene->GetField().GetObjects())
        {
            if (auto* building = dynamic_cast<T*>(object))
                return building;
        }
        return nullptr;
    }
    CBasePathObject* Obstacle(const char* type)
    {
        for (CBasePathObject* object : scene->GetField().GetObjects())
        {
            if (object->GetResourceId() == type)
                return object;
        }
        return nullptr;
    }
    // The booster charged to ready, then a normal click on its slot.
    void ChargeAndClick(Manager& boosters, const char* id)
    {
        Manager::SBooster& booster = Booster(id);
        boosters.Update(booster.cooldown - booster.timer + 0.01f);
        ASSERT_EQ(booster.state, E_BOOSTER_READY) << id;
        Click(booster);
    }
    static void Click(Manager::SBooster& booster, CButtonWidget_EventType event = ButtonEvent_Clicked)
    {
        CButtonWidget* slot = booster.slot.Get();
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->m_ClickHandler);
        slot->m_ClickHandler(slot, event);
    }
    int Count(const std::string& sound) const { return static_cast<int>(std::count(world.sounds.begin(), world.sounds.end(), sound)); }
    int Trophy(const char* id) { return world.Player().GetTrophies()[id].count; }
    static void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }

    CSceneDuskhollow* scene = nullptr;
};

TEST_F(BoostersTest, TheTableAndTheProfileDecideWhatIsWornAndShown)
{
    CRunnerPlayer& player = world.Player();
    player.SetWornBooster(Manager::SlotIndex("head"), "hat");
    player.SetWornBooster(Manager::SlotIndex("right_hand"), "hands");
    player.SetWornBooster(Manager::SlotIndex("leg"), "boots");      // not offered on level 6
    player.SetWornBooster(Manager::SlotIndex("body"), "feathers");  // not in the table
    Manager& boosters = Load();
    EXPECT_TRUE(console.Contains("ERROR: The player wears the booster \"feathers\", which the booster table has not; it is left off"));
    EXPECT_EQ(boosters.FindBooster("feathers"), nullptr);
    EXPECT_EQ(boosters.GetBoostersCount(), 9);
    ASSERT_EQ(boosters.GetBoosters().size(), 9u);
    const struct
    {
        const char* id;
        bool unlocked, worn, shown;
        int hudIndex;
    } cases[] = {
        {"coat", true, true, true, 0},    // the first of its pair, neither worn
        {"hands", true, true, true, 1},   // from the profile
        {"hat", true, true, true, 2},     // from the profile: the crown of its pair stays off
        {"ring", true, true, true, 3},    // goes on by itself
        {"shoes", true, true, true, 4},   // the only one of its pair on offer
        {"boots", false, true, false, -1}, // worn, but not on offer here
        {"clock", false, false, false, -1},
        {"crown", true, false, false, -1},
        {"medal", true, false, false, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const Manager::SBooster& booster = Booster(c.id);
        EXPECT_EQ(booster.unlocked, c.unlocked);
        EXPECT_EQ(booster.worn, c.worn);
        ASSERT_NE(booster.slot.Get(), nullptr);
        EXPECT_EQ(booster.slot.Get()->IsVisible(), c.shown);
        if (c.shown)
        {
            EXPECT_EQ(booster.hudIndex, c.hudIndex);
        }
        EXPECT_EQ(booster.state, E_BOOSTER_CHARGING);
        // Passive ones act while worn and offered; the clicked ones only in effect.
        EXPECT_EQ(boosters.IsBoosterActive(c.id), c.unlocked && c.worn && booster.cooldown == 0.0f);
    }
    EXPECT_TRUE(Pair("0_1")->IsVisible());
    EXPECT_TRUE(Pair("7_8")->IsVisible());
    EXPECT_FALSE(Pair("4_3")->IsVisible()); // the clock is not on offer
    EXPECT_FALSE(Pair("5_6")->IsVisible());
    EXPECT_FALSE(Pair("4_3")->GetCatchTouch());
    // What was put on is kept in the profile; the leg's slot holds the shoes now.
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("left_hand")), "ring");
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("leg")), "shoes");
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("body")), "coat");
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("head")), "hat");
    EXPECT_FLOAT_EQ(boosters.GetBoosterEffect("shoes"), 1.5f);
    EXPECT_FLOAT_EQ(boosters.GetBoosterEffect("feathers"), 0.0f);
    EXPECT_FALSE(boosters.IsBoosterActive("feathers"));
}

TEST_F(BoostersTest, APairPutsOnTheOneOnOfferOrTheFirstOfBoth)
{
    const struct
    {
        int crownFirst, hatFirst;
        const char* profile; // the head slot
        bool crownWorn, hatWorn, pairShown;
    } cases[] = {
        {1, 9, "", true, false, false},
        {9, 1, "", false, true, false},
        {1, 1, "", true, false, true},
        {1, 1, "hat", false, true, true},
        {9, 9, "", false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.crownFirst << " " << c.hatFirst << " " << c.profile);
        std::vector<SRow> rows = ROWS;
        rows[0].firstLevel = c.crownFirst;
        rows[1].firstLevel = c.hatFirst;
        UseTable(rows);
        world.Player().SetWornBooster(Manager::SlotIndex("head"), c.profile);
        Load();
        EXPECT_EQ(Booster("crown").worn, c.crownWorn);
        EXPECT_EQ(Booster("hat").worn, c.hatWorn);
        EXPECT_EQ(Pair("0_1")->IsVisible(), c.pairShown);
        EXPECT_EQ(Pair("0_1")->GetCatchTouch(), c.pairShown);
        EXPECT_EQ(Booster("crown").pair.Get(), Pair("0_1"));
        EXPECT_EQ(Booster("hat").pair.Get(), Pair("0_1"));
    }
}

TEST_F(BoostersTest, BadTablesAreReportedAndReadAsFarAsTheyGo)
{
    const struct
    {
        std::string count;
        size_t records;
        const char* error;
    } cases[] = {
        {"-3", 0, "ERROR: The booster table's boosters_count -3 is read as 0"},
        {"100000", 9, "ERROR: The booster table's boosters_count 100000 is read as 64"},
        {"12", 9, "ERROR: 3 boosters of the booster table (the first 9) have no id; they are left out"},
        {"2", 2, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        console.Clear();
        UseTable(ROWS, c.count);
        Manager& boosters = Load();
        EXPECT_EQ(boosters.GetBoosters().size(), c.records);
        if (c.error)
        {
            EXPECT_TRUE(console.Contains(c.error));
        }
    }
    // The boosters worn before that the short table has not are reported and left off.
    EXPECT_TRUE(console.Contains("ERROR: The player wears the booster \"ring\", which the booster table has not; it is left off"));
    EXPECT_EQ(scene->GetBoosterManager()->FindBooster("ring"), nullptr);
    // A booster without an id is left out; without a table the level has no boosters.
    std::vector<SRow> rows = ROWS;
    rows[2].id = "";
    UseTable(rows);
    console.Clear();
    EXPECT_EQ(Load().GetBoosters().size(), 8u);
    EXPECT_TRUE(console.Contains("ERROR: Booster 2 of the booster table has no id; it is left out"));
    world.RemoveData(Manager::TABLE);
    ReadTables();
    console.Clear();
    EXPECT_TRUE(Load().GetBoosters().empty());
    const std::vector<std::string> lines = console.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("ERROR: ", 0) == 0 && line.find(Manager::TABLE) != std::string::npos;
    }));
}

TEST_F(BoostersTest, AClickedBoosterChargesAndIsReadyOnce)
{
    Manager& boosters = Play();
    boosters.WearBooster("hands");
    Manager::SBooster& hands = Booster("hands");
    CButtonWidget* slot = hands.slot.Get();
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(hands.charge.Get(), nullptr);
    EXPECT_TRUE(slot->IsVisible());
    EXPECT_TRUE(slot->IsDisabled());
    EXPECT_TRUE(hands.charge.Get()->IsVisible());
    EXPECT_TRUE(slot->GetChildByTag(Manager::TAG_UNREADY_MARK, false)->IsVisible());
    EXPECT_FALSE(slot->GetChildByTag(Manager::TAG_READY_MARK, false)->IsVisible());
    // Half of the 10 s: the charge fills the lower half of its picture.
    boosters.Update(5.0f);
    EXPECT_EQ(hands.state, E_BOOSTER_CHARGING);
    EXPECT_FLOAT_EQ(hands.charge.Get()->GetCropX(), 1.0f);
    EXPECT_FLOAT_EQ(hands.charge.Get()->GetCropY(), 0.5f);
    EXPECT_FALSE(boosters.IsBoosterActive("hands"));
    // A click while charging is a disabled click and does nothing.
    Click(hands, ButtonEvent_ClickedDisabled);
    Click(hands);
    EXPECT_EQ(hands.state, E_BOOSTER_CHARGING);
    boosters.Update(5.0f);
    EXPECT_EQ(hands.state, E_BOOSTER_READY);
    EXPECT_FLOAT_EQ(hands.timer, 10.0f);
    EXPECT_FALSE(slot->IsDisabled());
    EXPECT_FALSE(hands.charge.Get()->IsVisible());
    EXPECT_TRUE(slot->GetChildByTag(Manager::TAG_READY_MARK, false)->IsVisible());
    EXPECT_FALSE(slot->GetChildByTag(Manager::TAG_UNREADY_MARK, false)->IsVisible());
    EXPECT_FLOAT_EQ(hands.slotEffect.Get()->GetPlayTime(), Manager::EFFECT_TIME);
    // The sound once (the crown worn beside charges as well).
    const int sounds = Count(Manager::READY_SOUND);
    EXPECT_GE(sounds, 1);
    boosters.Update(5.0f);
    EXPECT_EQ(Count(Manager::READY_SOUND), sounds);
    EXPECT_EQ(hands.state, E_BOOSTER_READY);
    // Nothing charges while the scene waits for its first click.
    scene->SetPaused(true);
    boosters.WearBooster("hands");
    boosters.Update(5.0f);
    EXPECT_FLOAT_EQ(hands.timer, 0.0f);
}

TEST_F(BoostersTest, TheGlovesFinishTheWorkshopsProductionAndTheHatBringsItIn)
{
    Manager& boosters = Play();
    boosters.WearBooster("hands");
    auto* sawmill = Building<CProducingBuilding>();
    ASSERT_NE(sawmill, nullptr);
    ASSERT_GT(sawmill->GetProductionTimer(), 0.0f);
    ChargeAndClick(boosters, "hands");
    Manager::SBooster& hands = Booster("hands");
    // Used: the gloves charge again at once (an effect time of 0).
    EXPECT_EQ(hands.state, E_BOOSTER_CHARGING);
    EXPECT_FLOAT_EQ(hands.timer, 0.0f);
    EXPECT_TRUE(hands.slot.Get()->IsDisabled());
    EXPECT_TRUE(hands.charge.Get()->IsVisible());
    EXPECT_TRUE(hands.slot.Get()->IsVisible());
    EXPECT_NEAR(sawmill->GetProductionTimer(), sawmill->GetProductionTime() - 0.01f, 0.001f);
    EXPECT_EQ(Trophy("trophy_4"), 1);
    EXPECT_EQ(boosters.GetUsedIds(), std::set<std::string>{"hands"});
    world.Frames(3.0f); // the product flies out and waits
    ASSERT_NE(sawmill->GetCurrentProduct(), nullptr);
    EXPECT_LT(sawmill->GetProductionTimer(), 0.0f);

    // The hat (swapped in for the crown) brings the waiting wood in and works 5 s more.
    Pair("0_1")->m_ClickHandler(Pair("0_1"), ButtonEvent_Clicked);
    ASSERT_TRUE(Booster("hat").worn);
    const int wood = scene->GetResources().Get(E_RESOURCE_WOOD);
    std::printf("DEBUG before timer %f product %p\n", sawmill->GetProductionTimer(), (void*)sawmill->GetCurrentProduct());
    ChargeAndClick(boosters, "hat");
    std::printf("DEBUG after timer %f product %p wood %d\n", sawmill->GetProductionTimer(), (void*)sawmill->GetCurrentProduct(), scene->GetResources().Get(E_RESOURCE_WOOD));
    Manager::SBooster& hat = Booster("hat");
    EXPECT_EQ(hat.state, E_BOOSTER_IN_EFFECT);
    EXPECT_TRUE(boosters.IsBoosterActive("hat"));
    EXPECT_FLOAT_EQ(hat.slotEffect.Get()->GetPlayTime(), 0.0f); // sparkles while in effect
    world.Frames(1.0f);
    EXPECT_GT(scene->GetResources().Get(E_RESOURCE_WOOD), wood);
    EXPECT_EQ(Trophy("trophy_4"), 2);
    boosters.Update(3.9f);
    EXPECT_EQ(hat.state, E_BOOSTER_IN_EFFECT);
    boosters.Update(0.2f);
    EXPECT_EQ(hat.state, E_BOOSTER_CHARGING);
    EXPECT_FLOAT_EQ(hat.timer, 0.0f);
    EXPECT_TRUE(hat.slotEffect.Get()->IsStopped());
    EXPECT_TRUE(hat.charge.Get()->IsVisible());
    EXPECT_FALSE(boosters.IsBoosterActive("hat"));
}

TEST_F(BoostersTest, ASwapCarriesTheChargeOverAndTheCrownBuildsThenGivesWayToTheHat)
{
    Manager& boosters = Play();
    Manager::SBooster& crown = Booster("crown");
    Manager::SBooster& hat = Booster("hat");
    ASSERT_TRUE(crown.worn);
    crown.timer = 0.0f;
    boosters.Update(6.0f);
    ASSERT_FLOAT_EQ(crown.timer, 6.0f);
    Pair("0_1")->m_ClickHandler(Pair("0_1"), ButtonEvent_Clicked);
    EXPECT_FALSE(crown.worn);
    EXPECT_FALSE(crown.slot.Get()->IsVisible());
    EXPECT_TRUE(hat.worn);
    EXPECT_TRUE(hat.slot.Get()->IsVisible());
    EXPECT_NEAR(hat.timer, 5.99f, 0.0001f);
    EXPECT_EQ(world.Player().GetWornBooster(Manager::SlotIndex("head")), "hat");
    // And back again.
    Pair("0_1")->m_ClickHandler(Pair("0_1"), ButtonEvent_Clicked);
    EXPECT_TRUE(crown.worn);
    EXPECT_NEAR(crown.timer, 5.98f, 0.0001f);

    // The crown raises the town hall and the sawmill at once, is spent for the level
    // and the hat goes on; the pair's button goes.
    auto* hall = Building<CMainBuilding>();
    auto* sawmill = Building<CProducingBuilding>();
    const int hallLevel = hall->GetLevel();
    ASSERT_LT(hallLevel, hall->GetMaxLevel());
    ASSERT_EQ(sawmill->GetLevel(), 1);
    ChargeAndClick(boosters, "crown");
    EXPECT_EQ(hall->GetLevel(), hallLevel + 1);
    EXPECT_EQ(sawmill->GetLevel(), 2);
    EXPECT_EQ(Trophy("trophy_4"), 2);
    EXPECT_EQ(crown.state, E_BOOSTER_SPENT);
    EXPECT_FALSE(crown.worn);
    EXPECT_FALSE(crown.slot.Get()->IsVisible());
    EXPECT_TRUE(hat.worn);
    EXPECT_TRUE(hat.slot.Get()->IsVisible());
    EXPECT_FALSE(Pair("0_1")->IsVisible());
    EXPECT_FALSE(Pair("0_1")->GetCatchTouch());
    EXPECT_EQ(world.Player().GetWornBooster(Manager::SlotIndex("head")), "hat");
    boosters.RefreshHud();
    EXPECT_FALSE(crown.slot.Get()->IsVisible());
}

TEST_F(BoostersTest, ABoosterWithNothingToActOnStaysReady)
{
    // The workshop not built yet: the gloves and the hat find nothing; the crown finds the
    // town hall busy with an order ... the level has no producing building built.
    world.WriteData("xml/levels/6/path.xml", [] {
        std::string level = BuildingsLevel();
        const std::string built = "point='4' level='1'";
        level.replace(level.find(built), built.size(), "point='4' level='0'");
        return level;
    }());
    Manager& boosters = Play();
    boosters.WearBooster("hands");
    boosters.WearBooster("hat");
    for (const char* id : {"hands", "hat"})
    {
        SCOPED_TRACE(id);
        ChargeAndClick(boosters, id);
        EXPECT_EQ(Booster(id).state, E_BOOSTER_READY);
    }
    EXPECT_TRUE(boosters.GetUsedIds().empty());
    EXPECT_EQ(Trophy("trophy_4"), 0);
}

TEST_F(BoostersTest, TheClockDropsAParachuteOnTheTownHall)
{
    std::vector<SRow> rows = ROWS;
    rows[3].firstLevel = 1; // the clock on offer
    UseTable(rows);
    Manager& boosters = Play();
    boosters.WearBooster("clock");
    const CGameResources& resources = scene->GetResources();
    int before = 0;
    for (int i = 0; i < CGameResources::COUNT; ++i)
        before += resources.Get(i);
    ChargeAndClick(boosters, "clock");
    EXPECT_EQ(Booster("clock").state, E_BOOSTER_CHARGING);
    EXPECT_EQ(Trophy("trophy_4"), 1);
    world.Frames(4.0f);
    int after = 0;
    for (int i = 0; i < CGameResources::COUNT; ++i)
        after += resources.Get(i);
    EXPECT_GT(after, before);
}

TEST_F(BoostersTest, TheCoatAndTheMedalLightenTheirObstaclesWhileWorn)
{
    Manager& boosters = Play();
    CBasePathObject* tree = Obstacle("obstacle_dead_tree");
    CBasePathObject* boulder = Obstacle("obstacle_boulder");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(boulder, nullptr);
    CObjectsConfig& records = CObjectsConfig::GetInstance();
    const auto uses = [&records](CBasePathObject* object, const std::string& key) {
        return object->GetConfig() == &records.GetRecord(key);
    };
    // The coat went on with its pair at the load (before the field was there): the tree reads
    // the coat's record as it is made.
    ASSERT_TRUE(Booster("coat").worn);
    EXPECT_TRUE(uses(tree, "obstacle_dead_tree_booster"));
    EXPECT_TRUE(uses(boulder, "obstacle_boulder"));
    boosters.UnwearBooster("coat");
    EXPECT_TRUE(uses(tree, "obstacle_dead_tree"));
    boosters.WearBooster("medal");
    EXPECT_TRUE(uses(boulder, "obstacle_boulder_booster"));
    EXPECT_TRUE(uses(tree, "obstacle_dead_tree"));
    boosters.UnwearBooster("medal");
    EXPECT_TRUE(uses(boulder, "obstacle_boulder"));
}

TEST_F(BoostersTest, TakingABoosterOffClearsItsSlotInTheProfileAndTheWornOnesComeBackAfterARestart)
{
    Manager& boosters = Play();
    CRunnerPlayer& player = world.Player();
    // Swapped by a script to the boots on another body slot: the next level wears the boots only.
    boosters.UnwearBooster("shoes");
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("leg")), "");
    boosters.WearBooster("hands");
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("right_hand")), "hands");
    boosters.UnwearBooster("coat");
    boosters.WearBooster("medal");
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("body")), "medal");
    // A booster the player does not wear leaves the slots alone.
    ASSERT_FALSE(Booster("hat").worn);
    boosters.UnwearBooster("hat");
    EXPECT_EQ(player.GetWornBooster(Manager::SlotIndex("head")), "crown");
    boosters.UnwearBooster("unknown");
    EXPECT_TRUE(console.Contains("ERROR: UnwearBooster: the booster table has no booster \"unknown\""));
    boosters.WearBooster("unknown");
    EXPECT_EQ(boosters.FindBooster("unknown"), nullptr);

    CSceneDuskhollow* first = scene;
    first->RestartLevel();
    ASSERT_TRUE(world.FramesUntil([first] {
        auto* now = CSceneDuskhollow::GetCurrent();
        return now && now != first && now->GetPreloader() && now->GetPreloader()->IsReady();
    }));
    scene = CSceneDuskhollow::GetCurrent();
    EXPECT_TRUE(Booster("hands").worn);
    EXPECT_TRUE(Booster("medal").worn);
    EXPECT_FALSE(Booster("coat").worn);
    // The shoes were taken off: their pair puts them on again as the one on offer.
    EXPECT_TRUE(Booster("shoes").worn);
    EXPECT_TRUE(Booster("crown").worn);
    EXPECT_TRUE(Booster("hands").slot.Get()->IsVisible());
}

TEST_F(BoostersTest, ThePointerOverASlotShowsItsText)
{
    Manager& boosters = Play();
    world.Frames(0.1f);
    Manager::SBooster& ring = Booster("ring");
    CButtonWidget* slot = ring.slot.Get();
    ASSERT_TRUE(slot->IsVisible());
    TVZ::CInputState& input = world.App().m_InputState;
    CInfoPanel& panel = *scene->GetInfoPanel();
    const TVZ::Vector inside = slot->GetWorldTransform().position;
    ASSERT_TRUE(slot->HitTest(inside));
    input.m_MousePosition = inside;
    boosters.Update(0.0f);
    EXPECT_TRUE(ring.hovered);
    EXPECT_EQ(panel.GetTag(), Manager::HOVER_TAG_BASE + ring.hudIndex);
    world.Frames(0.3f);
    EXPECT_EQ(panel.GetMessageText()->GetText(), CWidgetServices::GetText("booster_ring_text"));
    EXPECT_GT(panel.GetColor().GetA(), 0u);
    input.m_MousePosition = TVZ::Vector(-2000, -2000, 0);
    boosters.Update(0.0f);
    EXPECT_FALSE(ring.hovered);
    world.Frames(0.3f);
    EXPECT_EQ(panel.GetColor().GetA(), 0u);
}

TEST_F(BoostersTest, UsedBoostersCountWithTheBonusKindsForTheTrophyAtEveryVersion)
{
    const struct
    {
        int version;
        int bonusKinds;
        // After the gloves, then the hat, then the gloves again: once the sum of the kinds and
        // the boosters used reaches 3 (or the three kinds alone), every use counts.
        int trophy23;
    } cases[] = {{1, 0, 0}, {3, 1, 2}, {3, 2, 3}, {2, 3, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " kinds " << c.bonusKinds);
        world.Config().SetInt("zarvokh_version", c.version);
        world.Player().GetTrophies()["trophy_23"] = STrophyProgress{"trophy_23", 100, 0, false, false};
        Manager& boosters = Play();
        CGameBonusManager& bonuses = *scene->GetBonusManager();
        for (int kind = 0; kind < c.bonusKinds; ++kind)
        {
            CGameBonusManager::SBonusMarker& marker = *bonuses.GetMarker(kind);
            marker.state = CGameBonusManager::STATE_READY;
            if (CButtonWidget* button = marker.button.Get())
                button->m_ClickHandler(button, ButtonEvent_Clicked);
        }
        const int fromBonuses = Trophy("trophy_23");
        boosters.WearBooster("hands");
        ChargeAndClick(boosters, "hands");
        Pair("0_1")->m_ClickHandler(Pair("0_1"), ButtonEvent_Clicked);
        world.Frames(3.0f);
        ChargeAndClick(boosters, "hat");
        boosters.Update(5.0f);
        ChargeAndClick(boosters, "hands");
        EXPECT_EQ(boosters.GetUsedIds().size(), 2u);
        EXPECT_EQ(Trophy("trophy_23") - fromBonuses, c.trophy23);
    }
}

TEST_F(BoostersTest, TheScriptCallsWearAndAnnounceBoosters)
{
    Manager& boosters = Play();
    Run("g_GameHelper:WearBooster('hands')");
    EXPECT_TRUE(Booster("hands").worn);
    Run("g_GameHelper:UnwearBooster('ring')");
    EXPECT_FALSE(Booster("ring").worn);
    EXPECT_FALSE(Booster("ring").slot.Get()->IsVisible());

    // A booster not on offer: its window tells of it, and its pair's button shows.
    ASSERT_FALSE(Booster("clock").unlocked);
    world.sounds.clear();
    Run("g_GameHelper:ActivateBooster('clock')");
    CBoosterWindow* window = CKeptWindow<CBoosterWindow>::Get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Booster("clock").unlocked);
    EXPECT_EQ(window->GetParent(), scene->GetLayout().GetWindowLayer());
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(Count(CBoosterWindow::OPEN_SOUND), 1);
    EXPECT_EQ(window->GetBoosterId(), "clock");
    auto* title = dynamic_cast<CTextWidget*>(window->GetChildByTag(CBoosterWindow::TAG_TITLE, true));
    auto* text = dynamic_cast<CTextWidget*>(window->GetChildByTag(CBoosterWindow::TAG_TEXT, true));
    auto* picture = dynamic_cast<CImageWidget*>(window->GetChildByTag(CBoosterWindow::TAG_IMAGE, true));
    ASSERT_TRUE(title && text && picture);
    EXPECT_EQ(title->GetText(), CWidgetServices::GetText("booster_clock_title"));
    EXPECT_EQ(text->GetText(), CWidgetServices::GetText("booster_clock_text"));
    EXPECT_NE(title->GetText(), CWidgetServices::GetText("no_such_text_key"));
    EXPECT_EQ(picture->GetTextureName(), "images/hud/tools/booster_clock_big.png");
    EXPECT_TRUE(Pair("4_3")->IsVisible());
    EXPECT_FALSE(Booster("clock").slot.Get()->IsVisible()); // not worn yet
    // A notice: the level goes on while it shows.
    const float time = scene->GetLevelTime();
    world.Frames(0.5f);
    EXPECT_GT(scene->GetLevelTime(), time + 0.4f);
    EXPECT_FALSE(window->IsModal());
    // Its button closes it; once closed it leaves the window layer.
    auto* close = dynamic_cast<CButtonWidget*>(window->GetChildByTag(CBoosterWindow::TAG_CLOSE, true));
    ASSERT_NE(close, nullptr);
    close->m_ClickHandler(close, ButtonEvent_Clicked);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(Count(CBoosterWindow::CLOSE_SOUND), 1);
    world.Frames(0.5f);
    EXPECT_EQ(window->GetParent(), nullptr);
    // Worn now, it shows.
    Run("g_GameHelper:WearBooster('clock')");
    EXPECT_TRUE(Booster("clock").slot.Get()->IsVisible());

    // An id the table has not: reported, no window.
    console.Clear();
    Run("g_GameHelper:ActivateBooster('feathers')");
    EXPECT_TRUE(console.Contains("ERROR: ActivateBooster: the booster table has no booster \"feathers\""));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(boosters.FindBooster("feathers"), nullptr);
}
} // namespace
