/*
 * Registers a factory that makes a fresh editor scene on request, and hands the services a pointer
 * to the snippet editor.
 */
#include "editor/RegisterEditor.h"

#include "editor/OutsideEditor.h"
#include "editor/SceneEditor.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "ui/WidgetRegistry.h"

void RegisterEditor(TVZ::tarvel::managers::CScenesManager& scenes)
{
    scenes.RegisterScene("editor", [] { return TVZ::tarvel::Create<CSceneEditor>(); });
    CGameServices::SetSnippetEditor(&COutsideEditor::GetInstance());
}
