/*
 * Loads small XML texts into the object table and compares the records that come out: fields,
 * derived bounds, mirrored outlines, aliases and numbers held within limits. The table is one
 * shared CObjectsConfig, so the fixture fills it before each of its tests and loads empty
 * documents afterwards; tests with input of their own load it over the fixture's. Where errors
 * matter, a ConsoleCapture is made before the load and counts them. One test outside the fixture
 * goes through CGameServices and real files, and clears up the shared state itself.
 */
#include "ConsoleCapture.h"
#include "LevelFixture.h"
#include "../core/DataFixtures.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "level/GameServices.h"
#include "level/ObjectsConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>

namespace
{
// The pile has no bounds while the rock does, one count is hexadecimal, the outline has empty
// pieces between its semicolons, and "twice" appears two times: the tests below look for each of
// these.
const char* const kObjects = R"(
<objects>
  <object id="pile" take_time="2.5" big_selector="true">
    <size x="64" y="32"/>
    <info id="pile_info"/>
    <selection x="3" y="4"/>
    <progress_bar x="0" y="-40"/>
    <gives><give id="wood" count="10"/><give id="inventory:lamp" count="1"/></gives>
    <needs><need id="food" count="0x10"/><need id="inventory:lamp" count="2"/></needs>
    <stock><item id="inventory:lamp" count="3"/></stock>
  </object>
  <object id="rock">
    <size x="10" y="10"/>
    <bounds left="-1" top="-2" right="3" bottom="4"/>
    <polygon data="0,0;10,0;;10,10;"/>
  </object>
  <object id="twice" take_time="1"/>
  <object id="twice" take_time="2"/>
</objects>)";

const char* const kAliases = R"(<aliases>
  <alias alias="inventory:lamp" base="inventory:lantern"/>
  <alias alias="inventory:lamp" base="inventory:torch"/>
</aliases>)";

class Objects : public ::testing::Test
{
protected:
    void SetUp() override { Config().Load(fixtures::ParseXml(kObjects), fixtures::ParseXml(kAliases), 3); }
    // Empties the shared table, which would otherwise carry this test's records and aliases into
    // the next one.
    void TearDown() override { Config().Load(pugi::xml_document(), pugi::xml_document(), 1); }
    static CObjectsConfig& Config() { return CObjectsConfig::GetInstance(); }
};
} // namespace

TEST_F(Objects, EveryFieldOfARecord)
{
    const SObjectConfig& pile = Config()["pile"];
    EXPECT_EQ(pile.take_time, 2.5f);
    EXPECT_TRUE(pile.big_selector);
    EXPECT_EQ(pile.size, TVZ::Vector(64, 32));
    EXPECT_EQ(pile.info, "pile_info");
    EXPECT_EQ(pile.selection, TVZ::Vector(3, 4));
    EXPECT_EQ(pile.progressBar, TVZ::Vector(0, -40));
    // The lamp is replaced by its base in all three lists, and entries keep the order of the file;
    // "0x10" reads as 16.
    EXPECT_EQ(pile.gives, (SObjectConfig::Items{{"wood", 10}, {"inventory:torch", 1}}));
    EXPECT_EQ(pile.needs, (SObjectConfig::Items{{"food", 16}, {"inventory:torch", 2}}));
    EXPECT_EQ(pile.stock, (SObjectConfig::Items{{"inventory:torch", 3}}));
    EXPECT_TRUE(pile.polygon.empty());
}

// Without a bounds child the box is centred on the origin: a size of 64 by 32 gives -32 to 32 and
// -16 to 16. The rock's 10 by 10 would give -5 to 5, but its own bounds are used as written.
TEST_F(Objects, BoundsAreDerivedFromTheSizeWithoutABoundsChild)
{
    const SObjectConfig& pile = Config()["pile"];
    EXPECT_EQ(pile.left, -32.0f);
    EXPECT_EQ(pile.top, -16.0f);
    EXPECT_EQ(pile.right, 32.0f);
    EXPECT_EQ(pile.bottom, 16.0f);
    const SObjectConfig& rock = Config()["rock"];
    EXPECT_EQ(rock.left, -1.0f);
    EXPECT_EQ(rock.top, -2.0f);
    EXPECT_EQ(rock.right, 3.0f);
    EXPECT_EQ(rock.bottom, 4.0f);
}

