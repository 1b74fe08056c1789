#include "managers/ScenesManager.h"

#include "core/Console.h"
#include "core/GameApplication.h"
#include "core/NumberText.h"
#include "core/StringUtils.h"
#include "helpers/ReplayHelper.h"
#include "platform/OperatingSystem.h"
#include "platform/Process.h"
#include "script/LuaManager.h"
#include "ui/BaseWidget.h"
#include "ui/CursorWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <mutex>

namespace TVZ::tarvel::managers
{
namespace
{
const wchar_t kStatisticsFormat[] = L"Draw Calls: %s\nPoly Count: %s\nFPS: %s\nMemory: %smb\nUpdate: %s\nDraw: %s";

constexpr int KEY_C = 67;
constexpr int KEY_F = 70;
constexpr int KEY_K = 75;
constexpr int KEY_L = 76;
constexpr int KEY_R = 82;
constexpr int KEY_V = 86;

bool Cheats()
{
    bool cheats = false;
    if (g_Application)
        g_Application->m_Config.GetBool("cheats", cheats);
    return cheats;
}

bool ShiftHeld()
{
    return g_Application && g_Application->m_InputState.IsKeyDown(CScenesManager::KEY_SHIFT);
}

// The format with each "%s" replaced in turn.
std::wstring FillFormat(std::wstring text, const std::vector<std::string>& values)
{
    for (const std::string& value : values)
        text = ::ReplaceInWString(text, L"%s", TVZ::Utf8ToWide(value), false);
    return text;
}
} // namespace

CScenesManager& CScenesManager::GetInstance()
{
    static CScenesManager* instance = new CScenesManager();
    return *instance;
}

CScenesManager::CScenesManager()
    : m_StatisticsText(kStatisticsFormat)
{
    // Its top-left corner follows the pointer.
    m_Cursor = Create<ui::CCursorWidget>();
    m_Cursor->SetRootWidget(true);
    m_Cursor->SetHotSpot(HS_UL);
    helpers::CReplayHelper& replay = GetReplay();
    replay.SetMoveCallback([this](const TVZ::Vector& position) { return OnMouseMove(position); });
    replay.SetDownCallback([this](const TVZ::Vector& position, int button) { return OnMouseDown(position, button); });
    replay.SetUpCallback([this](const TVZ::Vector& position, int button) { return OnMouseUp(position, button); });
}

helpers::CReplayHelper& CScenesManager::GetReplay() const
{
    return helpers::CReplayHelper::GetInstance();
}

double CScenesManager::Now()
{
    return g_Application && g_Application->m_TimeManager ? g_Application->m_TimeManager->GetCurrentTime() : 0.0;
}

void CScenesManager::Init()
{
    if (m_Root)
        return;
    m_Root = Create<ui::CBaseWidget>();
    m_Root->SetRootWidget(true);
    // Kept however a script treats it: destroying the root only detaches it.
    m_Root->SetPersistent(true);
    m_Root->SetSize(ui::GetWidgetScreenSize());
    m_Root->SetUpdatable(true);
    m_Root->SetCatchTouch(true);
    m_Root->SetCatchKeys(true);
    MakeOverlay();
}

void CScenesManager::MakeOverlay()
{
    // In the font whose name sorts first among the loaded ones.
    std::string font;
    if (g_Application)
    {
        for (const auto& [name, info] : g_Application->m_FontManager.m_Fonts)
        {
            if (info.glyphCount > 0 || !info.texturePath.empty())
            {
                font = name;
                break;
            }
        }
    }
    m_Overlay = CreateTextWidget(kStatisticsFormat, font);
    m_OverlayLife = m_Overlay->GetLifeToken();
    m_Overlay->SetVisible(false);
    m_Overlay->SetAnchor(HS_UL);
    m_Overlay->SetHotSpot(HS_UL);
    m_Overlay->SetScaleOne(0.75f);
    m_Root->AddChild(m_Overlay);
}

ui::CBaseWidget* CScenesManager::GetRoot() const
{
    return m_Root;
}

ui::CBaseWidget* CScenesManager::GetCurrentScene() const
{
    return m_SceneLife.expired() ? nullptr : m_Scene;
}

ui::CTextWidget* CScenesManager::GetOverlay() const
{
    return m_OverlayLife.expired() ? nullptr : m_Overlay;
}

void CScenesManager::RegisterScene(const std::string& name, SceneFactory factory)
{
    m_Factories[name] = std::move(factory);
}

bool CScenesManager::IsSceneRegistered(const std::string& name) const
{
    return m_Factories.count(name) != 0;
}

ui::CBaseWidget* CScenesManager::CreateScene(const std::string& name)
{
    auto it = m_Factories.find(name);
    if (it == m_Factories.end() || !it->second)
    {
        TVZ::PrintError("Scene is not registered - %s", name.c_str());
        return nullptr;
    }
    return it->second();
}

void CScenesManager::ChangeScene(const std::string& name)
{
    if (ui::CBaseWidget* scene = CreateScene(name))
        SetScene(scene);
}

void CScenesManager::SetScene(ui::CBaseWidget* scene)
{
    ui::CBaseWidget* old = GetCurrentScene();
    if (scene && scene == old)
        return; // replacing a scene by itself would destroy it
    if (old)
    {
        if (m_Root)
            m_Root->RemoveChild(old);
        old->Destroy();
        old->SetOnDestroy([] {
            if (g_Application)
                g_Application->m_ResourceManager.UnloadUnused();
        });
    }
    m_Scene = scene;
    m_SceneLife = scene ? scene->GetLifeToken() : std::weak_ptr<const void>();
    if (!scene)
        return;
    scene->SetUpdatable(true);
    scene->SetCatchTouch(true);
    scene->SetCatchKeys(true);
    if (m_Root)
        m_Root->AddChild(scene);
    CLuaManager& lua = CLuaManager::GetInstance();
    if (lua.IsStarted())
        lua.SetGlobal("g_Scene", scene);
    // Queued while the root walks, so the overlay stays above the new scene.
    if (ui::CTextWidget* overlay = GetOverlay())
        overlay->BringToFront();
}

void CScenesManager::Update(float dt)
{
    GetReplay().Update(dt);
    const double start = Now();
    if (m_Root)
        m_Root->Update(dt);
    m_Seconds += dt;
    ++m_Updates;
    if (m_Seconds >= 1.0)
        UpdateStatistics();
    m_UpdateTime += Now() - start;
}

void CScenesManager::UpdateStatistics()
{
    m_FramesPerSecond = m_DrawsThisSecond;
    m_AverageUpdate = m_Updates > 0 ? m_UpdateTime / m_Updates : 0.0;
    m_AverageDraw = m_CountedDraws > 0 ? m_DrawTime / m_CountedDraws : 0.0;
    m_DrawsThisSecond = 0;
    m_Seconds = 0.0;
    m_Updates = 0;
    m_UpdateTime = 0.0;
    m_DrawTime = 0.0;
    m_CountedDraws = 0;
    ui::CTextWidget* overlay = GetOverlay();
    if (!overlay || !overlay->IsVisible())
        return;
    const TVZ::CRender* render = g_Application ? &g_Application->m_Render : nullptr;
    m_StatisticsText = FillFormat(kStatisticsFormat,
                                  {TVZ::FormatInt(render ? render->GetDrawCalls() : 0),
                                   TVZ::FormatInt(render ? render->GetFrameTriangles() : 0),
                                   TVZ::FormatInt(m_FramesPerSecond),
                                   std::to_string(TVZ::GetWorkingSetBytes() >> 20),
                                   TVZ::FormatGeneral(m_AverageUpdate), TVZ::FormatGeneral(m_AverageDraw)});
    overlay->SetText(m_StatisticsText);
}

void CScenesManager::Draw()
{
    ++m_DrawsThisSecond;
    m_DrawStart = Now();
    if (m_Root)
        m_Root->DrawChildren();
    const TVZ::CBasePlayer* player = g_Application ? g_Application->m_PlayersManager.GetCurrentPlayer() : nullptr;
    if (m_Cursor && player && player->m_CustomCursor)
    {
        m_Cursor->SetPosition(g_Application->m_InputState.m_MousePosition);
        m_Cursor->DrawChildren();
    }
    ++m_CountedDraws;
}

void CScenesManager::PostFrame()
{
    m_DrawTime += Now() - m_DrawStart;
    if (m_Root)
        m_Root->UpdateChildList();
    if (m_ReloadRequested)
        Reload();
    ServeRequests();
}

void CScenesManager::Reload()
{
    m_ReloadRequested = false;
    ui::CBaseWidget* scene = GetCurrentScene();
    if (!scene || !g_Application)
        return;
    TVZ::CGameApplication& app = *g_Application;
    app.m_ResourceManager.UnloadUnused();
    app.m_Config.LoadFromResource(app.m_ResourceManager, app.m_ResourcesMap.GetRealPath("xml/config.xml"));
    app.m_Strings.Load(app.m_StringsFile);
    scene->RemoveAllChildren();
    app.m_ResourceManager.UnloadUnused();
    // The scene rebuilds itself from its layout files, read afresh.
    scene->Init();
    scene->OnReload();
    scene->SetUpdatable(true);
    scene->SetCatchTouch(true);
    scene->SetCatchKeys(true);
}

void CScenesManager::AddRequest(int request)
{
    std::lock_guard<std::recursive_mutex> lock(g_MainMutex);
    m_Requests.push_back(request);
}

void CScenesManager::ServeRequests()
{
    std::lock_guard<std::recursive_mutex> lock(g_MainMutex);
    while (!m_Requests.empty())
    {
        const int request = m_Requests.front();
        m_Requests.pop_front();
        if (request == 0 && g_Application)
            g_Application->m_ResourceManager.UnloadUnused();
    }
}

ui::ReturnCodes CScenesManager::OnKeyUp(int key)
{
    const ui::ReturnCodes result = m_Root ? m_Root->OnKeyUp(key) : ui::RC_IGNORED;
    if (!Cheats())
        return result;
    if (ShiftHeld() && ServeShiftKey(key))
        return result;
    if (key == KEY_OVERLAY)
    {
        if (ui::CBaseWidget* overlay = GetOverlay())
            overlay->SetVisible(!overlay->IsVisible());
    }
    if (ShiftHeld() && key == KEY_K)
        ToggleOwnCursor();
    return result;
}

bool CScenesManager::ServeShiftKey(int key)
{
    TVZ::CGameApplication& app = *g_Application;
    switch (key)
    {
    case KEY_R:
        if (GetCurrentScene())
            m_ReloadRequested = true;
        return true;
    case KEY_L:
        app.m_ResourceManager.DumpStatistics();
        return true;
    case KEY_F:
    {
        // The resources stay with their users; the cache loads new copies when asked again.
        const size_t dropped = app.m_ResourceManager.ForgetAll();
        TVZ::PrintNote("Warning: the resource cache forgot %d resources; they stay in memory until the game ends",
                       static_cast<int>(dropped));
        return true;
    }
    case KEY_C:
        TVZ::PrintNote("The console is the standard error stream");
        return true;
    case KEY_V:
        app.m_DesignSize.y = 768.0f;
        app.m_DesignSize.x = app.m_DesignSize.x == 1024.0f ? 1366.0f : 1024.0f;
        app.SetFullscreen(false);
        return true;
    default:
        return false;
    }
}

void CScenesManager::ToggleOwnCursor()
{
    TVZ::CBasePlayer* player = g_Application->m_PlayersManager.GetCurrentPlayer();
    if (!player)
        return;
    player->m_CustomCursor = !player->m_CustomCursor;
    if (player->m_CustomCursor)
        TVZ::HideSystemCursor();
    else
        TVZ::SetArrowCursor();
    if (m_Cursor)
    {
        m_Cursor->SetVisible(player->m_CustomCursor);
        m_Cursor->SetPosition(g_Application->m_InputState.m_MousePosition);
    }
}

ui::ReturnCodes CScenesManager::OnMouseMove(const TVZ::Vector& position)
{
    GetReplay().RecordMove(position);
    return m_Root ? m_Root->OnMouseMove(position) : ui::RC_IGNORED;
}

ui::ReturnCodes CScenesManager::OnMouseDown(const TVZ::Vector& position, int button)
{
    GetReplay().RecordDown(position, button);
    return m_Root ? m_Root->OnMouseDown(position, button) : ui::RC_IGNORED;
}

ui::ReturnCodes CScenesManager::OnMouseUp(const TVZ::Vector& position, int button)
{
    GetReplay().RecordUp(position, button);
    return m_Root ? m_Root->OnMouseUp(position, button) : ui::RC_IGNORED;
}
} // namespace TVZ::tarvel::managers
