// The shipped level 1 loaded as the game loads it, from the built data folder, and drawn.
#include "ConsoleCapture.h"
#include "GLTestWindow.h"
#include "GameWorld.h"

#include "level/BalanceConfig.h"
#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "objects/BasePathObject.h"
#include "persons/PersonsPool.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using TVZ::Vector;

namespace
{
class ShippedLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CObjectsConfig::GetInstance().Load();
        CBalanceConfig::GetInstance().Load();
        CPersonsPool::GetInstance().CreatePersons();
        world.Field().Clear();
        world.Field().LoadLevel(1, false);
    }

    // The wood pile on the road from 4 to 5.
    static CBasePathObject* RoadPile(const CField& field)
    {
        for (CBasePathObject* object : field.GetObjects())
        {
            if (object->GetPoint() == field.FindPoint(17))
                return object;
        }
        return nullptr;
    }

    bool Lists(int from, int to)
    {
        const SGamePoint* point = world.Field().FindPoint(from);
        return point && point->FindNeighbour(world.Field().FindPoint(to)) >= 0;
    }

    ConsoleCapture console; // made first: it sees the loading
    GameWorld world{true};
};
} // namespace

TEST_F(ShippedLevelTest, LoadsWithoutErrors)
{
    for (const std::string& line : console.Lines())
        EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
    EXPECT_TRUE(console.Contains("Time to load level: 0ms"));
}

TEST_F(ShippedLevelTest, HasItsRoadsAndSpecialPoints)
{
    const CField& field = world.Field();
    // 17 points of the file, one each for the pile on the road from 4 to 5, the boulder on the
    // road from 5 to 15 and the dead tree on the road from 12 to 16, one beyond the finish.
    ASSERT_EQ(field.GetPointCount(), 21u);
    EXPECT_EQ(field.GetHousePoint(), field.FindPoint(0));
    EXPECT_EQ(field.GetZarvokhPoint(), field.FindPoint(1));
    EXPECT_EQ(field.FindPoint(8)->type, E_POINT_FINISH);
    EXPECT_EQ(field.GetFinishPoint(), field.FindPoint(20));
    // The ignored road and the one-way road.
    EXPECT_FALSE(Lists(3, 10));
    EXPECT_FALSE(Lists(10, 3));
    EXPECT_TRUE(Lists(16, 7));
    EXPECT_FALSE(Lists(7, 16));
    // The pile between 4 and 5 stands on a point of its own.
    EXPECT_TRUE(Lists(4, 17));
    EXPECT_TRUE(Lists(17, 5));
    EXPECT_FALSE(Lists(4, 5));
    EXPECT_EQ(field.FindPoint(17)->position, Vector(10, 240));
    // The boulder and the dead tree stand half-way along their roads.
    EXPECT_TRUE(Lists(5, 18));
    EXPECT_TRUE(Lists(18, 15));
    EXPECT_FALSE(Lists(5, 15));
    EXPECT_EQ(field.FindPoint(18)->position, Vector(75, 280));
    EXPECT_TRUE(Lists(12, 19));
    EXPECT_TRUE(Lists(19, 16));
    EXPECT_FALSE(Lists(12, 16));
    EXPECT_EQ(field.FindPoint(19)->position, Vector(190, 5));
}

