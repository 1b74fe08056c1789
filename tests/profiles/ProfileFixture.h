#pragma once

// The profiles on a small world of their own: a data folder with a trophy file, the trophy
// notice's layout and the texts; a save folder; three player slots of the game's profile class.

#include "ConsoleCapture.h"
#include "ImageFiles.h"
#include "RecordingSounds.h"
#include "TestApplication.h"

#include "core/FileSystem.h"
#include "core/StringUtils.h"
#include "level/FindNotices.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "profiles/RegisterProfiles.h"
#include "profiles/RunnerPlayer.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"
#include "windows/RegisterWindows.h"
#include "windows/TrophyWindow.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace profiles_test
{
namespace fs = std::filesystem;

// Ids that sort differently as bytes and as numbers, and one with a hexadecimal need.
inline const char* const TROPHIES = R"(<trophies>
  <trophy id="trophy_9" need="3" gv="false"/>
  <trophy id="trophy_10" need="0x2" gv="true"/>
  <trophy id="trophy_19" need="2"/>
  <trophy id="trophy_20" need="3"/>
  <trophy id="trophy_22" need="1"/>
  <trophy id="trophy_29" need="2"/>
  <trophy id="trophy_30" need="4"/>
</trophies>)";

inline const char* const NOTICE_LAYOUT = R"(<trophy is_modal="true" width="400" height="300">
  <object type="image" name="picture" tag="200"/>
  <object type="text" name="title" tag="400"/>
  <object type="text" name="description" tag="401"/>
  <object type="button" name="close" tag="100" texture="images/button/"/>
</trophy>)";

inline const char* const TEXTS = R"(<strings_file>
  <languages><language name="en"/></languages>
  <strings>
    <s key="common_default_player_name" en="Wanderer"/>
    <s key="trophy_9_title" en="Nine"/>
    <s key="trophy_9_description" en="The ninth trophy"/>
    <s key="trophy_10_title" en="Ten"/>
    <s key="trophy_10_description" en="The tenth trophy"/>
    <s key="trophy_29_title" en="All"/>
    <s key="dialog_new_trophy_cat_title" en="A cat"/>
    <s key="dialog_new_trophy_cat_text" en="%s of %v cats; %s"/>
    <s key="dialog_new_trophy_princess_title" en="A picture"/>
    <s key="dialog_new_trophy_princess_text" en="Pictures: %s/%v"/>
  </strings>
</strings_file>)";

// The front end's notices as a test sees them.
class CRecordedNotices : public IFindNotices
{
public:
    void ShowSticker(const std::string& id, int found, int total) override
    {
        shown.push_back("sticker " + id + " " + std::to_string(found) + "/" + std::to_string(total));
    }
    void ShowCollection(int found, int total) override
    {
        shown.push_back("collection " + std::to_string(found) + "/" + std::to_string(total));
    }
    void ShowMessage(const std::wstring& title, const std::wstring& text) override
    {
        shown.push_back("message " + TVZ::WideToUtf8(title) + ": " + TVZ::WideToUtf8(text));
    }
    std::vector<std::string> shown;
};

