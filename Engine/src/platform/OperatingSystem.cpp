#include "platform/OperatingSystem.h"

#include "core/Console.h"
#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "platform/KeyMap.h"
#include "platform/SingleInstance.h"
#include "platform/WindowManager.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace TVZ
{
namespace
{
const float CANDIDATE_SIZES[][2] = {{1067, 600}, {854, 480}, {800, 600}, {640, 480}};
constexpr float SCREEN_MARGIN = 50.0f;
constexpr int WHEEL_DELTA = 120;
// Events an inactive window takes in one turn before it sleeps; bounded so that a flood cannot
// hold the loop.
constexpr int MAX_EVENTS_WHILE_INACTIVE = 256;
// The longest wait for an event between two frames, in milliseconds.
constexpr int MAX_FRAME_WAIT_MS = 17;

bool EnsureVideo()
{
    static bool failed = false; // said once; later callers just get no screen
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (failed)
        return false;
    // Only real displays: without one SDL would fall back to drawing off screen, and the game
    // would run where nobody sees it. SDL_VIDEODRIVER still chooses any driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        PrintError("Cannot start the video system: %s", SDL_GetError());
        failed = true;
        return false;
    }
    return true;
}

void SetGLAttributes(bool core)
{
    SDL_GL_ResetAttributes();
    if (core)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    }
    else
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0); // an alpha channel makes the window see-through under compositors
    // No depth or stencil: nothing draws with depth, clips are scissors and shader masks, and
    // software rasterisers take their fast path only without them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// A small stone as the window's icon.
void SetWindowIcon(SDL_Window* window)
{
    constexpr int size = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    auto* pixels = static_cast<Uint8*>(icon->pixels);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float dx = (x + 0.5f - 16.0f) / 14.0f;
            const float dy = (y + 0.5f - 18.0f) / 11.0f;
            const float d = dx * dx + dy * dy;
            Uint8* p = pixels + y * icon->pitch + x * 4;
            const float light = 1.0f - 0.35f * (dx + dy + 1.0f) * 0.5f;
            const Uint8 grey = static_cast<Uint8>(std::clamp(150.0f * light, 0.0f, 255.0f));
            const bool rim = d > 0.8f;
            p[0] = rim ? 70 : grey;
            p[1] = rim ? 70 : static_cast<Uint8>(std::min(255, grey + 8));
            p[2] = rim ? 80 : static_cast<Uint8>(std::min(255, grey + 20));
            p[3] = d <= 1.0f ? 255 : 0;
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The text input that SDL sends right after a key press, when it is next in the queue.
wchar_t TakeFollowingText()
{
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
        return 0;
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    const std::wstring text = Utf8ToWide(next.text.text);
    return text.empty() ? 0 : text[0];
}

CBasePlayer* CurrentProfile()
{
    return g_Application ? g_Application->m_PlayersManager.GetCurrentPlayer() : nullptr;
}
} // namespace

COperatingSystem::COperatingSystem()
    : m_ScreenQuery(QueryPrimaryScreen)
{
}

