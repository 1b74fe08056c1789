#pragma once

#include "ui/BaseWidget.h"

// The level editor's scene. While one exists the global editor pointer names it: path objects
// and buildings then leave out their play-only parts and show editor placeholders.
class CSceneEditor : public TVZ::tarvel::ui::CBaseWidget
{
public:
    // Becomes the open editor.
    CSceneEditor();
    // Clears the editor pointer when it names this editor.
    ~CSceneEditor() override;
};

// The open level editor; null while no editor runs.
extern CSceneEditor* g_SceneEditor;
