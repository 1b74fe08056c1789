// The program object with the developer keys on: in level 15, F3 opens the level editor; a point
// is dragged to a new place and a pile of wood is added from the palette by clicks; F3 saves the
// level and plays it, and a worker fetches the new pile, all through the window's event path.
#include "FixedStepGame.h"
#include "Handlers.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "editor/EditorResourceSelectorWindow.h"
#include "editor/SceneEditor.h"
#include "level/GamePoint.h"
#include "managers/ScenesManager.h"
#include "objects/BasePathObject.h"
#include "platform/OperatingSystem.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "ui/ButtonWidget.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int STEP_MS = 20;
// Bounds a script that gets stuck: 30000 turns of 20 ms are 600 seconds of game time, after which
// the run quits and the name of the waiting step is reported.
constexpr int MAX_TURNS = 30000;
// Level 15's point 7, and where the editor moves it; point 11, where the new pile goes.
const TVZ::Vector POINT_7(380, 90);
const TVZ::Vector MOVED_7(400, 60);
const TVZ::Vector POINT_11(-60, 60);

// The built data by links, with a copy of level 15's folder that the editor may write.
class CDataOfOurOwn
{
public:
    // Each folder on the way down to level 15 is a real directory whose other entries are links,
    // so the editor's save lands in the copy. The order goes from parent to child, and each call
    // leaves out the name that the next one creates.
    CDataOfOurOwn()
    {
        // mkdtemp writes the final name over the six X characters in the string itself, so pattern
        // holds the real path afterwards. On failure m_Root stays empty and the destructor removes
        // nothing.
        std::string pattern = (fs::temp_directory_path() / "tvz_editor_data_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        m_Root = pattern;
        const fs::path shipped = TVZ_TEST_DATA_DIR;
        Mirror(shipped, m_Root / "Resources", {"xml"});
        Mirror(shipped / "xml", m_Root / "Resources/xml", {"levels"});
        Mirror(shipped / "xml/levels", m_Root / "Resources/xml/levels", {"15"});
        fs::copy(shipped / "xml/levels/15", m_Root / "Resources/xml/levels/15");
    }
    ~CDataOfOurOwn()
    {
        // remove_all deletes the links themselves and does not follow them, so the built data
        // stays. The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!m_Root.empty())
            fs::remove_all(m_Root, ignored);
    }
    CDataOfOurOwn(const CDataOfOurOwn&) = delete;
    CDataOfOurOwn& operator=(const CDataOfOurOwn&) = delete;

    fs::path Folder() const { return m_Root / "Resources"; }

private:
    // Links to the entries of a folder, but for the ones named.
    static void Mirror(const fs::path& from, const fs::path& to, const std::vector<std::string>& own)
    {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from))
        {
            const std::string name = entry.path().filename().string();
            // A name in own must not be linked: the next Mirror call would then find the shipped
            // folder through the link and create its own links inside it.
            if (std::find(own.begin(), own.end(), name) == own.end())
                fs::create_symlink(entry.path(), to / name);
        }
    }

    fs::path m_Root;
};

void PushKey(SDL_Scancode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}

void PushMove(const TVZ::Vector& design)
{
    const SDL_Point at = ToWindow(design);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = at.x;
    move.motion.y = at.y;
    SDL_PushEvent(&move);
}

void PushButton(const TVZ::Vector& design, bool down)
{
    const SDL_Point at = ToWindow(design);
    SDL_Event button{};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    button.button.x = at.x;
    button.button.y = at.y;
    SDL_PushEvent(&button);
}

// Averages the four corners, so the result is the middle wherever the widget's own position lies
// in it. Corners (0,0), (10,0), (10,4) and (0,4) add up to (20,8), and a quarter of that is (5,2).
TVZ::Vector Centre(const TVZ::tarvel::ui::CBaseWidget& widget)
{
    TVZ::Vector sum;
    for (const TVZ::Vector& corner : widget.GetCorners())
        sum = sum + corner;
    return sum.Scale(0.25f);
}

CSceneEditor* Editor()
{
    return dynamic_cast<CSceneEditor*>(TVZ::tarvel::managers::CScenesManager::GetInstance().GetCurrentScene());
}

// Needs the editor to be the current scene, since Editor() is used without a check. The pointer
// returned belongs to the editor's list; null means that no point lies at that place.
const SEditorPoint* EditorPointAt(const TVZ::Vector& at)
{
    for (const std::unique_ptr<SEditorPoint>& point : Editor()->GetPoints())
    {
        if (point->position == at)
            return point.get();
    }
    return nullptr;
}

