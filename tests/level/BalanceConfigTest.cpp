/*
 * Tests the balance configuration, a single shared object that turns a main and a bonus XML
 * document into level records and a list of level thresholds for each house. The fixture loads two
 * small documents before each test and two empty ones after it, because the object outlives the
 * tests. Level lookups return references to stored records. House lookups walk the thresholds for
 * a level that comes from the argument, from the game scene or from a level set outside play.
 */
#include "ConsoleCapture.h"
#include "LevelFixture.h"
#include "../core/DataFixtures.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "level/BalanceConfig.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace
{
// Holds the irregular entries the tests rely on: a repeated level id, a hexadecimal time, a
// doubled comma, thresholds out of order and a missing threshold. Houses have no id; their
// position in the document is their index, so inserting one shifts the expected results.
const char* const kMain = R"(
<levels>
  <level id="2" time="300" bonus_type="2" skin="day" ambience="wind" ambience_2="water"
         only_hero_finish="yes" start_resources="10,20,30,40,50"/>
  <level id="3" time="0x20" start_resources="10,,5,0,0,7"/>
  <level id="2" time="100" skin="night" start_resources="1,1,1,1,1"/>
</levels>
<houses>
  <house levels="3" level_0="1" level_1="5" level_2="12"/>
  <house levels="3" level_0="1" level_1="9" level_2="4"/>
  <house levels="2" level_0="3"/>
</houses>)";

// The second threshold here is 2, where the first main house has 5. Level 2 therefore gives 1 with
// the bonus list and 0 with the main list, which shows which one was used.
const char* const kBonus = R"(
<levels><level id="2" time="50" skin="gv" start_resources="5,5,5,5,5"/></levels>
<houses><house levels="2" level_0="1" level_1="2"/></houses>)";

class Balance : public ::testing::Test
{
protected:
    void SetUp() override { Config().Load(fixtures::ParseXml(kMain), fixtures::ParseXml(kBonus)); }
    void TearDown() override { Config().Load(pugi::xml_document(), pugi::xml_document()); }
    static CBalanceConfig& Config() { return CBalanceConfig::GetInstance(); }
};
} // namespace

TEST_F(Balance, LevelRecordsTheLaterOfTwoWins)
{
    const SLevelBalance& two = Config().GetLevel(2);
    EXPECT_EQ(two.time, 100.0f);
    EXPECT_EQ(two.skin, "night");
    EXPECT_EQ(two.start_resources, (std::vector<int>{1, 1, 1, 1, 1}));
    // Attributes the later element leaves out read as their defaults.
    EXPECT_EQ(two.bonus_type, 0);
    // The earlier element with the same id sets ambience, so an empty value proves that the
    // records are replaced, not merged.
    EXPECT_TRUE(two.ambience.empty());
    EXPECT_FALSE(two.only_hero_finish);
}

TEST_F(Balance, EveryFieldOfARecord)
{
    CBalanceConfig& config = Config();
    // The list of resources starts with a blank, which must not spoil its first number.
    config.Load(fixtures::ParseXml(R"(<levels><level id="7" time="300" bonus_type="2" skin="day" ambience="wind"
        ambience_2="water" only_hero_finish="yes" start_resources=" 10, 20,30,40,50"/></levels>)"),
                pugi::xml_document());
    const SLevelBalance& seven = config.GetLevel(7);
    EXPECT_EQ(seven.time, 300.0f);
    EXPECT_EQ(seven.bonus_type, 2);
    EXPECT_EQ(seven.skin, "day");
    EXPECT_EQ(seven.ambience, "wind");
    EXPECT_EQ(seven.ambience_2, "water");
    EXPECT_TRUE(seven.only_hero_finish);
    EXPECT_EQ(seven.start_resources, (std::vector<int>{10, 20, 30, 40, 50}));
}

