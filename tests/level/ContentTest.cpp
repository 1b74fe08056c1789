// The shipped balance and object tables, read as the game reads them.
#include "ConsoleCapture.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "level/BalanceConfig.h"
#include "level/GameServices.h"
#include "level/ObjectsConfig.h"
#include "play/Inventory.h"
#include "play/PopUpManager.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

namespace
{
class ShippedTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        files.SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
        ASSERT_TRUE(config.LoadFromResource(cache, "xml/config.xml"));
        CGameServices::SetResources(&cache);
        CGameServices::SetConfig(&config);
        CBalanceConfig::GetInstance().Load();
        CObjectsConfig::GetInstance().Load();
    }
    void TearDown() override
    {
        CBalanceConfig::GetInstance().Load(pugi::xml_document(), pugi::xml_document());
        CObjectsConfig::GetInstance().Load(pugi::xml_document(), pugi::xml_document(), 1);
        CGameServices::Reset();
    }

    ConsoleCapture console;
    TVZ::CFileSystem files;
    TVZ::CResourceManager cache{&files};
    TVZ::CConfig config;
};
} // namespace

TEST_F(ShippedTables, ReadWithoutErrors)
{
    EXPECT_FALSE(console.HasErrors());
    int version = 0;
    config.GetInt("zarvokh_version", version);
    EXPECT_EQ(version, 3);
}

TEST_F(ShippedTables, TheDemoLevelsHaveRecordsWithFiveStartResources)
{
    CBalanceConfig& balance = CBalanceConfig::GetInstance();
    // Every level of both chapters, the hand-made ones and those the level generator made.
    for (const auto& [chapter, count] : {std::pair{false, 45}, std::pair{true, 15}})
    {
        for (int level = 1; level <= count; ++level)
        {
            ASSERT_EQ((chapter ? balance.GetBonusLevels() : balance.GetLevels()).count(level), 1u) << chapter << " " << level;
            const SLevelBalance& record = chapter ? balance.GetBonusLevel(level) : balance.GetLevel(level);
            EXPECT_GT(record.time, 0.0f) << chapter << " " << level;
            EXPECT_FALSE(record.skin.empty()) << chapter << " " << level;
            EXPECT_EQ(record.start_resources.size(), 5u) << chapter << " " << level;
        }
    }
    // A level above the chapters has no record and plays with an empty one (a record read from
    // the file would hold five start resources).
    EXPECT_TRUE(balance.GetLevel(46).skin.empty());
    EXPECT_TRUE(balance.GetLevel(46).start_resources.empty());
    // Every house kind has thresholds, in both chapters.
    EXPECT_EQ(balance.GetHouses().size(), 6u);
    EXPECT_EQ(balance.GetBonusHouses().size(), 6u);
    // Level 2 builds and upgrades the food factory and raises the main building once.
    EXPECT_EQ(balance.GetHouseMaxLevel(CBalanceConfig::HOUSE_FOOD, 2, false), 2);
    EXPECT_EQ(balance.GetHouseMaxLevel(CBalanceConfig::HOUSE_MAIN, 2, false), 1);
}

TEST_F(ShippedTables, EveryObjectKindOfTheDemoLevelsHasARecord)
{
    const CObjectsConfig& objects = CObjectsConfig::GetInstance();
    const char* const keys[] = {
        "resource_food", "resource_wood", "resource_stone", "resource_iron", "resource_gold",
        "box_resource_wood", "box_resource_stone", "box_resource_iron", "box_resource_gold", "box_resource_rope",
        "market_resource_food", "market_resource_wood", "market_resource_stone", "market_resource_iron",
        "market_resource_gold", "obstacle_boulder", "obstacle_boulder_booster", "obstacle_dead_tree",
        "obstacle_dead_tree_booster", "obstacle_bridge_0", "obstacle_foottrap", "obstacle_search_place", "guardian",
        "mummy", "gv_collection", "gv_sticker", "building_main_0", "building_main_1", "building_main_2",
        "building_food_0", "building_food_1", "building_food_2", "building_market_0", "building_market_1",
        "building_warrior_0", "building_warrior_1", "building_master_0", "building_master_1",
        "building_guard_tower_0", "building_guard_tower_1", "building_funicular_0", "building_funicular_1"};
    for (const char* key : keys)
    {
        ASSERT_TRUE(objects.HasRecord(key)) << key;
        const SObjectConfig& record = objects.GetRecords().at(key);
        EXPECT_GT(record.size.x, 0.0f) << key;
        EXPECT_GT(record.size.y, 0.0f) << key;
    }
    // Item ids written as aliases are stored as their base ids.
    EXPECT_EQ(objects.GetRecords().at("box_resource_rope").gives,
              (SObjectConfig::Items{{"inventory:rope", 1}}));
    EXPECT_EQ(objects.GetRecords().at("obstacle_boulder").polygon.size(), 7u);
}

// Every item that a record needs or gives has its icon in the information panel and its picture
// on the pop-up, under the id the tables store (an alias's base).
TEST_F(ShippedTables, EveryItemOfTheRecordsHasItsIconAndPopUpPicture)
{
    namespace fs = std::filesystem;
    const fs::path data = TVZ_TEST_DATA_DIR;
    int items = 0;
    for (const auto& [key, record] : CObjectsConfig::GetInstance().GetRecords())
    {
        for (const SObjectConfig::Items* list : {&record.needs, &record.gives})
        {
            for (const auto& [id, count] : *list)
            {
                const std::string item = ParseInventoryItemId(id);
                if (item.empty())
                    continue;
                EXPECT_TRUE(fs::exists(data / ("images/hud/tools/" + item + ".png"))) << key << ": " << id;
                EXPECT_TRUE(fs::exists(data / CPopUpManager::GetIconPath(id))) << key << ": " << id;
                ++items;
            }
        }
    }
    EXPECT_GT(items, 0);
}
