// What a player hears on the shipped levels: the program object as the program's main sets it
// up, played by clicks and keys through the window's event path on a fixed time step, kept to the
// wall clock, on OpenAL Soft's wave output. The child that plays notes where the recording stood
// (the wave file's length) at each event; the test then looks for each sound the event should
// have played in the recording, as the sound's own samples decoded from its file.
#include "ChildProcess.h"
#include "FixedStepGame.h"
#include "Handlers.h"
#include "TemporaryHome.h"
#include "WaveFile.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "objects/ObstacleObject.h"
#include "persons/orders/GameActionManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int STEP_MS = 20;
// Two minutes of game time: far more than a run needs.
constexpr int MAX_TURNS = 6000;
// The variables that tell the child where the recording goes and where its notes go.
const char* const WAVE_VARIABLE = "TVZ_TEST_WAVE_FILE";
const char* const EVENTS_VARIABLE = "TVZ_TEST_SOUND_EVENTS";

// A sound found this much like its own samples is there; a sound that was not played stays far
// below (the level's ambience and other sounds are around it).
constexpr double HEARD = 0.55;
constexpr double NOT_HEARD = 0.4;
// The profile's sound volume (50 of 100) halves every effect and ambience.
constexpr double PROFILE_VOLUME = 0.5;
// How much of a sound reaches the mean of the recording's two channels at a gain of 1: OpenAL
// spreads a mono sound over both (about 0.6 of it in each) and plays a stereo sound's channels
// as they are. A sound whose group has a wrong volume falls outside.
constexpr double MONO_SHARE = 0.6;
constexpr double STEREO_SHARE = 1.0;
constexpr double SHARE_TOLERANCE = 0.2;
// Where other sounds play over it (a refused order's thud every half second), an ambience is
// less alike its own samples, and their share of it blurs its volume; a stretch of it that is not
// playing then stays below 0.1.
constexpr double HEARD_AMONG_OTHERS = 0.15;
constexpr double SHARE_AMONG_OTHERS = 0.35;

// --- the child: plays and notes ---

