#pragma once

#include "windows/GameWindow.h"

#include <functional>

namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CInputTextWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// Asks for a player's name, to add a new player or to rename the current one. An empty name or
// one that another player has (letter case aside) is refused with a message and the window stays.
class CAddPlayerWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/window_add_player.xml";
    enum ETag
    {
        TAG_OK = 100,
        TAG_CANCEL = 101,
        TAG_TITLE = 400,
        TAG_INPUT = 401
    };
    using Callback = std::function<void()>;


    void Init() override;
    // An empty name field that takes the typing at once.
    void OnShow() override;
    void OnHideFinished() override { LeaveParent(); }

    // Shows the window for a new player.
    virtual void SetAddMode();
    // Shows the window with the current player's name, to rename the player.
    virtual void SetEditMode();
    // Runs after a name was taken (not after Cancel).
    void SetCloseCallback(Callback callback) { m_OnClose = std::move(callback); }

    // OK checks and takes the name; Cancel closes. Only a normal click acts.
    void OnButton(TVZ::tarvel::ui::CButtonWidget* button, int event);
    void ShowEmptyNameDialog();
    void ShowDuplicateNameDialog();

    bool IsEditMode() const { return m_EditMode; }
    TVZ::tarvel::ui::CInputTextWidget* GetInput() const { return m_Input; }

private:
    void SetTitle(const char* key);
    void ShowMessage(const char* titleKey, const char* textKey);

    bool m_EditMode = false;
    Callback m_OnClose;
    TVZ::tarvel::ui::CTextWidget* m_Title = nullptr;
    TVZ::tarvel::ui::CInputTextWidget* m_Input = nullptr;
};
