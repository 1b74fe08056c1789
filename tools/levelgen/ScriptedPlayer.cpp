/*
 * Plays one level on a null render device, with a clock that the loop itself moves, and reports
 * whether the plan wins it. PlayLevel sets the game up, starts the level and goes through four
 * stages: loading, start screen, play, and the walk to the finish. During play it calls CPlayer in
 * regular rounds, which clicks the plan's steps in order and the free objects beside them. CPlayer
 * keeps what must outlast a round, such as its place in the plan. FormatOutcome and ParseOutcome
 * carry the result as one line of text, so their fields must change together.
 */
#include "ScriptedPlayer.h"

#include "EntryPoint.h"
#include "Handlers.h"

#include "core/Console.h"
#include "core/GameApplication.h"
#include "objects/Field.h"
#include "level/ObjectConfig.h"
#include "objects/BasePathObject.h"
#include "persons/Person.h" // before the road spots, which hold persons
#include "objects/PersonSpotObject.h"
#include "objects/buildings/BaseBuilding.h"
#include "objects/buildings/ProducingBuilding.h"
#include "persons/orders/GameActionManager.h"
#include "platform/NullRenderDevice.h"
#include "platform/TimeManager.h"
#include "play/GameTasks.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/WinWindow.h"
#include "managers/ScenesManager.h"
#include "profiles/RunnerPlayer.h"
#include "ui/WindowWidget.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// A round of clicks every tenth of a second of game time, as a quick player gives them.
constexpr float ROUND_SECONDS = 0.1f;
// The win window shows once the persons have walked to the finish; this long at most.
constexpr float WALK_TO_FINISH_SECONDS = 60.0f;

// Global because the console sink is a plain function with no place for state; PlayLevel empties
// it before a play and copies it out afterwards.
std::vector<std::string> g_Errors;

// Keeps lines that begin with "ERROR: " and stops at 50, so a message repeated on each turn cannot
// grow the list without end.
void CollectErrors(const char* line)
{
    if (std::string(line).rfind("ERROR: ", 0) == 0 && g_Errors.size() < 50)
        g_Errors.emplace_back(line);
}

// A refused order is given again this much later, as a player waits before clicking again.
constexpr float RETRY_SECONDS = 1.0f;

// An object without a config counts as free, just like one whose list of needs is empty.
bool HasNeeds(CBasePathObject* object)
{
    const SObjectConfig* config = object->GetConfig();
    return config && !config->needs.empty();
}

// An object that an order is on its way to, or that is being worked on.
bool IsBusy(CBasePathObject* object, CGameActionManager& orders)
{
    // An object that takes no touch counts as busy too. Click relies on this as well: after a
    // click, "busy" is read as "the order was accepted".
    return object->IsWorking() || orders.HasAction(object) || !object->GetCatchTouch();
}

// Serves a single play: its maps are keyed by the addresses of that level's objects, and it refers
// to the caller's plan, which must outlive it.
class CPlayer
{
public:
    CPlayer(const std::vector<SPlayStep>& plan) : m_Plan(plan) {}

