/*
 * Loads a window from its layout, ties buttons to actions and moves widgets between parents.
 * InitFromLayout must come before BindButton, which searches the loaded children and prints the
 * stored name when a required button is absent. ShowOnTop attaches the window to the scenes' root
 * before showing it.
 */
#include "windows/GameWindow.h"

#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "ui/ButtonWidget.h"

using namespace TVZ::tarvel::ui;

void CGameWindow::InitFromLayout(const std::string& path, const std::string& name)
{
    m_LayoutPath = path;
    m_Name = name;
    // Emptied first, so that a repeated initialisation does not leave the former children beside
    // the new ones.
    RemoveAllChildren();
    CWindowWidget::Init();
    SetPersistent(true);
    LoadFromFile(path);
}

bool CGameWindow::BindButton(int tag, std::function<void()> action, const char* what, bool required)
{
    auto* button = FindPart<CButtonWidget>(tag, what, required);
    if (!button)
        return false;
    // The token is tested before the action runs, since the action may hold a pointer to the
    // window.
    button->m_ClickHandler = [action = std::move(action), life = GetLifeToken()](CButtonWidget*, CButtonWidget_EventType event) {
        if (!life.expired() && event == ButtonEvent_Clicked)
            action();
    };
    return true;
}

void CGameWindow::LeaveParent()
{
    if (CBaseWidget* parent = GetParent())
        parent->RemoveChild(this);
}

void CGameWindow::MoveUnder(CBaseWidget* widget, CBaseWidget* parent)
{
    if (!widget || !parent || widget->GetParent() == parent)
        return;
    if (CBaseWidget* former = widget->GetParent())
        former->RemoveChild(widget);
    parent->AddChild(widget);
}

void CGameWindow::ShowOnTop()
{
    CBaseWidget* root = CGameServices::GetScenes().GetRoot();
    if (!root)
        return;
    // A window still on its way out (or under another parent) is moved, never listed twice.
    if (CBaseWidget* parent = GetParent(); parent && parent != root)
        parent->RemoveChild(this);
    if (GetParent() != root)
        root->AddChild(this);
    root->BringChildToFront(this);
    SetLayer(NOTICE_LAYER); // a parent that sorts by layer re-sorts here
    Show();
}
