#pragma once

#include "windows/GameWindow.h"

// The pause of a level: continue, restart or leave (each of the last two asked again), the
// options and the strategy guide. Kept for the run; the game scene shows it on its pause button,
// on Escape and when the game loses the focus. The answer acts once the window has closed.
class CPauseWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/pause.xml";
    enum ETag
    {
        TAG_EXIT = 100,
        TAG_CONTINUE = 101,
        TAG_RESTART = 102,
        TAG_OPTIONS = 103,
        TAG_GUIDE = 104
    };
    enum EResult
    {
        RESULT_CONTINUE = 0,
        RESULT_RESTART = 1,
        RESULT_EXIT = 2
    };


    void Init() override;
    // Hides the information panel; the answer starts as "continue".
    void OnShow() override;
    // Restart or leave through the game scene; "continue" lets the level go on.
    void OnHideFinished() override;

    int GetResult() const { return m_Result; }

private:
    // The message box asks; its yes closes this window with the result.
    void Confirm(int result, const char* titleKey, const char* textKey);
    void ShowOptions();
    void ShowGuide();

    int m_Result = RESULT_CONTINUE;
};
