#pragma once

#include "profiles/GameMode.h"
#include "windows/GameWindow.h"

#include <functional>

// The choice of the current player's game mode: normal, multiclick or relaxed. The chosen mode's
// button shows its disabled look; the mode is stored (and the profile's first start ended) once
// the window has closed. On a first start OK explains the modes before the window closes.
class CGameModeWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/game_mode.xml";
    enum ETag
    {
        TAG_OK = 100,
        TAG_NORMAL = 101,
        TAG_MULTICLICK = 102,
        TAG_RELAXED = 103
    };
    using Callback = std::function<void()>;


    void Init() override;
    // Marks the current profile's mode.
    void OnShow() override;
    // Stores the chosen mode, ends the first start, saves the profile, leaves the parent and runs
    // the close callback once.
    void OnHideFinished() override;

    virtual Callback GetOnClose() const { return m_OnClose; }
    // Runs once, when the window has closed (cleared after it ran).
    virtual void SetOnClose(Callback callback) { m_OnClose = std::move(callback); }

    // The chosen mode shown by its button; nothing is stored yet.
    void Select(EGameMode mode);
    void SelectNormal() { Select(GAME_MODE_NORMAL); }
    void SelectMulticlick() { Select(GAME_MODE_MULTICLICK); }
    void SelectRelaxed() { Select(GAME_MODE_RELAXED); }
    // Closes the window; on the profile's first start the game mode message comes first.
    void OnOk();
    EGameMode GetChosenMode() const { return m_Chosen; }

private:
    void HideAfterMessage();

    Callback m_OnClose;
    EGameMode m_Chosen = GAME_MODE_RELAXED;
};
