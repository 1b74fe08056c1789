/*
 * Builds a game world for one test on top of singletons shared by the whole process, and empties
 * them again at the end so the next test starts clean. The constructor first prepares data folder,
 * sounds, player and script state, then assembles a scene by hand and hangs the managers on it.
 * Tests fill the tables, place points and objects, and move time on in one of two ways: Play steps
 * the hand-built scene, while Frames steps whatever scene the scenes manager shows. Destroyed
 * widgets are deleted only when Purge runs, which Frames does at each step and Play does not.
 */
#include "GameWorld.h"

#include "GLTestWindow.h"

#include "core/FileSystem.h"
#include "core/StringUtils.h"
#include "editor/RegisterEditor.h"
#include "frontend/RegisterFrontend.h"
#include "helpers/RateMyAppHelper.h"
#include "frontend/windows/AddPlayerWindow.h"
#include "frontend/windows/CollectiblesWindow.h"
#include "frontend/windows/CollectionWindow.h"
#include "frontend/windows/ExtraWindow.h"
#include "frontend/windows/GameModeWindow.h"
#include "frontend/windows/PlayersWindow.h"
#include "frontend/windows/StickerWindow.h"
#include "frontend/windows/TrophyListWindow.h"
#include "level/BalanceConfig.h"
#include "level/GamePoint.h"
#include "level/GameServices.h"
#include "level/ObjectsConfig.h"
#include "level/PathObjectFactory.h"
#include "managers/ScenesManager.h"
#include "objects/BasePathObject.h"
#include "objects/RegisterPathObjectTypes.h"
#include "objects/decor/DecorFactory.h"
#include "particles/WidgetTypes.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/GameCraftManager.h"
#include "play/GameTasks.h"
#include "play/InfoPanel.h"
#include "play/PopUpManager.h"
#include "play/RegisterPlay.h"
#include "play/api/GameLuaHelper.h"
#include "play/windows/BoosterWindow.h"
#include "play/windows/CraftWindow.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/TutorialWindow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RegisterProfiles.h"
#include "profiles/RunnerPlayer.h"
#include "render/Render.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/RegisterWindows.h"
#include "windows/StrategyGuideWindow.h"
#include "windows/TrophyWindow.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

using TVZ::tarvel::Create;
using TVZ::tarvel::ui::CBaseWidget;

namespace fs = std::filesystem;

namespace
{
// The windows the game keeps for the run go with the test that made them.
template <class T>
void ForgetKept()
{
    // The window leaves its parent before it is destroyed, so the parent keeps no pointer to it.
    // The memory goes at the next Purge.
    if (T* window = CKeptWindow<T>::Get())
    {
        if (CBaseWidget* parent = window->GetParent())
            parent->RemoveChild(window);
        window->SetPersistent(false);
        window->Destroy();
    }
    // Clears the slot so that Get cannot hand out a window that Purge is about to delete.
    CKeptWindow<T>::Set(nullptr);
}
} // namespace

