#include "editor/SceneEditor.h"

CSceneEditor* g_SceneEditor = nullptr;

CSceneEditor::CSceneEditor()
{
    g_SceneEditor = this;
}

CSceneEditor::~CSceneEditor()
{
    if (g_SceneEditor == this)
        g_SceneEditor = nullptr;
}
