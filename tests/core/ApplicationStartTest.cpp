/*
 * Starts the application object in temporary program folders and checks what Init loads and what
 * Quit opens. The fixture makes a fresh folder tree, points a test application at a program path
 * inside it and removes the tree afterwards. Tests write their configuration, edition and survey
 * files before Init, then read the loaded values back through the application's members. Loops
 * over several inputs build a new application for each case, so nothing loaded earlier carries
 * over. The last test compares a start from loose files with a start from a packed copy of the
 * same data.
 */
#include "TestApplication.h"

#include "ConsoleCapture.h"
#include "FakeOpener.h"
#include "core/SinTable.h"
#include "core/StringUtils.h"
#include "platform/PosixSystem.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

using namespace TVZ;
namespace fs = std::filesystem;

namespace
{
// A program folder of its own: <root>/bin/stonewake with its data in <root>/bin/Resources.
class ApplicationStart : public ::testing::Test
{
protected:
    // No program file is created at the path given to UseExecutable; the tests need only the
    // folders around it.
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array, and
        // m_Root may copy it only after the call.
        char pattern[] = "/tmp/tvz_start_XXXXXX";
        // A fatal failure here ends SetUp before m_Root is set, and the test body is then skipped.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        fs::create_directories(Data() / "xml");
        m_Test.UseExecutable((m_Root / "bin/stonewake").string());
    }
    // Runs even when a fatal assertion ended the test body early, and before m_Test is destroyed.
    void TearDown() override { fs::remove_all(m_Root); }

    fs::path Data() const { return m_Root / "bin/Resources"; }
    void Write(const fs::path& path, const std::string& text)
    {
        // A file stream does not create folders: without this the open would fail silently and the
        // test would run with the file missing.
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the caller goes on. Opening truncates, so writing the same path again replaces
        // the old text, as the survey cases need.
        std::ofstream(path) << text;
    }
    // The parts are joined without XML escaping, so they must not contain quotes, ampersands or
    // angle brackets.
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
    // Cleared first, so that the check at the end passes only if this Init fills the table, even
    // when an earlier test in the same process has already done so.
    g_SinTable[1024] = 0.0f;
    EXPECT_TRUE(app.Init());
    EXPECT_EQ(app.m_SystemInfo.GetDataFolder(), Utf8ToWide(Data().string() + "/"));
    // The preset 8 differs from the 3 in the file, so a getter that left the variable alone would
    // be noticed.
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
        // The file of the previous pass is removed first, so the entry without text tests a
        // missing file and not an empty or a stale one.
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
        // Rules out a loaded value that merely equals the caller's preset, such as false for
        // use_log.
        EXPECT_TRUE(store.IsEmpty());
    }
}

TEST_F(ApplicationStart, ConfigurationNameGoesThroughTheEditionMap)
{
    // The redirect takes two steps: this file names the edition demo, and the map in that
    // edition's folder sends xml/config.xml to xml/config_demo.xml.
    Write(Data() / "edition.xml", "<elements>" + Element("edition", "string", "demo") + "</elements>");
    Write(Data() / "xml/editions/demo/resources_map.xml",
          "<map><resource path=\"xml/config.xml\" real_path=\"xml/config_demo.xml\"/></map>");
    // Both files exist with different counts, 3 here and 5 in the redirected one, so reading 5
    // proves that the map was applied.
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
    // This file lies beside the program, not in the data folder.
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
    // The last column says whether Quit itself must report an error; in all the cases the quit
    // request must still be set and nothing opened.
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
        // Without this the link of the previous case would still be there for the case that has no
        // file.
        fs::remove(m_Root / "bin/link.xml");
        if (!c.linkFile.empty())
            Write(m_Root / "bin/link.xml", c.linkFile);
        // The survey belongs to the first Quit of an application, so one object could not serve
        // several cases.
        TestApplication test;
        test.UseExecutable((m_Root / "bin/stonewake").string());
        test.App().Init();
        FakeOpener opener;
        // The capture begins after Init, so errors reported while starting do not count towards
        // the expected column.
        ConsoleCapture console;
        test.App().Quit();
        EXPECT_TRUE(test.App().m_QuitRequested);
        EXPECT_FALSE(opener.Called());
        EXPECT_EQ(console.HasErrors(), c.error);
    }
}

