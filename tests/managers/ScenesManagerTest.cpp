/*
 * Drives the scene manager through whole frames on a recording render device and checks scene
 * changes, debug keys, the overlay, hot reload, the cursor and replayed input. Probe scenes are
 * registered under names and write what happens to them into logs that outlive them, so a test can
 * ask about a scene after its deletion. The manager, the script manager and the widget registry
 * are singletons, and the root and the overlay pass from test to test. The fixture therefore drops
 * the scene and restarts the scripts around each test, and tests take their listeners off the root
 * again.
 */
#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "RecordingRenderDevice.h"
#include "TestApplication.h"

#include "core/FileSystem.h"
#include "core/Resource.h"
#include "core/StringUtils.h"
#include "helpers/ReplayHelper.h"
#include "managers/ScenesManager.h"
#include "script/LuaManager.h"
#include "ui/BaseWidget.h"
#include "ui/CursorWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

using namespace TVZ::tarvel;
using managers::CScenesManager;
using ui::CBaseWidget;

namespace
{
// What a probe scene went through.
struct SProbeLog
{
    // Raised by each Init. A scene that was made and then hot reloaded once stands at 2: one call
    // when it was made, one from the reload.
    int inits = 0;
    // Raised by OnReload, which a hot reload calls besides Init. After one scene change and one
    // reload it is 1 while inits is 2, which tells the two apart.
    int reloads = 0;
    // Written by the destructor, so the log has to outlive the scene that writes it.
    bool deleted = false;
};

// A scene that holds resources while it lives and notes its life in a log.
class CProbeScene : public CBaseWidget
{
public:
    // Takes its resources at construction, so they are in use before Init runs and while the scene
    // it replaces is still waiting for deletion.
    CProbeScene(std::shared_ptr<SProbeLog> log, std::vector<std::string> resources)
        : m_Log(std::move(log))
    {
        // A path named twice would be taken twice and later released twice, which keeps the
        // reference counts paired.
        for (const std::string& path : resources)
            m_Resources.push_back(g_Application->m_ResourceManager.GetResource(path));
    }
    // Runs in the registry's purge at the end of a frame, not inside ChangeScene. The references
    // are given back here, so a resource that only this scene used becomes unused at that moment.
    ~CProbeScene() override
    {
        m_Log->deleted = true;
        for (TVZ::IResource* resource : m_Resources)
            g_Application->m_ResourceManager.ReleaseResource(resource);
    }
    // Does not clear the children itself. If a reload left the old child in place, the scene would
    // end up with two, and the tests that expect exactly one would fail.
    void Init() override
    {
        ++m_Log->inits;
        AddChild(Create<CBaseWidget>()); // rebuilt by each Init, as a layout would be
    }
    void OnReload() override { ++m_Log->reloads; }
    // Lets a test run code from inside the root's walk over its children, where a scene change or
    // a new widget has to be put off until the walk is over.
    ui::ReturnCodes Update(float dt) override
    {
        if (onUpdate)
        {
            // The hook is moved out and cleared before the call, so it runs once and may itself
            // set a new hook. The explicit nullptr is needed because a moved-from std::function is
            // left in an unspecified state.
            auto call = std::move(onUpdate);
            onUpdate = nullptr;
            call();
        }
        // Still reached when the hook has changed the scene: the replaced scene stays alive until
        // the registry's purge.
        return CBaseWidget::Update(dt);
    }