// Steps run one after another, one turn at a time, each until it says it is done.
class CScript
{
public:
    using Step = std::function<bool(int turn)>;

    void Add(const char* what, Step step) { m_Steps.push_back({what, std::move(step)}); }
    // A step that acts once and then lets the frames take in the events.
    void Act(const char* what, std::function<void()> act)
    {
        // The action runs on turn 0 and the step ends on turn 6, so seven updates pass before the
        // next step can act. Events pushed by one step are thus taken in before the following step
        // relies on them.
        Add(what, [act = std::move(act)](int turn) {
            if (turn == 0)
                act();
            return turn >= 6;
        });
    }
    // One turn; false once every step is done.
    bool Turn()
    {
        if (m_Next >= m_Steps.size())
            return false;
        // The step gets the number of turns since it began, from 0. A finished step hands over on
        // the next turn, so two steps never run in the same one.
        if (m_Steps[m_Next].step(m_Turn++))
        {
            ++m_Next;
            m_Turn = 0;
        }
        return m_Next < m_Steps.size();
    }
    // Names the step being waited for, which tells where a run that hit the turn limit stopped.
    const char* Current() const { return m_Next < m_Steps.size() ? m_Steps[m_Next].what : "done"; }

private:
    struct SStep
    {
        const char* what;
        Step step;
    };
    std::vector<SStep> m_Steps;
    size_t m_Next = 0;
    int m_Turn = 0;
};

// The clicks that start a level: the preloader's prompt, then the start board.
void AddLevelStart(CScript& script)
{
    script.Add("the preloader is ready", [](int turn) {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        // Even a preloader that is ready at once gets its click on turn 5 at the earliest.
        if (!scene || !scene->GetPreloader() || !scene->GetPreloader()->IsReady() || turn < 5)
            return false;
        Click(TVZ::Vector());
        return true;
    });
    script.Add("the start board takes the first click", [](int turn) {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene || !scene->IsPaused())
            return scene != nullptr;
        // Clicks on turns 20, 60, 100 and so on while the board is visible, because one click may
        // come too early. The step ends through the check above, once the level is no longer
        // paused.
        if (!scene->GetPreloader() && scene->GetLayout().GetStartOverlay() && scene->GetLayout().GetStartOverlay()->IsVisible() && turn % 40 == 20)
            Click(TVZ::Vector());
        return false;
    });
}
} // namespace

