// bench/level [LEVEL...]
// Plays shipped levels (by default 1, 2, 3, 15 and the bonus chapter's level 1, named "b1") in
// the program object as its main sets it up, on a fixed time step of 20 ms, in an offscreen
// window (or the X window that SDL_VIDEODRIVER=x11 asks for): the level loads, every pooled
// worker takes part, and every half second the piles and obstacles without an order are
// ordered (the piles again and again), so that all of them walk, work and carry. Prints per
// level the main thread's CPU time of the level's load (the frame that loads it; the
// preloader's waits are not CPU time; the hero and the workers, made once for the run, are
// timed apart) and, over 600 frames of play, the mean and the worst CPU time of a frame's update
// and of its draw (the widget walk and the batches handed to the OpenGL driver; the software
// rasteriser's own threads are not counted). A second line gives the whole frame as the program
// runs it, in wall time: the update, the draw, the wait until the rasteriser has drawn it all and
// the swap, median and worst, with the median of each of the four; and the files read during
// play. A third line gives the CPU time a played frame costs the main thread and the other
// threads together (the software rasteriser's): unlike the wall times, it hardly changes when
// other programs share the machine.
#include "EntryPoint.h"
#include "Handlers.h"

#include "core/GameApplication.h"
#include "core/ResourceManager.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/PersonsPool.h"
#include "persons/Worker.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "platform/OperatingSystem.h"
#include "platform/TimeManager.h"
#include "render/TextureInfo.h"
#include "render/Vertex.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "profiles/RunnerPlayer.h"
#include "script/LuaManager.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
constexpr int PLAYED_FRAMES = 600;
constexpr int MAX_TURNS = 20000;

double ProcessCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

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

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

// One frame in wall milliseconds: the whole turn of the loop (from one update to the next), and
// its parts.
struct SFrame
{
    double whole = 0.0;
    double update = 0.0; // the update handler
    double draw = 0.0;   // the draw handler: the widget walk and the batches handed over
    double finish = 0.0; // waiting until the frame before is drawn
    double swap = 0.0;   // showing it
    double Rest() const { return whole - update - draw - finish - swap; } // the loop's own work
    double updateCpu = 0.0; // the main thread's CPU time of the update
};

struct SLevel
{
    int number = 0;
    bool bonus = false;
    std::string Name() const { return (bonus ? "bonus " : "") + std::to_string(number); }
};

struct SResult
{
    bool played = false;
    double persons = 0.0;
    double load = 0.0;
    SStats update;
    SStats draw;
    int workers = 0;
    std::vector<SFrame> frames;
    std::vector<std::string> readDuringPlay; // resources first asked for after the level started
    int outputWidth = 0;
    int outputHeight = 0;
    // CPU time of the played frames: the whole process's and the main thread's.
    double processCpuStart = 0.0;
    double processCpuEnd = 0.0;
    double mainCpuStart = 0.0;
    double mainCpuEnd = 0.0;
    // The CPU time of the other threads (the software rasteriser's) in a played frame.
    double OtherThreadsCpuPerFrame() const
    {
        if (frames.empty())
            return 0.0;
        return ((processCpuEnd - processCpuStart) - (mainCpuEnd - mainCpuStart)) / static_cast<double>(frames.size());
    }
    double MainCpuPerFrame() const { return frames.empty() ? 0.0 : (mainCpuEnd - mainCpuStart) / static_cast<double>(frames.size()); }
};

std::set<std::string> CachedPaths(const TVZ::CResourceManager& cache)
{
    std::set<std::string> paths;
    for (const auto& record : cache.GetStatistics())
        paths.insert(record.path);
    return paths;
}

// Passes every call to the OpenGL device, and times the wait for a frame to be drawn and its
// swap; while told to, prints each draw: its texture, quads, the pixels its quads cover and its
// states (where a frame's pixels go).
class CMeasuringDevice : public TVZ::IRenderDevice
{
public:
    explicit CMeasuringDevice(std::unique_ptr<TVZ::IRenderDevice> device) : m_Device(std::move(device)) {}

    bool tracing = false;
    double finishMs = 0.0; // added up
    double swapMs = 0.0;

