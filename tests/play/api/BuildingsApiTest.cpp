// The buildings' script calls: the casts of path objects to the market and the main building,
// their queues and the parachute's landing place, and their script constructors.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "objects/BasePathObject.h"
#include "objects/buildings/MainBuilding.h"
#include "objects/buildings/Market.h"
#include "script/LuaManager.h"

#include <gtest/gtest.h>

namespace
{
class BuildingsLuaApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.LoadBalance(R"(<levels/><houses><house levels="2" level_0="1" level_1="1"/></houses>)");
        world.Scene().SetLevel(1);
        world.AddPoints({TVZ::Vector(0, 0), TVZ::Vector(100, 0)});
    }

    // Runs a script with a path object as "this", as an object's init script runs.
    void RunOn(CBasePathObject* object, const std::string& text)
    {
        TVZ::CLuaManager::GetInstance().RunWithThisAs(object, text);
    }

    GameWorld world;
};
} // namespace

TEST_F(BuildingsLuaApiTest, TheLevelsScriptsFillTheQueuesOfTheMarketAndTheHouse)
{
    CBasePathObject* market = world.Place(R"(<object type="building_market" x="0" y="0" point="0" level="1"/>)");
    CBasePathObject* house = world.Place(R"(<object type="building_main" x="100" y="0" point="1" level="1"/>)");
    ASSERT_NE(market, nullptr);
    ASSERT_NE(house, nullptr);
    RunOn(market, "g_GameHelper:ToMarket(this):AddItemToQueue(E_RESOURCE_GOLD)\n"
                  "g_GameHelper:ToMarket(this):AddItemToQueue(E_RESOURCE_FOOD)");
    RunOn(house, "local house = g_GameHelper:ToMainBuilding(this)\n"
                 "house:AddItemToQueue(E_RESOURCE_STONE)\n"
                 "house:SetParachutePos(-120, 45.5)");
    EXPECT_EQ(static_cast<CMarket*>(market)->GetQueue(), (std::deque<int32_t>{E_RESOURCE_GOLD, E_RESOURCE_FOOD}));
    auto* main = static_cast<CMainBuilding*>(house);
    EXPECT_EQ(main->GetQueue(), std::deque<int32_t>{E_RESOURCE_STONE});
    EXPECT_EQ(main->GetParachutePos(), TVZ::Vector(-120.0f, 45.5f));
}

// A cast hands the object on unchanged; the methods of the class cast to check the class at
// each call: an error line, nothing done, and the script goes on.
TEST_F(BuildingsLuaApiTest, ACastToTheWrongBuildingIsCheckedAtEachCall)
{
    ConsoleCapture console;
    CBasePathObject* market = world.Place(R"(<object type="building_market" x="0" y="0" point="0" level="1"/>)");
    CBasePathObject* house = world.Place(R"(<object type="building_main" x="100" y="0" point="1" level="1"/>)");
    RunOn(market, "local house = g_GameHelper:ToMainBuilding(this)\n"
                  "g_Same = house == this\n"
                  "g_Id = house:GetResourceId()\n"
                  "house:SetParachutePos(5, 6)\n"
                  "house:AddItemToQueue(E_RESOURCE_STONE)\n"
                  "g_GameHelper:ToMarket(house):AddItemToQueue(E_RESOURCE_WOOD)\n"
                  "g_Nothing = g_GameHelper:ToMarket(nil)\n"
                  "g_After = true");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Same"), "true");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Id"), "building_market");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Nothing"), "");
    EXPECT_EQ(GameWorld::LuaGlobal("g_After"), "true");
    EXPECT_EQ(console.ErrorCount(), 2);
    EXPECT_TRUE(console.Contains(
        "ERROR: SetParachutePos: the object \"building_market\" is not a CMainBuilding; nothing done"));
    EXPECT_TRUE(console.Contains(
        "ERROR: AddItemToQueue: the object \"building_market\" is not a CMainBuilding; nothing done"));
    // Only the market's own call reached it.
    EXPECT_EQ(static_cast<CMarket*>(market)->GetQueue(), std::deque<int32_t>{E_RESOURCE_WOOD});
    EXPECT_EQ(static_cast<CMainBuilding*>(house)->GetQueue(), std::deque<int32_t>{});

    // The house cast to a market refuses the market's call.
    console.Clear();
    RunOn(house, "g_GameHelper:ToMarket(this):AddItemToQueue(E_RESOURCE_GOLD)");
    EXPECT_TRUE(console.Contains("ERROR: AddItemToQueue: the object \"building_main\" is not a CMarket; nothing done"));
    EXPECT_EQ(static_cast<CMainBuilding*>(house)->GetQueue(), std::deque<int32_t>{});
}

TEST_F(BuildingsLuaApiTest, ScriptsMakeMarketsAndHousesOfTheirOwn)
{
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, R"(
        local market = CMarket()
        market:AddItemToQueue(3)
        g_MarketType = market:GetResourceId() == ""
        local house = CMainBuilding()
        house:SetParachutePos(1, 2)
    )");
    EXPECT_EQ(GameWorld::LuaGlobal("g_MarketType"), "true");
}