    // One-shot hook, empty by default; the next Update takes it and runs it.
    std::function<void()> onUpdate;

private:
    // Shared with the maker in Register and with the test, so it can still be read once the scene
    // is deleted.
    std::shared_ptr<SProbeLog> m_Log;
    // One entry for each reference taken by the constructor; the destructor releases each entry
    // once.
    std::vector<TVZ::IResource*> m_Resources;
};

// Gives each test a started application, a restarted script state and a manager without a scene.
// The manager's root and overlay are not made anew, so a test must not assume that the overlay is
// hidden or still has its first text.
class ScenesTest : public ::testing::Test
{
protected:
    // The render device and the scripts come up before the manager is used, as its frames draw and
    // its scene changes set a script global.
    void SetUp() override
    {
        auto device = std::make_unique<RecordingRenderDevice>(1366, 768);
        app.App().m_Render.Init(std::move(device));
        // Shutdown comes first so that a state started by an earlier test, with the globals its
        // scripts set, does not live on into this one.
        TVZ::CLuaManager::GetInstance().Shutdown();
        TVZ::CLuaManager::GetInstance().Init();
        manager.Init();
        // A scene that an earlier test left behind is taken out here, and the frame below deletes
        // it.
        manager.SetScene(nullptr);
        Frame();
        // Drops what the start printed, so that a test judges only the lines it caused itself.
        console.Clear();
    }
    // The scene goes while the scripts still run, and a whole frame lets the registry delete it;
    // the script state is closed last, after its stack has been looked at.
    void TearDown() override
    {
        manager.SetScene(nullptr);
        Frame();
        // A call that pushes a value on the Lua stack and does not pop it would leave the top
        // above 0. Checking here covers all tests of the fixture.
        EXPECT_EQ(lua_gettop(TVZ::CLuaManager::GetInstance().GetState()), 0);
        TVZ::CLuaManager::GetInstance().Shutdown();
    }

    // One full turn of the game loop. The purge comes last because widgets removed during the walk
    // must live until it is over. Tests that have to look between the steps, or leave out the
    // purge, call the manager's steps themselves.
    void Frame(float dt = 0.25f)
    {
        manager.Update(dt);
        manager.Draw();
        manager.PostFrame();
        ui::CWidgetRegistry::GetInstance().DeleteMarked();
    }

    // Registers a probe scene under a name; its log tells what happened to the last one made.
    std::shared_ptr<SProbeLog> Register(const std::string& name, std::vector<std::string> resources = {})
    {
        // The maker can be called long after this method has returned, so it holds the log by
        // shared pointer and the resource list by value.
        auto log = std::make_shared<SProbeLog>();
        // The maker resets the log in place instead of making another one, so the pointer the test
        // already holds shows the new scene's numbers.
        manager.RegisterScene(name, [log, resources]() -> CBaseWidget* {
            *log = SProbeLog();
            return Create<CProbeScene>(log, resources);
        });
        return log;
    }

    // Gives null both when there is no scene and when the current scene is not a probe.
    CProbeScene* Current() { return dynamic_cast<CProbeScene*>(manager.GetCurrentScene()); }

    // OnKeyUp gets only the key, so Shift travels through the input state. It is set back
    // afterwards so that a later key is not taken as shifted.
    void KeyUp(int key, bool shift)
    {
        app.App().m_InputState.m_Keys[CScenesManager::KEY_SHIFT] = shift;
        manager.OnKeyUp(key);
        app.App().m_InputState.m_Keys[CScenesManager::KEY_SHIFT] = false;
    }

    // Lets the script store the result in a global and reads it from the state. Something that is
    // no number reads as 0, which is why the tests look for the tags 1 and 2.
    double ScriptNumber(const std::string& expression)
    {
        TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "value = " + expression);
        lua_State* L = TVZ::CLuaManager::GetInstance().GetState();
        lua_getglobal(L, "value");
        const double value = lua_tonumber(L, -1);
        // Takes the value off again; otherwise the stack check in TearDown would fail.
        lua_pop(L, 1);
        return value;
    }

    // Declared first, so it is built before the console capture and destroyed after it.
    TestApplication app;
    CScenesManager& manager = CScenesManager::GetInstance();
    ConsoleCapture console;
};
} // namespace