    bool Create() override { return m_Device->Create(); }
    bool IsCreated() const override { return m_Device->IsCreated(); }
    void GetOutputSize(int& w, int& h) const override { m_Device->GetOutputSize(w, h); }
    void SetProjection(int w, int h, const float* m) override
    {
        m_Width = w;
        m_Height = h;
        std::copy(m, m + 16, m_Matrix);
        m_Device->SetProjection(w, h, m);
    }
    void Clear(uint32_t color) override
    {
        if (tracing)
            std::fprintf(stderr, "clear %08X\n", color);
        m_Device->Clear(color);
    }
    void SetBlendMode(int mode) override
    {
        m_Blend = mode;
        m_Device->SetBlendMode(mode);
    }
    void SetClip(const TVZ::SClipState& clip) override
    {
        m_Clip = clip;
        m_Device->SetClip(clip);
    }
    void SetTextureWrap(bool wrap) override { m_Device->SetTextureWrap(wrap); }
    bool AcquireBatch(int nv, int ni, TVZ::SVertex*& v, uint16_t*& i) override { return m_Device->AcquireBatch(nv, ni, v, i); }
    void ReleaseBatch() override { m_Device->ReleaseBatch(); }
    void Draw(const TVZ::SDrawBatch& batch) override
    {
        if (tracing)
            Trace(batch);
        m_Device->Draw(batch);
    }
    void Present() override { m_Device->Present(); }
    bool IsDrawn() override { return m_Device->IsDrawn(); }
    void Finish() override { m_Device->Finish(); }
    void ShowFrame() override
    {
        const double start = WallMs();
        m_Device->Finish();
        const double drawn = WallMs();
        m_Device->ShowFrame();
        finishMs += drawn - start;
        swapMs += WallMs() - drawn;
    }
    bool ReadPixels(int x, int y, int w, int h, uint8_t* rgb) override { return m_Device->ReadPixels(x, y, w, h, rgb); }

private:
    void Trace(const TVZ::SDrawBatch& batch)
    {
        double area = 0.0;
        for (int q = 0; q + 5 < batch.indexCount; q += 6)
        {
            double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
            for (int k = 0; k < 6; ++k)
            {
                const TVZ::SVertex& v = batch.vertices[batch.indices[q + k]];
                const double px = (m_Matrix[0] * v.x + m_Matrix[4] * v.y + m_Matrix[12] + 1.0) * 0.5 * m_Width;
                const double py = (1.0 - (m_Matrix[1] * v.x + m_Matrix[5] * v.y + m_Matrix[13])) * 0.5 * m_Height;
                minX = std::min(minX, px);
                maxX = std::max(maxX, px);
                minY = std::min(minY, py);
                maxY = std::max(maxY, py);
            }
            minX = std::max(minX, 0.0);
            minY = std::max(minY, 0.0);
            maxX = std::min(maxX, static_cast<double>(m_Width));
            maxY = std::min(maxY, static_cast<double>(m_Height));
            if (maxX > minX && maxY > minY)
                area += (maxX - minX) * (maxY - minY);
        }
        std::fprintf(stderr, "draw %4dx%-4d quads %4d pixels %8.0f blend %d%s%s%s%s%s\n", batch.texture ? batch.texture->width : 0,
                     batch.texture ? batch.texture->height : 0, batch.indexCount / 6, area, m_Blend,
                     batch.opaqueWhite ? " white" : "", batch.pixelExact ? " exact" : "",
                     batch.texture && batch.texture->deviceOpaque ? " opaque" : "", m_Clip.IsOff() ? "" : " clipped",
                     batch.coversOutput ? " covers the output" : "");
        if (!batch.pixelExact && batch.texture && batch.indexCount == 6)
            for (int k = 0; k < 4; ++k)
            {
                const TVZ::SVertex& v = batch.vertices[k];
                std::fprintf(stderr, "   v%d %.4f %.4f  uv %.4f %.4f\n", k,
                             (m_Matrix[0] * v.x + m_Matrix[4] * v.y + m_Matrix[12] + 1.0) * 0.5 * m_Width,
                             (1.0 - (m_Matrix[1] * v.x + m_Matrix[5] * v.y + m_Matrix[13])) * 0.5 * m_Height,
                             v.u * batch.texture->width, v.v * batch.texture->height);
            }
    }

