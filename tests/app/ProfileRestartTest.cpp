// The program object set up as the program's main does, on the shipped data: what the player
// chose and won is in the profile files when the program object starts again.
#include "EntryPoint.h"
#include "Handlers.h"
#include "LevelRun.h"
#include "TemporaryHome.h"

#include "core/GameApplication.h"
#include "profiles/RunnerPlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
constexpr int MAX_TURNS = 200000; // a bound, should the loop never end

void Push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Runs the program object; the update handler's turns also call the step.
void RunProgram(TVZ::CGameApplication& app, const std::function<void(int turn)>& step)
{
    int turns = 0;
    app.SetUpdateHandler([&] {
        HandleUpdate();
        step(++turns);
        if (turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    app.Run();
    app.m_PlayersManager.SaveAll(); // as the program's main does after its loop
}
} // namespace

TEST(ProgramRestart, TheFullScreenChoiceAndTheProgressAreThereAtTheNextStart)
{
    const TemporaryHome home("tvz_restart");
    ASSERT_FALSE(home.Path().empty());

    // First run: the shipped configuration gives a first run a player, who plays in full
    // screen; Alt+Enter through the window's event path chooses the window; level 15 is played
    // and won through the script call Finish (and two results are stored as the map would), and
    // the window is closed.
    {
        TVZ::CGameApplication& app = SetUpGame();
        LevelRun level(app);
        bool fullscreenAtStart = false;
        bool quitting = false;
        app.SetUpdateHandler([&] {
            level.Turn();
            const int turn = level.GetTurns();
            if (turn == 1)
                fullscreenAtStart = app.m_Fullscreen;
            if (turn == 3)
            {
                Push(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
                Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
                Push(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
                Push(SDL_KEYUP, SDL_SCANCODE_LALT);
            }
            if (turn == 20)
            {
                CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
                ASSERT_NE(player, nullptr);
                player->SetLevelStars(2, 3);
                player->SetLevelStars(1, 1);
            }
            if (level.GetStage() >= LevelRun::STAGE_WON && !quitting)
            {
                Push(SDL_QUIT);
                quitting = true;
            }
        });
        app.Run();
        app.m_PlayersManager.SaveAll(); // as the program's main does after its loop
        EXPECT_GE(level.GetStage(), LevelRun::STAGE_WON) << "after " << level.GetTurns() << " turns";
        EXPECT_TRUE(fullscreenAtStart);
        EXPECT_FALSE(app.m_Fullscreen);
        EXPECT_EQ(app.m_PlayersManager.m_Current, 0);
    }

    // Second run: the same folder, read by a new program object.
    {
        TVZ::CGameApplication& app = SetUpGame();
        bool fullscreenAtStart = true;
        RunProgram(app, [&](int turn) {
            if (turn == 1)
                fullscreenAtStart = app.m_Fullscreen;
            if (turn == 3)
                Push(SDL_QUIT);
        });
        EXPECT_FALSE(fullscreenAtStart);
        EXPECT_EQ(app.m_PlayersManager.m_Current, 0);
        CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->m_Fullscreen);
        EXPECT_FALSE(player->m_Corrupted);
        EXPECT_EQ(player->GetName(), L"Player");
        EXPECT_EQ(player->GetLevelStars(2), 3);
        EXPECT_EQ(player->GetLevelStars(1), 1);
        EXPECT_EQ(player->GetLevelStars(3), -1);
        EXPECT_EQ(player->GetLevelStars(15), 3); // the level won in the first run
        EXPECT_EQ(player->GetLastOpenedLevel(), 2);
    }
}
