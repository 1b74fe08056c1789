#pragma once

// The open level editor, as the rest of the game sees it: while one exists, path objects and
// buildings leave out their play-only parts and show the editor's placeholders. The editor's
// scene implements it.
class IEditorScene
{
public:
    virtual ~IEditorScene() = default;

    // The level to edit.
    virtual void LoadLevel(int level, bool gv) = 0;
};

// The open level editor; null while no editor runs.
extern IEditorScene* g_SceneEditor;
