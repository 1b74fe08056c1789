#include "TestApplication.h"

#include "ConsoleCapture.h"
#include "core/StringUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace TVZ;
namespace fs = std::filesystem;

TEST(PlayersList, InitMakesFreeSlotsAndTheSpareProfile)
{
    const int counts[] = {8, 1, 0, -3};
    for (int count : counts)
    {
        CPlayersManager players;
        players.Init(count);
        const int slots = count > 0 ? count : 0;
        ASSERT_EQ(players.GetPlayersCount(), slots) << count;
        for (int i = 0; i < slots; ++i)
        {
            EXPECT_EQ(players.GetProfile(i)->m_Index, i);
            EXPECT_FALSE(players.GetProfile(i)->m_Created);
        }
        EXPECT_EQ(players.GetProfile(slots), nullptr);
        EXPECT_EQ(players.GetProfile(-1), nullptr);
        EXPECT_EQ(players.m_Current, -1);
        CBasePlayer* spare = players.GetCurrentPlayer();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->m_Index, -1);
        EXPECT_TRUE(spare->m_Created);
        EXPECT_EQ(spare->GetName(), L"");
        EXPECT_FALSE(spare->m_Fullscreen); // reset
        EXPECT_EQ(spare->m_SoundVolume, 50.0f);
        EXPECT_EQ(players.m_ProfileKind, slots > 0 ? 35 : 0);
    }
}

TEST(PlayersList, SlotsComeFromTheGamesProfileClass)
{
    struct CGameProfile : CBasePlayer
    {
        int GetKind() override { return 7; }
        void Reset() override
        {
            CBasePlayer::Reset();
            m_Fullscreen = true;
        }
    };
    CPlayersManager players;
    players.SetProfileFactory([] { return std::make_unique<CGameProfile>(); });
    players.Init(2);
    EXPECT_EQ(players.m_ProfileKind, 7);
    EXPECT_NE(dynamic_cast<CGameProfile*>(players.GetProfile(1)), nullptr);
    EXPECT_TRUE(players.GetCurrentPlayer()->m_Fullscreen); // the spare was reset by the game's class
}

TEST(PlayersList, AnAbsurdCountIsCappedWithAnError)
{
    ConsoleCapture console;
    CPlayersManager players;
    players.Init(2000000000);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(players.GetPlayersCount(), 1000);
}

namespace
{
class SaveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tvz_save_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        const char* old = std::getenv("XDG_DATA_HOME");
        m_HadOld = old != nullptr;
        if (old)
            m_Old = old;
        setenv("XDG_DATA_HOME", (m_Root / "share").c_str(), 1);
        App().m_PlayersManager.Init(3);
    }
    void TearDown() override
    {
        if (m_HadOld)
            setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(m_Root);
    }

    CGameApplication& App() { return m_Test.App(); }
    CPlayersManager& Players() { return m_Test.App().m_PlayersManager; }
    std::string ListFile() const
    {
        std::ifstream in(m_Root / "share/Emberfold/Stonewake/players.dat");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_Root;
    std::string m_Old;
    bool m_HadOld = false;
    TestApplication m_Test;
};
} // namespace

TEST_F(SaveFolderTest, SavePathIsBuiltFromTheThreeNames)
{
    Players().SetSavePath("Emberfold", "Stonewake", "");
    EXPECT_EQ(Players().m_SaveFolder, Utf8ToWide((m_Root / "share/Emberfold/Stonewake/").string()));
    EXPECT_EQ(Players().m_ListFilePath, Players().m_SaveFolder + L"players.dat");
    EXPECT_TRUE(fs::is_directory(m_Root / "share/Emberfold/Stonewake"));
    Players().SetSavePath("Emberfold", "Stonewake", "Guild");
    EXPECT_TRUE(fs::is_directory(m_Root / "share/Guild/Emberfold/Stonewake"));
}

