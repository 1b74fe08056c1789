// The shipped level 1's tutorial and level 3's dialogue with the mouse alone: the program object
// as the program's main sets it up, on a fixed time step, with clicks sent through the window's
// event path. Level 1 welcomes the player, points its arrow at the first food basket and the
// first wood pile (a click elsewhere is swallowed), stops the level on its goals step until a
// click, and the level is then played to its win. Level 3 opens with a conversation that the
// player clicks through. What is drawn is read back (TVZ_TEST_SHOTS keeps the frames).
#include "ChildTest.h"
#include "FixedStepGame.h"
#include "FrameReadback.h"
#include "Handlers.h"
#include "LevelClicks.h"
#include "StagedPlayer.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "objects/BasePathObject.h"
#include "persons/FieldPersons.h"
#include "persons/Worker.h"
#include "persons/orders/GameActionManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/api/GameLuaHelper.h"
#include "play/windows/DialogWindow.h"
#include "play/windows/TutorialArrow.h"
#include "play/windows/TutorialWindow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/TextWidget.h"
#include "windows/KeptWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
constexpr int MAX_TURNS = 12000;

// Gold points (the arrow) among the colours.
int CountGold(const std::vector<SRgb>& colours)
{
    int gold = 0;
    for (const SRgb& c : colours)
        gold += c.r > 180 && c.g > 130 && c.b < 90 ? 1 : 0;
    return gold;
}

// The arrow of the step shown, or null.
CTutorialArrow* StepArrow(const CTutorialWindow& tutorial)
{
    const TVZ::tarvel::ui::CBaseWidget* step = tutorial.GetStepWidget();
    if (!step)
        return nullptr;
    for (TVZ::tarvel::ui::CBaseWidget* child : step->GetChildren())
    {
        if (auto* arrow = dynamic_cast<CTutorialArrow*>(child))
            return arrow;
    }
    return nullptr;
}

bool StepIn(const CTutorialWindow& tutorial)
{
    const TVZ::tarvel::ui::CBaseWidget* step = tutorial.GetStepWidget();
    return step && step->GetColor().GetA() > CTutorialWindow::SHOWN_ALPHA;
}

// What one pointing step showed: the arrow's tip against its target, and the gold drawn there.
struct SPointed
{
    int step = -1;
    float offsetX = 1e9f; // the tip's distance from the target's middle, across
    float above = 1e9f;   // how far the tip is above the target's middle
    int gold = -1;        // gold points drawn over the arrow's picture
    bool swallowed = false; // a click elsewhere gave no order
};

class CLearner : public CStagedPlayer<CLearner>
{
public:
    enum EStage
    {
        LOADING,
        WELCOME,
        FOOD,
        FOOD_ELSEWHERE,
        FOOD_CLICKED,
        WOOD,
        WOOD_CLICKED,
        GOALS,
        GOALS_HELD,
        PLAYING,
        WON,
        DONE
    };