    // One round at a time of the game's clock: the next paid order of the plan, then every free
    // object.
    void Round(CSceneDuskhollow& scene, float time, SPlayOutcome& outcome)
    {
        m_Time = time;
        CGameActionManager& orders = CGameActionManager::GetSceneQueue();
        const std::vector<CBasePathObject*>& objects = scene.GetField().GetObjects();
        // Raids on the buildings, for the report.
        for (CBasePathObject* object : objects)
        {
            if (auto* building = dynamic_cast<CBaseBuilding*>(object))
            {
                // A building seen for the first time enters with level 0. The reference lets the
                // assignment below update the map, so each change of level is reported once: a
                // fall from 2 to 1 adds one entry, and the next round compares with 1.
                int& known = m_Levels[building];
                if (building->GetLevel() < known)
                    m_Raids += " " + building->GetResourceId() + "@" + std::to_string(static_cast<int>(m_Time));
                else if (building->GetLevel() > known && building->GetResourceId() == "building_guard_tower")
                    m_Raids += " (tower taken@" + std::to_string(static_cast<int>(m_Time)) + ")";
                known = building->GetLevel();
            }
        }
        // A building that a raid has lowered is raised again.
        for (size_t i = 0; i < m_Next && i < m_Plan.size(); ++i)
        {
            const SPlayStep& step = m_Plan[i];
            if (step.object < 0 || static_cast<size_t>(step.object) >= objects.size())
                continue;
            auto* building = dynamic_cast<CBaseBuilding*>(objects[static_cast<size_t>(step.object)]);
            // Every passed step is compared with the present level. With steps for levels 1 and 2
            // behind it, a building that fell to 1 is clicked for the second step only. If it fell
            // to 0, the first step clicks it, and the busy test or the retry time then holds back
            // the second.
            if (building && building->GetLevel() < step.level && !building->IsDismantling() &&
                !IsBusy(building, orders))
                Click(building, outcome);
        }
        while (m_Next < m_Plan.size())
        {
            const SPlayStep& step = m_Plan[m_Next];
            if (step.object < 0 || static_cast<size_t>(step.object) >= objects.size())
            {
                // A step whose index lies outside the object list is passed over, so it cannot
                // block the rest of the plan.
                ++m_Next;
                continue;
            }
            CBasePathObject* object = objects[static_cast<size_t>(step.object)];
            auto* building = dynamic_cast<CBaseBuilding*>(object);
            // A building is done at the step's level or above, so one already at level 2 passes
            // the steps for 1 and 2 in the same round. Other objects are done once taken, and
            // their step's level is not looked at.
            const bool done = building ? building->GetLevel() >= step.level : object->IsTaked();
            if (done)
            {
                ++m_Next;
                continue;
            }
            if (!IsBusy(object, orders))
                Click(object, outcome);
            // Leaves the loop whether or not a click was given: a later step must not spend
            // resources that the current one is still waiting for.
            break;
        }
        // The free ones, in the order they lie in the objects layer (products and road spots
        // included); paid orders come only from the plan.
        CBaseWidget* layer = scene.GetField().GetObjectsLayer();
        if (!layer)
            return;
        // A copy, so the loop does not walk the layer's own list while clicks are changing the
        // level.
        const std::vector<CBaseWidget*> children = layer->GetChildren();
        for (CBaseWidget* child : children)
        {
            auto* object = dynamic_cast<CBasePathObject*>(child);
            if (!object || !object->IsVisible() || object->IsDisabled() || object->IsTaked() || IsBusy(object, orders))
                continue;
            // Person spots and `resource_scripted` objects get no click in the free round, even
            // when they are visible and cost nothing.
            if (dynamic_cast<CPersonSpotObject*>(object) || object->GetResourceId() == "resource_scripted")
                continue;
            if (auto* building = dynamic_cast<CBaseBuilding*>(object))
            {
                // Of the buildings only the enemy's tower is free: the companion takes it.
                if (object->GetResourceId() != "building_guard_tower" || building->IsComplete())
                    continue;
            }
            else if (HasNeeds(object))
            {
                // Clicking a paid object here would spend resources out of the plan's order.
                continue;
            }
            Click(object, outcome);
        }
    }

    // A click on the object as the mouse gives it, unless its last order was refused a moment ago.
    void Click(CBasePathObject* object, SPlayOutcome& outcome)
    {
        // An object refused at 3.0 s is left alone in the rounds before 4.0 s and clicked again
        // from then on. The entry may stay in the map, since a time that has passed blocks
        // nothing.
        const auto retry = m_Retry.find(object);
        if (retry != m_Retry.end() && retry->second > m_Time)
            return;
        // The handler is called directly with default event data, so no pointer position or hit
        // test takes part.
        object->OnWidgetEvent(object, TVZ::tarvel::ui::BW_MOUSE_UP, TVZ::tarvel::ui::CBaseWidget_EventData());
        // Refused clicks count here too, which is why `clicks` can exceed `orders`.
        ++outcome.clicks;
        CGameActionManager& orders = CGameActionManager::GetSceneQueue();
        // An order given again (a guard sent its worker home) counts once.
        if (IsBusy(object, orders) || object->IsTaked())
            outcome.orders += m_Ordered.insert(object).second ? 1 : 0;
        else
            m_Retry[object] = m_Time + RETRY_SECONDS;
    }