TEST_F(SaveFolderTest, SaveFolderThatCannotBeMadeGivesAnError)
{
    std::ofstream(m_Root / "share") << "a file where the folder should be";
    ConsoleCapture console;
    Players().SetSavePath("Emberfold", "Stonewake", "");
    EXPECT_TRUE(console.HasErrors());
    console.Clear();
    Players().SaveAll(); // the write fails with its own error line, nothing more
    EXPECT_TRUE(console.HasErrors());
}

TEST_F(SaveFolderTest, FirstRunWithTheDefaultPlayerMakesProfileZeroCurrent)
{
    App().m_Config.SetBool("use_default_player", true);
    Players().SetSavePath("Emberfold", "Stonewake", "");
    Players().LoadAll();
    EXPECT_EQ(Players().m_Current, 0);
    CBasePlayer* current = Players().GetCurrentPlayer();
    EXPECT_EQ(current, Players().GetProfile(0));
    EXPECT_TRUE(current->m_Created);
    EXPECT_FALSE(Players().GetProfile(1)->m_Created);
    EXPECT_FALSE(fs::exists(m_Root / "share/Emberfold/Stonewake/players.dat")); // nothing written until a save
    Players().SaveAll();
    EXPECT_NE(ListFile().find("<config current_player=\"0\""), std::string::npos) << ListFile();
}

TEST_F(SaveFolderTest, FirstRunWithoutTheDefaultPlayerKeepsTheSpareCurrent)
{
    Players().SetSavePath("Emberfold", "Stonewake", "");
    Players().LoadAll();
    EXPECT_EQ(Players().m_Current, -1);
    EXPECT_EQ(Players().GetCurrentPlayer()->m_Index, -1);
    EXPECT_FALSE(Players().GetProfile(0)->m_Created);
    Players().SaveAll();
    EXPECT_NE(ListFile().find("current_player=\"-1\""), std::string::npos) << ListFile();
}

TEST_F(SaveFolderTest, DefaultPlayerWithNoSlotsLeavesTheSpare)
{
    App().m_Config.SetBool("use_default_player", true);
    Players().Init(0);
    Players().SetSavePath("Emberfold", "Stonewake", "");
    Players().LoadAll();
    EXPECT_EQ(Players().m_Current, -1);
}

TEST_F(SaveFolderTest, LoadingAppliesTheCurrentProfilesWindowMode)
{
    App().m_Config.SetBool("use_default_player", true);
    struct CFullScreenProfile : CBasePlayer
    {
        void Reset() override
        {
            CBasePlayer::Reset();
            m_Fullscreen = true;
        }
    };
    Players().SetProfileFactory([] { return std::make_unique<CFullScreenProfile>(); });
    Players().Init(2);
    Players().SetSavePath("Emberfold", "Stonewake", "");
    EXPECT_FALSE(App().m_Fullscreen);
    Players().LoadAll();
    EXPECT_TRUE(App().m_Fullscreen);
}

TEST_F(SaveFolderTest, ConfigurationFilesOfTheSaveFolderRoundTrip)
{
    Players().SetSavePath("Emberfold", "Stonewake", "");
    CConfig store;
    store.SetInt("launches", 3);
    store.SetBool("rated", true);
    store.SetString("version", "1.0");
    EXPECT_TRUE(Players().SaveConfigFile(store, "ratemyapp_config.cfg"));
    EXPECT_TRUE(fs::exists(m_Root / "share/Emberfold/Stonewake/ratemyapp_config.cfg"));
    const CConfig back = Players().LoadConfigFile("ratemyapp_config.cfg");
    EXPECT_EQ(back.GetInts(), store.GetInts());
    EXPECT_EQ(back.GetBools(), store.GetBools());
    EXPECT_EQ(back.GetStrings(), store.GetStrings());
    EXPECT_TRUE(Players().LoadConfigFile("missing.cfg").IsEmpty());
}
