// The program object on the shipped data with the start scene "game": the player clicks
// through the preloader into level 15, its goals are done by script, the script call Finish
// wins it, and the win window is on the screen with its stars.
#include "EntryPoint.h"
#include "LevelRun.h"
#include "TemporaryHome.h"

#include "core/GameApplication.h"
#include "platform/RenderDevice.h"
#include "play/GameTasks.h"
#include "profiles/RunnerPlayer.h"
#include "render/Render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

TEST(GameLevel, LevelFifteenIsPlayedToItsWinWindow)
{
    const TemporaryHome home("tvz_level");
    ASSERT_FALSE(home.Path().empty());

    TVZ::CGameApplication& app = SetUpGame();
    LevelRun run(app);
    bool sawStartBoard = false;
    size_t tasksAtStart = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    app.SetUpdateHandler([&] {
        run.Turn();
        if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent(); scene && run.GetStage() == LevelRun::STAGE_STARTING && scene->GetTasks())
        {
            tasksAtStart = scene->GetTasks()->GetTasks().size();
            sawStartBoard = scene->GetLayout().FindPart(CSceneDuskhollow::TAG_START_PICTURE) != nullptr;
        }
    });
    // The frame after the stars have landed is read back before it is presented.
    app.SetDrawHandler([&] {
        HandleDraw();
        if (run.GetStage() != LevelRun::STAGE_DONE || !pixels.empty())
            return;
        app.m_Render.Flush(true);
        app.m_Render.GetDevice()->GetOutputSize(width, height);
        pixels.resize(static_cast<size_t>(width) * height * 3);
        if (!app.m_Render.ReadPixels(0, 0, width, height, pixels.data()))
            pixels.resize(1);
        app.m_QuitRequested = true;
    });
    app.Run();
    app.m_PlayersManager.SaveAll();

    ASSERT_EQ(run.GetStage(), LevelRun::STAGE_DONE) << "after " << run.GetTurns() << " turns";
    EXPECT_EQ(tasksAtStart, 2u);
    EXPECT_TRUE(sawStartBoard);
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetLevel(), 15);
    EXPECT_TRUE(scene->IsLevelComplete());
    // A first run's player plays relaxed: every won level has three stars, kept in the profile.
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetLevelStars(15), 3);
    CWinWindow* win = scene->GetWinWindow();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->IsShown());

    // The three stars are gold at their places; the panel around them is the window's blue.
    ASSERT_GT(pixels.size(), 1u) << "nothing was read back";
    const auto at = [&](float x, float y) {
        const SDL_Point pixel = ToWindow(TVZ::Vector(x, y, 0.0f));
        const uint8_t* p = &pixels[(static_cast<size_t>(pixel.y) * width + pixel.x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    for (int i = 0; i < CWinWindow::STARS; ++i)
    {
        const TVZ::Vector place = win->GetPlace(i);
        const std::vector<int> star = at(place.x, place.y + 4.0f);
        EXPECT_GT(star[0], 180) << "star " << i;
        EXPECT_GT(star[1], 130) << "star " << i;
        EXPECT_LT(star[2], 110) << "star " << i;
    }
    const std::vector<int> panel = at(-200.0f, 60.0f);
    EXPECT_LT(panel[0], 80);
    EXPECT_LT(panel[1], 90);
    EXPECT_GT(panel[2], panel[0]);
}