    bool Turn(int turn)
    {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene)
            return true;
        if (turn == 1)
            scene->StartLevel(1, false);
        ++m_Wait;
        CTutorialWindow* tutorial = scene->GetTutorialWindow();
        CGameActionManager& orders = CGameActionManager::GetSceneQueue();
        switch (m_Stage)
        {
        case LOADING:
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
                Next([] { Click(TVZ::Vector()); });
            break;
        case WELCOME:
            // The first step shows over the start board; its click starts the level too.
            if (tutorial && tutorial->GetCurrentStep() == 1 && StepIn(*tutorial) && m_Wait > 5)
            {
                m_WelcomeOverBoard = scene->IsPaused();
                m_Sample = [] { ShootFrame("tutorial_welcome"); };
                Next([] { Click(TVZ::Vector(0.0f, 150.0f, 0.0f)); });
            }
            break;
        case FOOD:
        case WOOD:
            if (tutorial && tutorial->GetCurrentStep() == (m_Stage == FOOD ? 2 : 3) && StepIn(*tutorial) && m_Wait > 40)
            {
                m_LevelRunning = m_LevelRunning && !scene->IsPaused();
                SPointed& pointed = m_Pointed[m_Stage == FOOD ? 0 : 1];
                pointed.step = tutorial->GetCurrentStep();
                CBaseWidget* target = tutorial->GetTarget();
                const std::string name = m_Stage == FOOD ? "first_food" : "first_wood";
                m_TargetsRight = m_TargetsRight && target && target == CGameLuaHelper::GetInstance().FindByName(name);
                CTutorialArrow* arrow = StepArrow(*tutorial);
                if (target && arrow && arrow->GetPicture())
                {
                    const auto& corners = arrow->GetPicture()->GetCorners();
                    const TVZ::Vector tip((corners[2].x + corners[3].x) * 0.5f, (corners[2].y + corners[3].y) * 0.5f, 0.0f);
                    const TVZ::Vector middle = CentreOf(target);
                    pointed.offsetX = std::abs(tip.x - middle.x);
                    pointed.above = middle.y - tip.y;
                    const TVZ::Vector picture = CentreOf(arrow->GetPicture());
                    const std::string shot = m_Stage == FOOD ? "tutorial_food" : "tutorial_wood";
                    m_Sample = [&pointed, picture, shot] {
                        pointed.gold = CountGold(SampleFrameGrid(picture, 14.0f));
                        ShootFrame(shot);
                    };
                }
                m_Target = target;
                if (m_Stage == FOOD)
                {
                    // Another object: the second basket, away from the target.
                    for (CBasePathObject* object : scene->GetField().GetObjects())
                    {
                        if (object != target && object->GetCatchTouch() && !orders.HasAction(object) &&
                            (CentreOf(object) - CentreOf(target)).GetLength() > 150.0f)
                        {
                            m_Elsewhere = object;
                            break;
                        }
                    }
                    Next([this] {
                        if (m_Elsewhere)
                            Click(CentreOf(m_Elsewhere) + TVZ::Vector(0.0f, -8.0f, 0.0f));
                    });
                }
                else
                {
                    m_Stage = WOOD_CLICKED;
                    m_Wait = 0;
                    Click(CentreOf(target) + TVZ::Vector(0.0f, -8.0f, 0.0f));
                }
            }
            break;
        case FOOD_ELSEWHERE:
            if (m_Wait == 30)
            {
                m_Pointed[0].swallowed = m_Elsewhere && !orders.HasAction(m_Elsewhere) && tutorial->GetCurrentStep() == 2;
                Next([this] {
                    if (m_Target)
                        Click(CentreOf(m_Target) + TVZ::Vector(0.0f, -8.0f, 0.0f));
                });
            }
            break;
        case FOOD_CLICKED:
        case WOOD_CLICKED:
            if (m_Wait == 20)
            {
                auto* target = dynamic_cast<CBasePathObject*>(m_Target);
                const bool ordered = target && (orders.HasAction(target) || target->IsWorking() || target->IsTaked());
                m_TargetsOrdered = m_TargetsOrdered && ordered;
                m_Stage = m_Stage == FOOD_CLICKED ? WOOD : GOALS;
                m_Wait = 0;
            }
            break;
        case GOALS:
            // The goals step stops the level: the workers on their way stand still.
            if (tutorial && tutorial->GetCurrentStep() == 4 && StepIn(*tutorial))
            {
                m_Positions = WorkerPositions(*scene);
                m_Sample = [] { ShootFrame("tutorial_goals"); };
                Next(nullptr);
            }
            break;
        case GOALS_HELD:
            if (m_Wait == 40)
            {
                m_HeldStill = WorkerPositions(*scene) == m_Positions && MovedAny(m_Positions, m_Positions) == false;
                Next([] { Click(TVZ::Vector(0.0f, 150.0f, 0.0f)); });
            }
            break;
        case PLAYING:
            if (m_Wait == 40)
            {
                m_TutorialDone = tutorial && tutorial->GetCurrentStep() == CTutorialWindow::NO_STEP && !tutorial->IsShown();
                m_MovedAfter = MovedAny(m_Positions, WorkerPositions(*scene));
            }
            if (m_Wait > 40)
                m_Clicks.Turn(*scene);
            if (scene->GetWinWindow() && scene->GetWinWindow()->IsShown())
                Next(nullptr);
            break;
        case WON:
            // Once the stars have landed: the first one's gold over its place.
            if (m_Wait == 150)
            {
                CWinWindow* win = scene->GetWinWindow();
                const TVZ::Vector star = CentreOf(win->GetStar(0));
                m_Sample = [this, star] {
                    m_StarGold = CountGold(SampleFrameGrid(star, 8.0f));
                    ShootFrame("tutorial_level_won");
                };
                Next(nullptr);
            }
            break;
        case DONE:
            return m_Wait < 3;
        }
        return true;
    }

    EStage m_Stage = LOADING;
    bool m_WelcomeOverBoard = false;
    bool m_LevelRunning = true;
    bool m_TargetsRight = true;
    bool m_TargetsOrdered = true;
    bool m_HeldStill = false;
    bool m_MovedAfter = false;
    bool m_TutorialDone = false;
    int m_StarGold = -1;
    SPointed m_Pointed[2];