// Where the recording stands now, as the wave file's length in bytes.
long RecordedBytes()
{
    const char* path = std::getenv(WAVE_VARIABLE);
    struct stat info{};
    return path && stat(path, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The events of a run with the recording's length at each.
class CEventNotes
{
public:
    // The event now, or at an earlier length of the recording.
    void Note(const std::string& name, long bytes = RecordedBytes())
    {
        m_Lines << name << " " << bytes << "\n";
        std::printf("event %s at turn %d\n", name.c_str(), m_Turn);
    }
    void SetTurn(int turn) { m_Turn = turn; }
    ~CEventNotes()
    {
        if (const char* path = std::getenv(EVENTS_VARIABLE))
            std::ofstream(path) << m_Lines.str();
    }

private:
    std::ostringstream m_Lines;
    int m_Turn = 0;
};

// The middle of the points of the design area at which a widget takes a click.
bool CentreOf(TVZ::tarvel::ui::CBaseWidget* widget, TVZ::Vector& centre)
{
    if (!widget)
        return false;
    const TVZ::Vector view = g_Application->m_SystemInfo.GetScreenSize();
    double x = 0.0, y = 0.0;
    int hits = 0;
    for (float py = -view.y / 2; py < view.y / 2; py += 4.0f)
    {
        for (float px = -view.x / 2; px < view.x / 2; px += 4.0f)
        {
            if (widget->HitTest(TVZ::Vector(px, py, 0.0f)))
            {
                x += px;
                y += py;
                ++hits;
            }
        }
    }
    if (hits == 0)
        return false;
    centre = TVZ::Vector(static_cast<float>(x / hits), static_cast<float>(y / hits), 0.0f);
    return true;
}

void PressKey(SDL_Scancode scancode)
{
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event key{};
        key.type = type;
        key.key.keysym.scancode = scancode;
        SDL_PushEvent(&key);
    }
}

int ResourceSum(CSceneDuskhollow& scene)
{
    int sum = 0;
    for (int i = 0; i < CGameResources::COUNT; ++i)
        sum += scene.GetResources().Get(i);
    return sum;
}

// The steps of a player, turn by turn: each step is tried once a turn until it says it is done.
class CScript
{
public:
    using Step = std::function<bool(CSceneDuskhollow&)>;

    void Add(Step step) { m_Steps.push_back(std::move(step)); }
    // One turn; false once every step is done.
    bool Turn(int turn)
    {
        m_Notes.SetTurn(turn);
        ++m_Wait;
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (m_Next >= m_Steps.size())
            return false;
        if (scene && m_Steps[m_Next](*scene))
        {
            ++m_Next;
            m_Wait = 0;
        }
        return m_Next < m_Steps.size();
    }
    int Waited() const { return m_Wait; }
    CEventNotes& Notes() { return m_Notes; }
    std::size_t StepsDone() const { return m_Next; }

    // The level's preloader, then its start board, each clicked once it is ready.
    void StartTheLevel(int level, const std::string& event)
    {
        Add([this, level, event](CSceneDuskhollow& scene) {
            if (scene.GetLevel() != level || !scene.GetPreloader() || !scene.GetPreloader()->IsReady())
                return false;
            m_Notes.Note(event);
            Click(TVZ::Vector());
            return true;
        });
        Add([this](CSceneDuskhollow& scene) {
            if (!scene.IsPaused())
                return true;
            if (!scene.GetPreloader() && scene.GetLayout().GetStartOverlay() && scene.GetLayout().GetStartOverlay()->IsVisible() && m_Wait % 20 == 10)
                Click(TVZ::Vector());
            return false;
        });
    }

    // A click on each object without an order in turn, until one is ordered.
    void OrderSomething(const std::string& event)
    {
        Add([this, event](CSceneDuskhollow& scene) {
            CGameActionManager& orders = CGameActionManager::GetSceneQueue();
            if (m_Clicked && orders.HasAction(m_Clicked))
            {
                m_Notes.Note(event, m_ClickBytes);
                m_Clicked = nullptr;
                return true;
            }
            if (m_Wait % 10 == 1)
                ClickNextWithoutOrder(scene);
            return false;
        });
    }

    // Every object without an order clicked in turn until the level is won. Notes each order
    // taken ("order<k>", at its click), each delivery ("delivery<k>"), each obstacle's work
    // ("work<k>:<its hit sound>" and "rest<k>") and the win.
    void PlayToTheWin()
    {
        Add([this](CSceneDuskhollow& scene) {
            if (scene.GetWinWindow() && scene.GetWinWindow()->IsShown())
            {
                m_Notes.Note("win");
                return true;
            }
            CGameActionManager& orders = CGameActionManager::GetSceneQueue();
            const int sum = ResourceSum(scene);
            if (m_Sum >= 0 && sum > m_Sum)
                m_Notes.Note("delivery" + std::to_string(m_Deliveries++));
            m_Sum = sum;
            if (m_Clicked && orders.HasAction(m_Clicked))
            {
                m_Notes.Note("order" + std::to_string(m_Orders++), m_ClickBytes);
                m_Clicked = nullptr;
            }
            for (CBasePathObject* object : scene.GetField().GetObjects())
            {
                const auto* obstacle = dynamic_cast<const CObstacleObject*>(object);
                if (!obstacle)
                    continue;
                auto work = m_Work.find(object);
                if (object->IsWorking() && work == m_Work.end())
                {
                    m_Work[object] = m_Works;
                    m_Notes.Note("work" + std::to_string(m_Works++) + ":" + obstacle->GetHitSound());
                }
                else if (!object->IsWorking() && work != m_Work.end() && work->second >= 0)
                {
                    m_Notes.Note("rest" + std::to_string(work->second));
                    work->second = -1;
                }
            }
            if (!scene.IsLevelComplete() && m_Wait % 25 == 0)
                ClickNextWithoutOrder(scene);
            return false;
        });
    }

    // Clicks the next object after the one clicked last that has no order and takes clicks (an
    // object that is refused now is tried again after the others).
    void ClickNextWithoutOrder(CSceneDuskhollow& scene)
    {
        CGameActionManager& orders = CGameActionManager::GetSceneQueue();
        const std::vector<CBasePathObject*>& objects = scene.GetField().GetObjects();
        for (std::size_t k = 0; k < objects.size(); ++k)
        {
            CBasePathObject* object = objects[(m_Tried + k) % objects.size()];
            if (!object->IsTaked() && !object->IsWorking() && object->GetCatchTouch() && !orders.HasAction(object))
            {
                m_Tried = (m_Tried + k + 1) % objects.size();
                m_Clicked = object;
                m_ClickBytes = RecordedBytes();
                Click(object->GetWorldTransform().position + TVZ::Vector(0, -8, 0));
                return;
            }
        }
    }

    // Waits this many seconds of play.
    void Wait(float seconds)
    {
        Add([this, seconds](CSceneDuskhollow&) { return m_Wait * STEP_MS >= seconds * 1000.0f; });
    }

    // Clicks the middle of a widget once it takes clicks.
    void ClickOn(std::function<TVZ::tarvel::ui::CBaseWidget*(CSceneDuskhollow&)> find, const std::string& event)
    {
        Add([this, find, event](CSceneDuskhollow& scene) {
            TVZ::Vector centre;
            if (!CentreOf(find(scene), centre))
                return false;
            m_Notes.Note(event);
            Click(centre);
            return true;
        });
    }

private:
    std::vector<Step> m_Steps;
    std::size_t m_Next = 0;
    int m_Wait = 0;
    std::size_t m_Tried = 0;
    CBasePathObject* m_Clicked = nullptr;
    long m_ClickBytes = -1;
    int m_Sum = -1;
    int m_Orders = 0;
    int m_Deliveries = 0;
    int m_Works = 0;
    std::map<const CBasePathObject*, int> m_Work; // an obstacle's work number; -1 once it rests
    CEventNotes m_Notes;
};

// Runs the program with the script, each turn on the wall clock's time (so that the recording,
// which runs on the wall clock, holds each sound when the game played it).
bool RunInRealTime(CScript& script, int level, bool cheats)
{
    const TemporaryHome home("tvz_sound");
    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpFixedStepGame(now);
    app.m_Config.SetBool("cheats", cheats);
    int turns = 0;
    bool playing = true;
    auto start = std::chrono::steady_clock::now();
    app.SetUpdateHandler([&] {
        if (turns == 0)
            start = std::chrono::steady_clock::now();
        now += STEP_MS;
        ++turns;
        if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent(); turns == 1 && scene)
            scene->StartLevel(level, false);
        if (playing)
            playing = script.Turn(turns);
        HandleUpdate();
        std::this_thread::sleep_until(start + std::chrono::milliseconds(static_cast<int64_t>(turns) * STEP_MS));
        if (!playing || turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    app.Run();
    return !playing;
}

// --- the test: records a child's run and reads it ---

struct SRecording
{
    Wave wave;
    std::vector<float> mono;
    std::map<std::string, std::size_t> events; // the frame of the recording at each event
    std::string output;

    // The frame of an event, or the end of the recording when the child did not get there.
    std::size_t At(const std::string& event) const
    {
        auto it = events.find(event);
        return it == events.end() ? mono.size() : it->second;
    }
    std::size_t Frames(double seconds) const { return static_cast<std::size_t>(seconds * wave.rate); }
    // The frame this long before another (the first frame at the latest).
    std::size_t Before(std::size_t frame, double seconds) const { return frame > Frames(seconds) ? frame - Frames(seconds) : 0; }
};

SRecording Record(const std::string& test)
{
    std::string pattern = (fs::temp_directory_path() / "tvz_heard_XXXXXX").string();
    SRecording recording;
    if (!mkdtemp(pattern.data()))
        return recording;
    const fs::path dir = pattern;
    const std::string wav = (dir / "out.wav").string();
    const std::string events = (dir / "events.txt").string();
    const std::string conf = (dir / "alsoft.conf").string();
    std::ofstream(conf) << "[wave]\nfile = " << wav << "\n";
    const std::string log = (dir / "child.txt").string();
    const int code = RunTestInChild(
        test, {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf}, {WAVE_VARIABLE, wav}, {EVENTS_VARIABLE, events}}, log);
    recording.output = ReadText(log);
    EXPECT_EQ(code, 0) << recording.output;
    EXPECT_NE(recording.output.find("[  PASSED  ] 1 test"), std::string::npos) << recording.output;
    recording.wave = ReadWave(wav);
    recording.mono = recording.wave.Mono();
    std::istringstream lines(ReadText(events));
    std::string name;
    long bytes = 0;
    const long frameBytes = recording.wave.channels * 4L;
    while (lines >> name >> bytes)
    {
        if (bytes >= static_cast<long>(recording.wave.dataOffset) && frameBytes > 0)
            recording.events[name] = static_cast<std::size_t>((bytes - static_cast<long>(recording.wave.dataOffset)) / frameBytes);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return recording;
}

// The record of a sound in the game's list.
pugi::xml_node ListEntry(const std::string& name)
{
    static pugi::xml_document document;
    if (!document.document_element())
        document.load_file((std::string(TVZ_TEST_DATA_DIR) + "/xml/sounds.xml").c_str());
    return document.document_element().find_child_by_attribute("sound", "name", name.c_str());
}

// A sound of the game's list, decoded from its file, as one channel.
std::vector<float> SoundOf(const std::string& name, int* channels = nullptr)
{
    if (pugi::xml_node node = ListEntry(name))
    {
        const std::string bytes = ReadText(std::string(TVZ_TEST_DATA_DIR) + "/" + node.attribute("path").value());
        return DecodeMono(std::vector<unsigned char>(bytes.begin(), bytes.end()), channels);
    }
    ADD_FAILURE() << "no sound " << name << " in the game's list";
    return {};
}

// The sound's best match between two events' frames.
SSoundMatch Find(const SRecording& recording, const std::string& sound, std::size_t from, std::size_t to)
{
    const SSoundMatch match = FindSound(recording.mono, SoundOf(sound), from, to);
    std::printf("%-22s from %7.3f s to %7.3f s: likeness %.3f at %7.3f s, gain %.3f\n", sound.c_str(),
                static_cast<double>(from) / recording.wave.rate, static_cast<double>(to) / recording.wave.rate,
                match.likeness, static_cast<double>(match.frame) / recording.wave.rate, match.gain);
    return match;
}

// The sound is in the recording, played at the volume its list and the profile give it.
void ExpectHeardAt(const SSoundMatch& match, const std::string& sound, const std::string& when, double heard = HEARD,
                   double tolerance = SHARE_TOLERANCE)
{
    EXPECT_GT(match.likeness, heard) << sound << " " << when;
    int channels = 0;
    SoundOf(sound, &channels);
    const double share = match.gain / (ListEntry(sound).attribute("volume").as_double(1.0) * PROFILE_VOLUME);
    EXPECT_NEAR(share, channels == 1 ? MONO_SHARE : STEREO_SHARE, tolerance) << sound << " " << when;
}

// The sound starts between a little before an event and a while after it.
void ExpectHeard(const SRecording& recording, const std::string& sound, const std::string& event, double before, double after)
{
    ASSERT_TRUE(recording.events.count(event)) << "the run never got to " << event << "\n" << recording.output;
    const std::size_t at = recording.At(event);
    const std::size_t from = recording.Before(at, before);
    ExpectHeardAt(Find(recording, sound, from, at + recording.Frames(after)), sound, "after " + event);
}

// Each order taken sounds, each delivery's pop-up sounds, and each obstacle's work sounds its
// hits (the events of PlayToTheWin); the win window and its stars sound. Returns how many orders
// a worker answered with his voice.
int ExpectPlayHeard(const SRecording& recording)
{
    int voices = 0;
    int orders = 0;
    for (const auto& [event, frame] : recording.events)
    {
        if (event.rfind("order", 0) == 0 && event.size() > 5 && std::isdigit(static_cast<unsigned char>(event[5])))
        {
            ++orders;
            ExpectHeard(recording, "game_queue_add", event, 0.05, 0.5);
            bool voice = false;
            for (int k = 1; k <= 5 && !voice; ++k)
            {
                const std::string name = "person_zombie_" + std::to_string(k);
                voice = Find(recording, name, frame, frame + recording.Frames(0.8)).likeness > HEARD;
            }
            voices += voice ? 1 : 0;
        }
        else if (event.rfind("delivery", 0) == 0)
        {
            ExpectHeard(recording, "game_resource_add", event, 0.05, 1.0);
        }
        else if (event.rfind("work", 0) == 0)
        {
            const std::size_t colon = event.find(':');
            const std::string rest = "rest" + event.substr(4, colon - 4);
            const std::size_t end = recording.events.count(rest) ? recording.At(rest) : frame + recording.Frames(5.0);
            ExpectHeardAt(Find(recording, event.substr(colon + 1), frame, end), event.substr(colon + 1), "while " + event);
        }
    }
    EXPECT_GT(orders, 0);
    ExpectHeard(recording, "game_win_window", "win", 0.1, 0.6);
    ExpectHeard(recording, "game_win_star", "win", 0.0, 4.0);
    return voices;
}

// A looping ambience starts from its beginning as a level is built (the event) and still plays,
// where it has got to, at each later frame given.
void ExpectAmbience(const SRecording& recording, const std::string& name, const std::string& event,
                    const std::vector<std::size_t>& later)
{
    ASSERT_TRUE(recording.events.count(event)) << "the run never got to " << event << "\n" << recording.output;
    const std::vector<float> ambience = SoundOf(name);
    ASSERT_GT(ambience.size(), recording.Frames(1.0));
    const std::vector<float> opening(ambience.begin(), ambience.begin() + static_cast<long>(recording.Frames(0.5)));
    const std::size_t at = recording.At(event);
    const SSoundMatch start = FindSound(recording.mono, opening, recording.Before(at, 1.0), at + recording.Frames(0.1));
    std::printf("%s starts at %.3f s: likeness %.3f, gain %.3f\n", name.c_str(),
                static_cast<double>(start.frame) / recording.wave.rate, start.likeness, start.gain);
    ExpectHeardAt(start, name, "at " + event);
    for (const std::size_t frame : later)
    {
        // Two seconds of the loop as they play then (streamed, it goes on from its end to its start).
        const std::size_t offset = (frame - start.frame) % ambience.size();
        std::vector<float> stretch(recording.Frames(2.0));
        for (std::size_t i = 0; i < stretch.size(); ++i)
            stretch[i] = ambience[(offset + i) % ambience.size()];
        const SSoundMatch on = FindSound(recording.mono, stretch, recording.Before(frame, 0.05), frame + recording.Frames(0.05));
        std::printf("%s at %.3f s: likeness %.3f, gain %.3f\n", name.c_str(), static_cast<double>(frame) / recording.wave.rate,
                    on.likeness, on.gain);
        ExpectHeardAt(on, name, "after " + event, HEARD_AMONG_OTHERS, SHARE_AMONG_OTHERS);
    }
}

std::string Child(const char* name)
{
    return std::string("LevelSound.DISABLED_") + name;
}
} // namespace

// Level 15 by clicks: an order, its delivery, the pause window opened and closed, then every
// pile ordered until the hero walks through the ford, and the win window with its stars.
TEST(LevelSound, DISABLED_ChildLevelFifteen)
{
    CScript script;
    script.StartTheLevel(15, "level");
    script.Wait(1.0f);
    script.OrderSomething("order");
    script.Add([&script, sum = -1](CSceneDuskhollow& scene) mutable {
        if (sum < 0)
            sum = ResourceSum(scene);
        if (ResourceSum(scene) <= sum)
            return false;
        script.Notes().Note("delivery");
        return true;
    });
    script.Wait(1.5f);
    script.ClickOn([](CSceneDuskhollow& scene) { return scene.GetLayout().FindPart(CSceneDuskhollow::TAG_PAUSE_BUTTON); }, "pause");
    script.Add([](CSceneDuskhollow& scene) { return scene.GetPauseWindow() && scene.GetPauseWindow()->IsShown(); });
    script.Wait(1.0f);
    script.ClickOn(
        [](CSceneDuskhollow& scene) -> TVZ::tarvel::ui::CBaseWidget* {
            CPauseWindow* pause = scene.GetPauseWindow();
            return pause ? pause->GetChildByTag(CPauseWindow::TAG_CONTINUE, true) : nullptr;
        },
        "continue");
    script.Add([](CSceneDuskhollow& scene) { return !scene.GetPauseWindow()->IsShown() && !scene.IsPaused(); });
    script.Wait(1.0f);
    // The rest of the goals.
    script.PlayToTheWin();
    script.Wait(4.0f);
    EXPECT_TRUE(RunInRealTime(script, 15, false)) << "stopped after " << script.StepsDone() << " steps";
}

TEST(LevelSound, EveryEventOfLevelFifteenIsHeard)
{
    const SRecording recording = Record(Child("ChildLevelFifteen"));
    ASSERT_EQ(recording.wave.channels, 2) << recording.output;
    ASSERT_GT(recording.mono.size(), static_cast<std::size_t>(recording.wave.rate) * 10);
    // The order is taken with its sound; the worker picks the goods up and brings them home.
    ExpectHeard(recording, "game_queue_add", "order", 0.05, 0.5);
    ASSERT_TRUE(recording.events.count("delivery"));
    ExpectHeardAt(Find(recording, "game_resource_pickup", recording.At("order"), recording.At("delivery")),
                  "game_resource_pickup", "between the order and the delivery");
    ExpectHeard(recording, "game_resource_add", "delivery", 0.05, 1.0);
    // The pause window opens and closes with its sounds.
    ExpectHeard(recording, "open_window", "pause", 0.05, 0.5);
    ExpectHeard(recording, "close_window", "continue", 0.05, 0.5);
    // The rest of the level: its orders, deliveries, the win window and its stars.
    ExpectPlayHeard(recording);
    // Sounds that nothing played are not found where the most sounds play (none of them is the
    // level's), and the order's sound is not there before the order.
    for (const char* sound : {"game_mirror_close", "game_foottrap", "game_craft_activated"})
    {
        for (const char* event : {"order", "delivery", "win"})
        {
            const std::size_t at = recording.At(event);
            EXPECT_LT(Find(recording, sound, recording.Before(at, 0.1), at + recording.Frames(2.0)).likeness, NOT_HEARD)
                << sound << " after " << event;
        }
    }
    EXPECT_LT(Find(recording, "game_queue_add", 0, recording.Before(recording.At("order"), 0.05)).likeness, NOT_HEARD);
}

// Level 4, then Page Up (the developer keys) to level 3 and again to level 2: each level starts
// its ambience and takes an order with its sound.
TEST(LevelSound, DISABLED_ChildLevelChanges)
{
    CScript script;
    script.StartTheLevel(4, "level_4");
    script.Wait(1.0f);
    for (const int level : {3, 2})
    {
        script.Add([](CSceneDuskhollow&) {
            PressKey(SDL_SCANCODE_PAGEUP);
            return true;
        });
        const std::string name = std::to_string(level);
        script.StartTheLevel(level, "level_" + name);
        script.Wait(1.0f);
        script.OrderSomething("order_" + name);
        script.Wait(2.0f);
        script.Add([&script, end = "end_" + name](CSceneDuskhollow&) {
            script.Notes().Note(end);
            return true;
        });
    }
    EXPECT_TRUE(RunInRealTime(script, 4, true)) << "stopped after " << script.StepsDone() << " steps";
}

TEST(LevelSound, ALevelChangeKeepsTheAmbienceAndTheEffects)
{
    const SRecording recording = Record(Child("ChildLevelChanges"));
    ASSERT_EQ(recording.wave.channels, 2) << recording.output;
    for (const char* level : {"3", "2"})
    {
        const std::string ready = std::string("level_") + level;
        const std::string end = std::string("end_") + level;
        ASSERT_TRUE(recording.events.count(end)) << level << "\n" << recording.output;
        // The ambience starts from its beginning as the level is built and goes on.
        ExpectAmbience(recording, "ambience_forest", ready, {recording.Before(recording.At(end), 2.2)});
        // The level's first order sounds.
        ExpectHeard(recording, "game_queue_add", std::string("order_") + level, 0.05, 0.5);
    }
}

// Level 1 by clicks: every pile and obstacle ordered in turn until the hero walks to the finish.
TEST(LevelSound, DISABLED_ChildLevelOne)
{
    CScript script;
    script.StartTheLevel(1, "level");
    script.PlayToTheWin();
    script.Wait(4.0f);
    EXPECT_TRUE(RunInRealTime(script, 1, false)) << "stopped after " << script.StepsDone() << " steps";
}

TEST(LevelSound, LevelOnePlayedByClicksSoundsItsOrdersWorkAndWin)
{
    const SRecording recording = Record(Child("ChildLevelOne"));
    ASSERT_EQ(recording.wave.channels, 2) << recording.output;
    // The boulder and the dead tree were cleared with their own hits.
    std::vector<std::string> hits;
    for (const auto& entry : recording.events)
    {
        if (entry.first.rfind("work", 0) == 0)
            hits.push_back(entry.first.substr(entry.first.find(':') + 1));
    }
    EXPECT_NE(std::find(hits.begin(), hits.end(), "game_hit_pick_stone"), hits.end()) << recording.output;
    EXPECT_NE(std::find(hits.begin(), hits.end(), "game_hit_pick_wood"), hits.end()) << recording.output;
    // Every order, delivery and hit sounds; the workers answer some orders.
    EXPECT_GT(ExpectPlayHeard(recording), 0) << "no worker answered an order";
    // The level's ambience plays through it all, round after round of its loop.
    std::vector<std::size_t> later;
    for (double second = 5.0; recording.Frames(second) < recording.At("win"); second += 5.0)
        later.push_back(recording.At("level") + recording.Frames(second));
    ExpectAmbience(recording, "ambience_forest", "level", later);
}