TEST_F(Objects, PolygonAndItsMirror)
{
    const SObjectConfig& rock = Config()["rock"];
    EXPECT_EQ(rock.polygon, (std::vector<TVZ::Vector>{{0, 0}, {10, 0}, {10, 10}}));
    // The mirror negates each x and keeps the order of the points, so (10, 10) becomes (-10, 10).
    // The first x becomes -0, which equals 0 in a float comparison.
    EXPECT_EQ(rock.flippedPolygon, (std::vector<TVZ::Vector>{{-0.0f, 0}, {-10, 0}, {-10, 10}}));
}

// A bad piece costs only itself: "1,2;5;3,4" still yields two points, with an error printed. Text
// after the second number spoils a piece, as in "3,4x", but a further comma does not: "1,2,9"
// reads as (1, 2) without an error. Empty pieces are passed over silently, and nan or inf does not
// count as a number.
TEST_F(Objects, PolygonPiecesThatAreNotTwoNumbersAreSkipped)
{
    struct Case
    {
        const char* text;
        std::vector<TVZ::Vector> points;
        bool error;
    };
    const Case cases[] = {
        {"1.5,2;3,4", {{1.5f, 2}, {3, 4}}, false},
        {"1,2;5;3,4", {{1, 2}, {3, 4}}, true},
        {"1,2;a,b;3,4", {{1, 2}, {3, 4}}, true},
        {"1,2;3,4x", {{1, 2}}, true},
        {"1,2,9;-3,4", {{1, 2}, {-3, 4}}, false},
        {";;", {}, false},
        {"nan,1;inf,2", {}, true},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        EXPECT_EQ(CObjectsConfig::ParsePolygon(c.text, "test"), c.points) << c.text;
        EXPECT_EQ(console.HasErrors(), c.error) << c.text;
    }
}

// The limit of 1000000 either way is itself allowed. "99999999999" does not fit an int and still
// has to come out as 1000000, not as a wrapped value.
TEST_F(Objects, CountsBeyondTheBoundAreBoundedWithAnError)
{
    struct Case
    {
        const char* count;
        int read;
        bool bounded;
    };
    const Case cases[] = {
        {"-2147483648", -1000000, true}, {"2147483647", 1000000, true}, {"99999999999", 1000000, true},
        {"0x7fffffff", 1000000, true},   {"1000000", 1000000, false},   {"-1000000", -1000000, false},
        {"12", 12, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        const std::string count = std::string("count=\"") + c.count + "\"";
        const std::string objects = "<objects><object id=\"hoard\"><gives><give id=\"gold\" " + count +
                                    "/></gives><needs><need id=\"food\" " + count + "/></needs><stock><item id=\"iron\" " +
                                    count + "/></stock></object></objects>";
        ConsoleCapture console;
        Config().Load(fixtures::ParseXml(objects.c_str()), pugi::xml_document(), 1);
        const SObjectConfig& hoard = Config()["hoard"];
        EXPECT_EQ(hoard.gives, (SObjectConfig::Items{{"gold", c.read}}));
        EXPECT_EQ(hoard.needs, (SObjectConfig::Items{{"food", c.read}}));
        EXPECT_EQ(hoard.stock, (SObjectConfig::Items{{"iron", c.read}}));
        // The same count stands in gives, needs and stock, and each list reports it: three errors
        // for one bad number.
        EXPECT_EQ(console.ErrorCount(), c.bounded ? 3 : 0);
    }
}

// Both ends, 0 and 3600, are allowed without an error. Infinity goes to the nearer end, while nan,
// which compares false with both ends, has to become 0.
TEST_F(Objects, TakeTimesOutsideZeroToAnHourAreBoundedWithAnError)
{
    struct Case
    {
        const char* seconds;
        float read;
        bool reported;
    };
    const Case cases[] = {
        {"inf", 3600.0f, true}, {"-inf", 0.0f, true},    {"nan", 0.0f, true},      {"-nan", 0.0f, true},
        {"1e30", 3600.0f, true}, {"3600.5", 3600.0f, true}, {"-0.5", 0.0f, true},   {"-1e30", 0.0f, true},
        {"3600", 3600.0f, false}, {"0", 0.0f, false},     {"2.5", 2.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        const std::string objects = std::string("<objects><object id=\"slow\" take_time=\"") + c.seconds + "\"/></objects>";
        ConsoleCapture console;
        Config().Load(fixtures::ParseXml(objects.c_str()), pugi::xml_document(), 1);
        EXPECT_EQ(Config()["slow"].take_time, c.read);
        EXPECT_EQ(console.ErrorCount(), c.reported ? 1 : 0);
        // The error must name the record and quote the attribute as written, such as "slow": the
        // take time "3600.5", so that the entry can be found in the file. Values within the range
        // must print no such line.
        const std::string named = "\"slow\": the take time \"" + std::string(c.seconds) + "\"";
        const std::vector<std::string> lines = console.Lines();
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.find(named) != std::string::npos; }),
                  c.reported);
    }
}