TEST_F(ShippedLevelTest, HasItsPilesPersonsAndScripts)
{
    CField& field = world.Field();
    const std::vector<CBasePathObject*> objects = field.GetObjects();
    ASSERT_EQ(objects.size(), 7u);
    int food = 0;
    int wood = 0;
    CBasePathObject* boulder = nullptr;
    CBasePathObject* deadTree = nullptr;
    for (CBasePathObject* object : objects)
    {
        food += object->GetResourceId() == "resource_food" ? 1 : 0;
        wood += object->GetResourceId() == "resource_wood" ? 1 : 0;
        if (object->GetResourceId() == "obstacle_boulder")
            boulder = object;
        if (object->GetResourceId() == "obstacle_dead_tree")
            deadTree = object;
        EXPECT_NE(object->GetPoint(), nullptr) << object->GetResourceId();
        EXPECT_EQ(object->GetParent(), field.GetObjectsLayer());
        EXPECT_EQ(object->GetSkin(), "night");
    }
    EXPECT_EQ(food, 2);
    EXPECT_EQ(wood, 3);
    CBasePathObject* firstFood = CGameLuaHelper::GetInstance().FindByName("first_food");
    ASSERT_NE(firstFood, nullptr);
    EXPECT_EQ(firstFood->GetPoint(), field.FindPoint(13));

    // The hero and two of the four workers take part.
    ASSERT_NE(field.GetPersons().GetZarvokh(), nullptr);
    EXPECT_TRUE(field.GetPersons().GetZarvokh()->IsVisible());
    EXPECT_EQ(field.GetPersons().GetZarvokh()->GetCurrentPoint(), 1);
    const std::vector<CWorker*> workers = field.GetPersons().GetWorkers();
    ASSERT_EQ(workers.size(), 4u);
    EXPECT_EQ(std::count_if(workers.begin(), workers.end(), [](CWorker* w) { return w->IsActive(); }), 2);

    // The level's hook counts the food.
    world.Scene().GetResources().Add(E_RESOURCE_FOOD, 10);
    lua_State* L = TVZ::CLuaManager::GetInstance().GetState();
    lua_getglobal(L, "g_Level1Food");
    EXPECT_EQ(lua_tointeger(L, -1), 10);
    lua_pop(L, 1);

    // From the house every pile and both obstacles can be reached, except the food behind the
    // boulder and the wood behind the dead tree (the shortest barred road to the food meets the
    // pile on the road first).
    ASSERT_NE(boulder, nullptr);
    ASSERT_NE(deadTree, nullptr);
    EXPECT_EQ(boulder->GetConfigKey(), "obstacle_boulder");
    for (CBasePathObject* object : objects)
    {
        const int target = object->GetPoint()->id;
        const std::vector<int> route = field.FindRoute(0, target);
        if (target == 15 || target == 16)
        {
            EXPECT_TRUE(route.empty()) << target;
            EXPECT_EQ(field.GetFirstBlocker(), target == 15 ? RoadPile(field) : deadTree);
        }
        else
        {
            EXPECT_FALSE(route.empty()) << target;
        }
    }
    // Cleared, the boulder opens the road to the food (over the cliff road).
    boulder->SetTaked(true);
    EXPECT_FALSE(field.FindRoute(0, 15).empty());
}

TEST_F(ShippedLevelTest, DrawsItsBackgroundAndPiles)
{
    PixelImage image;
    ASSERT_TRUE(world.DrawScene(image));
    // A design point's pixel (the origin is the centre of the output).
    auto at = [&image](float x, float y) { return image.At(512 + static_cast<int>(x), 384 + static_cast<int>(y)); };

    const RGB grass = at(-450, -300);
    EXPECT_GT(grass.g, grass.r + 40) << int(grass.r) << " " << int(grass.g) << " " << int(grass.b);
    EXPECT_GT(grass.g, grass.b + 40);
    const RGB road = at(-170, 240); // point 3, where no object stands
    EXPECT_NEAR(road.r, 0xC9, 8);
    EXPECT_NEAR(road.g, 0xA6, 8);
    EXPECT_NEAR(road.b, 0x6B, 8);
    const RGB food = at(40, -90); // the food pile on point 13: red apples
    EXPECT_GT(food.r, food.g + 60) << int(food.r) << " " << int(food.g) << " " << int(food.b);
    EXPECT_GT(food.r, food.b + 60);
    const RGB wood = at(-160, -60); // the wood pile on point 14: brown logs
    EXPECT_GT(wood.r, wood.b + 40) << int(wood.r) << " " << int(wood.g) << " " << int(wood.b);
    EXPECT_GT(wood.r, wood.g);
    EXPECT_LT(wood.r, 140);
    if (::testing::Test::HasFailure())
        image.SavePpm("shipped_level_1.ppm");
}