class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tvz_profiles_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fs::create_directories(m_Root / "saves");
        WriteData("xml/config/trophies.xml", TROPHIES);
        WriteData("xml/screens/common/trophy.xml", NOTICE_LAYOUT);
        const std::vector<uint8_t> pixel = ImageFiles::Png(1, 1, 6, 8, {255, 255, 255, 255});
        const std::string png(pixel.begin(), pixel.end());
        for (const char* state : {"normal", "over", "clicked"})
            WriteData(std::string("images/button/") + state + ".png", png);
        for (const char* id : {"trophy_9", "trophy_10", "trophy_19", "trophy_20", "trophy_22", "trophy_29", "trophy_30"})
            WriteData(std::string("images/hud/trophies/") + id + ".png", png);
        static_cast<TVZ::CFileSystem*>(App().m_FileSystem)->SetDataFolder(TVZ::Utf8ToWide((m_Root / "data").string() + "/"));
        pugi::xml_document texts;
        texts.load_string(TEXTS);
        App().m_Strings.LoadStringsXml(texts);
        App().m_Strings.SetLanguage("en");
        Config().SetInt("levels_count", 3);
        Config().SetInt("levels_count_gv", 2);
        Config().SetBool("gv", true);
        m_Sounds.clear();
        m_Notices.shown.clear();
        TVZ::tarvel::ui::CWidgetServices::SetSoundPlayer([this](const std::string& name) { m_Sounds.push_back(name); });
        m_SoundCalls.KnowList(IGameSounds::GAME_LIST);
        m_SoundCalls.CheckNames();
        CGameServices::SetSounds(&m_SoundCalls);
        CGameServices::SetFindNotices(&m_Notices);
        RegisterWindows();
        TVZ::tarvel::managers::CScenesManager::GetInstance().Init();
        MakePlayers(3);
    }
    void TearDown() override
    {
        if (CTrophyWindow* notice = CKeptWindow<CTrophyWindow>::Get())
        {
            if (notice->GetParent())
                notice->GetParent()->RemoveChild(notice);
            notice->SetPersistent(false);
            notice->Destroy();
            CKeptWindow<CTrophyWindow>::Set(nullptr);
        }
        TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
        CGameServices::SetFindNotices(nullptr);
        TVZ::tarvel::ui::CWidgetServices::Reset();
        CGameServices::SetSounds(nullptr);
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    TVZ::CGameApplication& App() { return m_Test.App(); }
    TVZ::CConfig& Config() { return App().m_Config; }
    TVZ::CPlayersManager& Players() { return App().m_PlayersManager; }

    // Fresh slots of the game's profile class on the save folder (the configuration as it is now).
    void MakePlayers(int count)
    {
        RegisterProfiles(Players());
        Players().Init(count);
        Players().m_SaveFolder = TVZ::Utf8ToWide((m_Root / "saves").string() + "/");
        Players().m_ListFilePath = Players().m_SaveFolder + L"players.dat";
    }
    // A new current player (reset: the trophies of the file), saved.
    CRunnerPlayer& AddPlayer(const std::wstring& name = L"Alda")
    {
        Players().AddPlayer(name);
        return *CRunnerPlayer::GetCurrent();
    }
    CRunnerPlayer* Profile(int slot) { return dynamic_cast<CRunnerPlayer*>(Players().GetProfile(slot)); }

    void WriteData(const std::string& relative, const std::string& content)
    {
        const fs::path path = m_Root / "data" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        App().m_ResourceManager.UnloadUnused(); // a changed file is read anew
    }
    fs::path SaveFile(const std::string& name) const { return m_Root / "saves" / name; }
    // The document of a slot's profile file, unscrambled ("" when there is none).
    std::string SavedDocument(int slot) const
    {
        std::ifstream in(SaveFile("player_" + std::to_string(slot) + ".dat"), std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return TVZ::CPlayersManager::DecodeProfile(stored);
    }
    // A profile's document as the profile files hold it.
    static std::string DocumentOf(CRunnerPlayer& profile)
    {
        pugi::xml_document document;
        profile.Save(document);
        std::ostringstream text;
        document.save(text);
        return text.str();
    }
    // How many console lines hold the text.
    static int LinesWith(const ConsoleCapture& console, const std::string& part)
    {
        int count = 0;
        for (const std::string& line : console.Lines())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    // The root widget the notices are presented on.
    static TVZ::tarvel::ui::CBaseWidget* Root() { return TVZ::tarvel::managers::CScenesManager::GetInstance().GetRoot(); }
    // Frames of the widget tree, as the program runs them: the update, then the child lists.
    static void Play(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
        {
            Root()->Update(0.05f);
            Root()->UpdateChildList();
        }
    }

    TestApplication m_Test;
    fs::path m_Root;
    // The sounds played by name: the windows' and the game's.
    std::vector<std::string> m_Sounds;
    RecordingSounds m_SoundCalls{&m_Sounds, nullptr};
    CRecordedNotices m_Notices;
};
} // namespace profiles_test
