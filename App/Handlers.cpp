#include "Handlers.h"

#include "ui/WidgetRegistry.h"

TVZ::tarvel::managers::CScenesManager* g_ScenesManager = nullptr;

void HandleStart()
{
    // 1. the Lua host singleton and its Init (state, libraries, the engine's classes) go here
    // 2. the scenes manager singleton is created and stored in g_ScenesManager here
    // 3. the scene factories "game", "splash", "title", "map", "preloader" are registered here
    // 4. the scenes manager's Init (root container, debug overlay) goes here
    // 5. the cursor widget gets "images/cursor.png", its image's size and the scale 0.75 here
    // 6. the widget types "map_marker" and "tutorial_arrow" are registered here
    // 7. "start_scene" ("map_gv": the map scene with InitGV and SetScene; else ChangeScene) goes here
}

void HandleUpdate()
{
    if (!g_ScenesManager)
        return;
    // the scenes manager's Update with static_cast<float>(g_Application->m_FrameTime) goes here
}

void HandleDraw()
{
    if (!g_ScenesManager)
        return;
    // the scenes manager's Draw goes here
}

void HandlePostDraw()
{
    if (!g_ScenesManager)
        return;
    // the scenes manager's PostFrame goes here
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
}

void HandleKeyDown(int)
{
    if (!g_ScenesManager)
        return;
    // the root widget's OnKeyDown with the key goes here
}

void HandleKeyUp(int)
{
    if (!g_ScenesManager)
        return;
    // the scenes manager's OnKeyUp with the key (the root's key up and the debug keys) goes here
}

void HandleMouseMove()
{
    if (!g_ScenesManager)
        return;
    // the replay helper's RecordMove, then the root widget's OnMouseMove, with
    // g_Application->m_InputState.m_MousePosition go here
}

void HandleMouseDown(int)
{
    if (!g_ScenesManager)
        return;
    // the replay helper's RecordDown, then the root widget's OnMouseDown (position, button) go here
}

void HandleMouseUp(int)
{
    if (!g_ScenesManager)
        return;
    // the replay helper's RecordUp, then the root widget's OnMouseUp (position, button) go here
}

void HandleMouseWheel(int)
{
    if (!g_ScenesManager)
        return;
    // the root widget's OnMouseWheel with the notches goes here (wheel turns are not recorded)
}

void HandleRenderChange(RenderChangeType)
{
    if (!g_ScenesManager)
        return;
    // with a root widget: for type 1 its size becomes m_SystemInfo.GetScreenSize(), then its
    // OnRenderChange with the type, here
}

void HandleFocusChange(FocusChangeType)
{
    if (!g_ScenesManager)
        return;
    // with a root widget: its OnFocusChange with the type, here
}