    // What the plan still waits for.
    std::string Next(CSceneDuskhollow& scene) const
    {
        if (m_Next >= m_Plan.size())
            return "the plan is done";
        const SPlayStep& step = m_Plan[m_Next];
        const std::vector<CBasePathObject*>& objects = scene.GetField().GetObjects();
        if (step.object < 0 || static_cast<size_t>(step.object) >= objects.size())
            return "the plan names object " + std::to_string(step.object);
        CBasePathObject* object = objects[static_cast<size_t>(step.object)];
        std::string text = "the plan waits for object " + std::to_string(step.object) + " (" + object->GetResourceId() + ")";
        CBasePathObject::Items missing;
        // The missing items are listed only when the check fails; otherwise the text names just
        // the object, and the wait has another cause than its cost.
        if (!object->CheckNeeds(missing, true))
        {
            text += ", which lacks";
            for (const auto& [id, count] : missing)
                text += " " + std::to_string(count) + " " + id;
        }
        return text;
    }

private:
    const std::vector<SPlayStep>& m_Plan;
    // The first step not yet seen as done. It only moves forward; passed steps that a raid undoes
    // are handled by the loop over earlier steps in Round.
    size_t m_Next = 0;
    float m_Time = 0.0f;
    std::map<const CBasePathObject*, float> m_Retry;
    // Objects with at least one accepted order. A building ordered for level 1 and later for level
    // 2 adds one to `orders`.
    std::set<const CBasePathObject*> m_Ordered;
    std::map<const CBaseBuilding*, int> m_Levels;

public:
    std::string m_Raids; // the buildings lowered, and when
};

// A notice shown over the level (a trophy earned, put on top of every scene) stops the level
// below it: the player closes it. The win window is left alone.
void CloseNotices(CBaseWidget& widget)
{
    for (CBaseWidget* child : widget.GetChildren())
    {
        auto* window = dynamic_cast<TVZ::tarvel::ui::CWindowWidget*>(child);
        // A hidden window, or the win window, is not closed itself but its children are still
        // searched. A window closed here is not searched further.
        if (window && window->IsShown() && !dynamic_cast<CWinWindow*>(window))
            window->Hide();
        else
            CloseNotices(*child);
    }
}

std::string TasksLeft(CSceneDuskhollow& scene)
{
    std::string text;
    if (CGameTasks* tasks = scene.GetTasks())
    {
        static const char* const KINDS[] = {"", "food", "wood", "gold", "stone", "iron", "item"};
        for (const CGameTasks::STask& task : tasks->GetTasks())
        {
            // Kinds outside 1 to 6 fall back to the empty name at index 0, keeping the array
            // access in range. Kind 2 with 3 of 5 gives "wood 3/5".
            const int kind = task.kind >= 1 && task.kind <= 6 ? task.kind : 0;
            text += (text.empty() ? "" : ", ") + std::string(KINDS[kind]) + (task.id.empty() ? "" : " " + task.id) + " " +
                    std::to_string(task.current) + "/" + std::to_string(task.required);
        }
    }
    text = text.empty() ? "no tasks left" : "tasks left: " + text;
    // The order differs from KINDS: gold is index 4 here but kind 3 there, so the two tables
    // cannot be merged.
    static const char* const RESOURCES[] = {"food", "wood", "stone", "iron", "gold"};
    text += "; the level holds";
    for (int i = 0; i < 5; ++i)
        text += " " + std::to_string(scene.GetResources().Get(i)) + " " + RESOURCES[i];
    // What is left on the level: objects not taken, buildings below their top.
    std::string left;
    const std::vector<CBasePathObject*>& objects = scene.GetField().GetObjects();
    for (size_t i = 0; i < objects.size(); ++i)
    {
        CBasePathObject* object = objects[i];
        auto* building = dynamic_cast<CBaseBuilding*>(object);
        const bool open = building ? building->GetLevel() < building->GetMaxLevel() : !object->IsTaked();
        // Objects whose id begins with "gv_" are left out. An entry reads index, id and, for
        // buildings, the level reached, with the index counted as in the plan's steps.
        if (open && object->GetResourceId().rfind("gv_", 0) != 0)
            left += " " + std::to_string(i) + ":" + object->GetResourceId() +
                    (building ? "@" + std::to_string(building->GetLevel()) : "");
    }
    // The producing buildings' products, as they wait.
    for (CBasePathObject* object : objects)
    {
        if (auto* producer = dynamic_cast<CProducingBuilding*>(object))
        {
            left += " [" + producer->GetResourceId() + " timer " + std::to_string(static_cast<int>(producer->GetProductionTimer()));
            for (CBasePathObject* product : producer->GetProducts())
                left += std::string(" product") + (product->IsVisible() ? " shown" : "") + (product->IsDisabled() ? " off" : "") +
                        (product->IsTaked() ? " taken" : "") + (product->GetCatchTouch() ? " touch" : "") +
                        (product->IsWorking() ? " working" : "");
            left += "]";
        }
    }
    return text + "; left:" + left;
}
} // namespace