GameWorld::GameWorld(bool shippedConfig)
{
    // The cast is unchecked: the application must have been given a CFileSystem. The folder is set
    // before the configuration is read through it.
    auto* files = static_cast<TVZ::CFileSystem*>(App().m_FileSystem);
    files->SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
    if (shippedConfig)
        App().m_Config.LoadFromResource(App().m_ResourceManager, "xml/config.xml");
    // Every sound played, the widgets' and the game's, is one of the game's list.
    soundCalls.KnowList(IGameSounds::GAME_LIST);
    soundCalls.CheckNames();
    // The callbacks capture this, so they must not be called once this object is gone; the
    // destructor resets the widget services for that reason. A name outside the game's list is
    // reported and still recorded.
    TVZ::tarvel::ui::CWidgetServices::SetSoundPlayer([this](const std::string& name) {
        soundCalls.ExpectKnown(name);
        sounds.push_back(name);
    });
    CGameServices::SetSounds(&soundCalls);
    TVZ::tarvel::ui::CWidgetServices::SetSoundStopper(
        [this](const std::string& name) { stoppedSounds.push_back(name); });

    // A player whose saves go to a folder of the test's own.
    std::string pattern = (fs::temp_directory_path() / "tvz_game_XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the name of the
    // folder it made.
    if (mkdtemp(pattern.data()))
        m_Saves = pattern;
    TVZ::CPlayersManager& players = App().m_PlayersManager;
    RegisterProfiles(players);
    players.Init(1);
    // Set before AddPlayer, so that anything written while the player is added lands in the test's
    // folder.
    players.m_SaveFolder = TVZ::Utf8ToWide(m_Saves.string() + "/");
    players.m_ListFilePath = players.m_SaveFolder + L"players.dat";
    players.AddPlayer(L"Tester");

    // What the program's start registers.
    TVZ::CLuaManager::GetInstance().Init();
    // The script state must exist before the script API is registered in it, hence after Init.
    CGameLuaHelper::GetInstance().EnsureRegistered();
    TVZ::tarvel::managers::CScenesManager& scenes = TVZ::tarvel::managers::CScenesManager::GetInstance();
    RegisterPlay(scenes);
    RegisterWindows();
    RegisterFrontend(scenes);
    RegisterEditor(scenes);
    TVZ::tarvel::particles::RegisterWidgetTypes();
    // The factory outlives this world, so a second world in the same process finds the types
    // already there and does not register them again.
    if (CPathObjectFactory::GetInstance().GetTypeNames().empty())
        RegisterPathObjectTypes(CPathObjectFactory::GetInstance());
    LoadObjects("<objects/>");
    LoadBalance("");

    // The scene without its own layout and preloader: the test builds the parts it needs. The
    // decoration types are registered as the scene's start registers them.
    m_Scene = new CSceneDuskhollow();
    // Made with new instead of Create, so it is put into the widget registry by hand below; Purge
    // deletes destroyed widgets through that registry.
    g_GameScene = m_Scene;
    CDecorFactory::Register();
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().Register(m_Scene);
    m_Container = Create<CBaseWidget>();
    m_Container->SetTag(CSceneDuskhollow::TAG_SCENE_CONTAINER);
    m_Scene->AddChild(m_Container);
    m_Layer = Create<CBaseWidget>();
    m_Layer->SetTag(300);
    m_Container->AddChild(m_Layer);
    auto* arrows = Create<CBaseWidget>();
    arrows->SetTag(CSceneDuskhollow::TAG_ARROW_CONTAINER);
    m_Scene->AddChild(arrows);
    m_BarLayer = Create<CBaseWidget>();
    m_BarLayer->SetTag(CSceneDuskhollow::TAG_PROGRESS_BAR_LAYER);
    m_Scene->AddChild(m_BarLayer);
    // Brings the child lists up to date at once, as no frame has run yet to do it.
    m_Scene->UpdateChildList();
    m_Container->UpdateChildList();

    // The bonus and craft managers are singletons that stay after the test, so only pointers to
    // them are handed to the scene. The booster manager, the panel and the tasks are made anew and
    // become children of the scene.
    CGameBonusManager& bonuses = CGameBonusManager::GetInstance();
    bonuses.Init();
    m_Scene->SetBonusManager(&bonuses);
    m_Scene->SetCraftManager(&CGameCraftManager::GetInstance());
    m_Boosters = Create<CGameBoosterManager>();
    m_Scene->AddChild(m_Boosters);
    m_Scene->SetBoosterManager(m_Boosters);
    m_Scene->SetPopUpManager(new CPopUpManager());
    m_Panel = Create<CInfoPanel>();
    m_Scene->AddChild(m_Panel);
    m_Scene->SetInfoPanel(m_Panel);
    m_Scene->UpdateChildList();
    // The goals line (its panel and line container) and the tasks, the scripts' g_Tasks.
    auto* goals = Create<CBaseWidget>();
    goals->SetTag(CGameTasks::TAG_PANEL);
    auto* lines = Create<CBaseWidget>();
    lines->SetTag(1003);
    goals->AddChild(lines);
    m_Scene->AddChild(goals);
    m_Scene->UpdateChildList();
    CGameTasks* tasks = Create<CGameTasks>();
    m_Scene->AddChild(tasks);
    m_Scene->SetTasks(tasks);
    m_Scene->UpdateChildList();
    // The field gets the same container and layer that the accessors return, so objects from Place
    // and objects the game adds share one layer.
    m_Scene->GetField().SetSceneContainer(m_Container);
    m_Scene->GetField().SetObjectsLayer(m_Layer);
    // As at a level start: the scripts' globals and an empty g_Array.
    CGameLuaHelper::GetInstance().ResetForLevel();
}

GameWorld::~GameWorld()
{
    // The order matters. The scenes manager lets go of its scene first, then the kept windows are
    // detached while their parents still exist, and only then is the hand-built scene destroyed
    // and purged.
    TVZ::tarvel::managers::CScenesManager::GetInstance().SetScene(nullptr);
    ForgetKeptWindows();
    m_Scene->Destroy();
    Purge();
    CGameServices::SetSounds(nullptr);
    // Loading empty documents leaves no records of this test in the shared tables.
    CObjectsConfig::GetInstance().Load(pugi::xml_document(), pugi::xml_document(), 1);
    CBalanceConfig::GetInstance().Load(pugi::xml_document(), pugi::xml_document());
    // Comes after Purge, so the script state still exists while the widgets are being deleted.
    TVZ::CLuaManager::GetInstance().Shutdown();
    TVZ::tarvel::ui::CWidgetServices::Reset();
    // With an error code remove_all does not throw on a file system error, which a destructor must
    // not do. It removes symbolic links without following them, so the shipped files behind the
    // links in m_Data stay.
    std::error_code ignored;
    if (!m_Saves.empty())
        fs::remove_all(m_Saves, ignored);
    if (!m_Data.empty())
        fs::remove_all(m_Data, ignored);
}

void GameWorld::UseOwnLevels()
{
    std::string pattern = (fs::temp_directory_path() / "tvz_levels_XXXXXX").string();
    // On failure ASSERT_NE returns from this function only: m_Data stays empty and the file system
    // keeps its former folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Data = pattern;
    // The shipped data by links, with the level folders left out.
    const fs::path shipped = TVZ_TEST_DATA_DIR;
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    {
        // "xml" cannot be one link, because the level folders inside it have to be the test's own;
        // it is made as a real folder below and its other entries are linked one by one.
        if (entry.path().filename() != "xml")
            fs::create_directory_symlink(entry.path(), m_Data / entry.path().filename());
    }
    fs::create_directories(m_Data / "xml" / "levels");
    fs::create_directories(m_Data / "xml" / "levels_gv");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "xml"))
    {
        const fs::path name = entry.path().filename();
        if (name == "levels" || name == "levels_gv")
            continue;
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), m_Data / "xml" / name);
        else
            fs::create_symlink(entry.path(), m_Data / "xml" / name);
    }
    auto* files = static_cast<TVZ::CFileSystem*>(App().m_FileSystem);
    // Switched last, when the whole tree is in place.
    files->SetDataFolder(TVZ::Utf8ToWide(m_Data.string() + "/"));
}