    std::unique_ptr<TVZ::IRenderDevice> m_Device;
    int m_Width = 0;
    int m_Height = 0;
    float m_Matrix[16] = {};
    int m_Blend = 3;
    TVZ::SClipState m_Clip;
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

SResult Play(const SLevel& level)
{
    SResult result;
    std::string home = (std::filesystem::temp_directory_path() / "tvz_bench_XXXXXX").string();
    if (!mkdtemp(home.data()))
        return result;
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    TVZ::CGameApplication& app = SetUpGame();
    app.m_Config.SetString("start_scene", "game");
    // Offscreen, the game plays in a window of 1366 x 768 on a larger screen (the offscreen
    // screen is smaller); a real X screen is taken as it is.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (offscreen)
    {
        if (auto* os = dynamic_cast<TVZ::COperatingSystem*>(app.m_OperatingSystem))
            os->m_ScreenQuery = [] {
                TVZ::SScreenInfo screen;
                screen.width = 1920;
                screen.height = 1080;
                return screen;
            };
    }
    int64_t now = 100000;
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    app.m_TimeManager->Init();

    int turn = 0;
    int stage = 0;
    int played = 0;
    double loadTurn = 0.0;
    SFrame frame;
    CMeasuringDevice* device = nullptr;
    const char* traceAt = std::getenv("TVZ_BENCH_TRACE"); // the played frame whose draws are printed
    double turnStart = 0.0;
    bool pending = false; // a frame of play waits for the next turn's start
    std::set<std::string> cachedAtStart;
    app.SetUpdateHandler([&] {
        const double wall = WallMs();
        // The frame before ends where this turn starts.
        if (pending && stage == 2)
        {
            frame.whole = wall - turnStart;
            result.frames.push_back(frame);
        }
        pending = false;
        turnStart = wall;
        now += STEP_MS;
        ++turn;
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (scene && turn == 1)
        {
            // The hero and the workers are made once for the run, before the first level.
            const double start = ThreadCpuMs();
            CPersonsPool::GetInstance();
            result.persons = ThreadCpuMs() - start;
            if (offscreen)
                app.SetFullscreen(false);
            auto measuring = std::make_unique<CMeasuringDevice>(TVZ::CreateGLRenderDevice());
            device = measuring.get();
            app.m_Render.Init(std::move(measuring));
            scene->StartLevel(level.number, level.bonus);
            if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
                player->SetMode(GAME_MODE_RELAXED);
        }
        const double start = ThreadCpuMs();
        HandleUpdate();
        const double spent = ThreadCpuMs() - start;
        frame.updateCpu = spent;
        if (device)
        {
            device->finishMs = 0.0;
            device->swapMs = 0.0;
        }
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
                cachedAtStart = CachedPaths(app.m_ResourceManager);
                stage = 2;
            }
            break;
        case 2:
            if (traceAt)
                device->tracing = played == std::atoi(traceAt);
            // Orders as a busy player gives them: a round every half second.
            if (played % 25 == 0)
                OrderEverything(*scene);
            if (played > 0)
                result.update.Add(spent);
            if (played == 0)
            {
                result.processCpuStart = ProcessCpuMs();
                result.mainCpuStart = ThreadCpuMs();
            }
            if (++played > PLAYED_FRAMES || scene->IsLevelComplete())
            {
                result.processCpuEnd = ProcessCpuMs();
                result.mainCpuEnd = ThreadCpuMs();
                result.played = played > PLAYED_FRAMES;
                app.m_QuitRequested = true;
                for (const std::string& path : CachedPaths(app.m_ResourceManager))
                    if (!cachedAtStart.count(path))
                        result.readDuringPlay.push_back(path);
            }
            break;
        default:
            break;
        }
        if (turn > MAX_TURNS)
            app.m_QuitRequested = true;
        frame.update = WallMs() - turnStart;
    });
    app.SetDrawHandler([&] {
        const double drawStart = WallMs();
        const double start = ThreadCpuMs();
        HandleDraw();
        if (stage == 2 && played > 0)
            result.draw.Add(ThreadCpuMs() - start);
        frame.draw = WallMs() - drawStart;
    });
    app.SetPostDrawHandler([&] {
        HandlePostDraw();
        if (device)
        {
            frame.finish = device->finishMs;
            frame.swap = device->swapMs;
        }
        pending = stage == 2 && played > 0;
        // The next turn follows at once, as in a program that is behind: the loop finds an event
        // waiting and does not sleep.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    app.Run();
    result.outputWidth = static_cast<int>(app.m_SystemInfo.m_OutputSize.x);
    result.outputHeight = static_cast<int>(app.m_SystemInfo.m_OutputSize.y);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}

// "15" is a level of the main chapter, "b1" one of the bonus chapter.
bool ParseLevel(const char* text, SLevel& level)
{
    level.bonus = text[0] == 'b';
    const char* digits = level.bonus ? text + 1 : text;
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    if (end == digits || *end != '\0' || number <= 0 || number > 1000)
        return false;
    level.number = static_cast<int>(number);
    return true;
}

void Report(const SLevel& level, const SResult& result)
{
    std::printf("level %s, %d workers: persons made %.1f ms, load %.1f ms; update %.3f ms a frame (worst %.3f), draw %.3f ms (worst %.3f)"
                " over %d frames\n",
                level.Name().c_str(), result.workers, result.persons, result.load, result.update.Mean(), result.update.worst,
                result.draw.Mean(), result.draw.worst, result.update.count);
    std::vector<double> whole, update, draw, finish, swap, rest;
    for (const SFrame& f : result.frames)
    {
        whole.push_back(f.whole);
        update.push_back(f.update);
        draw.push_back(f.draw);
        finish.push_back(f.finish);
        swap.push_back(f.swap);
        rest.push_back(f.Rest());
    }
    const double worst = whole.empty() ? 0.0 : *std::max_element(whole.begin(), whole.end());
    std::printf("level %s whole frame at %dx%d: median %.2f ms, worst %.2f ms (medians: update %.2f, draw %.2f, finish %.2f,"
                " swap %.2f, the loop's rest %.2f) over %zu frames; %zu files read during play\n",
                level.Name().c_str(), result.outputWidth, result.outputHeight, Median(whole), worst, Median(update),
                Median(draw), Median(finish), Median(swap), Median(rest), whole.size(), result.readDuringPlay.size());
    std::printf("level %s CPU a frame: main thread %.2f ms, the other threads (the rasteriser's) %.2f ms\n",
                level.Name().c_str(), result.MainCpuPerFrame(), result.OtherThreadsCpuPerFrame());
    for (const std::string& path : result.readDuringPlay)
        std::fprintf(stderr, "read during play: %s\n", path.c_str());
    // The slowest frames and their parts.
    std::vector<size_t> order(result.frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return result.frames[a].whole > result.frames[b].whole; });
    for (size_t k = 0; k < order.size() && k < 5; ++k)
    {
        const SFrame& f = result.frames[order[k]];
        std::fprintf(stderr,
                     "slow frame %zu: %.2f ms (update %.2f of which %.2f on the CPU, draw %.2f, finish %.2f, swap %.2f, rest %.2f)\n",
                     order[k], f.whole, f.update, f.updateCpu, f.draw, f.finish, f.swap, f.Rest());
    }
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::vector<SLevel> levels;
    for (int i = 1; i < argc; ++i)
    {
        SLevel level;
        if (!ParseLevel(argv[i], level))
        {
            std::fprintf(stderr, "ERROR: \"%s\" names no level (a number, or b and a number for the bonus chapter)\n", argv[i]);
            return 2;
        }
        levels.push_back(level);
    }
    if (levels.empty())
        levels = {{1, false}, {2, false}, {3, false}, {15, false}, {1, true}};
    int failures = 0;
    for (const SLevel& level : levels)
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
            std::printf("level %s: did not play %d frames\n", level.Name().c_str(), PLAYED_FRAMES);
            std::fflush(stdout);
            _exit(1);
        }
        Report(level, result);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    return failures ? 1 : 0;
}