// The old scene leaves at once and is deleted after the frame, with the resources only it used;
// the scripts see the new one as "g_Scene".
TEST_F(ScenesTest, ChangeSceneReplacesTheSceneAndFreesWhatOnlyTheOldOneUsed)
{
    // One resource belongs to scene_a alone and one to both scenes: after the change the first has
    // to leave the cache while the second stays.
    auto a = Register("scene_a", {"probe/only_a.xml", "probe/shared.xml"});
    auto b = Register("scene_b", {"probe/shared.xml"});
    manager.ChangeScene("scene_a");
    CProbeScene* first = Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), manager.GetRoot());
    EXPECT_TRUE(first->GetUpdatable());
    EXPECT_TRUE(first->GetCatchTouch());
    EXPECT_TRUE(first->GetCatchKeys());
    first->SetTag(1);
    EXPECT_EQ(ScriptNumber("g_Scene:GetTag()"), 1.0);
    Frame();

    manager.ChangeScene("scene_b");
    CProbeScene* second = Current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The old scene has already lost its parent but still exists, so a scene may replace itself
    // from its own update without being deleted under its own code.
    EXPECT_FALSE(a->deleted);
    EXPECT_EQ(first->GetParent(), nullptr);
    second->SetTag(2);
    EXPECT_EQ(ScriptNumber("g_Scene:GetTag()"), 2.0);
    Frame();
    EXPECT_TRUE(a->deleted);
    // Deleting the old scene took away the only reference to this resource. The shared one kept
    // the reference of scene_b, which was taken before scene_a let go of its own.
    EXPECT_EQ(app.App().m_ResourceManager.FindResource("probe/only_a.xml"), nullptr);
    EXPECT_NE(app.App().m_ResourceManager.FindResource("probe/shared.xml"), nullptr);

    // The same name again gives a new scene object.
    manager.ChangeScene("scene_b");
    // The previous object is still alive at this point, so a new scene cannot have got the same
    // address by chance.
    EXPECT_NE(Current(), second);
    Frame();
}

// A change to an unregistered name must fail before anything is touched: the scene stays current,
// and one error line names what was asked for.
TEST_F(ScenesTest, UnknownSceneNameKeepsTheCurrentScene)
{
    Register("scene_c");
    manager.ChangeScene("scene_c");
    CBaseWidget* scene = manager.GetCurrentScene();
    // The empty name takes the same way as a wrong one; its error line has nothing after the dash.
    for (const char* name : {"no_such_scene", ""})
    {
        console.Clear();
        manager.ChangeScene(name);
        EXPECT_EQ(manager.GetCurrentScene(), scene);
        EXPECT_TRUE(console.Contains(std::string("ERROR: Scene is not registered - ") + name));
    }
    // A whole frame shows that the failed changes left no delayed removal behind.
    Frame();
    EXPECT_EQ(manager.GetCurrentScene(), scene);
    EXPECT_FALSE(scene->IsDestroyed());
}

// A scene that changes the scene during the frame: the new one joins after the frame and the
// overlay still comes last (drawn on top).
TEST_F(ScenesTest, OverlayStaysOnTopOfASceneMadeDuringTheFrame)
{
    Register("scene_d");
    Register("scene_e");
    manager.ChangeScene("scene_d");
    Frame();
    // The change runs inside the root's walk, when the new scene cannot enter the child list at
    // once.
    Current()->onUpdate = [this] { manager.ChangeScene("scene_e"); };
    // The first frame makes scene_e and lets it join after the draw; the second walks the root
    // with it in place.
    Frame();
    Frame();
    ui::CTextWidget* overlay = manager.GetOverlay();
    ASSERT_NE(overlay, nullptr);
    const auto& children = manager.GetRoot()->GetChildren();
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children.back(), overlay);
    EXPECT_NE(std::find(children.begin(), children.end(), manager.GetCurrentScene()), children.end());
    // The higher layer is what keeps the overlay behind the scene in the child list, so a scene
    // that joins late still ends up below it.
    EXPECT_GT(overlay->GetLayer(), manager.GetCurrentScene()->GetLayer());
}

