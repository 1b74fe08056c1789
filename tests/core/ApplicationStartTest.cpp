#include "TestApplication.h"

#include "ConsoleCapture.h"
#include "FakeOpener.h"
#include "core/SinTable.h"
#include "core/StringUtils.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace TVZ;
namespace fs = std::filesystem;

namespace
{
// A program folder of its own: <root>/bin/stonewake with its data in <root>/bin/Resources.
class ApplicationStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tvz_start_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        fs::create_directories(Data() / "xml");
        m_Test.UseExecutable((m_Root / "bin/stonewake").string());
    }
    void TearDown() override { fs::remove_all(m_Root); }

    fs::path Data() const { return m_Root / "bin/Resources"; }
    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static std::string Element(const std::string& id, const std::string& type, const std::string& value)
    {
        return "<element id=\"" + id + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
    }

    fs::path m_Root;
    TestApplication m_Test;
};
} // namespace

TEST_F(ApplicationStart, InitReadsTheConfigurationFromTheDataFolderBesideTheProgram)
{
    Write(Data() / "xml/config.xml", "<elements>" + Element("players_count", "int", "3") + Element("start_scene", "string", "map") + "</elements>");
    CGameApplication& app = m_Test.App();
    g_SinTable[1024] = 0.0f;
    EXPECT_TRUE(app.Init());
    EXPECT_EQ(app.m_SystemInfo.GetDataFolder(), Utf8ToWide(Data().string() + "/"));
    int count = 8;
    app.m_Config.GetInt("players_count", count);
    EXPECT_EQ(count, 3);
    std::string scene;
    app.m_Config.GetString("start_scene", scene);
    EXPECT_EQ(scene, "map");
    EXPECT_FLOAT_EQ(g_SinTable[1024], 1.0f); // the sine table is filled
}

TEST_F(ApplicationStart, MissingOrDamagedConfigurationLeavesEveryGetterOnItsDefault)
{
    const std::string configs[] = {
        "",
        "<elements><<" + Element("players_count", "int", "3"), // broken before its first element
        "\x01\x02 not xml",
        "<settings>" + Element("players_count", "int", "3") + "</settings>",
    };
    for (const std::string& config : configs)
    {
        SCOPED_TRACE(config);
        fs::remove(Data() / "xml/config.xml");
        if (!config.empty())
            Write(Data() / "xml/config.xml", config);
        TestApplication test;
        test.UseExecutable((m_Root / "bin/stonewake").string());
        ConsoleCapture console;
        EXPECT_TRUE(test.App().Init());
        const CConfig& store = test.App().m_Config;
        int count = 8;
        bool useLog = false;
        std::string scene = "unchanged";
        store.GetInt("players_count", count);
        store.GetBool("use_log", useLog);
        store.GetString("start_scene", scene);
        EXPECT_EQ(count, 8);
        EXPECT_FALSE(useLog);
        EXPECT_EQ(scene, "unchanged");
        EXPECT_TRUE(store.IsEmpty());
    }
}

TEST_F(ApplicationStart, ConfigurationNameGoesThroughTheEditionMap)
{
    Write(Data() / "edition.xml", "<elements>" + Element("edition", "string", "demo") + "</elements>");
    Write(Data() / "xml/editions/demo/resources_map.xml",
          "<map><resource path=\"xml/config.xml\" real_path=\"xml/config_demo.xml\"/></map>");
    Write(Data() / "xml/config.xml", "<elements>" + Element("players_count", "int", "3") + "</elements>");
    Write(Data() / "xml/config_demo.xml", "<elements>" + Element("players_count", "int", "5") + "</elements>");
    m_Test.App().Init();
    int count = 8;
    m_Test.App().m_Config.GetInt("players_count", count);
    EXPECT_EQ(count, 5);
}

TEST_F(ApplicationStart, SurveyLinkIsOpenedOnceAtTheFirstQuit)
{
    Write(Data() / "xml/config.xml", "<elements>" + Element("survey", "bool", "true") + "</elements>");
    Write(m_Root / "bin/link.xml", "<survey link=\"https://example.org/survey?from=stonewake\"/>");
    CGameApplication& app = m_Test.App();
    app.Init();
    FakeOpener opener;
    app.Quit();
    app.Quit(); // closing after the destroy message: nothing more
    EXPECT_TRUE(app.m_QuitRequested);
    EXPECT_EQ(opener.Arguments(), "https://example.org/survey?from=stonewake\n");
}

TEST_F(ApplicationStart, SurveyOpensNothingWithoutALinkOrWhenSwitchedOff)
{
    const struct
    {
        std::string survey;
        std::string linkFile; // empty: no file
        bool error;
    } cases[] = {
        {"false", "<survey link=\"https://example.org/\"/>", false},
        {"true", "", true},                          // the cache reports the missing file
        {"true", "<survey/>", false},                // no attribute
        {"true", "<survey link=\"\"/>", false},
        {"true", "<survey link=\"/usr/bin/xterm\"/>", true}, // not a web link: refused
        {"true", "<survey link=\"file:///etc/passwd\"/>", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.survey + " " + c.linkFile);
        Write(Data() / "xml/config.xml", "<elements>" + Element("survey", "bool", c.survey) + "</elements>");
        fs::remove(m_Root / "bin/link.xml");
        if (!c.linkFile.empty())
            Write(m_Root / "bin/link.xml", c.linkFile);
        TestApplication test;
        test.UseExecutable((m_Root / "bin/stonewake").string());
        test.App().Init();
        FakeOpener opener;
        ConsoleCapture console;
        test.App().Quit();
        EXPECT_TRUE(test.App().m_QuitRequested);
        EXPECT_FALSE(opener.Called());
        EXPECT_EQ(console.HasErrors(), c.error);
    }
}