TEST_F(Balance, ADoubledCommaSkipsAPiece)
{
    const SLevelBalance& three = Config().GetLevel(3);
    EXPECT_EQ(three.time, 32.0f); // hexadecimal
    // The empty piece is dropped and not read as 0, so 7 ends up as the fifth value.
    EXPECT_EQ(three.start_resources, (std::vector<int>{10, 5, 0, 0, 7}));
}

TEST_F(Balance, AMissingLevelGetsADefaultRecord)
{
    EXPECT_EQ(Config().GetLevels().count(9), 0u);
    // Looking up an unknown level stores a record for it: the count for 9 goes from 0 to 1. Code
    // that only wants to know whether a level exists has to ask GetLevels.
    const SLevelBalance& nine = Config().GetLevel(9);
    EXPECT_TRUE(nine.skin.empty());
    EXPECT_TRUE(nine.start_resources.empty());
    EXPECT_EQ(nine.GetStartResource(4), 0);
    EXPECT_EQ(Config().GetLevels().count(9), 1u);
}

TEST_F(Balance, MalformedStartResources)
{
    struct Case
    {
        const char* text;
        std::vector<int> values;
    };
    // The result has five values whatever the text holds: missing ones are filled with 0, and a
    // piece that is no whole number becomes 0, so 2.5 does not turn into 2. Each row must also
    // report an error.
    const Case cases[] = {{"1,2,3", {1, 2, 3, 0, 0}}, {"", {0, 0, 0, 0, 0}}, {"1,x,3,4,5", {1, 0, 3, 4, 5}},
                          {"1,2.5,3,4,5", {1, 0, 3, 4, 5}}, {"9,,,", {9, 0, 0, 0, 0}}};
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        const std::string text = std::string("<levels><level id=\"4\" start_resources=\"") + c.text + "\"/></levels>";
        Config().Load(fixtures::ParseXml(text.c_str()), pugi::xml_document());
        EXPECT_EQ(Config().GetLevel(4).start_resources, c.values) << c.text;
        EXPECT_TRUE(console.HasErrors()) << c.text;
    }
}

TEST_F(Balance, HouseThresholds)
{
    struct Case
    {
        int house;
        int level;
        int max;
    };
    // The result is the index of the last threshold passed, walking from the front. House 0 has 1,
    // 5 and 12: level 11 passes 1 and 5 and gives 1. A level below the first threshold also gives
    // 0. House 1 has 1, 9 and 4: level 6 stops at 9, while level 9 passes all three and gives 2.
    const Case cases[] = {{0, 0, 0},  {0, 1, 0},  {0, 4, 0},  {0, 5, 1}, {0, 11, 1}, {0, 12, 2}, {0, 40, 2},
                          // out of order: the walk stops at the first threshold above the level
                          {1, 6, 0}, {1, 9, 2},
                          // a missing threshold reads 0
                          {2, 1, 0}, {2, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Config().GetHouseMaxLevel(c.house, c.level, false), c.max) << c.house << " on " << c.level;
    EXPECT_EQ(Config().GetHouseMaxLevel(0, 2, true), 1);
}

TEST_F(Balance, HouseMaxLevelOfALevelReadOutsidePlay)
{
    Config().SetLevelOutsidePlay(12, false);
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 2);
    Config().SetLevelOutsidePlay(1, false);
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 0);
    Config().SetLevelOutsidePlay(1, true);
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 0);
    {
        // a game scene holds over it
        fixtures::CLevelField level;
        level.scene.SetLevel(12);
        EXPECT_EQ(Config().GetHouseMaxLevel(0), 2);
    }
    // With -1 no level is set any more, and the answer is again the 1 that a lookup gives without
    // a game scene.
    Config().SetLevelOutsidePlay(-1, false);
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 1);
}

