#pragma once

#include <string>

class CBasePathObject;
class CSceneEditor;

// The level editor's side of a level's "path.xml": reading it into the editor's points, roads,
// objects and scripts (every point type and every road's ignore flag kept), and writing the
// editor's records back (ids renumbered, the objects sorted by their place on their roads), so
// that a level saved without changes plays as before. Also the preview picture the editor
// shows behind the level.
class CEditorLevelFile
{
public:
    static constexpr const char* SCRIPTED_TYPE = "resource_scripted";
    static constexpr int PREVIEW_LAYER = -10000;
    static constexpr float PREVIEW_SCALE = 0.75f;

    // Adds the level's records to the editor and shows the preview; the editor is in object mode.
    static void Load(CSceneEditor& editor, int level, bool gv);
    // Writes the editor's level; false when the file was not written. Objects that are not on the
    // path, or whose anchor is gone, are left out with an "ERROR: " line.
    static bool Save(CSceneEditor& editor);
    // "images/editor/levels/<N>.jpg", or "images/editor/levels_gv/<N>.jpg".
    static std::string GetPreviewPath(int level, bool gv);
    // A scripted object as its scripts make it: its pictures go, its init script runs, and it
    // takes the pointer in a 64 x 64 box; a placeholder shows when the script adds no picture.
    static void PrepareScripted(CBasePathObject& object);
};