private:
    using CBaseWidget = TVZ::tarvel::ui::CBaseWidget;

    static std::vector<TVZ::Vector> WorkerPositions(CSceneDuskhollow& scene)
    {
        std::vector<TVZ::Vector> positions;
        for (const CWorker* worker : scene.GetField().GetPersons().GetWorkers())
            positions.push_back(worker->GetPosition());
        return positions;
    }
    static bool MovedAny(const std::vector<TVZ::Vector>& before, const std::vector<TVZ::Vector>& after)
    {
        if (before.size() != after.size())
            return true;
        for (size_t i = 0; i < before.size(); ++i)
        {
            if ((before[i] - after[i]).GetLength() > 1.0f)
                return true;
        }
        return false;
    }

    CBaseWidget* m_Target = nullptr;
    CBasePathObject* m_Elsewhere = nullptr;
    std::vector<TVZ::Vector> m_Positions;
    CLevelClicks m_Clicks;
};

// Level 3's conversation, clicked through remark by remark.
class CListener : public CStagedPlayer<CListener>
{
public:
    bool Turn(int turn)
    {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene)
            return true;
        if (turn == 1)
            scene->StartLevel(3, false);
        ++m_Wait;
        CDialogWindow* dialog = scene->GetDialogWindow();
        switch (m_Stage)
        {
        case 0:
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
                Next([] { Click(TVZ::Vector()); });
            break;
        case 1:
            if (!scene->IsPaused())
            {
                m_Queued = dialog ? static_cast<int>(dialog->GetRemarks().size()) : -1;
                Next(nullptr);
            }
            else if (!scene->GetPreloader() && m_Wait % 20 == 0)
                Click(TVZ::Vector());
            break;
        case 2: // each remark once its panel stands: read back, then a click for the next one
        {
            if (!dialog || (!dialog->IsShown() && m_Texts.size() >= 3))
            {
                Next(nullptr);
                break;
            }
            CBaseWidget* panel = dialog->GetPanel(dialog->IsSpeakingLeft());
            if (!dialog->IsShown() || !panel || !panel->IsVisible() || m_Wait < 30)
                break;
            const TVZ::Vector rest = dialog->GetPanelRest(dialog->IsSpeakingLeft());
            if (std::abs(panel->GetPosition().y - rest.y) > 0.5f)
                break;
            auto* text = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(panel->GetChildByTag(CDialogWindow::TAG_PANEL_TEXT, false));
            const std::wstring shown = text ? text->GetText() : L"";
            if (!m_Texts.empty() && m_Texts.back() == shown)
                break;
            m_Texts.push_back(shown);
            m_Sides.push_back(dialog->IsSpeakingLeft() ? 'L' : 'R');
            m_Paused = m_Paused && (m_LevelTime < 0.0f || scene->GetLevelTime() == m_LevelTime);
            m_LevelTime = scene->GetLevelTime();
            const TVZ::Vector middle = CentreOf(panel);
            const std::string shot = "dialog_" + std::to_string(m_Texts.size());
            m_Sample = [this, middle, shot] {
                m_PanelColours.push_back(SampleFrame(middle + TVZ::Vector(0.0f, 40.0f, 0.0f)));
                ShootFrame(shot);
            };
            m_Wait = 0;
            Click(middle);
            break;
        }
        case 3:
            if (m_Wait == 30)
            {
                m_ClosedAfter = !dialog->IsShown() && dialog->GetRemarks().empty();
                Next(nullptr);
            }
            break;
        default:
            return m_Wait < 3;
        }
        return true;
    }

    int m_Stage = 0;
    int m_Queued = -1;
    bool m_Paused = true;
    bool m_ClosedAfter = false;
    float m_LevelTime = -1.0f;
    std::vector<std::wstring> m_Texts;
    std::vector<char> m_Sides;
    std::vector<SRgb> m_PanelColours;

