#pragma once

// A player walking through the program with clicks and keys through the window's event path:
// the program object as the program's main sets it up, on the shipped data and a fixed time
// step; each step waits until what it waits for is on the screen and has settled, then acts.
#include "EntryPoint.h"
#include "Handlers.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "frontend/scenes/ScenePreloader.h"
#include "frontend/scenes/SceneSplash.h"
#include "frontend/scenes/SceneTitle.h"
#include "managers/ScenesManager.h"
#include "platform/TimeManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "ui/WindowWidget.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace click_walk
{
using TVZ::tarvel::ui::CBaseWidget;

constexpr int STEP_MS = 20;
// Ten minutes of game time: far more than the whole way needs.
constexpr int MAX_TURNS = 30000;
// Turns given to a window's opening or a curtain before the player clicks.
constexpr int SETTLE_TURNS = 20;

inline CBaseWidget* CurrentScene()
{
    return TVZ::tarvel::managers::CScenesManager::GetInstance().GetCurrentScene();
}

template <class T>
T* SceneAs()
{
    return dynamic_cast<T*>(CurrentScene());
}

// A click on a widget's middle.
inline void ClickOn(const CBaseWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    Click(widget->GetWorldTransform().position);
}

inline void PressKey(SDL_Scancode key)
{
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = key;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
}

// A character typed as the window system delivers it: the key's press, the text it types, the
// release; a capital letter with Shift held around it. Letters only (the name fields take no
// space).
inline void TypeCharacter(char c)
{
    const bool capital = c >= 'A' && c <= 'Z';
    const char lower = capital ? static_cast<char>(c - 'A' + 'a') : c;
    ASSERT_TRUE(lower >= 'a' && lower <= 'z') << "not a letter: " << c;
    const auto key = [](Uint32 type, SDL_Scancode code, Uint16 mod) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    };
    const SDL_Scancode letter = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
    const Uint16 mod = capital ? KMOD_LSHIFT : KMOD_NONE;
    if (capital)
        key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, mod);
    key(SDL_KEYDOWN, letter, mod);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = c;
    SDL_PushEvent(&text);
    key(SDL_KEYUP, letter, mod);
    if (capital)
        key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_NONE);
}

inline bool Shown(const TVZ::tarvel::ui::CWindowWidget* window)
{
    return window && window->IsShown();
}

// What the window's close button sends: the game ends.
inline void PushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// A player going through the game, step by step: each step waits until what it waits for is on
// the screen and has settled, then acts.
class CWalk
{
public:
    struct SStep
    {
        const char* what;
        std::function<bool()> ready; // what the step waits for
        std::function<void()> act;   // what the player then does
    };

    explicit CWalk(std::vector<SStep> steps) : m_Steps(std::move(steps)) {}

    // One turn before the program's update.
    void Turn()
    {
        if (Done())
            return;
        const SStep& step = m_Steps[m_Next];
        if (!step.ready())
        {
            m_Settled = 0;
            return;
        }
        if (++m_Settled < SETTLE_TURNS)
            return;
        std::printf("step %zu: %s\n", m_Next, step.what);
        if (step.act)
            step.act();
        m_Settled = 0;
        ++m_Next;
    }

    bool Done() const { return m_Next >= m_Steps.size(); }
    const char* Waiting() const { return Done() ? "nothing" : m_Steps[m_Next].what; }

private:
    std::vector<SStep> m_Steps;
    size_t m_Next = 0;
    int m_Settled = 0;
};

// The program object on a fixed clock, walked through; gives its exit code.
// With a start scene named, the program opens on it ("game": the game scene, no front end);
// afterDraw runs after each frame is drawn, before it is shown (to read back what it shows).
inline int Walk(CWalk& walk, const std::function<void()>& everyTurn = nullptr, const char* startScene = nullptr,
                const std::function<void()>& afterDraw = nullptr)
{
    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpGame();
    if (startScene)
        app.m_Config.SetString("start_scene", startScene);
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    int turns = 0;
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        walk.Turn();
        if (everyTurn)
            everyTurn();
        HandleUpdate();
        if (++turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    if (afterDraw)
    {
        app.SetDrawHandler([&] {
            HandleDraw();
            afterDraw();
        });
    }
    const int code = RunGame(app);
    std::printf("ran %d turns\n", turns);
    EXPECT_LE(turns, MAX_TURNS) << "waiting for: " << walk.Waiting();
    return code;
}

inline CSceneDuskhollow* Level(int level)
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    return scene && CurrentScene() == scene && scene->GetLevel() == level ? scene : nullptr;
}

// The steps of a level's start: its preloader's prompt, then the first click on the level.
inline void AddLevelStart(std::vector<CWalk::SStep>& steps, int level)
{
    steps.push_back({"the level preloader's prompt",
                     [level] {
                         CSceneDuskhollow* scene = Level(level);
                         return scene && scene->GetPreloader() && scene->GetPreloader()->IsReady();
                     },
                     [] { Click(TVZ::Vector()); }});
    steps.push_back({"the start board",
                     [level] {
                         CSceneDuskhollow* scene = Level(level);
                         CBaseWidget* board = scene ? scene->GetLayout().GetStartOverlay() : nullptr;
                         return scene && !scene->GetPreloader() && board && board->IsVisible();
                     },
                     [] { Click(TVZ::Vector()); }});
    steps.push_back({"the level's clock runs", [level] { return Level(level) && !Level(level)->IsPaused(); }, nullptr});
}

inline CBaseWidget* Part(CBaseWidget* window, int tag)
{
    return window ? window->GetChildByTag(tag, true) : nullptr;
}

inline void SkipSplashAndLoading(std::vector<CWalk::SStep>& steps)
{
    // Every release ends a fade or a wait: three of them a logo.
    steps.push_back({"the splash", [] { return SceneAs<CSceneSplash>() != nullptr; }, nullptr});
    for (int release = 0; release < 7; ++release)
        steps.push_back({"a release on the splash", [] { return true; }, [] {
                             if (SceneAs<CSceneSplash>())
                                 Click(TVZ::Vector());
                         }});
    steps.push_back({"the loading screen", [] { return SceneAs<CScenePreloader>() != nullptr; }, nullptr});
    steps.push_back({"the title", [] { return SceneAs<CSceneTitle>() != nullptr; }, nullptr});
}
} // namespace click_walk
