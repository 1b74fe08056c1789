/*
 * Creates the game's sounds, windows and shared objects on a second thread while the main thread
 * moves a progress bar. The thread raises a target fraction, and Update lets the shown value
 * follow it. Once the shown value is full, a queue closes the curtain and Finish changes the
 * scene. Work that needs the main mutex takes it step by step, and every wait of the thread can be
 * cut short by the stop flag. The thread has to be joined before it is started again or the object
 * goes.
 */
#include "frontend/scenes/ScenePreloader.h"

#include "core/BasePlayer.h"
#include "core/Console.h"
#include "core/MainMutex.h"
#include "core/PlayersManager.h"
#include "core/StringUtils.h"
#include "frontend/windows/AddPlayerWindow.h"
#include "frontend/windows/ExtraWindow.h"
#include "frontend/windows/GameModeWindow.h"
#include "frontend/windows/PlayersWindow.h"
#include "frontend/windows/TrophyListWindow.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/BalanceConfig.h"
#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "level/ObjectsConfig.h"
#include "managers/ScenesManager.h"
#include "objects/decor/DecorFactory.h"
#include "persons/PersonsPool.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "windows/ConfirmWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/TrophyWindow.h"

#include <chrono>
#include <string>

using namespace TVZ::tarvel;
using ui::ReturnCodes;

namespace
{
// With a curtain, the full bar is followed by 0.5 + 0.3 + 0.1 = 0.9 seconds before Finish; without
// one, by 0.6.
constexpr float CLOSE_DELAY = 0.5f;
constexpr float CURTAIN_FADE = 0.3f;
constexpr float FINISH_DELAY = 0.1f;
// Shown once the bar is full: the closing runs once.
constexpr float CLOSING = 999.0f;

// The preloader whose thread runs (the program's end stops it); main thread only.
CScenePreloader* g_Loading = nullptr;

// The window is created for its effect alone: the returned pointer is dropped, and a later
// GetOrCreate finds the kept window.
template <class T>
std::function<void()> KeepWindow()
{
    return [] { CKeptWindow<T>::GetOrCreate(); };
}
} // namespace

CScenePreloader::~CScenePreloader()
{
    // The thread uses this object, and destroying a std::thread that is still joinable would end
    // the program.
    JoinLoader();
}

std::vector<CScenePreloader::SStep> CScenePreloader::GetSteps()
{
    // The fractions must not fall from one step to the next. Two steps may share one, as at 0.85,
    // and then the bar does not move for the second.
    return {
        {0.20f, KeepWindow<CAddPlayerWindow>()},
        {0.25f, KeepWindow<CGameModeWindow>()},
        {0.30f, [] { CPersonsPool::GetInstance(); }},
        {0.50f, KeepWindow<CPlayersWindow>()},
        {0.55f, [] { CTrophyListWindow::GetInstance(); }},
        {0.65f, KeepWindow<CConfirmWindow>()},
        {0.75f, KeepWindow<CCreditsWindow>()},
        {0.85f, KeepWindow<COptionsWindow>()},
        {0.85f, KeepWindow<CTrophyWindow>()},
        {0.90f, [] { CObjectsConfig::GetInstance(); }},
        {0.92f, KeepWindow<CExtraWindow>()},
        {0.95f, [] { CBalanceConfig::GetInstance(); }},
        {0.96f, KeepWindow<CPauseWindow>()},
        {0.98f, KeepWindow<CWinWindow>()},
    };
}

void CScenePreloader::Init()
{
    // Any earlier thread is joined first: it could still write the target, and assigning to a
    // joinable std::thread ends the program.
    JoinLoader();
    RemoveAllChildren();
    LoadFromFile(LAYOUT);
    m_Bar.Reset(dynamic_cast<ui::CSliderWidget*>(GetChildByTag(TAG_BAR, true)));
    m_Label.Reset(dynamic_cast<ui::CTextWidget*>(GetChildByTag(TAG_LABEL, true)));
    if (!m_Bar)
        TVZ::PrintError("Preloader, the bar (tag %d) can't find in %s", TAG_BAR, LAYOUT);
    if (!m_Label)
        TVZ::PrintError("Preloader, the percentage (tag %d) can't find in %s", TAG_LABEL, LAYOUT);
    m_Shown = 0.0f;
    SetTarget(0.0f);
    StartLoading();
}

void CScenePreloader::StartLoading()
{
    {
        std::lock_guard<std::mutex> lock(m_StopMutex);
        // An earlier JoinLoader leaves the flag set, and a new thread would stop at its first
        // sleep if it were not cleared.
        m_Stopping = false;
    }
    g_Loading = this;
    m_Loader = std::thread([this] { LoadingThread(); });
}

void CScenePreloader::StopLoading()
{
    if (g_Loading)
        g_Loading->JoinLoader();
}

bool CScenePreloader::IsAnyLoading()
{
    return g_Loading && g_Loading->IsLoading();
}