// Walks down from m_Data and turns each linked folder on the way into a real one, a level at a
// time. For "a/b/c.txt" with "a" a link, "a" becomes a folder of links, which makes "b" a link
// inside it, and the next round opens that one too. Folders that are real or do not exist yet are
// passed over. UseOwnLevels must have run: with m_Data empty the paths would be relative to the
// working directory.
void GameWorld::OwnFolders(const fs::path& relative)
{
    fs::path folder = m_Data;
    for (const fs::path& part : relative.parent_path())
    {
        folder /= part;
        if (!fs::is_symlink(folder))
            continue;
        // The target is read before the link is removed, since the link is what tells where the
        // shipped folder lies. Removing a link leaves its target alone.
        const fs::path shipped = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
        {
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
            else
                fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
}

void GameWorld::WriteData(const std::string& relative, const std::string& content)
{
    OwnFolders(relative);
    const fs::path path = m_Data / relative;
    fs::create_directories(path.parent_path());
    // Opening a link for writing would follow it and overwrite the shipped file, so the link goes
    // first. A file that is not there is no error.
    std::error_code ignored;
    fs::remove(path, ignored); // a link to the shipped file
    std::ofstream(path, std::ios::binary) << content;
    App().m_ResourceManager.UnloadUnused(); // an unused copy of the former file is read no more
}

void GameWorld::RemoveData(const std::string& relative)
{
    OwnFolders(relative);
    std::error_code ignored;
    // Takes away the link or the test's own file; a missing one is ignored.
    fs::remove(m_Data / relative, ignored);
    App().m_ResourceManager.UnloadUnused();
}

TVZ::CConfig& GameWorld::Config()
{
    return App().m_Config;
}

CRunnerPlayer& GameWorld::Player()
{
    // Needs a current player, which the constructor provides.
    return *CRunnerPlayer::GetCurrent();
}

void GameWorld::LoadObjects(const std::string& document)
{
    pugi::xml_document objects;
    // A document that does not parse fails the test and is printed, but the test runs on.
    EXPECT_TRUE(objects.load_string(document.c_str())) << document;
    CObjectsConfig::GetInstance().Load(objects, pugi::xml_document(), 1);
}

void GameWorld::LoadBalance(const std::string& main, const std::string& bonus)
{
    pugi::xml_document first;
    pugi::xml_document second;
    // The results are not checked because "" is a normal input here: pugixml reports it as an
    // error and leaves the document empty, which gives empty tables.
    first.load_string(main.c_str());
    second.load_string(bonus.c_str());
    CBalanceConfig::GetInstance().Load(first, second);
}

int GameWorld::AddPoints(const std::vector<TVZ::Vector>& positions)
{
    // Ids follow the number of points: with three points in the field, two new positions get 3 and
    // 4, and 3 is returned.
    const int first = static_cast<int>(Field().GetPointCount());
    for (const TVZ::Vector& position : positions)
        Field().AddPoint(position);
    return first;
}

void GameWorld::Join(const std::vector<std::pair<int, int>>& pairs)
{
    for (const auto& [a, b] : pairs)
    {
        // A neighbour link goes one way, so both directions are added. Both ids must belong to
        // existing points, as the results of FindPoint are used unchecked.
        Field().FindPoint(a)->AddNeighbour(Field().FindPoint(b));
        Field().FindPoint(b)->AddNeighbour(Field().FindPoint(a));
    }
}

void GameWorld::AddRoadOfThree()
{
    const int first = AddPoints({TVZ::Vector(0, 0), TVZ::Vector(100, 0), TVZ::Vector(200, 0)});
    // Ids are counted from first, so the road also works in a field that already has points: after
    // three others it is 3 - 4 - 5.
    Join({{first, first + 1}, {first + 1, first + 2}});
    Field().SetHousePoint(Field().FindPoint(first));
}

CBasePathObject* GameWorld::Place(const std::string& element)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(element.c_str())) << element;
    CBasePathObject* object =
        CPathObjectFactory::GetInstance().CreateObject(document.child("object").attribute("type").value());
    // When the factory gives no object, nothing is placed and the test gets null.
    if (object)
        Place(object, element);
    return object;
}

