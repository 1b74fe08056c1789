#pragma once

#include "windows/GameWindow.h"

#include <functional>
#include <string>

// The game's one message box: a title, a text and one answer or a yes/no pair; the chosen
// answer's callback runs once the window has closed. Kept for the whole run.
class CConfirmWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/dialog.xml";
    enum ETag
    {
        TAG_SINGLE = 100,
        TAG_YES = 101,
        TAG_NO = 102,
        TAG_TITLE = 400,
        TAG_TEXT = 401,
        TAG_PANEL = 200
    };
    enum EMode
    {
        MODE_ONE_ANSWER = 0,
        MODE_YES_NO = 1
    };
    using Callback = std::function<void()>;


    void Init() override;
    // Shows the answers of a mode (any other mode shows none) and stores both callbacks.
    void Setup(int mode, Callback yes, Callback no);
    // The title and the text of two text keys; the text is drawn at 0.9.
    void SetTexts(const std::string& titleKey, const std::string& textKey);
    // The same with ready texts; a text wider than the panel is shrunk to fit.
    void SetWideTexts(const std::wstring& title, const std::wstring& text);
    // Runs the answer's callback (yes for 100 and 101; no for 102 and for a close without an
    // answer), then leaves the parent.
    void OnHideFinished() override;

    int GetMode() const { return m_Mode; }
    int GetPressedTag() const { return m_PressedTag; }

private:
    void OnAnswer(int tag);

    int m_PressedTag = -1;
    int m_Mode = MODE_ONE_ANSWER;
    Callback m_Yes;
    Callback m_No;
};
