// bench/level [LEVEL...]
// Plays shipped levels (by default 1, the largest shipped level 2, and 15) in the program object
// as its main sets it up, in an offscreen window on a fixed time step of 20 ms: the level loads, every pooled worker takes
// part, and every half second the piles and obstacles without an order are ordered (the piles
// again and again), so that all of them walk, work and carry. Prints per level the main thread's CPU time of the level's load (the frame that loads
// it; the preloader's waits are not CPU time; the hero and the workers, made once for the run, are
// timed apart) and, over 600 frames of play, the mean and the
// worst CPU time of a frame's update and of its draw (the widget walk and the batches handed to
// the OpenGL driver; the software rasteriser's own threads are not counted).
#include "EntryPoint.h"
#include "Handlers.h"

#include "core/GameApplication.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/PersonsPool.h"
#include "persons/Worker.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "platform/TimeManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "profiles/RunnerPlayer.h"
#include "script/LuaManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
constexpr int PLAYED_FRAMES = 600;
constexpr int MAX_TURNS = 20000;

double ThreadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

struct SStats
{
    double total = 0.0;
    double worst = 0.0;
    int count = 0;
    void Add(double ms)
    {
        total += ms;
        worst = std::max(worst, ms);
        ++count;
    }
    double Mean() const { return count ? total / count : 0.0; }
};

struct SResult
{
    bool played = false;
    double persons = 0.0;
    double load = 0.0;
    SStats update;
    SStats draw;
    int workers = 0;
};

// Every pile and obstacle without an order is ordered (again: a taken pile is put back); in the
// relaxed mode orders wait for a free worker.
void OrderEverything(CSceneDuskhollow& scene)
{
    CGameActionManager& orders = CGameActionManager::GetSceneQueue();
    for (CBasePathObject* object : scene.GetField().GetObjects())
    {
        const std::string& type = object->GetResourceId();
        const bool pile = type.rfind("resource_", 0) == 0;
        if ((!pile && type.rfind("obstacle_", 0) != 0) || orders.HasAction(object) || object->IsWorking())
            continue;
        if (pile)
        {
            object->SetTaked(false);
            object->SetCatchTouch(true);
        }
        else if (object->IsTaked())
        {
            continue;
        }
        orders.AddAction(object, pile ? E_ACTION_TAKE_RESOURCE : E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER);
    }
}

SResult Play(int level)
{
    SResult result;
    std::string home = (std::filesystem::temp_directory_path() / "tvz_bench_XXXXXX").string();
    if (!mkdtemp(home.data()))
        return result;
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    TVZ::CGameApplication& app = SetUpGame();
    app.m_Config.SetString("start_scene", "game");
    int64_t now = 100000;
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    app.m_TimeManager->Init();

    int turn = 0;
    int stage = 0;
    int played = 0;
    double loadTurn = 0.0;
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        ++turn;
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (scene && turn == 1)
        {
            // The hero and the workers are made once for the run, before the first level.
            const double start = ThreadCpuMs();
            CPersonsPool::GetInstance();
            result.persons = ThreadCpuMs() - start;
            scene->StartLevel(level, false);
            if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
                player->SetMode(GAME_MODE_RELAXED);
        }
        const double start = ThreadCpuMs();
        HandleUpdate();
        const double spent = ThreadCpuMs() - start;
        if (!scene)
            return;
        switch (stage)
        {
        case 0: // loading: the costliest frame is the one that loads the level
            loadTurn = std::max(loadTurn, spent);
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
            {
                result.load = loadTurn;
                scene->GetPreloader()->OnMouseUp(TVZ::Vector(), 0);
                stage = 1;
            }
            break;
        case 1:
            if (!scene->GetPreloader() && scene->GetLayout().GetStartOverlay())
            {
                scene->OnStartScreenEvent(scene->GetLayout().GetStartOverlay(), TVZ::tarvel::ui::BW_MOUSE_UP,
                                          TVZ::tarvel::ui::CBaseWidget_EventData());
                for (CWorker* worker : scene->GetField().GetPersons().GetWorkers())
                    worker->SetActive(true);
                // A goal out of reach: the level plays on for as long as the bench runs; what the
                // obstacles need is there.
                TVZ::CLuaManager::GetInstance().RunWithThis(
                    nullptr, "g_Tasks:Add(E_TASK_GOLD, 1000000) g_GameHelper:InitResources(1000, 1000, 1000, 1000, 0)");
                result.workers = static_cast<int>(scene->GetField().GetPersons().GetWorkers().size());
                stage = 2;
            }
            break;
        case 2:
            // Orders as a busy player gives them: a round every half second.
            if (played % 25 == 0)
                OrderEverything(*scene);
            if (played > 0)
                result.update.Add(spent);
            if (++played > PLAYED_FRAMES || scene->IsLevelComplete())
            {
                result.played = played > PLAYED_FRAMES;
                app.m_QuitRequested = true;
            }
            break;
        default:
            break;
        }
        if (turn > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    app.SetDrawHandler([&] {
        const double start = ThreadCpuMs();
        HandleDraw();
        if (stage == 2 && played > 0)
            result.draw.Add(ThreadCpuMs() - start);
    });
    app.Run();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i)
        levels.push_back(std::atoi(argv[i]));
    if (levels.empty())
        levels = {1, 2, 15};
    int failures = 0;
    for (int level : levels)
    {
        // Each level in a process of its own: the program object and the game's pools are made
        // once per process.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0)
            return 2;
        if (child > 0)
        {
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failures;
            continue;
        }
        const SResult result = Play(level);
        if (!result.played)
        {
            std::printf("level %d: did not play %d frames\n", level, PLAYED_FRAMES);
            std::fflush(stdout);
            _exit(1);
        }
        std::printf("level %d, %d workers: persons made %.1f ms, load %.1f ms; update %.3f ms a frame (worst %.3f), draw %.3f ms (worst %.3f)"
                    " over %d frames\n",
                    level, result.workers, result.persons, result.load, result.update.Mean(), result.update.worst, result.draw.Mean(),
                    result.draw.worst, result.update.count);
        std::fflush(stdout);
        _exit(0);
    }
    return failures ? 1 : 0;
}