void GameWorld::Place(CBasePathObject* object, const std::string& element)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(element.c_str())) << element;
    object->SetSkin(Field().GetSkin());
    object->LoadFromNode(document.child("object"));
    object->UpdateRequirements();
    // Read after LoadFromNode, which supplies the position. The fraction is cut off: y = 150.7
    // gives layer 150.
    object->SetLayer(static_cast<int>(object->GetPosition().y));
    // The object goes both into the field, for the game's logic, and into the layer, for updating
    // and drawing.
    Field().AddObject(object);
    m_Layer->AddChild(object);
    m_Layer->UpdateChildList();
}

void GameWorld::Play(float seconds, float step)
{
    // The half step absorbs float rounding in t. For 0.1 s in steps of 0.02 the fifth step starts
    // at 0.08 and runs, since 0.09 < 0.1; at about 0.1 the test is 0.11 < 0.1 and the loop ends,
    // even if t came out slightly below 0.1.
    for (float t = 0.0f; t + step * 0.5f < seconds; t += step)
    {
        // The qualified call runs the base class update and bypasses an override in the scene
        // class.
        m_Scene->CBaseWidget::Update(step);
        m_Scene->UpdateChildList();
    }
}

void GameWorld::ForgetKeptWindows()
{
    // One line for each kept class: a window class missing here would stay alive into the next
    // test.
    ForgetKept<CPauseWindow>();
    ForgetKept<CWinWindow>();
    ForgetKept<CCraftWindow>();
    ForgetKept<CGameCraftManager>();
    ForgetKept<CTutorialWindow>();
    ForgetKept<CConfirmWindow>();
    ForgetKept<COptionsWindow>();
    ForgetKept<CCreditsWindow>();
    ForgetKept<CStrategyGuideWindow>();
    ForgetKept<CBoosterWindow>();
    ForgetKept<CTrophyWindow>();
    ForgetKept<TVZ::tarvel::helpers::CRateMyAppHelper>();
    ForgetKept<CGameModeWindow>();
    ForgetKept<CPlayersWindow>();
    ForgetKept<CAddPlayerWindow>();
    ForgetKept<CTrophyListWindow>();
    ForgetKept<CExtraWindow>();
    ForgetKept<CStickerWindow>();
    ForgetKept<CCollectionWindow>();
    ForgetKept<CCollectiblesWindow>();
    Purge();
}