namespace
{
// Plain copies of the loaded values, so two starts can be compared with == after both applications
// are gone.
struct SStartedData
{
    std::map<std::string, std::string> config;
    // Keyed by language and text name, for example "de:gallery_title".
    std::map<std::string, std::wstring> texts;
};

// Starts an application beside the given data folder and reads back what it loaded.
SStartedData StartBeside(const fs::path& program)
{
    // The application is local and ends with the function, so the next start begins with a new
    // one.
    TestApplication test;
    test.UseExecutable(program.string());
    CGameApplication& app = test.App();
    EXPECT_TRUE(app.Init());
    SStartedData data;
    for (const char* key : {"company_name", "product_name", "start_scene"})
    {
        // The marker stays in place when the key is missing, which tells a missing entry from an
        // empty one.
        std::string value = "(absent)";
        app.m_Config.GetString(key, value);
        data.config[key] = value;
    }
    int players = -1;
    app.m_Config.GetInt("players_count", players);
    data.config["players_count"] = std::to_string(players);
    bool defaultPlayer = false;
    app.m_Config.GetBool("use_default_player", defaultPlayer);
    data.config["use_default_player"] = defaultPlayer ? "true" : "false";
    for (const char* language : {"en", "de"})
    {
        // The language has to be switched before the texts are read, since GetText takes only the
        // key.
        app.m_Strings.SetLanguage(language);
        for (const char* key : {"common_window_title", "common_window_title_rk", "gallery_title"})
            data.texts[std::string(language) + ":" + key] = app.m_Strings.GetText(key);
    }
    return data;
}
} // namespace

TEST_F(ApplicationStart, PackAloneAndLooseFilesStartWithTheSameConfigurationAndTexts)
{
    // Program A reads the shipped data as loose files; program B has an empty data folder and
    // the same data packed into game.pack beside it.
    const fs::path shipped = TVZ_TEST_DATA_DIR;
    // Separate roots keep the two programs apart, so the packed one cannot fall back on the loose
    // files.
    const fs::path loose = m_Root / "loose/bin";
    const fs::path packed = m_Root / "packed/bin";
    fs::create_directories(loose);
    fs::copy(shipped, loose / "Resources", fs::copy_options::recursive);
    fs::create_directories(packed / "Resources");
    const std::string packer = std::string(TVZ_TEST_BIN_DIR) + "/packer";
    // The packer takes the source folder, then the target file. A failure stops the test, as the
    // second start would have no data to read.
    ASSERT_EQ(platform::RunProgram({packer, shipped.string(), (packed / "game.pack").string()}, true), 0);

    ConsoleCapture console;
    const SStartedData fromLoose = StartBeside(loose / "stonewake");
    EXPECT_FALSE(console.HasErrors());
    // Drops the output of the first start, so the error list below covers the packed start alone.
    console.Clear();
    const SStartedData fromPack = StartBeside(packed / "stonewake");
    // The edition files are read before the pack opens, so they always come from the disk:
    // without them the default edition (no redirects) is used, which the shipped one is.
    const std::vector<std::string> expectedErrors = {
        "ERROR: No such file - edition.xml",
        "ERROR: No such file - xml/editions/desktop_paid/resources_map.xml",
    };
    // Other console output is ignored, but the errors must match in number and order.
    std::vector<std::string> errors;
    for (const std::string& line : console.Lines())
        if (line.rfind("ERROR: ", 0) == 0)
            errors.push_back(line);
    EXPECT_EQ(errors, expectedErrors);

    EXPECT_EQ(fromPack.config, fromLoose.config);
    EXPECT_EQ(fromPack.texts, fromLoose.texts);
    // Both really read the shipped files, not their defaults.
    EXPECT_NE(fromLoose.config.at("product_name"), "(absent)");
    // -1 is the preset in StartBeside, so another number means that the key was found.
    EXPECT_NE(fromLoose.config.at("players_count"), "-1");
    EXPECT_NE(fromLoose.texts.at("en:common_window_title"), L"default_text");
    // Shows that switching the language took effect; otherwise both starts could agree on texts in
    // one language.
    EXPECT_NE(fromLoose.texts.at("de:gallery_title"), fromLoose.texts.at("en:gallery_title"));
}
