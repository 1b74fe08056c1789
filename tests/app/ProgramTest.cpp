// The program itself, started as players start it (no window system: the offscreen driver).
#include "ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const char* const INSTANCE = "TVZ_ZARVOKH_PRESENT_GAME";
const char* const RAISED = "this window comes to the front";
constexpr double START_SECONDS = 30.0; // bounds, not measurements (sanitizer builds start slowly)

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path base = fs::path(TVZ_TEST_BIN_DIR).parent_path() / "program-tests";
        fs::create_directories(base);
        std::string pattern = (base / "run_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        for (const char* sub : {"run", "data", "home", "cwd"})
            fs::create_directories(m_Root / sub);
        m_Program = fs::path(TVZ_TEST_BIN_DIR) / "stonewake";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // A copy of the program beside its own data folder: the built one, with config.xml
    // replaced (or removed when the text is empty).
    void UseOwnData(const std::string& config, bool keepConfig = false)
    {
        const fs::path bin = m_Root / "bin";
        fs::create_directories(bin);
        m_Program = bin / "stonewake";
        std::error_code error;
        fs::create_hard_link(fs::path(TVZ_TEST_BIN_DIR) / "stonewake", m_Program, error);
        if (error)
            fs::copy_file(fs::path(TVZ_TEST_BIN_DIR) / "stonewake", m_Program);
        // The built data, file by file as links, so that it costs nothing to lay out.
        const fs::path data = TVZ_TEST_DATA_DIR;
        for (const auto& entry : fs::recursive_directory_iterator(data))
        {
            const fs::path target = bin / "Resources" / fs::relative(entry.path(), data);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
        fs::create_directories(bin / "Resources/xml");
        if (keepConfig)
            return;
        fs::remove(bin / "Resources/xml/config.xml");
        if (!config.empty())
            std::ofstream(bin / "Resources/xml/config.xml") << config;
    }

    std::map<std::string, std::string> Environment() const
    {
        return {{"XDG_RUNTIME_DIR", (m_Root / "run").string()},
                {"XDG_DATA_HOME", m_DataHome.empty() ? (m_Root / "data").string() : m_DataHome},
                {"HOME", (m_Root / "home").string()},
                {"SDL_VIDEODRIVER", m_VideoDriver},
                {"ALSOFT_DRIVERS", "null"}};
    }

    bool Start(ChildProcess& process) { return process.Start(m_Program.string(), (m_Root / "cwd").string(), Environment()); }

    // Waits until the program listens for other copies (it then holds the instance lock).
    bool WaitUntilListening(ChildProcess& first)
    {
        const fs::path socket = m_Root / "run" / (std::string(INSTANCE) + ".sock");
        for (int i = 0; i < 3000 && !fs::exists(socket); ++i)
        {
            if (!first.Running() || first.Wait(0.01) != -1)
                return false;
        }
        return fs::exists(socket);
    }

    // Proves that the first copy runs its loop: a second copy asks it to come to the front.
    void ExpectRunning(ChildProcess& first)
    {
        ASSERT_TRUE(WaitUntilListening(first)) << first.Errors();
        ChildProcess second;
        ASSERT_TRUE(Start(second));
        EXPECT_EQ(second.Wait(START_SECONDS), 0);
        EXPECT_EQ(second.Errors(), "");
        EXPECT_TRUE(first.WaitForText(RAISED, START_SECONDS)) << first.Errors();
    }

    // Asks the program to quit as the desktop does at log-out, and gives its exit code.
    int Stop(ChildProcess& process)
    {
        process.Signal(SIGTERM);
        return process.Wait(START_SECONDS);
    }

    // A first run on the shipped data: it runs, ends with 1, prints no error line and, as the
    // shipped configuration asks, has a player. Gives what the program printed.
    std::string RunCleanly()
    {
        ChildProcess game;
        EXPECT_TRUE(Start(game));
        ExpectRunning(game);
        EXPECT_EQ(Stop(game), 1);
        const std::string errors = game.Errors();
        EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Error: "), std::string::npos) << errors;
        const std::string list = ReadFile(m_Root / "data/Emberfold Games/Stonewake/players.dat");
        EXPECT_NE(list.find("current_player=\"0\""), std::string::npos) << list;
        return errors;
    }

    fs::path m_Root;
    fs::path m_Program;
    std::string m_DataHome;
    std::string m_VideoDriver = "offscreen";
};
} // namespace

TEST_F(ProgramTest, SecondCopyBringsTheFirstToTheFrontAndExitsWithZero)
{
    ChildProcess first;
    ASSERT_TRUE(Start(first));
    ExpectRunning(first);
    // the second copy wrote nothing: the run folder holds only the first one's lock and socket
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_Root / "run"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{std::string(INSTANCE) + ".lock", std::string(INSTANCE) + ".sock"}));
    EXPECT_EQ(Stop(first), 1);
}