void GameWorld::Purge()
{
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
}

bool GameWorld::DrawScene(PixelImage& image)
{
    return m_Scene && DrawWidgets(*m_Scene, image);
}

bool GameWorld::DrawWidgets(TVZ::tarvel::ui::CBaseWidget& root, PixelImage& image)
{
    // Declared before the renderer, so that it is destroyed after it and the context is still
    // current while the renderer cleans up.
    GLTestWindow window(1024, 768);
    if (!window.IsOpen())
        return false;
    TVZ::CRender render;
    render.Init();
    if (!render.GetDevice())
        return false;
    // The services hold a pointer to a local object, so it is taken back below before this
    // function returns.
    TVZ::tarvel::ui::CWidgetServices::SetRender(&render);
    render.BeginFrame();
    root.DrawChildren();
    // Sends the collected drawing to the window's buffer; without it ReadPixels could miss the
    // last widgets.
    render.Flush(true);
    image.width = 1024;
    image.height = 768;
    // Sized beforehand because ReadPixels writes through a bare pointer: 1024 * 768 * 3 = 2359296
    // bytes.
    image.rgb.assign(1024u * 768u * 3u, 0);
    const bool read = render.ReadPixels(0, 0, 1024, 768, image.rgb.data());
    TVZ::tarvel::ui::CWidgetServices::SetRender(nullptr);
    return read;
}

void GameWorld::SetLargerEdition(bool on)
{
    Config().SetBool("gv", on);
}

void GameWorld::SetKey(int key, bool down)
{
    App().m_InputState.m_Keys[key] = down;
}

std::string GameWorld::Saved(CBasePathObject& object)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("object");
    object.Save(node);
    std::ostringstream text;
    // Raw format adds no indentation or line breaks, so a test can compare the element with a
    // plain string.
    node.print(text, "", pugi::format_raw);
    return text.str();
}