TEST_F(Balance, HouseMaxLevelOfThePlayedLevel)
{
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 1); // no game scene
    fixtures::CLevelField level;
    level.scene.SetLevel(5);
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 1);
    // Level 5 gives the same 1 as having no scene; only level 1, with its 0, proves that the
    // scene's level is read.
    level.scene.SetLevel(1);
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 0);
    // In this mode the bonus thresholds apply: level 2 reaches their 2, but not the 5 of the main
    // list.
    level.scene.SetGVMode(true);
    level.scene.SetLevel(2);
    EXPECT_EQ(Config().GetHouseMaxLevel(0), 1);
}

TEST_F(Balance, AHouseKindMissingFromTheBalance)
{
    ConsoleCapture console;
    for (int house : {3, -1, 100})
    {
        console.Clear();
        EXPECT_EQ(Config().GetHouseMaxLevel(house, 20, false), 0) << house;
        EXPECT_TRUE(console.HasErrors()) << house;
    }
    // Index 1 exists among the main houses but not among the bonus ones, so the check must use the
    // list that was asked for.
    EXPECT_EQ(Config().GetHouseMaxLevel(1, 20, true), 0);
}

TEST_F(Balance, AHouseWithAbsurdlyManyLevelsIsBounded)
{
    ConsoleCapture console;
    Config().Load(fixtures::ParseXml(R"(<houses><house levels="2000000000" level_0="1"/><house levels="-3"/></houses>)"),
                  pugi::xml_document());
    EXPECT_TRUE(console.HasErrors());
    ASSERT_EQ(Config().GetHouses().size(), 2u);
    // The declared number of levels is capped, so a huge value cannot demand a huge list. A
    // negative one gives an empty list, and the house still keeps its index.
    EXPECT_LE(Config().GetHouses()[0].size(), 64u);
    EXPECT_TRUE(Config().GetHouses()[1].empty());
}

TEST_F(Balance, ASecondLoadReplacesTheThresholdsAndTheRecords)
{
    // This reference is kept across the next Load. Records must therefore be reset in place;
    // erasing them would leave it dangling.
    SLevelBalance& held = Config().GetLevel(3);
    Config().Load(fixtures::ParseXml(R"(<levels><level id="2" time="7"/></levels>
        <houses><house levels="2" level_0="1" level_1="2"/></houses>)"),
                  fixtures::ParseXml(kBonus));
    // One house, not four: a load replaces the list instead of adding to it.
    ASSERT_EQ(Config().GetHouses().size(), 1u);
    EXPECT_EQ(Config().GetHouseMaxLevel(0, 2, false), 1);
    EXPECT_EQ(Config().GetLevel(2).time, 7.0f);
    // A level the file no longer names reads as a default record, where the old one was.
    EXPECT_EQ(&Config().GetLevel(3), &held);
    EXPECT_TRUE(held.start_resources.empty());
    EXPECT_EQ(Config().GetBonusHouses().size(), 1u);
}

TEST(BalanceFiles, BothFilesAreReadAndAMissingOneIsEmpty)
{
    fixtures::TempFolder temp;
    temp.Write("xml/config/ballance.xml", kMain);
    TVZ::CFileSystem files;
    files.SetDataFolder(TVZ::Utf8ToWide(temp.Path().string() + "/"));
    TVZ::CResourceManager cache(&files);
    // The resources must be registered before Load is called without arguments, as it gets no
    // documents passed in. Only the main file was written.
    CGameServices::SetResources(&cache);
    CBalanceConfig::GetInstance().Load();
    EXPECT_EQ(CBalanceConfig::GetInstance().GetLevel(2).time, 100.0f);
    EXPECT_EQ(CBalanceConfig::GetInstance().GetHouses().size(), 3u);
    EXPECT_TRUE(CBalanceConfig::GetInstance().GetBonusHouses().empty());
    EXPECT_TRUE(CBalanceConfig::GetInstance().GetBonusLevel(2).skin.empty());
    CBalanceConfig::GetInstance().Load(pugi::xml_document(), pugi::xml_document());
    // The cache is local to this test, so the services have to let go of it before it is
    // destroyed.
    CGameServices::Reset();
}
