#pragma once

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/InputState.h"
#include "core/LogFile.h"
#include "core/MainMutex.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/ResourcesMap.h"
#include "core/StringsManager.h"
#include "core/SystemInfo.h"
#include "core/Vector.h"
#include "platform/OperatingSystem.h"
#include "platform/TimeManager.h"
#include "render/AtlasManager.h"
#include "render/FontManager.h"
#include "render/QuadMesh.h"
#include "render/Render.h"
#include "render/RenderChangeType.h"
#include "render/TextureManager.h"
#include "sound/OpenAL_AudioInterfaceFactory.h"
#include "sound/SoundManager.h"
#include "video/TheoraVideoManager.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The argument of the focus-change handler.
enum FocusChangeType
{
    FOCUS_CHANGE_GAINED = 0,
    FOCUS_CHANGE_LOST = 1
};

namespace TVZ
{
// The one application object: owns the engine's services, runs update and draw with their
// timing rules and holds the handler slots through which the game is wired in.
class CGameApplication
{
public:
    using Handler = std::function<void()>;
    using IntHandler = std::function<void(int)>;
    using RenderChangeHandler = std::function<void(RenderChangeType)>;
    using FocusChangeHandler = std::function<void(FocusChangeType)>;

    // Defaults, and the file system, platform, clock and texture manager.
    CGameApplication();
    CGameApplication(const CGameApplication&) = delete;
    CGameApplication& operator=(const CGameApplication&) = delete;

    // The renderer skips batches from this draw-call number on while its debug flag is on; -1 draws all.
    virtual int GetDebugDrawLimit();
    virtual void SetDebugDrawLimit(int limit);

    // Sine table, data folder, edition map, pack, configuration and texts.
    bool Init();
    // Window, clock, subsystems, the frame loop; returns after the loop ended.
    bool Run();
    // Fonts, atlases, sound, video, save folder and profiles; then the start handler.
    void InitSubsystems();
    // One loop turn's update: frame time, clamps, speed-up, sound streams, the update handler.
    void Update();
    // One loop turn's draw, when the draw gate is open and fewer than 61 frames were drawn this second.
    void Draw();
    // Seconds of the clock until an update opens the draw gate again (0 when it would now).
    double GetTimeToNextDraw();
    // Ends the loop once: saves the profiles and opens the survey link when configured.
    void Quit();
    // Switches between the window and the borderless full-screen window.
    void SetFullscreen(bool on);

    void OnMouseDown(int button);
    void OnMouseUp(int button);
    void OnMouseWheel(int notches);
    // F5 resets the debug draw limit, F6 lowers it, F7 raises it; then the key-up handler.
    void OnKeyUp(int key);

    void SetMouseWheelHandler(IntHandler handler) { m_MouseWheelHandler = std::move(handler); }
    void SetKeyDownHandler(IntHandler handler) { m_KeyDownHandler = std::move(handler); }
    void SetKeyUpHandler(IntHandler handler) { m_KeyUpHandler = std::move(handler); }
    void SetUpdateHandler(Handler handler) { m_UpdateHandler = std::move(handler); }
    void SetDrawHandler(Handler handler) { m_DrawHandler = std::move(handler); }
    void SetPostDrawHandler(Handler handler) { m_PostDrawHandler = std::move(handler); }
    void SetRenderChangeHandler(RenderChangeHandler handler) { m_RenderChangeHandler = std::move(handler); }
    void SetFocusChangeHandler(FocusChangeHandler handler) { m_FocusChangeHandler = std::move(handler); }

    CConfig& GetConfig() { return m_Config; }
    CLogFile& GetLog() { return m_Log; }
    CStringsManager& GetStrings() { return m_Strings; }
    CPlayersManager& GetPlayersManager() { return m_PlayersManager; }
    CSoundManager& GetSoundManager() { return m_SoundManager; }
    // The video library's manager; null before InitSubsystems.
    TheoraVideoManager* GetVideoManager() { return m_VideoManager.get(); }
    CResourceManager& GetResourceManager() { return m_ResourceManager; }
    ITimeManager* GetTimeManager() { return m_TimeManager; }

    // Data-file names.
    std::string m_FontsFile = "xml/fonts.xml";
    std::string m_StringsFile = "xml/strings.xml";
    std::string m_SoundsFile;
    std::string m_ConfigFile = "xml/config.xml";
    std::string m_AtlasesFolder = "atlases";
    std::string m_EditionFile = "edition.xml";
    std::string m_EditionsFolder = "xml/editions";

    // Sizes; after Run the current output size holds the design size until SetFullscreen.
    Vector m_FullscreenSize;
    Vector m_WindowSize;
    Vector m_DesignSize;
    Vector m_CurrentSize;

    bool m_Fullscreen = false;
    bool m_QuitRequested = false;
    bool m_Inactive = false;

    // Seconds: the clamped time of this update, and the sum of all frame times.
    double m_FrameTime = 0.0;
    double m_RunningTime = 0.0;

    CConfig m_Config;
    CLogFile m_Log;
    CFontManager m_FontManager;
    CStringsManager m_Strings;
    CPlayersManager m_PlayersManager;
    // The sound manager comes before the video manager, whose clips use its sources.
    CSoundManager m_SoundManager;
    std::unique_ptr<OpenAL_AudioInterfaceFactory> m_AudioFactory;
    std::unique_ptr<TheoraVideoManager> m_VideoManager;

    // Services, created by the constructor and kept for the whole run.
    IOperatingSystem* m_OperatingSystem = nullptr;
    ITimeManager* m_TimeManager = nullptr;
    ITextureManager* m_TextureManager = nullptr;
    IFileSystem* m_FileSystem = nullptr;

    CRender m_Render;
    CSystemInfo m_SystemInfo;
    CInputState m_InputState;
    CAtlasManager m_AtlasManager;
    CResourcesMap m_ResourcesMap;
    CResourceManager m_ResourceManager;
    // The view quad, drawn every frame as the clip mask of the view.
    CQuadMesh m_ViewQuad;

    // Frame timing.
    double m_DrawAccumulator = 0.0;
    float m_DrawGate = 0.0f;
    int m_DebugDrawLimit = -1;
    int m_FrameCounter = 0;
    float m_SecondAccumulator = 0.0f;

    // Handler slots; start, mouse move, mouse down and mouse up are assigned directly.
    Handler m_StartHandler;
    // Runs once the frame loop has ended, before the sound output closes (threads of the game
    // are stopped there).
    Handler m_StopHandler;
    Handler m_UpdateHandler;
    Handler m_DrawHandler;
    Handler m_PostDrawHandler;
    IntHandler m_KeyDownHandler;
    IntHandler m_KeyUpHandler;
    Handler m_MouseMoveHandler;
    IntHandler m_MouseDownHandler;
    IntHandler m_MouseUpHandler;
    IntHandler m_MouseWheelHandler;
    RenderChangeHandler m_RenderChangeHandler;
    FocusChangeHandler m_FocusChangeHandler;
};

// The application's design size (1024 x 768 until the application says otherwise).
Vector GetDesignSize();
} // namespace TVZ

// The application object, set by the program's main right after construction.
extern TVZ::CGameApplication* g_Application;
