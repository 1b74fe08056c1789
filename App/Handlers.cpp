#include "Handlers.h"

#include "SceneGallery.h"

#include "editor/RegisterEditor.h"
#include "frontend/RegisterFrontend.h"
#include "helpers/ReplayHelper.h"
#include "level/PathObjectFactory.h"
#include "managers/ScenesManager.h"
#include "objects/RegisterPathObjectTypes.h"
#include "particles/WidgetTypes.h"
#include "play/RegisterPlay.h"
#include "script/LuaManager.h"
#include "ui/BaseWidget.h"
#include "ui/CursorWidget.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"
#include "windows/RegisterWindows.h"

#include <string>

TVZ::tarvel::managers::CScenesManager* g_ScenesManager = nullptr;

void HandleStart()
{
    // The script state, with the engine's classes.
    TVZ::CLuaManager::GetInstance().Init();
    // The layout types of the areas above the widget framework, one call per area.
    TVZ::tarvel::particles::RegisterWidgetTypes();
    // From now on the other handlers act.
    g_ScenesManager = &TVZ::tarvel::managers::CScenesManager::GetInstance();
    // The scene factories and the links of the lower folders to the areas above, one call per
    // area ("splash", "title", "map" and "preloader" come with the front end; the play area registers
    // the widget type "tutorial_arrow", the front end "map_marker").
    RegisterPlay(*g_ScenesManager);
    RegisterEditor(*g_ScenesManager);
    RegisterFrontend(*g_ScenesManager);
    RegisterWindows();
    // The engine's widget showcase, the start scene until the game's screens exist.
    g_ScenesManager->RegisterScene("gallery", [] { return TVZ::tarvel::Create<CSceneGallery>(); });
    g_ScenesManager->Init();
    // The own cursor: its picture, shown at three quarters of its size.
    if (TVZ::tarvel::ui::CCursorWidget* cursor = g_ScenesManager->GetCursor())
    {
        if (TVZ::tarvel::ui::CImageWidget* image = cursor->GetImage())
        {
            image->SetTexture("images/cursor.png");
            cursor->SetSize(image->GetSize());
        }
        cursor->SetScaleF(0.75f, 0.75f, 0.75f);
    }
    // The path-object types the level files name.
    RegisterPathObjectTypes(CPathObjectFactory::GetInstance());
    std::string startScene;
    g_Application->m_Config.GetString("start_scene", startScene);
    // "map_gv" is the bonus chapter's map (a map scene rebuilt by InitGV).
    g_ScenesManager->ChangeScene(startScene);
}

void HandleStop()
{
    StopFrontend();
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
    const TVZ::Vector& position = g_Application->m_InputState.m_MousePosition;
    TVZ::tarvel::helpers::CReplayHelper::GetInstance().RecordMove(position);
    g_ScenesManager->GetRoot()->OnMouseMove(position);
}

void HandleMouseDown(int button)
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    const TVZ::Vector& position = g_Application->m_InputState.m_MousePosition;
    TVZ::tarvel::helpers::CReplayHelper::GetInstance().RecordDown(position, button);
    g_ScenesManager->GetRoot()->OnMouseDown(position, button);
}

void HandleMouseUp(int button)
{
    if (!g_ScenesManager || !g_ScenesManager->GetRoot())
        return;
    const TVZ::Vector& position = g_Application->m_InputState.m_MousePosition;
    TVZ::tarvel::helpers::CReplayHelper::GetInstance().RecordUp(position, button);
    g_ScenesManager->GetRoot()->OnMouseUp(position, button);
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