TEST_F(ProgramTest, NormalRunEndsWithExitCodeOneAndSavesThePlayersList)
{
    // The shipped start scene, its layouts, pictures and sounds load without an error line.
    const std::string errors = RunCleanly();
    EXPECT_NE(errors.find("WM_Quit"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Stopped"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(m_Root / "cwd/log.txt"));
    // the instance socket is gone with the program
    EXPECT_FALSE(fs::exists(m_Root / "run" / (std::string(INSTANCE) + ".sock")));
}

// The folder that the packed_folder target lays out runs from its pack: only the edition files,
// which are read before the pack opens, and the files the extras copy lie loose beside it.
TEST_F(ProgramTest, PackedFolderRunsFromItsPack)
{
    const fs::path folder = m_Root / "packed";
    const fs::path bin = TVZ_TEST_BIN_DIR;
    ChildProcess layout;
    ASSERT_TRUE(layout.Start(TVZ_CMAKE_COMMAND,
                             {"-DPROGRAM=" + (bin / "stonewake").string(), "-DDATA=" TVZ_TEST_DATA_DIR,
                              "-DPACKER=" + (bin / "packer").string(), "-DOUT=" + folder.string(), "-P",
                              TVZ_TEST_SOURCE_DIR "/cmake/PackedFolder.cmake"},
                             (m_Root / "cwd").string(), {}));
    ASSERT_EQ(layout.Wait(START_SECONDS), 0) << layout.Errors();
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (!entry.is_directory())
            files.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    // The extras' copy sources are read from the disk only: they lie loose as well, every one.
    std::vector<std::string> expected{"Resources/edition.xml", "Resources/xml/editions/desktop_paid/resources_map.xml",
                                      "game.pack", "stonewake"};
    size_t copySources = 0;
    for (const char* copied : {"images/gv/wallpapers/result", "images/gv/concepts/result", "images/gv/tracks/result"})
    {
        for (const auto& entry : fs::directory_iterator(fs::path(TVZ_TEST_DATA_DIR) / copied))
        {
            expected.push_back("Resources/" + std::string(copied) + "/" + entry.path().filename().string());
            ++copySources;
        }
    }
    EXPECT_GT(copySources, 0u);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);

    // The configuration, the start scene's layouts, pictures and sounds all come from the pack.
    m_Program = folder / "stonewake";
    RunCleanly();
}

TEST_F(ProgramTest, MissingOrDamagedConfigurationLeavesEveryDefaultAndTheGameRuns)
{
    const std::string configs[] = {
        "",                                                       // no file at all
        "<elements><<element id=\"use_default_player\" type=\"bool\" value=\"true\"/>", // broken
        "not xml at all \x01\x02\xff",
        "<settings><element id=\"use_default_player\" type=\"bool\" value=\"true\"/></settings>", // wrong root
    };
    for (const std::string& config : configs)
    {
        SCOPED_TRACE(config);
        TearDown();
        SetUp();
        UseOwnData(config);
        ChildProcess game;
        ASSERT_TRUE(Start(game));
        ExpectRunning(game);
        EXPECT_EQ(Stop(game), 1) << game.Errors();
        // defaults: no default player (current -1), no names (the save folder is the data folder itself)
        const std::string list = ReadFile(m_Root / "data/players.dat");
        EXPECT_NE(list.find("current_player=\"-1\""), std::string::npos) << list << game.Errors();
    }
}

TEST_F(ProgramTest, UnwritableSaveFolderGivesAnErrorAndTheGameRuns)
{
    std::ofstream(m_Root / "not_a_folder") << "x";
    m_DataHome = (m_Root / "not_a_folder" / "share").string(); // no one, root included, can create folders here
    ChildProcess game;
    ASSERT_TRUE(Start(game));
    ExpectRunning(game);
    EXPECT_EQ(Stop(game), 1);
    EXPECT_NE(game.Errors().find("ERROR: Cannot create the save folder"), std::string::npos) << game.Errors();
}

TEST_F(ProgramTest, LogFileIsOpenedWhenConfiguredAndAnUnwritableOneGivesAnError)
{
    const std::string config = "<elements><element id=\"use_log\" type=\"bool\" value=\"true\"/></elements>";
    UseOwnData(config);
    {
        ChildProcess game;
        ASSERT_TRUE(Start(game));
        ExpectRunning(game);
        EXPECT_EQ(Stop(game), 1);
        EXPECT_TRUE(fs::exists(m_Root / "cwd/log.txt"));
        EXPECT_EQ(game.Errors().find("log.txt"), std::string::npos) << game.Errors();
    }
    fs::remove(m_Root / "cwd/log.txt");
    fs::create_directory(m_Root / "cwd/log.txt"); // a folder in the way: no one can open it as a file
    {
        ChildProcess game;
        ASSERT_TRUE(Start(game));
        ExpectRunning(game);
        EXPECT_EQ(Stop(game), 1);
        EXPECT_NE(game.Errors().find("ERROR: Cannot open the log file log.txt"), std::string::npos) << game.Errors();
    }
}

TEST_F(ProgramTest, WithoutAWindowTheProgramEndsInsteadOfRunningUnseen)
{
    m_VideoDriver = "dummy"; // a video driver without OpenGL: no game window can be made
    ChildProcess game;
    ASSERT_TRUE(Start(game));
    EXPECT_EQ(game.Wait(START_SECONDS), 1);
    EXPECT_NE(game.Errors().find("ERROR: Cannot create the game window"), std::string::npos) << game.Errors();
    EXPECT_NE(game.Errors().find("Stopped"), std::string::npos) << game.Errors();
}

TEST_F(ProgramTest, WithoutADisplayTheProgramSaysSoAndEnds)
{
    m_VideoDriver = ""; // not set: only real displays are tried
    ChildProcess game;
    ASSERT_TRUE(game.Start(m_Program.string(), (m_Root / "cwd").string(),
                           [&] {
                               auto env = Environment();
                               env["DISPLAY"] = "";
                               env["WAYLAND_DISPLAY"] = "";
                               return env;
                           }()));
    EXPECT_EQ(game.Wait(START_SECONDS), 1);
    EXPECT_NE(game.Errors().find("ERROR: Cannot start the video system"), std::string::npos) << game.Errors();
}
