// Every shipped level, loaded as the game loads it: no error line, every object element built.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "core/StringsManager.h"
#include "level/BalanceConfig.h"
#include "play/GameBoosterManager.h"
#include "level/ObjectsConfig.h"
#include "level/PathObjectFactory.h"
#include "objects/BasePathObject.h"
#include "persons/PersonsPool.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct SLevelFolder
{
    int number;
    bool gv;
    fs::path folder;
};

// The numbered folders under xml/levels and xml/levels_gv of the built data.
std::vector<SLevelFolder> ShippedLevels()
{
    std::vector<SLevelFolder> levels;
    const fs::path xml = fs::path(TVZ_TEST_DATA_DIR) / "xml";
    for (const auto& [name, gv] : {std::pair{"levels", false}, std::pair{"levels_gv", true}})
    {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(xml / name, error))
        {
            const std::string folder = entry.path().filename().string();
            if (entry.is_directory() && !folder.empty() && folder.find_first_not_of("0123456789") == std::string::npos)
                levels.push_back({std::stoi(folder), gv, entry.path()});
        }
    }
    return levels;
}
} // namespace

TEST(EveryLevel, LoadsWithoutErrorsAndBuildsEveryObject)
{
    const std::vector<SLevelFolder> levels = ShippedLevels();
    // Level 1, level 2 and bonus level 1 at least.
    ASSERT_GE(levels.size(), 3u);
    for (const SLevelFolder& level : levels)
    {
        SCOPED_TRACE(level.folder.string());
        ConsoleCapture console;
        GameWorld world(true);
        CObjectsConfig::GetInstance().Load();
        CBalanceConfig::GetInstance().Load();
        CPersonsPool::GetInstance().CreatePersons();
        // The game scene knows its level before it loads it (the buildings' levels depend on it).
        world.Scene().SetLevel(level.number);
        world.Scene().SetGVMode(level.gv);
        // The boosters of the level come before its scripts, which may wear them.
        world.Boosters().LoadLevel(level.number, level.gv);
        world.Field().Clear();
        world.Field().LoadLevel(level.number, level.gv);
        for (const std::string& line : console.Lines())
            EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;

        pugi::xml_document path;
        ASSERT_TRUE(path.load_file((level.folder / "path.xml").c_str()));
        size_t elements = 0;
        for (const pugi::xml_node& element : path.child("objects").children("object"))
        {
            EXPECT_TRUE(CPathObjectFactory::GetInstance().IsRegistered(element.attribute("type").value()))
                << element.attribute("type").value();
            ++elements;
        }
        EXPECT_EQ(world.Field().GetObjects().size(), elements);
        for (CBasePathObject* object : world.Field().GetObjects())
        {
            EXPECT_NE(object->GetPoint(), nullptr) << object->GetResourceId();
            EXPECT_EQ(object->GetParent(), world.Field().GetObjectsLayer()) << object->GetResourceId();
        }
        EXPECT_TRUE(console.Contains("Time to load level: 0ms"));
        // The obstacles and special objects have their captions in both languages.
        TVZ::CStringsManager& strings = world.App().m_Strings;
        strings.Load("xml/strings.xml");
        for (const char* language : {"en", "de"})
        {
            strings.SetLanguage(language);
            for (CBasePathObject* object : world.Field().GetObjects())
            {
                const std::string& type = object->GetResourceId();
                if (type.rfind("resource_", 0) == 0 && type != "resource_scripted")
                    continue;
                EXPECT_NE(strings.GetText(object->GetConfigKey()), strings.GetDefaultText())
                    << language << " " << object->GetConfigKey();
            }
        }
        // A few frames run without errors either.
        world.Play(0.5f);
        EXPECT_FALSE(console.HasErrors());
        CPersonsPool::GetInstance().ResetPersons();
    }
}
