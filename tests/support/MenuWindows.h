#pragma once

// The menu windows on the shipped layouts and texts: a game world with a display that records
// its calls, a host widget under the scenes' root that the windows are shown in, and players
// made by name in the test's own save folder.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "core/PlayersManager.h"
#include "core/StringUtils.h"
#include "level/GameDisplay.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "windows/ConfirmWindow.h"
#include "windows/GameWindow.h"
#include "windows/KeptWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

// The window calls, written down as "full screen on|off", "own cursor" and "arrow cursor".
class RecordingDisplay : public IGameDisplay
{
public:
    bool IsFullscreen() override { return fullscreen; }
    void SetFullscreen(bool on) override
    {
        fullscreen = on;
        calls.push_back(on ? "full screen on" : "full screen off");
    }
    void UseOwnCursor(bool own) override { calls.push_back(own ? "own cursor" : "arrow cursor"); }
    TVZ::Vector GetScreenSize() override { return screen; }

    bool fullscreen = false;
    TVZ::Vector screen{1366.0f, 768.0f};
    std::vector<std::string> calls;
};

class MenuWindows : public ::testing::Test
{
protected:
    static constexpr int KEY_ESCAPE = 27;

    MenuWindows()
    {
        world.LoadTexts();
        CGameServices::SetDisplay(&display);
        TVZ::tarvel::managers::CScenesManager& scenes = TVZ::tarvel::managers::CScenesManager::GetInstance();
        scenes.Init();
        host = TVZ::tarvel::Create<TVZ::tarvel::ui::CBaseWidget>();
        scenes.GetRoot()->AddChild(host);
        scenes.GetRoot()->UpdateChildList();
    }
    ~MenuWindows() override
    {
        GameWorld::ForgetKeptWindows();
        host->Destroy();
        GameWorld::Purge();
        CGameServices::SetDisplay(nullptr);
    }

    TVZ::CPlayersManager& Players() { return world.App().m_PlayersManager; }
    // The profile slots anew, with players of these names in the first ones; the last one added
    // is current.
    void MakePlayers(int slots, std::initializer_list<const wchar_t*> names)
    {
        TVZ::CPlayersManager& players = Players();
        players.Init(slots);
        for (const wchar_t* name : names)
            players.AddPlayer(name);
    }
    CRunnerPlayer* Profile(int slot) { return dynamic_cast<CRunnerPlayer*>(Players().GetProfile(slot)); }
    // A file of the save folder ("" when there is none); a profile file is unscrambled.
    std::string SavedFile(const std::string& name)
    {
        const std::filesystem::path path = TVZ::WideToUtf8(Players().m_SaveFolder) + name;
        std::ifstream in(path, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return name.rfind("player_", 0) == 0 ? TVZ::CPlayersManager::DecodeProfile(stored) : stored;
    }
    void RemoveSavedFile(const std::string& name)
    {
        std::error_code ignored;
        std::filesystem::remove(TVZ::WideToUtf8(Players().m_SaveFolder) + name, ignored);
    }

    // Puts a window under a parent (the host when none is named) and shows it to its end.
    void Open(CGameWindow& window, TVZ::tarvel::ui::CBaseWidget* parent = nullptr)
    {
        CGameWindow::MoveUnder(&window, parent ? parent : host);
        window.Show();
        world.Frames(0.3f);
    }
    // A normal click on a button of a window: the handler as the button calls it (a click on
    // the disabled look first, which must do nothing).
    static void Click(TVZ::tarvel::ui::CBaseWidget& window, int tag)
    {
        using namespace TVZ::tarvel::ui;
        auto* button = dynamic_cast<CButtonWidget*>(window.GetChildByTag(tag, true));
        ASSERT_NE(button, nullptr) << tag;
        ASSERT_TRUE(button->m_ClickHandler) << tag;
        button->m_ClickHandler(button, ButtonEvent_ClickedDisabled);
        button->m_ClickHandler(button, ButtonEvent_Clicked);
    }
    // The text of a window's text widget of a tag ("?" when there is none).
    static std::wstring TextOf(const TVZ::tarvel::ui::CBaseWidget& window, int tag)
    {
        auto* text = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(window.GetChildByTag(tag, true));
        return text ? text->GetText() : L"?";
    }
    // The title of the message box while it is shown ("" when it is not).
    static std::wstring ShownMessage()
    {
        const CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
        return box && box->IsShown() ? TextOf(*box, CConfirmWindow::TAG_TITLE) : L"";
    }
    int Played(const std::string& sound) const
    {
        return static_cast<int>(std::count(world.sounds.begin(), world.sounds.end(), sound));
    }
    // The sound manager's volume calls ("volume <group> <value>").
    std::vector<std::string> VolumeCalls() const
    {
        std::vector<std::string> volumes;
        for (const std::string& call : world.soundCalls.calls)
            if (call.rfind("volume ", 0) == 0)
                volumes.push_back(call);
        return volumes;
    }

    GameWorld world;
    RecordingDisplay display;
    TVZ::tarvel::ui::CBaseWidget* host = nullptr;
};
