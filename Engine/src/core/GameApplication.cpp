/*
 * Builds the engine's services, connects them to each other and paces the frames. The constructor
 * only links objects, Init loads the data, and Run opens the window, starts the subsystems and
 * stays in the platform loop until it ends. In a loop turn Update must come before Draw, because
 * Update measures the time, opens or shuts the draw gate and restarts the per-second frame count
 * that Draw obeys. The game joins in through handler slots, and an empty slot is skipped.
 */
#include "core/GameApplication.h"

#include "core/Console.h"
#include "core/Random.h"
#include "core/SinTable.h"
#include "core/TextureResource.h"
#include "core/Transform.h"
#include "core/XMLResource.h"
#include "platform/KeyMap.h"
#include "platform/Process.h"
#include "platform/Shell.h"

#include <algorithm>
#include <string>

TVZ::CGameApplication* g_Application = nullptr;
// Recursive, so a thread that already holds it can lock it again; each lock needs its own unlock.
std::recursive_mutex g_MainMutex;

namespace TVZ
{
namespace
{
// 0.04 s in single precision, widened: the longest step one update takes.
constexpr double MAX_FRAME_TIME = static_cast<double>(0.04f);
constexpr double DRAW_INTERVAL = 0.016;
constexpr int MAX_DRAWS_PER_SECOND = 60;
constexpr double CHEAT_SPEED_UP = 10.0;

// The video library's messages are dropped.
void DropVideoMessage(const std::string&)
{
}
} // namespace

// Services receive the addresses of members here, so the object must stay where it was built. The
// resource map and the configuration are handed over still unfilled; Init loads them later.
CGameApplication::CGameApplication()
    : m_FullscreenSize(1024.0f, 768.0f)
    , m_WindowSize(1024.0f, 768.0f)
    , m_DesignSize(1024.0f, 768.0f)
    , m_CurrentSize(m_WindowSize)
{
    auto* files = new CFileSystem();
    files->SetResourcesMap(&m_ResourcesMap);
    m_FileSystem = files;
    m_OperatingSystem = new COperatingSystem();
    m_TimeManager = new CTimeManager();
    auto* textures = new CTextureManager();
    m_TextureManager = textures;
    // The loader here and the default resource manager below are set for the whole class, not for
    // one object.
    CTextureResource::SetLoader(textures);
    m_Render.SetSystemInfo(&m_SystemInfo);
    m_Render.SetConfig(&m_Config);
    m_Render.SetDebugDrawLimitSource([this] { return GetDebugDrawLimit(); });
    // The slot is read when the event comes, so a handler assigned after construction still takes
    // effect.
    m_Render.SetRenderChangeHandler([this](RenderChangeType type) {
        if (m_RenderChangeHandler)
            m_RenderChangeHandler(type);
    });

    m_ResourceManager.SetFileSystem(m_FileSystem);
    CResourceManager::SetDefault(&m_ResourceManager);
    m_Strings.SetResourceManager(&m_ResourceManager);
    m_Strings.SetFileSystem(m_FileSystem);
    m_Strings.SetConfig(&m_Config);
    m_Strings.SetLanguageStore(&m_SystemInfo.m_Language);

    m_SoundManager.SetResourceManager(&m_ResourceManager);
    m_SoundManager.SetForegroundQuery([this] { return m_OperatingSystem->IsForeground(); });
}

int CGameApplication::GetDebugDrawLimit()
{
    return m_DebugDrawLimit;
}

void CGameApplication::SetDebugDrawLimit(int limit)
{
    m_DebugDrawLimit = limit;
}

// The order matters: the system information yields the data folder, the file system needs that
// folder to find data, and the edition map must be filled before GetRealPath can translate the
// configuration's name.
bool CGameApplication::Init()
{
    FillSinTable();
    m_SystemInfo.Init(m_FileSystem->GetExecutablePath(), IsDebuggerAttached());
    // The data folder is set through the concrete class; for another implementation of the
    // interface the cast gives null and the step is skipped.
    if (auto* files = dynamic_cast<CFileSystem*>(m_FileSystem))
        files->SetDataFolder(m_SystemInfo.GetDataFolder());
    m_ResourcesMap.Init(m_ResourceManager, m_EditionFile, m_EditionsFolder);
    m_FileSystem->Init();
    m_Config.LoadFromResource(m_ResourceManager, m_ResourcesMap.GetRealPath(m_ConfigFile));
    m_Strings.Load(m_StringsFile);
    return true;
}

bool CGameApplication::Run()
{
    m_CurrentSize = m_WindowSize;
    m_SystemInfo.FitViewport(m_WindowSize, m_CurrentSize);
    // Without its window nobody could use or close the game, and it would keep the single-instance
    // lock: the loop then ends at once.
    if (!m_OperatingSystem->CreateGameWindow())
        m_QuitRequested = true;
    m_TimeManager->Init();
    // Going through a 64-bit integer makes a large clock value wrap into the seed; converting an
    // out-of-range double straight to unsigned int is undefined.
    SRand(static_cast<unsigned int>(static_cast<int64_t>(m_TimeManager->GetCurrentTime())));
    m_Render.Init();
    InitSubsystems();
    m_OperatingSystem->Run();
    m_PlayersManager.SetWritesInBackground(false); // what waits is written, the writer ends
    if (m_StopHandler)
        m_StopHandler();
    m_SoundManager.Shutdown();
    return true;
}

void CGameApplication::InitSubsystems()
{
    m_TextureManager->CreateDefaultTexture();
    m_FontManager.LoadFonts(m_FontsFile, m_ResourceManager);
    if (m_FileSystem)
        m_AtlasManager.LoadAtlases(m_AtlasesFolder, *m_FileSystem, m_ResourceManager);
    m_SoundManager.Init();
    if (!m_SoundsFile.empty())
        m_SoundManager.LoadSounds(m_SoundsFile);
    m_AudioFactory = std::make_unique<OpenAL_AudioInterfaceFactory>(m_SoundManager);
    m_VideoManager = std::make_unique<TheoraVideoManager>();
    m_VideoManager->setLogFunction(&DropVideoMessage);
    // The video manager gets a bare pointer. The factory is declared before it in the class, so it
    // is destroyed after it and outlives its user.
    m_VideoManager->setAudioInterfaceFactory(m_AudioFactory.get());
    std::string company, product, publisher;
    m_Config.GetString("company_name", company);
    m_Config.GetString("product_name", product);
    m_Config.GetString("publisher_name", publisher);
    // The save path must be known before LoadAll looks for profiles.
    m_PlayersManager.SetSavePath(company, product, publisher);
    m_PlayersManager.LoadAll();
    for (int i = 0; i < m_PlayersManager.GetPlayersCount(); ++i)
        m_PlayersManager.GetProfile(i)->Refresh();
    // The saves of play (a trophy's step, a level's stars) do not wait for the disk in a frame.
    m_PlayersManager.SetWritesInBackground(true);
    if (m_StartHandler)
        m_StartHandler();
}

void CGameApplication::Update()
{
    // Limits the step to 0 to 0.04 s: after a 0.2 s stall the game advances by 0.04 s, and a clock
    // that steps back advances it by nothing.
    double dt = m_TimeManager->GetDeltaTime();
    if (dt > MAX_FRAME_TIME)
        dt = MAX_FRAME_TIME;
    if (dt < 0.0)
        dt = 0.0;
    m_FrameTime = dt;

    // Uses the time before the speed-up, so cheating does not change the drawing rate. With
    // updates of 0.007 s the sums are 0.007, 0.014 and 0.021, so the third opens the gate; the
    // excess 0.005 is dropped.
    m_DrawAccumulator += m_FrameTime;
    if (m_DrawAccumulator < DRAW_INTERVAL)
    {
        m_DrawGate = 0.0f;
    }
    else
    {
        m_DrawGate = 1.0f;
        m_DrawAccumulator = 0.0;
    }

    bool cheats = false;
    m_Config.GetBool("cheats", cheats);
    // Applied after the clamp, so a step can reach 0.4 s while the key is held.
    if (cheats && m_InputState.IsKeyDown(VK_OEM_PLUS))
        m_FrameTime *= CHEAT_SPEED_UP;

    m_SecondAccumulator += static_cast<float>(m_FrameTime);
    if (m_SecondAccumulator >= 1.0f)
    {
        m_SecondAccumulator = 0.0f;
        // Restarting at 1 leaves room for 60 draws, with the counter at 1 to 60, before Draw
        // refuses.
        m_FrameCounter = 1;
    }
    m_RunningTime += m_FrameTime;

    m_SoundManager.Update();
    if (m_UpdateHandler)
        m_UpdateHandler();
}

double CGameApplication::GetTimeToNextDraw()
{
    double due = DRAW_INTERVAL - m_DrawAccumulator;
    // The elapsed time is in milliseconds and gets the same upper bound as in Update. With 0.010 s
    // accumulated and 4 ms elapsed, 0.016 - 0.010 - 0.004 leaves 0.002 s.
    if (m_TimeManager)
        due -= std::clamp(m_TimeManager->GetElapsedTime() * 0.001, 0.0, MAX_FRAME_TIME);
    return due > 0.0 ? due : 0.0;
}

void CGameApplication::Draw()
{
    if (m_DrawGate == 0.0f || m_FrameCounter > MAX_DRAWS_PER_SECOND)
        return;
    ++m_FrameCounter;
    m_Render.BeginFrame();
    // The view quad drawn before ApplyClipMask forms the mask, and what the draw handler draws is
    // then limited to it. The mask must end before the frame does.
    m_Render.BeginClipMask();
    const Vector view = m_SystemInfo.GetScreenSize();
    m_ViewQuad.Draw(m_Render, CTextureResource::GetDefault()->GetTexture(), STransform(), view.x, view.y);
    m_Render.ApplyClipMask();
    if (m_DrawHandler)
        m_DrawHandler();
    m_Render.EndClipMask();
    m_Render.EndFrame();
    if (m_PostDrawHandler)
        m_PostDrawHandler();
}

void CGameApplication::Quit()
{
    if (m_QuitRequested)
        return;
    // Set before the saving, so a repeated or nested call returns at once and the work below runs
    // a single time.
    m_QuitRequested = true;
    m_PlayersManager.SaveAll();

    bool survey = false;
    m_Config.GetBool("survey", survey);
    if (!survey)
        return;
    CXMLResource* resource = m_ResourceManager.GetXMLResource("../link.xml");
    if (!resource)
        return;
    if (const pugi::xml_document* document = resource->GetDocument())
    {
        // pugixml gives empty nodes and attributes instead of failing, so a document without a
        // root or this attribute yields an empty string and opens nothing.
        const std::string link = document->document_element().attribute("link").as_string();
        if (!link.empty())
            OpenLink(link);
    }
    m_ResourceManager.ReleaseResource(resource);
}

void CGameApplication::SetFullscreen(bool on)
{
    // Flag and size change before the platform call, so code that runs inside it already reads the
    // new values.
    m_Fullscreen = on;
    m_CurrentSize = on ? m_FullscreenSize : m_WindowSize;
    m_OperatingSystem->SetFullscreen(on);
}

void CGameApplication::OnMouseDown(int button)
{
    if (m_MouseDownHandler)
        m_MouseDownHandler(button);
}

void CGameApplication::OnMouseUp(int button)
{
    if (m_MouseUpHandler)
        m_MouseUpHandler(button);
}

void CGameApplication::OnMouseWheel(int notches)
{
    if (m_MouseWheelHandler)
        m_MouseWheelHandler(notches);
}

void CGameApplication::OnKeyUp(int key)
{
    // F6 stops at -1, which draws everything: 1 becomes 0, then -1, then stays. F7 leads from -1
    // to 0.
    if (key == VK_F5)
        m_DebugDrawLimit = -1;
    else if (key == VK_F6)
        m_DebugDrawLimit = m_DebugDrawLimit - 1 < -1 ? -1 : m_DebugDrawLimit - 1;
    else if (key == VK_F7)
        ++m_DebugDrawLimit;
    if (m_KeyUpHandler)
        m_KeyUpHandler(key);
}

Vector GetDesignSize()
{
    return g_Application ? g_Application->m_DesignSize : Vector(1024.0f, 768.0f);
}
} // namespace TVZ