bool COperatingSystem::CreateGameWindow()
{
    if (!g_Application || !EnsureVideo())
        return false;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0"); // the focus handling below decides

    const Vector& output = g_Application->m_SystemInfo.m_OutputSize;
    const int width = static_cast<int>(output.x);
    const int height = static_cast<int>(output.y);
    // Resizable, so that the window manager offers to maximise it (which switches to full screen);
    // any other size it imposes refits the view.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (g_Application->m_Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    bool gv = false;
    g_Application->m_Config.GetBool("gv", gv);
    const char* titleKey = gv ? "common_window_title" : "common_window_title_rk";
    // Until the texts hold the key, the key itself names the window.
    std::wstring title = g_Application->m_Strings.GetText(titleKey);
    if (!g_Application->m_Strings.HasText(titleKey) || title.empty())
        title = Utf8ToWide(titleKey);
    const std::string utf8Title = WideToUtf8(title);

    for (bool core : {true, false})
    {
        SetGLAttributes(core);
        m_Window = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!m_Window)
            break;
        m_GLContext = SDL_GL_CreateContext(m_Window);
        if (m_GLContext)
        {
            m_CoreProfile = core;
            break;
        }
        PrintNote("No OpenGL %s context: %s", core ? "3.3 core" : "2.1", SDL_GetError());
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    if (!m_Window || !m_GLContext)
    {
        PrintError("Cannot create the game window: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0); // not allowed everywhere; then the driver's choice stands

    SetWindowIcon(m_Window);
    SDL_ShowWindow(m_Window);
    SDL_RaiseWindow(m_Window);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_StartTextInput();
    m_HasFocus = true;
    return true;
}

void COperatingSystem::Run()
{
    while (g_Application && !g_Application->m_QuitRequested)
        RunTurn();
    PrintNote("Stopped");
}

void COperatingSystem::RunTurn()
{
    if (!g_Application)
        return;
    if (CSingleInstance* instance = CSingleInstance::GetCurrent(); instance && instance->TakeRaiseRequest())
        RaiseWindow();

    bool taken = HandleNextEvent();
    if (!taken)
        WaitForEvent();
    // An inactive window takes what is waiting before it sleeps, so that the events queued
    // while it was away (the activation among them) are not served one per sleep.
    for (int drained = 0; taken && g_Application->m_Inactive && drained < MAX_EVENTS_WHILE_INACTIVE; ++drained)
    {
        if (!HandleNextEvent())
            break;
    }

    if (g_Application->m_Inactive)
    {
        SDL_Delay(100);
    }
    else
    {
        g_Application->Update();
        g_Application->Draw();
        g_Application->m_Render.CompleteFrame(false); // shown as soon as it is drawn
        // The events that came with an activation are handled once the queue ran empty.
        if (!taken)
            m_IgnoreMouseButtons = false;
    }
}

int COperatingSystem::GetEventWait() const
{
    CGameApplication& app = *g_Application;
    // A clock that waiting does not move, an activation still being served, a frame being
    // drawn that is to be shown as soon as it is ready: the next turn comes after 1 ms.
    if (!app.m_TimeManager || !app.m_TimeManager->IsRealTime() || m_IgnoreMouseButtons || app.m_Inactive ||
        app.m_Render.HasPendingFrame())
        return 1;
    // Updates between two frames would show nothing: the loop waits until the next frame is due.
    const double ms = std::ceil(app.GetTimeToNextDraw() * 1000.0 - 1e-6); // whole milliseconds, rounded up
    return static_cast<int>(std::clamp(ms, 1.0, static_cast<double>(MAX_FRAME_WAIT_MS)));
}

void COperatingSystem::WaitForEvent()
{
    const int ms = GetEventWait();
    if (!SDL_WasInit(SDL_INIT_EVENTS) || ms <= 1)
    {
        SDL_Delay(1);
        return;
    }
    // An event that comes meanwhile ends the wait and is taken by the next turn.
    SDL_WaitEventTimeout(nullptr, ms);
}

bool COperatingSystem::HandleNextEvent()
{
    SDL_Event event;
    if (!SDL_WasInit(SDL_INIT_EVENTS) || SDL_PollEvent(&event) != 1)
        return false;
    if (event.type == SDL_MOUSEMOTION)
    {
        // Pointer moves merge, as the window system merges them: the moves waiting right behind
        // this one leave only the last position.
        SDL_Event next;
        while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_MOUSEMOTION)
            SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
    }
    if (event.type == SDL_QUIT)
        PrintNote("WM_Quit");
    HandleEvent(event);
    return true;
}

void COperatingSystem::SetWindowTitle(const std::wstring& title)
{
    if (m_Window)
        SDL_SetWindowTitle(m_Window, WideToUtf8(title).c_str());
}

void COperatingSystem::SetFullscreen(bool on)
{
    if (!g_Application)
        return;
    CGameApplication& app = *g_Application;
    // Full screen keeps the screen saver away; the window lets it come.
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();

    Vector output = app.m_CurrentSize;
    if (on)
    {
        const SScreenInfo screen = m_ScreenQuery();
        output = Vector(static_cast<float>(screen.width), static_cast<float>(screen.height));
    }
    app.m_SystemInfo.FitViewport(output, app.m_CurrentSize);

    if (on)
    {
        app.m_Render.CreateDevice();
        if (m_Window)
            EnterFullScreen(output);
    }
    else
    {
        Vector size;
        if (!FindFittingWindowSize(size))
        {
            // No window fits this screen: play in full screen, and the profile remembers it.
            app.m_Fullscreen = true;
            app.m_CurrentSize = app.m_FullscreenSize;
            SetFullscreen(true);
            if (CBasePlayer* profile = CurrentProfile())
                profile->m_Fullscreen = true;
            SDL_DisableScreenSaver();
            return;
        }
        app.m_SystemInfo.FitViewport(size, app.m_CurrentSize);
        app.m_Render.CreateDevice();
        if (m_Window)
        {
            SDL_SetWindowFullscreen(m_Window, 0);
            if (m_CoveringScreen)
                SDL_SetWindowBordered(m_Window, SDL_TRUE);
            m_CoveringScreen = false;
            SDL_RestoreWindow(m_Window);
            SDL_SetWindowSize(m_Window, static_cast<int>(size.x), static_cast<int>(size.y));
            SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    if (m_Window)
    {
        SetWindowIcon(m_Window);
        SDL_RaiseWindow(m_Window);
    }
}

void COperatingSystem::EnterFullScreen(const Vector& size)
{
    if (WindowManagerOffersFullScreen(m_Window))
    {
        m_CoveringScreen = false;
        SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Nobody would give the window the full-screen state (no window manager): it covers the
    // screen itself, as a borderless window at the screen's origin, so that the size it really
    // has is the size the picture is drawn for.
    m_CoveringScreen = true;
    SDL_Rect screen{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_Window), &bounds) == 0)
    {
        screen.x = bounds.x;
        screen.y = bounds.y;
    }
    SDL_SetWindowBordered(m_Window, SDL_FALSE);
    SDL_SetWindowPosition(m_Window, screen.x, screen.y);
    SDL_SetWindowSize(m_Window, screen.w, screen.h);
}

bool COperatingSystem::IsModeSupported(int, int, bool)
{
    return true;
}

bool COperatingSystem::HasFittingWindowSize()
{
    Vector scratch;
    return FindFittingWindowSize(scratch);
}

bool COperatingSystem::IsForeground()
{
    return m_HasFocus.load();
}

bool COperatingSystem::FindFittingWindowSize(Vector& size)
{
    if (!g_Application)
        return false;
    std::vector<Vector> candidates = {g_Application->m_WindowSize, g_Application->m_DesignSize};
    for (const auto& c : CANDIDATE_SIZES)
        candidates.emplace_back(c[0], c[1]);
    for (const Vector& candidate : candidates)
    {
        if (FitsOnScreen(candidate.x, candidate.y, false))
        {
            size.x = candidate.x;
            size.y = candidate.y;
            return true;
        }
    }
    return false;
}

bool COperatingSystem::FitsOnScreen(float width, float height, bool)
{
    if (width == -1.0f && height == -1.0f && g_Application)
    {
        width = g_Application->m_WindowSize.x;
        height = g_Application->m_WindowSize.y;
    }
    const SScreenInfo screen = m_ScreenQuery();
    const float hdpi = screen.horizontalDpi > 0.0f ? screen.horizontalDpi : 96.0f;
    const float vdpi = screen.verticalDpi > 0.0f ? screen.verticalDpi : 96.0f;
    const float logicalWidth = std::floor(screen.width / (hdpi / 96.0f));
    const float logicalHeight = std::floor(screen.height / (vdpi / 96.0f));
    return width + SCREEN_MARGIN < logicalWidth && height + SCREEN_MARGIN < logicalHeight;
}

void COperatingSystem::OnFocusLost()
{
    if (g_Application && g_Application->m_FocusChangeHandler)
        g_Application->m_FocusChangeHandler(FOCUS_CHANGE_LOST);
}

void COperatingSystem::OnFocusGained()
{
    if (g_Application && g_Application->m_FocusChangeHandler)
        g_Application->m_FocusChangeHandler(FOCUS_CHANGE_GAINED);
}

void COperatingSystem::HandleEvent(const SDL_Event& event)
{
    if (!g_Application)
        return;
    switch (event.type)
    {
    case SDL_QUIT:
        g_Application->Quit();
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event);
        break;
    case SDL_DISPLAYEVENT:
        OnDisplayChange();
        break;
    case SDL_KEYDOWN:
        OnKeyDown(event);
        break;
    case SDL_KEYUP:
        OnKeyUp(event);
        break;
    case SDL_MOUSEMOTION:
        ApplyCursor(); // a change of the profile's cursor setting shows at the next move
        g_Application->m_InputState.SetMousePosition(event.motion.x, event.motion.y, true);
        if (g_Application->m_MouseMoveHandler)
            g_Application->m_MouseMoveHandler();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(event, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        OnMouseWheel(event);
        break;
    default:
        break; // text input without a key press, and the rest: nothing
    }
}

void COperatingSystem::OnWindowEvent(const SDL_Event& event)
{
    CGameApplication& app = *g_Application;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        app.Quit();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!app.m_Fullscreen)
            app.SetFullscreen(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_HasFocus = false;
        app.m_Inactive = true;
        app.m_Render.CheckDevice();
        OnFocusLost();
        if (app.m_Fullscreen && m_Window)
            SDL_MinimizeWindow(m_Window);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_IgnoreMouseButtons = true;
        app.m_Inactive = false;
        app.m_Render.CheckDevice();
        if (app.m_TimeManager)
            app.m_TimeManager->GetDeltaTime(); // the time spent inactive never reaches Update
        OnFocusGained();
        m_HasFocus = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        OnSizeChanged(event.window.data1, event.window.data2);
        break;
    case SDL_WINDOWEVENT_ENTER:
        ApplyCursor();
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        OnDisplayChange();
        break;
    default:
        break;
    }
}

void COperatingSystem::OnSizeChanged(int width, int height)
{
    // The window system settles sizes later than asked (full screen) or overrides them (tiling
    // window managers): the view follows the size the window really has.
    CSystemInfo& info = g_Application->m_SystemInfo;
    if (width <= 0 || height <= 0 || (info.m_OutputSize.x == width && info.m_OutputSize.y == height))
        return;
    // The whole render change of a switch: view fit, then the device reset with its
    // notifications (the root takes the new view size) and the new projection.
    info.FitViewport(Vector(static_cast<float>(width), static_cast<float>(height)), g_Application->m_CurrentSize);
    g_Application->m_Render.CreateDevice();
}

void COperatingSystem::OnDisplayChange()
{
    g_Application->m_Render.CreateDevice();
    g_Application->SetFullscreen(g_Application->m_Fullscreen);
}

void COperatingSystem::OnKeyDown(const SDL_Event& event)
{
    CGameApplication& app = *g_Application;
    const SDL_Keysym& keysym = event.key.keysym;
    const int key = ScancodeToVirtualKey(keysym.scancode, (keysym.mod & KMOD_NUM) != 0);

    // Left Alt and what is pressed with it are the window's, not the game's; Alt+Enter toggles
    // full screen and the profile keeps the choice.
    if (key == VK_MENU || (keysym.mod & KMOD_LALT))
    {
        TakeFollowingText();
        if (key == VK_RETURN && !event.key.repeat)
        {
            app.SetFullscreen(!app.m_Fullscreen);
            // The state reached: asked for a window where none fits, the game stays full screen.
            if (CBasePlayer* profile = CurrentProfile())
                profile->m_Fullscreen = app.m_Fullscreen;
        }
        return;
    }

    wchar_t typed = TakeFollowingText();
    if (!typed)
        typed = ControlCharacterOfKey(key);
    if (typed)
        app.m_InputState.SetTypedChar(typed);
    if (app.m_KeyDownHandler)
        app.m_KeyDownHandler(key);
    if (key >= 0 && key < 256)
        app.m_InputState.m_Keys[key] = true;
    if (key >= 0 && key < static_cast<int>(std::size(m_DeliveredKeys)))
        m_DeliveredKeys[key] = true;
}

void COperatingSystem::OnKeyUp(const SDL_Event& event)
{
    const SDL_Keysym& keysym = event.key.keysym;
    const int key = ScancodeToVirtualKey(keysym.scancode, (keysym.mod & KMOD_NUM) != 0);
    // Only the release of a press that reached the game does (so no key stays held).
    if (key < 0 || key >= static_cast<int>(std::size(m_DeliveredKeys)) || !m_DeliveredKeys[key])
        return;
    m_DeliveredKeys[key] = false;
    g_Application->OnKeyUp(key);
    if (key < 256)
        g_Application->m_InputState.m_Keys[key] = false;
}

void COperatingSystem::OnMouseButton(const SDL_Event& event, bool down)
{
    int button;
    if (event.button.button == SDL_BUTTON_LEFT)
        button = 0;
    else if (event.button.button == SDL_BUTTON_RIGHT)
        button = 2;
    else
        return; // middle and extra buttons are not the game's
    bool& swallowed = m_SwallowedButtons[button];
    if (down)
    {
        // A press on a window without the focus activates it and is not the game's.
        if (m_IgnoreMouseButtons || !m_HasFocus)
        {
            swallowed = true;
            return;
        }
        g_Application->OnMouseDown(button);
    }
    else
    {
        if (swallowed)
        {
            swallowed = false;
            return;
        }
        if (m_IgnoreMouseButtons)
            return;
        g_Application->OnMouseUp(button);
    }
}

void COperatingSystem::OnMouseWheel(const SDL_Event& event)
{
    float turn = event.wheel.preciseY;
    if (turn == 0.0f)
        turn = static_cast<float>(event.wheel.y);
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        turn = -turn;
    const int delta = static_cast<int>(std::lround(turn * WHEEL_DELTA));
    if (delta == 0)
        return; // a horizontal wheel, or too small a turn
    const float notches = static_cast<float>(delta) / WHEEL_DELTA;
    g_Application->OnMouseWheel(static_cast<int>(notches));
    SDispatcherEvent zoom(0);
    zoom.value = notches > 0.0f ? 1.1f : 0.9f;
    zoom.position = g_Application->m_InputState.m_MousePosition;
    g_Application->m_InputState.m_Dispatcher.DispatchEvent(zoom);
}

void COperatingSystem::ApplyCursor()
{
    CBasePlayer* profile = CurrentProfile();
    const bool own = profile && profile->m_CustomCursor;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_ShowCursor(SDL_QUERY) == (own ? SDL_DISABLE : SDL_ENABLE))
        return; // already so: a move costs no call to the window system
    if (own)
        HideSystemCursor();
    else
        SetArrowCursor();
}

void COperatingSystem::RaiseWindow()
{
    PrintNote("Another copy of the game was started: this window comes to the front");
    if (!m_Window)
        return;
    SDL_RestoreWindow(m_Window);
    SDL_RaiseWindow(m_Window);
}

void COperatingSystem::SwapWindow()
{
    if (m_Window)
        SDL_GL_SwapWindow(m_Window);
}

SScreenInfo QueryPrimaryScreen()
{
    SScreenInfo screen;
    if (!EnsureVideo())
        return screen;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        screen.width = mode.w;
        screen.height = mode.h;
    }
    // SDL2 windows are sized in pixels and the desktop's scale does not reach them, so the
    // logical size equals the pixel size (96 dots per inch).
    return screen;
}

void SetArrowCursor()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow)
        SDL_SetCursor(arrow);
    SDL_ShowCursor(SDL_ENABLE);
}

void HideSystemCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(SDL_DISABLE);
}
} // namespace TVZ