// A widget a script adds to the root during the update joins after the frame, above the scene
// when its layer is higher.
TEST_F(ScenesTest, WidgetAddedByAScriptDuringTheUpdateJoinsTheNextFrame)
{
    Register("scene_f");
    manager.ChangeScene("scene_f");
    Frame();
    // The script reaches the root as the scene's parent. Layer 5 is to place the widget above the
    // scene, and the tag 55 lets the test find it without having its pointer.
    Current()->onUpdate = [] {
        TVZ::CLuaManager::GetInstance().RunWithThis(nullptr,
                                                   "added = CBaseWidget() added:SetLayer(5) added:SetTag(55)\n"
                                                   "g_Scene:GetParent():AddChild(added)");
    };
    // The steps are called one by one because the test needs the child list between the update and
    // the end of the frame.
    manager.Update(0.25f);
    CBaseWidget* root = manager.GetRoot();
    const auto& before = root->GetChildren();
    EXPECT_TRUE(std::none_of(before.begin(), before.end(), [](CBaseWidget* w) { return w->GetTag() == 55; }));
    manager.Draw();
    manager.PostFrame();
    const auto& after = root->GetChildren();
    auto added = std::find_if(after.begin(), after.end(), [](CBaseWidget* w) { return w->GetTag() == 55; });
    auto scene = std::find(after.begin(), after.end(), manager.GetCurrentScene());
    ASSERT_NE(added, after.end());
    ASSERT_NE(scene, after.end());
    // Compares places in the child list: the later entry is drawn later and so lies on top.
    EXPECT_GT(added - after.begin(), scene - after.begin());
    (*added)->Destroy();
}

// The same keys are sent without and with cheats. A listener on the root counts them, since the
// root has to get each key whether or not the manager acts on it.
TEST_F(ScenesTest, DebugKeysActOnlyWithCheats)
{
    auto log = Register("scene_g");
    manager.ChangeScene("scene_g");
    int keysSeen = 0;
    manager.GetRoot()->SetListener([&keysSeen](CBaseWidget*, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData) {
        keysSeen += type == ui::BW_KEY_UP;
        return ui::RC_CONTINUE;
    });
    ui::CTextWidget* overlay = manager.GetOverlay();

    app.App().m_Config.SetBool("cheats", false);
    KeyUp('R', true);
    KeyUp(CScenesManager::KEY_OVERLAY, false);
    EXPECT_EQ(keysSeen, 2);
    EXPECT_FALSE(manager.IsReloadRequested());
    EXPECT_FALSE(overlay->IsVisible());

    app.App().m_Config.SetBool("cheats", true);
    KeyUp('R', false); // without Shift: nothing
    EXPECT_FALSE(manager.IsReloadRequested());
    KeyUp('R', true);
    EXPECT_TRUE(manager.IsReloadRequested());
    // Kept only to compare addresses after the reload; the child it names is not used again.
    CBaseWidget* oldChild = Current()->GetChildren().at(0);
    // Shift+R only sets a request, and the frame carries it out, so the scene is not rebuilt in
    // the middle of key handling.
    Frame();
    app.App().m_Config.SetBool("cheats", true); // the reload read the configuration afresh
    EXPECT_FALSE(manager.IsReloadRequested());
    EXPECT_EQ(log->inits, 2);
    EXPECT_EQ(log->reloads, 1);
    ASSERT_EQ(Current()->GetChildren().size(), 1u); // the old child went, Init made a new one
    EXPECT_NE(Current()->GetChildren()[0], oldChild);

    KeyUp(CScenesManager::KEY_OVERLAY, true); // with or without Shift
    EXPECT_TRUE(overlay->IsVisible());
    KeyUp(CScenesManager::KEY_OVERLAY, false);
    EXPECT_FALSE(overlay->IsVisible());

    // Shift+V switches the design width between 1024 and 1366 and leaves the height alone.
    // Starting at 1366, the first press gives 1024 and the second 1366 again.
    const float width = app.App().m_DesignSize.x;
    KeyUp('V', true);
    EXPECT_EQ(app.App().m_DesignSize.x, width == 1024.0f ? 1366.0f : 1024.0f);
    KeyUp('V', true);
    EXPECT_EQ(app.App().m_DesignSize.x, width);
    EXPECT_EQ(app.App().m_DesignSize.y, 768.0f);
    // Two keys without cheats and six with them, the unshifted R included.
    EXPECT_EQ(keysSeen, 8);
    app.App().m_Config.SetBool("cheats", false);
    // The listener refers to a local of this test while the root lives on, so it has to go before
    // the test returns.
    manager.GetRoot()->SetListener(nullptr);
}