std::string GameWorld::LuaGlobal(const char* name)
{
    lua_State* L = TVZ::CLuaManager::GetInstance().GetState();
    lua_getglobal(L, name);
    std::string value;
    // Booleans are handled first because lua_tostring gives null for them. Numbers come out as
    // text, while a table or function gives "" just as nil does.
    if (lua_isboolean(L, -1))
        value = lua_toboolean(L, -1) ? "true" : "false";
    else if (const char* text = lua_isnil(L, -1) ? nullptr : lua_tostring(L, -1))
        value = text;
    // Popped only after the text was copied, as Lua guarantees the pointer only while the value is
    // on the stack. It also balances the push of lua_getglobal.
    lua_pop(L, 1);
    return value;
}

std::vector<CBaseWidget*> GameWorld::PopUpIcons()
{
    std::vector<CBaseWidget*> icons;
    for (CBaseWidget* child : m_Scene->GetChildren())
    {
        // A pop-up is known by its shape: an image directly in the scene with a text among its own
        // children. Any other widget built that way would be counted too.
        auto* icon = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(child);
        if (!icon)
            continue;
        for (CBaseWidget* part : icon->GetChildren())
        {
            if (dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(part))
            {
                icons.push_back(icon);
                // Leaves after the first text, so an icon with several texts is listed once.
                break;
            }
        }
    }
    return icons;
}

std::vector<std::pair<std::string, std::string>> GameWorld::PopUps()
{
    std::vector<std::pair<std::string, std::string>> found;
    for (CBaseWidget* widget : PopUpIcons())
    {
        // The unchecked cast holds because PopUpIcons collects image widgets only. An icon with
        // two texts gives two pairs here.
        auto* icon = static_cast<TVZ::tarvel::ui::CImageWidget*>(widget);
        for (CBaseWidget* part : icon->GetChildren())
        {
            if (auto* text = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(part))
                found.emplace_back(icon->GetTextureName(), TVZ::WideToUtf8(text->GetMarkupText()));
        }
    }
    return found;
}

void GameWorld::LoadTexts()
{
    App().m_FontManager.LoadFonts("xml/fonts.xml", App().m_ResourceManager);
    App().m_Strings.Load("xml/strings.xml");
}

CSceneDuskhollow& GameWorld::OpenGameScene()
{
    TVZ::tarvel::managers::CScenesManager& scenes = TVZ::tarvel::managers::CScenesManager::GetInstance();
    // The scene opened here is not the hand-built one: Scene, Field and Play still refer to
    // m_Scene, and this one moves on with Frames.
    scenes.Init();
    RegisterPlay(scenes);
    scenes.ChangeScene("game");
    auto* scene = dynamic_cast<CSceneDuskhollow*>(scenes.GetCurrentScene());
    EXPECT_NE(scene, nullptr);
    return *scene;
}

CBaseWidget* GameWorld::CurrentScene()
{
    return TVZ::tarvel::managers::CScenesManager::GetInstance().GetCurrentScene();
}

void GameWorld::Frames(float seconds, float step)
{
    TVZ::tarvel::managers::CScenesManager& scenes = TVZ::tarvel::managers::CScenesManager::GetInstance();
    for (float t = 0.0f; t + step * 0.5f < seconds; t += step)
    {
        // The clock moves before the update, so the scene sees the new time. It counts whole
        // milliseconds: a step of 0.02 gives 20, and 0.0125 gives 12 with the rest dropped.
        m_App.Advance(static_cast<int64_t>(step * 1000.0f));
        scenes.Update(step);
        scenes.PostFrame();
        Purge();
    }
}

bool GameWorld::FramesUntil(const std::function<bool()>& condition, float limit, float step)
{
    // The condition is tested before each frame, so one that already holds costs no frame.
    // Frames(step, step) runs exactly one.
    for (float t = 0.0f; t < limit; t += step)
    {
        if (condition())
            return true;
        Frames(step, step);
    }
    // Tests once more, as the last frame may have made it true; with a limit of 0 this is the only
    // test.
    return condition();
}
