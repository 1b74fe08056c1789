/*
 * Holds the single root widget and passes each frame's update, draw and clean-up, as well as key
 * releases, down to it. Init must run first; until then the frame calls do nothing and a key
 * release is reported as ignored.
 */
#include "managers/ScenesManager.h"

#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

namespace TVZ::tarvel::managers
{
CScenesManager& CScenesManager::GetInstance()
{
    static CScenesManager* instance = new CScenesManager();
    return *instance;
}

void CScenesManager::Init()
{
    // A repeated call keeps the existing root and its children.
    if (m_Root)
        return;
    m_Root = Create<ui::CBaseWidget>();
    m_Root->SetRootWidget(true);
    m_Root->SetSize(ui::GetWidgetScreenSize());
    m_Root->SetUpdatable(true);
    m_Root->SetCatchTouch(true);
    m_Root->SetCatchKeys(true);
}

void CScenesManager::Update(float dt)
{
    if (m_Root)
        m_Root->Update(dt);
}

void CScenesManager::Draw()
{
    if (m_Root)
        m_Root->DrawChildren();
}

void CScenesManager::PostFrame()
{
    if (m_Root)
        m_Root->UpdateChildList();
}

ui::ReturnCodes CScenesManager::OnKeyUp(int key)
{
    return m_Root ? m_Root->OnKeyUp(key) : ui::RC_IGNORED;
}
} // namespace TVZ::tarvel::managers