// The overlay shows the bare format until a second is over, then the last second's numbers.
TEST_F(ScenesTest, StatisticsOfTheLastSecondReachTheOverlay)
{
    app.App().m_Config.SetBool("cheats", true);
    ui::CTextWidget* overlay = manager.GetOverlay();
    // The key toggles, so it is pressed only if an earlier test has not left the overlay shown.
    if (!overlay->IsVisible())
        KeyUp(CScenesManager::KEY_OVERLAY, false);
    ASSERT_TRUE(overlay->IsVisible());
    // Every second of updates of 0.125 s holds 8 updates; drawing every other frame gives 4 draws
    // in each, whatever the phase of the second.
    for (int i = 0; i < 17; ++i)
    {
        // Seventeen updates make 2.125 s, so even if an earlier test left part of a second behind,
        // one second both begins and ends within the loop.
        manager.Update(0.125f);
        if (i % 2 == 0)
            manager.Draw();
        manager.PostFrame();
    }
    EXPECT_EQ(manager.GetFramesPerSecond(), 4);
    // Every line of the format with its figure, in this order.
    const std::string text = TVZ::WideToUtf8(overlay->GetMarkupText());
    // The matches point into the text, so the text has to be a named string that lives as long as
    // they are read.
    std::smatch figures;
    ASSERT_TRUE(std::regex_match(text, figures,
                                 std::regex("Draw Calls: (\\d+)\nPoly Count: (\\d+)\nFPS: 4\nMemory: (\\d+)mb\n"
                                            "Update: ([-+.e0-9]+)\nDraw: ([-+.e0-9]+)")))
        << text;
    EXPECT_EQ(std::stoi(figures[1]), app.App().m_Render.GetDrawCalls());
    EXPECT_EQ(std::stoi(figures[2]), app.App().m_Render.GetFrameTriangles());
    EXPECT_GT(std::stoll(figures[3]), 0); // the process's own memory, in megabytes
    // The overlay prints a rounded figure, hence the relative tolerance; the small fixed part
    // keeps the check usable when the average is close to 0.
    EXPECT_NEAR(std::stod(figures[4]), manager.GetAverageUpdateTime(), 1e-5 * manager.GetAverageUpdateTime() + 1e-12);
    EXPECT_NEAR(std::stod(figures[5]), manager.GetAverageDrawTime(), 1e-5 * manager.GetAverageDrawTime() + 1e-12);
    KeyUp(CScenesManager::KEY_OVERLAY, false);
    app.App().m_Config.SetBool("cheats", false);
}

// Run in a process of its own: the overlay is made once per process.
TEST(ScenesOverlay, DISABLED_ChildFreshOverlay)
{
    // The DISABLED_ prefix keeps this body out of a normal run; the test below starts it by its
    // full name.
    TestApplication app;
    app.App().m_Render.Init(std::make_unique<RecordingRenderDevice>(1366, 768));
    CScenesManager& manager = CScenesManager::GetInstance();
    manager.Init();
    ui::CTextWidget* overlay = manager.GetOverlay();
    ASSERT_NE(overlay, nullptr);
    const std::wstring format = L"Draw Calls: %s\nPoly Count: %s\nFPS: %s\nMemory: %smb\nUpdate: %s\nDraw: %s";
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(overlay->GetMarkupText(), format);
    EXPECT_EQ(manager.GetStatisticsText(), format);
    // Shown, it keeps the bare format until the second is over.
    app.App().m_Config.SetBool("cheats", true);
    manager.OnKeyUp(CScenesManager::KEY_OVERLAY);
    ASSERT_TRUE(overlay->IsVisible());
    // Seven updates make 0.875 s, just short of a second, and bring seven draws.
    for (int i = 0; i < 7; ++i)
    {
        manager.Update(0.125f);
        manager.Draw();
        manager.PostFrame();
    }
    EXPECT_EQ(overlay->GetMarkupText(), format);
    manager.Update(0.125f); // the eighth update of 0.125 s ends the second
    EXPECT_EQ(overlay->GetMarkupText().find(L"%s"), std::wstring::npos);
    // Searching backwards from position 0 tests for a prefix. The seven draws before the closing
    // update give FPS 7, and the memory and time figures after it are left open.
    EXPECT_EQ(overlay->GetMarkupText().rfind(L"Draw Calls: 0\nPoly Count: 0\nFPS: 7\n", 0), 0u);
}