void CScenePreloader::JoinLoader()
{
    // Another preloader may have registered itself since, so the pointer is cleared only when it
    // is this one.
    if (g_Loading == this)
        g_Loading = nullptr;
    if (!m_Loader.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_StopMutex);
        // The flag changes under the mutex, so the thread cannot miss the signal between testing
        // the flag and going to sleep.
        m_Stopping = true;
    }
    m_StopSignal.notify_all();
    m_Loader.join();
}

bool CScenePreloader::IsStopping()
{
    std::lock_guard<std::mutex> lock(m_StopMutex);
    return m_Stopping;
}

bool CScenePreloader::SleepFor(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_StopMutex);
    // True means that the full time has passed, false that a stop was asked for. If the flag is
    // already set, the wait returns at once.
    return !m_StopSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_Stopping; });
}

bool CScenePreloader::LockMain(std::unique_lock<std::recursive_mutex>& lock)
{
    // The main thread may hold the mutex while it waits for this thread to stop.
    while (!lock.try_lock())
    {
        // A plain lock here could leave both threads waiting for each other; trying once a
        // millisecond lets the stop flag break the wait.
        if (!SleepFor(1))
            return false;
    }
    return true;
}

void CScenePreloader::LoadingThread()
{
    if (!SleepFor(FIRST_SLEEP_MS))
        return;
    IGameSounds* sounds = CGameServices::GetSounds();
    {
        std::unique_lock<std::recursive_mutex> lock(g_MainMutex, std::defer_lock);
        if (!LockMain(lock))
            return;
        if (sounds)
            sounds->LoadSounds(IGameSounds::GAME_LIST);
    }
    CDecorFactory::GetInstance();
    // Now that the sounds exist, every group takes the player's volume.
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    if (const TVZ::CBasePlayer* player = players ? players->GetCurrentPlayer() : nullptr; player && sounds)
    {
        // The player's volumes are percentages: 50 becomes 0.5. Ambience follows the sound volume.
        sounds->SetGroupVolume(player->m_MusicVolume / 100.0f, "music");
        sounds->SetGroupVolume(player->m_SoundVolume / 100.0f, "sounds");
        sounds->SetGroupVolume(player->m_SoundVolume / 100.0f, "ambience");
    }
    for (const SStep& step : GetSteps())
    {
        // The target is raised before the step is made, so the bar moves towards 0.20 while the
        // first window is still being built.
        SetTarget(step.fraction);
        {
            std::unique_lock<std::recursive_mutex> lock(g_MainMutex, std::defer_lock);
            if (!LockMain(lock))
                return;
            step.make();
        }
        // The mutex is free during this sleep, which gives the main thread a turn between two
        // steps.
        if (!SleepFor(STEP_SLEEP_MS))
            return;
    }
    SetTarget(1.0f);
}

ReturnCodes CScenePreloader::Update(float dt)
{
    CBaseWidget::Update(dt);
    const float target = GetTarget();
    if (m_Shown < target)
        m_Shown = std::min(m_Shown + dt, target);
    if (m_Shown <= 1.0f)
    {
        if (ui::CSliderWidget* bar = m_Bar.Get())
            bar->SetPercent(m_Shown, false);
        if (ui::CTextWidget* label = m_Label.Get())
        {
            // The fraction is cut, not rounded: 0.559 shows as 55%.
            const int percent = static_cast<int>(m_Shown * 100.0f);
            label->SetText(TVZ::Utf8ToWide(std::to_string(percent) + "%"));
        }
    }
    // The exact comparison holds because std::min returns the target itself, and the thread's last
    // target is exactly 1.0.
    if (m_Shown == 1.0f)
    {
        m_Shown = CLOSING;
        auto* queue = Create<helpers::CActionQueue>();
        queue->AddAction(new helpers::CSleepAction(CLOSE_DELAY));
        if (CBaseWidget* curtain = GetChildByTag(TAG_CURTAIN, false))
            queue->AddAction(new helpers::CShowAction(CURTAIN_FADE, curtain, helpers::EasingType_Linear, -1.0f));
        else
            TVZ::PrintError("Preloader, the curtain (tag %d) can't find in %s", TAG_CURTAIN, LAYOUT);
        queue->AddAction(new helpers::CSleepAction(FINISH_DELAY));
        queue->AddAction(new helpers::CCallbackAction([this] { Finish(); }, GetLifeToken()));
        AddChild(queue);
    }
    return ui::RC_CONTINUE;
}

void CScenePreloader::Finish()
{
    // The thread's last act was the full bar: it has ended or is about to.
    if (m_Loader.joinable())
        m_Loader.join();
    if (g_Loading == this)
        g_Loading = nullptr;
    // The scene changes after the join, when the thread no longer uses this object.
    CGameServices::GetScenes().ChangeScene(CGameServices::GetConfigString("after_preloader_scene", ""));
}