private:
    using CBaseWidget = TVZ::tarvel::ui::CBaseWidget;
};

} // namespace

TEST(TutorialByClicks, LevelOneIsPlayedThroughItsTutorialAndWon)
{
    ExpectPassedInChild("TutorialByClicks.DISABLED_ChildLevelOne");
}

TEST(TutorialByClicks, DISABLED_ChildLevelOne)
{
    CLearner player;
    const int turns = PlayFixedStep(player, "tvz_tutorial", STEP_MS, MAX_TURNS);
    ASSERT_EQ(player.m_Stage, CLearner::DONE) << "stopped at stage " << player.m_Stage << " after " << turns << " turns";
    // The welcome showed over the start board, and its click started the level.
    EXPECT_TRUE(player.m_WelcomeOverBoard);
    EXPECT_TRUE(player.m_LevelRunning);
    // Each pointing step aimed at its named object, with the arrow's tip just above it, drawn.
    EXPECT_TRUE(player.m_TargetsRight);
    for (const SPointed& pointed : player.m_Pointed)
    {
        SCOPED_TRACE(pointed.step);
        EXPECT_LT(pointed.offsetX, 25.0f);
        EXPECT_GT(pointed.above, 0.0f);
        EXPECT_LT(pointed.above, 90.0f);
        EXPECT_GE(pointed.gold, 5);
    }
    // A click beside the food basket gave no order; the clicks on the targets did.
    EXPECT_TRUE(player.m_Pointed[0].swallowed);
    EXPECT_TRUE(player.m_TargetsOrdered);
    // The goals step held the workers still until its click; then they went on.
    EXPECT_TRUE(player.m_HeldStill);
    EXPECT_TRUE(player.m_MovedAfter);
    EXPECT_TRUE(player.m_TutorialDone);
    // The level was won: the stars are in the profile and drawn in the win window.
    const CRunnerPlayer* profile = CRunnerPlayer::GetCurrent();
    ASSERT_NE(profile, nullptr);
    EXPECT_GE(profile->GetLevelStars(1), 1);
    EXPECT_GE(player.m_StarGold, 5);
}

TEST(TutorialByClicks, LevelThreeOpensWithAConversation)
{
    ExpectPassedInChild("TutorialByClicks.DISABLED_ChildLevelThree");
}

TEST(TutorialByClicks, DISABLED_ChildLevelThree)
{
    CListener player;
    const int turns = PlayFixedStep(player, "tvz_dialogue", STEP_MS, MAX_TURNS);
    ASSERT_EQ(player.m_Stage, 4) << "stopped at stage " << player.m_Stage << " after " << turns << " turns";
    EXPECT_EQ(player.m_Queued, 3);
    TVZ::CStringsManager& strings = g_Application->m_Strings;
    const std::vector<std::wstring> expected = {strings.GetText("level_3_dialog_1"), strings.GetText("level_3_dialog_2"),
                                                strings.GetText("level_3_dialog_3")};
    EXPECT_EQ(player.m_Texts, expected);
    EXPECT_EQ(player.m_Sides, (std::vector<char>{'R', 'L', 'R'}));
    // The level's clock stood still while they talked; the window closed after the last remark.
    EXPECT_TRUE(player.m_Paused);
    EXPECT_TRUE(player.m_ClosedAfter);
    // The speech panel's light paper is drawn where the remark stands.
    ASSERT_EQ(player.m_PanelColours.size(), 3u);
    for (const SRgb& colour : player.m_PanelColours)
        EXPECT_GT(colour.r + colour.g + colour.b, 560) << colour.r << " " << colour.g << " " << colour.b;
}