// The script, the clock and the counters are locals that the handlers hold by reference, so they
// have to live until Run returns. Steps look up scenes and widgets when they act, since the editor
// does not exist while the script is being built.
TEST(EditorPlay, APointMovedAndAPileAddedInTheEditorArePlayed)
{
    const TemporaryHome home("tvz_editor");
    ASSERT_FALSE(home.Path().empty());
    const CDataOfOurOwn data;
    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpFixedStepGame(now);
    app.m_Config.SetBool("cheats", true);
    auto* files = dynamic_cast<TVZ::CFileSystem*>(app.m_FileSystem);
    ASSERT_NE(files, nullptr);
    // Has to be set before Run, so that the level is read from and saved to the private copy.
    files->SetDataFolder(TVZ::Utf8ToWide(data.Folder().string() + "/"));
    if (auto* os = dynamic_cast<TVZ::COperatingSystem*>(app.m_OperatingSystem))
        os->m_ScreenQuery = [] { return TVZ::SScreenInfo{1920, 1080}; };

    CScript script;
    script.Act("the window's own size", [] { g_Application->SetFullscreen(false); });
    AddLevelStart(script);
    script.Act("F3 opens the editor", [] {
        PushKey(SDL_SCANCODE_F3, true);
        PushKey(SDL_SCANCODE_F3, false);
    });
    // The order of the tests matters: EditorPointAt may be called only once Editor() is known not
    // to be null.
    script.Add("the editor shows level 15", [](int) { return Editor() && Editor()->GetLevel() == 15 && EditorPointAt(POINT_7); });
    script.Act("point mode", [] {
        const TVZ::Vector at = Centre(*Editor()->GetToolbarButton(CSceneEditor::TAG_POINT_MODE));
        PushMove(at + TVZ::Vector(-30, 0));
        Click(at);
    });
    // The press is at (383,92), slightly off the point, so the point has to be picked by nearness
    // and not by an exact hit.
    script.Act("Control held on point 7", [] {
        PushKey(SDL_SCANCODE_LCTRL, true);
        PushMove(POINT_7 + TVZ::Vector(3, 2));
        PushButton(POINT_7 + TVZ::Vector(3, 2), true);
    });
    // Two moves make a real drag, by way of (390,80). The checks expect the point exactly at the
    // pointer's last place, (400,60), and not at (397,58), which keeping the grab's offset would
    // give.
    script.Act("the drag", [] {
        PushMove(POINT_7 + TVZ::Vector(10, -10));
        PushMove(MOVED_7);
    });
    script.Act("the drop", [] {
        PushKey(SDL_SCANCODE_LCTRL, false);
        PushButton(MOVED_7, false);
    });
    script.Act("the palette of resources", [] {
        const TVZ::Vector at = Centre(*Editor()->GetToolbarButton(CSceneEditor::TAG_RESOURCES));
        PushMove(at + TVZ::Vector(-30, 0));
        Click(at);
    });
    script.Act("a pile of wood on the pointer", [] {
        const TVZ::Vector at = Centre(*Editor()->GetResourceSelector()->GetChildByName("resource_wood", true));
        PushMove(at + TVZ::Vector(0, 5));
        Click(at);
    });
    // The click is at (-56,57), near point 11 but not on it; the saved pile must still name that
    // point.
    script.Act("dropped on point 11", [] {
        PushMove(POINT_11 + TVZ::Vector(30, 40));
        PushMove(POINT_11 + TVZ::Vector(4, -3));
        Click(POINT_11 + TVZ::Vector(4, -3));
    });
    script.Act("F3 saves and plays", [] {
        // A failed ASSERT leaves only this lambda: F3 is then not pressed, while the script itself
        // goes on.
        ASSERT_NE(EditorPointAt(MOVED_7), nullptr);
        PushKey(SDL_SCANCODE_F3, true);
        PushKey(SDL_SCANCODE_F3, false);
    });
    AddLevelStart(script);
    // The new pile, ordered: a worker walks there and brings the wood home.
    int woodAtStart = -1;
    script.Add("the new pile is ordered", [&](int turn) {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        // Read again on each turn of the step, so the count to beat is the one from its last turn,
        // 21, eleven turns after the click.
        woodAtStart = scene->GetResources().Get(E_RESOURCE_WOOD);
        if (turn == 10)
            Click(POINT_11 + TVZ::Vector(0, -10));
        return turn > 20;
    });
    script.Add("its wood reaches the counters", [&](int) {
        return CSceneDuskhollow::GetCurrent()->GetResources().Get(E_RESOURCE_WOOD) > woodAtStart;
    });

    int turns = 0;
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        // The script acts before the update, and its last step ends the run in the same turn,
        // without that turn being counted.
        const bool going = script.Turn();
        HandleUpdate();
        if (!going || ++turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    app.Run();

    ASSERT_STREQ(script.Current(), "done") << "after " << turns << " turns";
    // The level file on the disk has the point's new place and the pile on point 11.
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((data.Folder() / "xml/levels/15/path.xml").c_str()));
    int pointEleven = -1;
    bool moved = false;
    for (const pugi::xml_node& point : saved.child("points").children("point"))
    {
        const TVZ::Vector at(point.attribute("x").as_float(), point.attribute("y").as_float());
        // Whole numbers such as 400 and 60 are exact as floats, so the places can be compared with
        // equality.
        moved = moved || at == MOVED_7;
        EXPECT_NE(at, POINT_7);
        // The id is looked up by place, so the check on the pile does not depend on how the saved
        // file numbers its points.
        if (at == POINT_11)
            pointEleven = point.attribute("id").as_int();
    }
    EXPECT_TRUE(moved);
    int piles = 0;
    for (const pugi::xml_node& object : saved.child("objects").children("object"))
    {
        if (std::string(object.attribute("type").value()) == "resource_wood" && object.attribute("point").as_int(-1) == pointEleven)
            ++piles;
    }
    // Zero would mean that the pile was not saved, two that it was added twice.
    EXPECT_EQ(piles, 1);
    // The level played is the one saved.
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    ASSERT_NE(scene, nullptr);
    bool playedMoved = false;
    for (const SGamePoint* point : scene->GetField().GetPoints())
        playedMoved = playedMoved || point->position == MOVED_7;
    EXPECT_TRUE(playedMoved);
    // The built data was not touched.
    pugi::xml_document shipped;
    ASSERT_TRUE(shipped.load_file((fs::path(TVZ_TEST_DATA_DIR) / "xml/levels/15/path.xml").c_str()));
    // x alone tells the places apart, 380 against 400. A missing node or attribute reads as 0 in
    // pugixml, so it fails the comparison instead of crashing.
    EXPECT_EQ(shipped.child("points").find_child_by_attribute("point", "id", "7").attribute("x").as_float(), POINT_7.x);
    // The temporary home still exists here; it goes when the test's locals are destroyed.
    app.m_PlayersManager.SaveAll();
}