// Tests that ran earlier may already have put numbers into the shared overlay, so its first text
// can only be seen in a new process. The process id in the log's name keeps parallel runs apart.
TEST(ScenesOverlay, AFreshOverlayShowsTheBareFormatUntilItsFirstSecondIsOver)
{
    const std::string log = (std::filesystem::temp_directory_path() / ("tvz_overlay_" + std::to_string(getpid()) + ".txt")).string();
    const int code = RunTestInChild("ScenesOverlay.DISABLED_ChildFreshOverlay", {}, log);
    // The output is read and the file removed before the checks, which print the output when they
    // fail.
    const std::string output = ReadText(log);
    std::filesystem::remove(log);
    EXPECT_EQ(code, 0) << output;
    // An exit code of 0 alone would not do: a run whose filter matched no test can end that way
    // too.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Looks at the overlay's parent, hot spot, anchor and scale. The other tests here leave these
// alone, so the shared overlay serves and no process of its own is needed.
TEST_F(ScenesTest, OverlayStartsWithTheBareFormat)
{
    EXPECT_EQ(manager.GetOverlay()->GetParent(), manager.GetRoot());
    EXPECT_EQ(manager.GetOverlay()->GetHotSpot(), HS_UL);
    EXPECT_EQ(manager.GetOverlay()->GetAnchor(), HS_UL);
    EXPECT_EQ(manager.GetOverlay()->GetScale(), TVZ::Vector(0.75f, 0.75f, 0.75f));
}

// A hot reload reads the configuration and the texts from their files again, rebuilds the scene
// and gives back what the cache held unused, also what the reload itself read.
TEST_F(ScenesTest, HotReloadReadsConfigurationAndTextsAfreshAndUnloadsTheUnused)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("tvz_reload_" + std::to_string(getpid()));
    std::filesystem::create_directories(data / "xml");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the reload reads it.
    std::ofstream(data / "xml/config.xml") << R"(<elements><element id="cheats" type="bool" value="true"/>)"
                                           << R"(<element id="from_file" type="int" value="7"/></elements>)";
    std::ofstream(data / "xml/strings.xml") << R"(<strings version="TVQ"><languages><language name="en"/></languages>)"
                                            << R"(<strings><s key="greeting" en="Hello again"/></strings></strings>)";
    static_cast<TVZ::CFileSystem*>(app.App().m_FileSystem)->SetDataFolder(TVZ::Utf8ToWide(data.string() + "/"));
    app.App().m_Config.SetBool("cheats", true);
    // A value the file does not have: if the reload merged the file into the store instead of
    // replacing the store, the 3 would survive.
    app.App().m_Config.SetInt("only_in_memory", 3);
    TVZ::CResourceManager& cache = app.App().m_ResourceManager;
    // Taken and given back at once, so it stays in the cache with no user, while the next one
    // keeps its reference and must outlast the reload.
    cache.ReleaseResource(cache.GetResource("probe/stale.xml"));
    TVZ::IResource* held = cache.GetResource("probe/held_over.xml");

    auto log = Register("scene_reload");
    manager.ChangeScene("scene_reload");
    Frame();
    CBaseWidget* oldChild = Current()->GetChildren().at(0);
    KeyUp('R', true);
    // The frame without the registry's purge, which would unload the unused resources anyway.
    manager.Update(0.25f);
    manager.Draw();
    manager.PostFrame();

    EXPECT_EQ(log->inits, 2);
    EXPECT_EQ(log->reloads, 1);
    ASSERT_EQ(Current()->GetChildren().size(), 1u);
    EXPECT_NE(Current()->GetChildren()[0], oldChild);
    // The start values differ from what a wrong result would need to look right: 0 has to become
    // 7, and -1 has to stay because the key is gone.
    int fromFile = 0, inMemory = -1;
    app.App().m_Config.GetInt("from_file", fromFile);
    app.App().m_Config.GetInt("only_in_memory", inMemory);
    EXPECT_EQ(fromFile, 7);
    EXPECT_EQ(inMemory, -1); // the store is what the file holds, nothing else
    EXPECT_EQ(app.App().m_Strings.GetText("greeting"), L"Hello again");
    EXPECT_EQ(cache.FindResource("probe/stale.xml"), nullptr);
    EXPECT_EQ(cache.FindResource("xml/config.xml"), nullptr); // read by the reload, then given back
    EXPECT_EQ(cache.FindResource("xml/strings.xml"), nullptr);
    EXPECT_EQ(cache.FindResource("probe/held_over.xml"), held);
    // The purge left out above is made up for here, so the replaced child does not wait for a
    // later test.
    ui::CWidgetRegistry::GetInstance().DeleteMarked();
    cache.ReleaseResource(held);
    app.App().m_Config.SetBool("cheats", false);
    std::filesystem::remove_all(data);
}

