#include "Handlers.h"

#include "managers/ScenesManager.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

TVZ::tarvel::managers::CScenesManager* g_ScenesManager = nullptr;

void HandleStart()
{
    // 1. the Lua host singleton and its Init (state, libraries, the engine's classes) go here
    // 2. the scenes manager singleton; from now on the other handlers act
    g_ScenesManager = &TVZ::tarvel::managers::CScenesManager::GetInstance();
    // 3. the scene factories "game", "splash", "title", "map", "preloader" are registered here
    // 4. the scenes manager's Init (root container; the debug overlay goes here too)
    g_ScenesManager->Init();
    // 5. the cursor widget gets "images/cursor.png", its image's size and the scale 0.75 here
    // 6. the widget types "map_marker" and "tutorial_arrow" are registered here
    // 7. "start_scene" ("map_gv": the map scene with InitGV and SetScene; else ChangeScene) goes here
}

void HandleUpdate()
{
    if (!g_ScenesManager)
        return;
    g_ScenesManager->Update(static_cast<float>(g_Application->m_FrameTime));
}

void HandleDraw()
{
    if (!g_ScenesManager)
        return;
    g_ScenesManager->Draw();
}

void HandlePostDraw()
{
    if (!g_ScenesManager)
        return;
    g_ScenesManager->PostFrame();
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
}

void HandleKeyDown(int key)
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    g_ScenesManager->GetRoot()->OnKeyDown(key);
}

void HandleKeyUp(int key)
{
    if (!g_ScenesManager)
        return;
    g_ScenesManager->OnKeyUp(key); // the root's key up (and the debug keys)
}

void HandleMouseMove()
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    // the replay helper's RecordMove goes here, before the root's move
    g_ScenesManager->GetRoot()->OnMouseMove(g_Application->m_InputState.m_MousePosition);
}

void HandleMouseDown(int button)
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    // the replay helper's RecordDown goes here, before the root's press
    g_ScenesManager->GetRoot()->OnMouseDown(g_Application->m_InputState.m_MousePosition, button);
}

void HandleMouseUp(int button)
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    // the replay helper's RecordUp goes here, before the root's release
    g_ScenesManager->GetRoot()->OnMouseUp(g_Application->m_InputState.m_MousePosition, button);
}

void HandleMouseWheel(int notches)
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    g_ScenesManager->GetRoot()->OnMouseWheel(notches); // wheel turns are not recorded
}

void HandleRenderChange(RenderChangeType type)
{
    if (!g_ScenesManager)
        return;
    TVZ::tarvel::ui::CBaseWidget* root = g_ScenesManager->GetRoot();
    if (!root)
        return;
    if (type == RENDER_CHANGE_AFTER_RESET)
        root->SetSize(g_Application->m_SystemInfo.GetScreenSize());
    root->OnRenderChange(type);
}

void HandleFocusChange(FocusChangeType type)
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    g_ScenesManager->GetRoot()->OnFocusChange(type);
}
