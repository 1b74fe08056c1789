#pragma once

#include "core/Vector.h"

#include <atomic>
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace TVZ
{
// The primary screen: its size in pixels and its dots per inch (96 is unscaled).
struct SScreenInfo
{
    int width = 0;
    int height = 0;
    float horizontalDpi = 96.0f;
    float verticalDpi = 96.0f;
};

// The one window, its events and the main loop.
class IOperatingSystem
{
public:
    // Creates the window (and its GL context); false when it could not be created.
    virtual bool CreateGameWindow() = 0;
    // The loop: one event per turn, then update and draw; returns once the quit flag is set.
    virtual void Run() = 0;
    virtual void SetWindowTitle(const std::wstring& title) = 0;
    // Borderless full screen of the desktop's size, or the largest window size that fits.
    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsModeSupported(int width, int height, bool flag) = 0;
    // Whether any candidate window size fits the screen.
    virtual bool HasFittingWindowSize() = 0;
    // Whether the window has the focus; safe to call from any thread.
    virtual bool IsForeground() = 0;
    // The first candidate size that fits the screen, written into size; false when none fits.
    virtual bool FindFittingWindowSize(Vector& size) = 0;
    // Whether a window of this size fits the screen with a margin; -1, -1 is the window size.
    virtual bool FitsOnScreen(float width, float height, bool flag) = 0;

protected:
    ~IOperatingSystem() = default;
};

class COperatingSystem : public IOperatingSystem
{
public:
    COperatingSystem();

    bool CreateGameWindow() override;
    void Run() override;
    void SetWindowTitle(const std::wstring& title) override;
    void SetFullscreen(bool on) override;
    bool IsModeSupported(int width, int height, bool flag) override;
    bool HasFittingWindowSize() override;
    bool IsForeground() override;
    bool FindFittingWindowSize(Vector& size) override;
    bool FitsOnScreen(float width, float height, bool flag) override;

    // Call the application's focus-change handler with 1 (lost) and 0 (gained).
    void OnFocusLost();
    void OnFocusGained();

    // One turn of the loop: one event (else a 1 ms sleep), then update and draw, or a 100 ms
    // sleep while the application is inactive. Pointer moves waiting behind each other count as
    // one event, and an inactive window takes every waiting event before it sleeps.
    void RunTurn();
    // One event through the window's handling (what the loop does with each event).
    void HandleEvent(const SDL_Event& event);
    // Restores the window and brings it to the front (a second copy of the program asked).
    void RaiseWindow();
    // Milliseconds a turn waits for an event when none waits at its start: until the next frame
    // is due when the clock is real time (an event ends the wait sooner), else 1 ms.
    int GetEventWait() const;

    // The window and its GL context (a SDL_GLContext) for the renderer; null before creation.
    SDL_Window* GetWindow() const { return m_Window; }
    void* GetGLContext() const { return m_GLContext; }
    // True when the context is OpenGL 3.3 core, false for the 2.1 fallback.
    bool IsCoreProfile() const { return m_CoreProfile; }
    // Shows the frame drawn into the window.
    void SwapWindow();

    // The screen query; tests put a fake screen here.
    std::function<SScreenInfo()> m_ScreenQuery;

private:
    // Takes and handles the next event; false when none was waiting.
    bool HandleNextEvent();
    void WaitForEvent();
    void OnKeyDown(const SDL_Event& event);
    void OnKeyUp(const SDL_Event& event);
    void OnMouseButton(const SDL_Event& event, bool down);
    void OnMouseWheel(const SDL_Event& event);
    void OnWindowEvent(const SDL_Event& event);
    void OnSizeChanged(int width, int height);
    void OnDisplayChange();
    void ApplyCursor();
    // Makes the window cover the screen (size in pixels).
    void EnterFullScreen(const Vector& size);

    SDL_Window* m_Window = nullptr;
    void* m_GLContext = nullptr;
    bool m_CoreProfile = false;
    // Full screen made by the window itself (borderless, screen-sized), not by the desktop.
    bool m_CoveringScreen = false;
    std::atomic<bool> m_HasFocus{true};
    // Set when the window is activated: mouse buttons are dropped until a frame after the
    // events that came with the activation, so the activating click does not reach the game.
    bool m_IgnoreMouseButtons = false;
    // Mouse buttons whose press was swallowed; their release is swallowed too.
    bool m_SwallowedButtons[3] = {};
    // Keys whose press reached the key slots; only their release does.
    bool m_DeliveredKeys[768] = {};
};

// The primary screen, read from the video system (started on first use).
SScreenInfo QueryPrimaryScreen();

// Shows the standard arrow cursor over the window.
void SetArrowCursor();
// Hides the system cursor over the window (the game draws its own).
void HideSystemCursor();
} // namespace TVZ