// The check minds case and wants a name after the prefix, so "Inventory:rope", "inventory:" and
// "Wood" are all reported, once for the give and once for the need.
TEST_F(Objects, AGiveOrNeedThatIsNeitherAResourceNorAnItemIsReported)
{
    const struct
    {
        const char* id;
        bool reported;
    } cases[] = {
        {"Inventory:rope", true}, {"INVENTORY:rope", true}, {"inventory:", true}, {"Wood", true},
        {"inventory:rope", false}, {"wood", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const std::string objects = std::string("<objects><object id=\"crate\"><gives><give id=\"") + c.id +
                                    "\" count=\"1\"/></gives><needs><need id=\"" + c.id + "\" count=\"1\"/></needs></object></objects>";
        ConsoleCapture console;
        Config().Load(fixtures::ParseXml(objects.c_str()), pugi::xml_document(), 1);
        // The entry stays as written (a wrong prefix reads as a resource name, which no counter has).
        EXPECT_EQ(Config()["crate"].gives, (SObjectConfig::Items{{c.id, 1}}));
        EXPECT_EQ(console.ErrorCount(), c.reported ? 2 : 0);
    }
}

TEST_F(Objects, TheLaterOfTwoRecordsWins)
{
    EXPECT_EQ(Config()["twice"].take_time, 2.0f);
}

TEST_F(Objects, AnUnknownKeyGetsADefaultRecordThatStays)
{
    // HasRecord has to be asked first, since the lookup by [] on the next line adds the record.
    EXPECT_FALSE(Config().HasRecord("unknown"));
    SObjectConfig& record = Config()["unknown"];
    EXPECT_EQ(record.take_time, 0.0f);
    EXPECT_TRUE(record.needs.empty());
    EXPECT_TRUE(record.gives.empty());
    EXPECT_EQ(record.size, TVZ::Vector());
    EXPECT_TRUE(Config().HasRecord("unknown"));
    EXPECT_EQ(&Config()["unknown"], &record);
}

TEST_F(Objects, AliasesByContentVersion)
{
    struct Case
    {
        int version;
        const char* give;
    };
    // The later alias element wins; up to version 2 the aliases are not read at all.
    for (const Case& c : {Case{3, "inventory:torch"}, Case{4, "inventory:torch"}, Case{2, "inventory:lamp"},
                          Case{1, "inventory:lamp"}})
    {
        Config().Load(fixtures::ParseXml(kObjects), fixtures::ParseXml(kAliases), c.version);
        EXPECT_EQ(Config()["pile"].gives[1].first, c.give) << c.version;
        EXPECT_EQ(Config().GetAliases().empty(), c.version <= 2);
    }
    // The last case loaded version 1, so the alias table is empty here and the id has to come back
    // unchanged.
    std::string id = "inventory:lamp";
    Config().ResolveAlias(id);
    EXPECT_EQ(id, "inventory:lamp");
}

// A reference taken from the table stays valid across a load: records are overwritten where they
// are, so the pointer kept here can be compared and read afterwards.
TEST_F(Objects, AReloadKeepsRecordsInPlace)
{
    SObjectConfig* rock = &Config()["rock"];
    Config().Load(fixtures::ParseXml(R"(<objects><object id="pile" take_time="9"/></objects>)"), pugi::xml_document(), 3);
    EXPECT_EQ(Config()["pile"].take_time, 9.0f);
    // A kind the file no longer names: its record stays where it was, as a default record.
    EXPECT_EQ(&Config()["rock"], rock);
    EXPECT_TRUE(rock->polygon.empty());
    EXPECT_EQ(rock->size, TVZ::Vector());
    EXPECT_TRUE(Config().GetAliases().empty());
}

TEST(ObjectsFiles, TheContentVersionDecidesWhetherAliasesAreRead)
{
    fixtures::TempFolder temp;
    temp.Write("xml/config/objects.xml", kObjects);
    temp.Write("xml/config/aliases.xml", kAliases);
    TVZ::CFileSystem files;
    files.SetDataFolder(TVZ::Utf8ToWide(temp.Path().string() + "/"));
    TVZ::CResourceManager cache(&files);
    TVZ::CConfig config;
    CGameServices::SetResources(&cache);
    CGameServices::SetConfig(&config);
    CObjectsConfig& objects = CObjectsConfig::GetInstance();

    objects.Load(); // no "zarvokh_version": version 1
    EXPECT_EQ(objects["pile"].gives[1].first, "inventory:lamp");
    EXPECT_EQ(cache.FindResource("xml/config/aliases.xml"), nullptr);
    config.SetInt("zarvokh_version", 3);
    objects.Load();
    EXPECT_EQ(objects["pile"].gives[1].first, "inventory:torch");

    // Without the files: no records read, no aliases.
    fixtures::TempFolder empty;
    files.SetDataFolder(TVZ::Utf8ToWide(empty.Path().string() + "/"));
    // Drops what was read from the first folder, so that the next load has to look in the empty
    // one.
    cache.ForgetAll();
    objects.Load();
    EXPECT_TRUE(objects["pile"].gives.empty());
    EXPECT_TRUE(objects.GetAliases().empty());
    // There is no fixture here to clean up. The table is emptied, and the services let go of cache
    // and config, whose addresses they were given, before these locals are destroyed.
    objects.Load(pugi::xml_document(), pugi::xml_document(), 1);
    CGameServices::Reset();
}

// A record whose every number is a hostile text: the counts stay within their bound, the outline
// holds only finite points, and the records around it are read as written.
TEST_F(Objects, HostileNumbersInARecordAreBoundedOrSkipped)
{
    const char* const hostile[] = {"1e30", "-1e30", "2147483648", "-2147483649", "nan", "inf", "0x80000000",
                                   "-0x80000001", "", "abc", "99999999999999999999", " -7 "};
    for (const char* value : hostile)
    {
        SCOPED_TRACE(value);
        const std::string n = value;
        // The text goes into every number of the record. The middle piece "1,2" of the outline is
        // always valid, so at least one point must remain whatever the value is.
        const std::string objects =
            "<objects><object id=\"before\" take_time=\"1\"/><object id=\"hoard\" take_time=\"" + n + "\"><size x=\"" + n +
            "\" y=\"" + n + "\"/><polygon data=\"" + n + "," + n + ";1,2;" + n + "\"/><gives><give id=\"gold\" count=\"" + n +
            "\"/></gives><needs><need id=\"food\" count=\"" + n + "\"/></needs><stock><item id=\"iron\" count=\"" + n +
            "\"/></stock></object><object id=\"after\" take_time=\"2\"/></objects>";
        ConsoleCapture console;
        Config().Load(fixtures::ParseXml(objects.c_str()), pugi::xml_document(), 1);
        const SObjectConfig& hoard = Config()["hoard"];
        for (const SObjectConfig::Items* items : {&hoard.gives, &hoard.needs, &hoard.stock})
        {
            ASSERT_EQ(items->size(), 1u);
            EXPECT_LE(std::abs(items->front().second), 1000000);
        }
        ASSERT_FALSE(hoard.polygon.empty());
        for (const TVZ::Vector& point : hoard.polygon)
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
        EXPECT_EQ(hoard.polygon.size(), hoard.flippedPolygon.size());
        // Written as a range that must hold, so that nan, for which both comparisons are false,
        // fails it.
        EXPECT_TRUE(hoard.take_time >= 0.0f && hoard.take_time <= 3600.0f) << hoard.take_time;
        EXPECT_EQ(Config()["before"].take_time, 1.0f);
        EXPECT_EQ(Config()["after"].take_time, 2.0f);
    }
}
