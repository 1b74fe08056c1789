// Saves stopped at any moment: a copy of this test program saves three profiles in a loop, two
// versions by turns, and is killed at random moments; every profile left must read back, not
// corrupted, as one of the two versions.
#include "ChildProcess.h"
#include "Concat.h"
#include "ConsoleCapture.h"
#include "TestApplication.h"

#include "core/FileSystem.h"
#include "core/PlayersManager.h"
#include "core/StringUtils.h"
#include "profiles/RegisterProfiles.h"
#include "profiles/RunnerPlayer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// One test body plays two parts. When the environment variable named here is set, the process is
// the child and saves in a loop. Otherwise it is the parent, which starts its own program again,
// waits for the child's "saving" line, kills it after a short random delay and loads the folder
// with a new players manager. Both parts build profiles with MakeVersion, so the parent knows each
// text a slot may hold. The folder is kept between rounds, so a child saves over what the last
// kill left.
const char* const SAVER_FOLDER = "TVZ_PROFILE_SAVER_FOLDER";
constexpr int SLOTS = 3;
constexpr int KILLS = 12;
constexpr double START_SECONDS = 30.0; // bounds, not measurements
constexpr double SAVER_SECONDS = 20.0; // the saver ends by itself, should nobody kill it

// A profile of a slot in one of two versions; the second is longer (a longer name, more finds).
std::unique_ptr<CRunnerPlayer> MakeVersion(int slot, int version)
{
    // For slot 0, version 0 is "P0" with one find, volume 10 and one star; version 1 is "P0 of the
    // second version" with six finds, volume 11 and two stars. A mixture of the two matches
    // neither text.
    const std::string name = Concat("P", std::to_string(slot), version ? " of the second version" : "");
    std::string finds;
    for (int i = 0; i < (version ? 6 : 1); ++i)
        finds += "<found_sticker id=\"s" + std::to_string(i) + "\"/>";
    const std::string text = "<system><name value=\"" + name + "\"/><created value=\"true\"/>"
                             "<sound_volume value=\"" + std::to_string(10 + version) + "\"/></system>"
                             "<runner><current_mode value=\"normal\"/><normal_mode><level id=\"1\" stars=\"" +
                             std::to_string(version + 1) + "\"/></normal_mode><found_stickers><normal_mode>" + finds +
                             "</normal_mode></found_stickers></runner>";
    pugi::xml_document document;
    document.load_string(text.c_str());
    auto profile = std::make_unique<CRunnerPlayer>();
    profile->Load(document);
    profile->m_Index = slot;
    return profile;
}

std::string DocumentOf(TVZ::CBasePlayer& profile)
{
    pugi::xml_document document;
    profile.Save(document);
    std::ostringstream text;
    document.save(text);
    return text.str();
}

// The configuration and data the profiles are made with, in both processes.
void UseShippedData(TestApplication& test)
{
    static_cast<TVZ::CFileSystem*>(test.App().m_FileSystem)->SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
    // Must precede the first profile: a CRunnerPlayer sizes its star arrays from this count when
    // it is constructed.
    test.App().m_Config.SetInt("levels_count", 3);
}

void UseFolder(TVZ::CPlayersManager& players, const std::string& folder)
{
    RegisterProfiles(players);
    players.Init(SLOTS);
    players.m_SaveFolder = TVZ::Utf8ToWide(folder + "/");
    players.m_ListFilePath = players.m_SaveFolder + L"players.dat";
}

void PutVersion(TVZ::CPlayersManager& players, int version)
{
    for (int slot = 0; slot < SLOTS; ++slot)
        players.m_Profiles[slot] = MakeVersion(slot, version);
}

// The child's part: saves by turns, all profiles or the current one, until killed.
[[noreturn]] void RunSaver(const std::string& folder)
{
    TestApplication test;
    UseShippedData(test);
    TVZ::CPlayersManager& players = test.App().m_PlayersManager;
    UseFolder(players, folder);
    // The parent starts its delay only on this text, so the time the program takes to start does
    // not use up the delay.
    std::fprintf(stderr, "saving\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(SAVER_SECONDS);
    for (int turn = 0; std::chrono::steady_clock::now() < end; ++turn)
    {
        // The pattern repeats after six turns: turn 0 saves slot 0 alone in version 0, turn 3
        // saves slot 1 alone in version 1, and the others save all slots. After turn 3 the files
        // hold mixed versions, which is why the parent judges each slot by itself.
        PutVersion(players, turn % 2);
        players.m_Current = (turn / 2) % SLOTS;
        if (turn % 3 == 0)
            players.SaveCurrent();
        else
            players.SaveAll();
    }
    // Leaves at once, without destructors and without returning to the test body, which would go
    // on with the parent's part.
    std::_Exit(0);
}
} // namespace

TEST(ProfileKill, SavesStoppedAtAnyMomentLeaveEachProfileOldOrNew)
{
    // Has to come first: a child that got past this line would start children of its own.
    if (const char* folder = std::getenv(SAVER_FOLDER))
        RunSaver(folder);

    std::string pattern = (fs::temp_directory_path() / "tvz_kill_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    TestApplication test;
    UseShippedData(test);
    std::vector<std::string> versions[2];
    // These texts have been through Load and Save, as the profiles read back will be, so plain
    // string comparison is enough.
    for (int version = 0; version < 2; ++version)
        for (int slot = 0; slot < SLOTS; ++slot)
            versions[version].push_back(DocumentOf(*MakeVersion(slot, version)));
    {
        // Every slot holds a saved profile before the first kill.
        TVZ::CPlayersManager players;
        UseFolder(players, folder);
        // Without this save, a child killed before its first write would leave slots with no
        // created profile, and the checks below would fail.
        PutVersion(players, 0);
        players.m_Current = 0;
        players.SaveAll();
    }

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 40);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // Limits the child to this one test, so it reaches RunSaver without running the rest of the
    // program's tests.
    const std::string filter =
        std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (int kill = 0; kill < KILLS; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ChildProcess saver;
        ASSERT_TRUE(saver.Start(self, folder, {{SAVER_FOLDER, folder}, {"GTEST_FILTER", filter}}));
        ASSERT_TRUE(saver.WaitForText("saving", START_SECONDS)) << saver.Errors();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        // SIGKILL cannot be caught, so the child gets no chance to finish a write. The wait that
        // follows keeps the parent from reading while the child still runs.
        saver.Signal(SIGKILL);
        saver.Wait(START_SECONDS);

        TVZ::CPlayersManager players;
        UseFolder(players, folder);
        ConsoleCapture console;
        players.LoadAll();
        for (const std::string& line : console.Lines())
            EXPECT_EQ(line.find("player"), std::string::npos) << line;
        EXPECT_GE(players.m_Current, 0);
        for (int slot = 0; slot < SLOTS; ++slot)
        {
            TVZ::CBasePlayer* profile = players.GetProfile(slot);
            EXPECT_TRUE(profile->m_Created) << slot;
            EXPECT_FALSE(profile->m_Corrupted) << slot;
            const std::string document = DocumentOf(*profile);
            EXPECT_TRUE(document == versions[0][slot] || document == versions[1][slot]) << document;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
