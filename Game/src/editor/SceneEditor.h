#pragma once

#include "level/EditorScene.h"
#include "ui/BaseWidget.h"

// The level editor's scene. While one exists the global editor pointer names it: path objects
// and buildings then leave out their play-only parts and show editor placeholders.
class CSceneEditor : public TVZ::tarvel::ui::CBaseWidget, public IEditorScene
{
public:
    // Becomes the open editor.
    CSceneEditor();
    // Clears the editor pointer when it names this editor.
    ~CSceneEditor() override;

    // The level to edit (its points and objects are read with the editor's level file).
    void LoadLevel(int level, bool gv) override;
    int GetLevel() const { return m_Level; }
    bool IsGVLevel() const { return m_GVLevel; }

private:
    int m_Level = -1;
    bool m_GVLevel = false;
};