// Changes the environment and the console sink of the whole process, so two plays must not run
// side by side in one process.
SPlayOutcome PlayLevel(int level, bool bonus, const std::vector<SPlayStep>& plan, int stepMs, float limitSeconds)
{
    SPlayOutcome outcome;
    // The profiles of the run go to a folder of its own; no sound device is opened.
    std::string home = (std::filesystem::temp_directory_path() / "tvz_levelplay_XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so `home` holds the real folder name from
    // here on.
    if (!mkdtemp(home.data()))
    {
        outcome.stuck = "no temporary folder";
        return outcome;
    }
    // The variables must be set before SetUpGame, so that whatever reads them during set-up finds
    // them. The last argument 0 for the video driver keeps a value already present.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_Errors.clear();
    TVZ::SetConsoleSink(CollectErrors);

    TVZ::CGameApplication& app = SetUpGame();
    app.m_Config.SetString("start_scene", "game");
    int64_t now = 100000;
    // The clock reads `now` by reference, so game time advances by what the loop adds and not by
    // real time.
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    app.m_TimeManager->Init();
    app.m_Render.Init(std::make_unique<TVZ::CNullRenderDevice>());
    app.InitSubsystems();

    CPlayer player(plan);
    const float step = static_cast<float>(stepMs) / 1000.0f;
    const int limit = static_cast<int>(limitSeconds / step);
    // Steps of 20 ms give 0.1 / 0.02 = 5 turns a round; the added half rounds to the nearest turn,
    // and the maximum keeps a long step from giving 0.
    const int roundTurns = std::max(1, static_cast<int>(ROUND_SECONDS / step + 0.5f));
    enum
    {
        LOADING,
        STARTING,
        PLAYING,
        FINISHING
    } stage = LOADING;
    int turn = 0, playing = 0, finishing = 0;
    // The bound also counts the turns of loading and starting, so a level that never gets to play
    // still ends the loop.
    for (; turn < limit + 2000; ++turn)
    {
        now += stepMs;
        app.Update();
        HandlePostDraw();
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene)
            continue;
        if (turn == 0)
        {
            // Happens on turn 0 and no other, so the scene has to exist after the first update.
            scene->StartLevel(level, bonus);
            if (CRunnerPlayer* profile = CRunnerPlayer::GetCurrent())
                profile->SetMode(GAME_MODE_NORMAL);
            continue;
        }
        if (stage == LOADING)
        {
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
            {
                scene->GetPreloader()->OnMouseUp(TVZ::Vector(), 0);
                stage = STARTING;
            }
            continue;
        }
        if (stage == STARTING)
        {
            // The click is repeated on each turn until the scene is no longer paused; only then do
            // turns count as play.
            if (!scene->GetPreloader() && scene->GetLayout().GetStartOverlay() && scene->IsPaused())
                scene->OnStartScreenEvent(scene->GetLayout().GetStartOverlay(), TVZ::tarvel::ui::BW_MOUSE_UP,
                                          TVZ::tarvel::ui::CBaseWidget_EventData());
            if (!scene->IsPaused())
                stage = PLAYING;
            continue;
        }
        if (stage == PLAYING)
        {
            if (scene->IsLevelComplete())
            {
                // Taken when the goals are met, so the walk to the finish is not part of the
                // level's time.
                outcome.levelTime = scene->GetLevelTime();
                stage = FINISHING;
                continue;
            }
            if (++playing > limit)
            {
                outcome.stuck = TasksLeft(*scene) + "; " + player.Next(*scene) +
                                (player.m_Raids.empty() ? "" : "; lowered:" + player.m_Raids);
                break;
            }
            // With 5 turns a round this holds on turns 1, 6, 11 and so on. A remainder by 1 is
            // never 1, hence the second test.
            if (playing % roundTurns == 1 || roundTurns == 1)
            {
                // Notices are closed before the round, since a level stopped by one would not
                // carry on with the orders.
                if (g_ScenesManager && g_ScenesManager->GetRoot())
                    CloseNotices(*g_ScenesManager->GetRoot());
                player.Round(*scene, static_cast<float>(playing) * step, outcome);
            }
            continue;
        }
        ++finishing;
        // Met goals alone are not a win: the win window has to show within the time allowed for
        // the walk.
        if (scene->GetWinWindow() && scene->GetWinWindow()->IsShown())
        {
            outcome.won = true;
            break;
        }
        if (finishing * step > WALK_TO_FINISH_SECONDS)
        {
            outcome.stuck = "the goals are met, but nobody reached the finish";
            break;
        }
    }
    if (turn >= limit + 2000 && outcome.stuck.empty() && !outcome.won)
        outcome.stuck = "the level never started";
    // Unlike the level's time, this includes the walk to the finish; loading and the start screen
    // are left out.
    outcome.playedTime = static_cast<float>(playing + finishing) * step;
    if (CRunnerPlayer* profile = CRunnerPlayer::GetCurrent())
        outcome.stars = bonus ? profile->GetLevelStarsGV(level) : profile->GetLevelStars(level);
    TVZ::SetConsoleSink(nullptr);
    outcome.errors = g_Errors;
    std::error_code ignored;
    // The error_code form does not throw, so a folder that cannot be removed does not cost the
    // outcome.
    std::filesystem::remove_all(home, ignored);
    return outcome;
}

