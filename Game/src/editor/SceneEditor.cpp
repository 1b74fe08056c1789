#include "editor/SceneEditor.h"

CSceneEditor::CSceneEditor()
{
    g_SceneEditor = this;
}

CSceneEditor::~CSceneEditor()
{
    if (g_SceneEditor == this)
        g_SceneEditor = nullptr;
}

void CSceneEditor::LoadLevel(int level, bool gv)
{
    m_Level = level;
    m_GVLevel = gv;
}
