#pragma once

// A shipped level visited by the program object as the program's main sets it up, on a fixed
// time step, with the player's clicks and pointer moves sent through the window's event path:
// the preloader's prompt is clicked, the level's tutorial is skipped through its question, the
// test's steps run while the start board shows, the board is clicked, the level's dialogue is
// clicked through, and the test's steps run while the level plays. A step is called before each
// frame's update until it says it is done, and may read back the frame drawn after it.
#include "FixedStepGame.h"
#include "Handlers.h"
#include "LevelClicks.h"
#include "LevelGuides.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "platform/OperatingSystem.h"
#include "platform/RenderDevice.h"
#include "render/Render.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class LevelVisit
{
public:
    static constexpr int STEP_MS = 20;
    // Ten minutes of game time: far more than any visit needs.
    static constexpr int MAX_TURNS = 30000;

    struct SStep
    {
        // Before the frame's update, with the turns spent in the step so far (0 first); true
        // once the step is done.
        std::function<bool(CSceneDuskhollow&, int turn)> turn;
        // After the frame is drawn, before it is shown (may be empty).
        std::function<void(CSceneDuskhollow&)> drawn;
    };

    LevelVisit(int level, bool gv) : m_Level(level), m_GV(gv) {}

    // Steps while the start board shows, then while the level plays.
    void WhileBoardShows(SStep step) { m_Board.push_back(std::move(step)); }
    void WhilePlaying(SStep step) { m_Playing.push_back(std::move(step)); }

    // Runs the program until every step is done (or the turns run out); false when not.
    bool Run()
    {
        const TemporaryHome home("tvz_visit");
        EXPECT_FALSE(home.Path().empty());
        int64_t now = 100000;
        TVZ::CGameApplication& app = SetUpFixedStepGame(now);
        // A screen larger than the program's window: the first turn leaves full screen (where a
        // new player starts), and the window takes its own size, 1366 x 768, which shows the
        // whole width of a level.
        if (auto* os = dynamic_cast<TVZ::COperatingSystem*>(app.m_OperatingSystem))
            os->m_ScreenQuery = [] { return TVZ::SScreenInfo{1920, 1080}; };
        if (m_GV)
            app.m_Config.SetBool("gv", true);
        bool going = true;
        app.SetUpdateHandler([&] {
            now += STEP_MS;
            ++m_Turns;
            if (going)
                going = Turn();
            HandleUpdate();
            if (!going || m_Turns > MAX_TURNS)
                app.m_QuitRequested = true;
        });
        app.SetDrawHandler([&] {
            HandleDraw();
            if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent(); m_Drawn && scene)
                m_Drawn(*scene);
            m_Drawn = nullptr;
        });
        app.Run();
        return !going;
    }

    int GetTurns() const { return m_Turns; }

    // The frame drawn so far, read back (RGB, rows top first).
    struct SFrame
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb;
        const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
        bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    };
    static SFrame ReadFrame()
    {
        TVZ::CRender& render = g_Application->m_Render;
        render.Flush(true);
        SFrame frame;
        render.GetDevice()->GetOutputSize(frame.width, frame.height);
        frame.rgb.resize(static_cast<size_t>(std::max(frame.width, 0)) * std::max(frame.height, 0) * 3);
        if (frame.rgb.empty() || !render.ReadPixels(0, 0, frame.width, frame.height, frame.rgb.data()))
            return SFrame{};
        return frame;
    }

private:
    bool Turn()
    {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene)
            return true;
        if (m_Turns == 1)
        {
            g_Application->SetFullscreen(false); // the window's own size
            scene->StartLevel(m_Level, m_GV);
        }
        ++m_Wait;
        switch (m_Stage)
        {
        case 0: // the preloader's prompt
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
                Next([] { Click(TVZ::Vector()); });
            return true;
        case 1: // the start board, once the preloader has gone and the board shows
            if (!scene->GetPreloader() && scene->GetLayout().GetStartOverlay() && scene->GetLayout().GetStartOverlay()->IsVisible() && m_Wait > 10 &&
                level_guides::SkipTutorial(*scene, m_Wait))
                return RunSteps(*scene, m_Board, [&] { Next([] { Click(TVZ::Vector()); }); });
            return true;
        case 2: // the board's click starts the level
            if (scene->IsPaused() && m_Wait > 50)
            {
                m_Stage = 1; // the board did not take the click yet: again
                m_Wait = 0;
            }
            else if (!scene->IsPaused())
            {
                Next(nullptr);
            }
            return true;
        case 3:
            if (!level_guides::ClickThroughDialog(*scene, m_Wait))
                return true;
            if (m_Notices.Turn())
                return true; // a find's notice is closed before the steps go on
            return RunSteps(*scene, m_Playing, [&] { Next(nullptr); });
        default:
            return false;
        }
    }

    // One turn of the current step of a list; when the list is done, `done` runs.
    bool RunSteps(CSceneDuskhollow& scene, std::vector<SStep>& steps, const std::function<void()>& done)
    {
        while (m_Step < steps.size())
        {
            SStep& step = steps[m_Step];
            if (!step.turn(scene, m_StepTurn++))
            {
                m_Drawn = step.drawn;
                return true;
            }
            ++m_Step;
            m_StepTurn = 0;
        }
        m_Step = 0;
        done();
        return true;
    }

    void Next(const std::function<void()>& act)
    {
        if (act)
            act();
        ++m_Stage;
        m_Wait = 0;
    }

    int m_Level;
    bool m_GV;
    int m_Turns = 0;
    CNoticeCloser m_Notices;
    int m_Stage = 0;
    int m_Wait = 0;
    size_t m_Step = 0;
    int m_StepTurn = 0;
    std::vector<SStep> m_Board;
    std::vector<SStep> m_Playing;
    std::function<void(CSceneDuskhollow&)> m_Drawn;
};