TEST_F(ScenesTest, ShiftLPrintsTheCacheAndShiftCTellsWhereTheConsoleIs)
{
    TVZ::CResourceManager& cache = app.App().m_ResourceManager;
    // The whole output is compared, so the cache must hold nothing but the one resource taken
    // next.
    cache.UnloadUnused();
    TVZ::IResource* held = cache.GetResource("probe/listed.xml");
    int rootKeys = 0;
    manager.GetRoot()->SetListener([&rootKeys](CBaseWidget*, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData) {
        rootKeys += type == ui::BW_KEY_UP;
        return ui::RC_CONTINUE;
    });
    // Each key is tried with cheats and Shift, then with one of the two missing; an empty list
    // means that not a single line may appear.
    const struct
    {
        bool cheats;
        bool shift;
        int key;
        std::vector<std::string> lines;
    } cases[] = {
        {true, true, 'L', {"Resource: probe/listed.xml.", "Size: 0kb. Refs: 1", "-------------------------------------------", "Total size: 0mb"}},
        {true, true, 'C', {"The console is the standard error stream"}},
        {true, false, 'L', {}},
        {true, false, 'C', {}},
        {false, true, 'L', {}},
        {false, true, 'C', {}},
    };
    for (const auto& c : cases)
    {
        app.App().m_Config.SetBool("cheats", c.cheats);
        console.Clear();
        const bool overlayShown = manager.GetOverlay()->IsVisible();
        KeyUp(c.key, c.shift);
        EXPECT_EQ(console.Lines(), c.lines) << char(c.key) << c.cheats << c.shift;
        EXPECT_EQ(manager.GetOverlay()->IsVisible(), overlayShown);
    }
    EXPECT_EQ(rootKeys, 6); // the root sees every key first
    manager.GetRoot()->SetListener(nullptr);
    cache.ReleaseResource(held);
    app.App().m_Config.SetBool("cheats", false);
}

// Shift+F makes the cache forget its entries without deleting the objects, so a holder can go on
// using its pointer and release it later.
TEST_F(ScenesTest, ForgettingTheCacheWarnsAndKeepsResourcesUsable)
{
    app.App().m_Config.SetBool("cheats", true);
    TVZ::CResourceManager& cache = app.App().m_ResourceManager;
    TVZ::IResource* held = cache.GetResource("probe/held.xml");
    ASSERT_NE(held, nullptr);
    KeyUp('F', true);
    EXPECT_EQ(cache.GetResourceCount(), 0u);
    const auto lines = console.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Warning: the resource cache forgot 1 resources", 0) == 0;
    }));
    EXPECT_EQ(held->GetRefCount(), 1);
    TVZ::IResource* again = cache.GetResource("probe/held.xml");
    // The cache no longer knows the first object and loads the path again. The two are separate
    // objects now, and each needs its own release.
    EXPECT_NE(again, held);
    cache.ReleaseResource(again);
    cache.ReleaseResource(held);
    app.App().m_Config.SetBool("cheats", false);
}