// `stuck` comes last because it is free text with spaces. Of the errors only the number is passed
// on, and times keep two decimals.
std::string FormatOutcome(const SPlayOutcome& outcome)
{
    char numbers[160];
    std::snprintf(numbers, sizeof(numbers), "won=%d time=%.2f played=%.2f stars=%d clicks=%d orders=%d errors=%zu",
                  outcome.won ? 1 : 0, static_cast<double>(outcome.levelTime), static_cast<double>(outcome.playedTime),
                  outcome.stars, outcome.clicks, outcome.orders, outcome.errors.size());
    return std::string(numbers) + " stuck=" + outcome.stuck;
}

bool ParseOutcome(const std::string& line, SPlayOutcome& outcome)
{
    const size_t start = line.find("won=");
    const size_t stuck = line.find(" stuck=");
    if (start == std::string::npos || stuck == std::string::npos)
        return false;
    int won = 0;
    size_t errors = 0;
    double time = 0, played = 0;
    // All seven values must be read. The three counts go straight into `outcome`, so they may be
    // changed even when the result is false.
    if (std::sscanf(line.c_str() + start, "won=%d time=%lf played=%lf stars=%d clicks=%d orders=%d errors=%zu", &won, &time,
                    &played, &outcome.stars, &outcome.clicks, &outcome.orders, &errors) != 7)
        return false;
    outcome.won = won != 0;
    outcome.levelTime = static_cast<float>(time);
    outcome.playedTime = static_cast<float>(played);
    // Empty strings stand in for the messages, so that size() still gives the number of errors.
    outcome.errors.assign(errors, "");
    // 7 is the length of " stuck=". The numbers before it hold no such text, so the first match is
    // the separator even if the reason repeats the word.
    outcome.stuck = line.substr(stuck + 7);
    return true;
}