TEST_F(ScenesTest, OwnCursorIsToggledAndDrawnAtThePointer)
{
    app.App().m_Config.SetBool("cheats", true);
    // The cursor setting is kept on the player, so there has to be a current one.
    app.App().m_PlayersManager.Init(1);
    TVZ::CBasePlayer* player = app.App().m_PlayersManager.GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    // The test works from either setting: it compares with the value found here and puts it back
    // at the end.
    const bool was = player->m_CustomCursor;
    app.App().m_InputState.m_MousePosition = TVZ::Vector(12, -34, 0);
    KeyUp('K', true);
    EXPECT_EQ(player->m_CustomCursor, !was);
    ui::CCursorWidget* cursor = manager.GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->IsVisible(), !was);
    // The cursor is no child of the root; the manager keeps and draws it apart from the scene's
    // widgets.
    EXPECT_EQ(cursor->GetParent(), nullptr);
    if (!player->m_CustomCursor)
        KeyUp('K', true);
    // No update follows, only a draw, so the cursor must pick up the pointer's place while it is
    // being drawn.
    app.App().m_InputState.m_MousePosition = TVZ::Vector(100, 50, 0);
    manager.Draw();
    EXPECT_EQ(cursor->GetPosition(), TVZ::Vector(100, 50, 0));
    KeyUp('K', true);
    EXPECT_FALSE(player->m_CustomCursor);
    player->m_CustomCursor = was;
    app.App().m_Config.SetBool("cheats", false);
}

TEST_F(ScenesTest, RequestZeroUnloadsUnusedResourcesAfterTheFrame)
{
    TVZ::CResourceManager& cache = app.App().m_ResourceManager;
    cache.ReleaseResource(cache.GetResource("probe/unused.xml"));
    ASSERT_NE(cache.FindResource("probe/unused.xml"), nullptr);
    manager.AddRequest(7); // dropped
    manager.AddRequest(0);
    // The registry's purge is left out because it would unload the unused resource as well and
    // hide whether the request did.
    manager.Update(0.25f);
    manager.Draw();
    manager.PostFrame();
    EXPECT_EQ(cache.FindResource("probe/unused.xml"), nullptr);
}

// A script that deletes the current scene leaves the manager without one, never with a dangling one.
TEST_F(ScenesTest, SceneDeletedByAScriptIsNoSceneAnyMore)
{
    auto log = Register("scene_h");
    manager.ChangeScene("scene_h");
    // Destroys the scene and then its parent, the root, the worst a script can do to the manager's
    // widgets.
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_Scene:Destroy() g_Scene:GetParent():Destroy()");
    Frame();
    EXPECT_TRUE(log->deleted);
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    ASSERT_NE(manager.GetRoot(), nullptr); // the root survives a script's Destroy
    // A new scene under the same root shows that the root is still usable, not merely present.
    manager.ChangeScene("scene_h");
    EXPECT_EQ(manager.GetCurrentScene()->GetParent(), manager.GetRoot());
    Frame();
}

// The replay's callbacks record again and reach the root like the player's mouse.
TEST_F(ScenesTest, ReplayedPointerEventsReachTheRoot)
{
    std::vector<int> buttons;
    manager.GetRoot()->SetListener([&buttons](CBaseWidget*, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData data) {
        if (type == ui::BW_MOUSE_DOWN)
            buttons.push_back(data.button);
        return ui::RC_CONTINUE;
    });
    helpers::CReplayHelper& replay = manager.GetReplay();
    replay.StartRecording();
    replay.GetDownCallback()(TVZ::Vector(0, 0), 2);
    // A single press through the callback leaves two entries in the recording.
    EXPECT_EQ(replay.GetRecorded().size(), 2u);
    replay.StopRecording();
    ASSERT_FALSE(buttons.empty());
    // Only the last press is compared, so the check does not depend on how many events came before
    // it.
    EXPECT_EQ(buttons.back(), 2);
    manager.GetRoot()->SetListener(nullptr);
}
