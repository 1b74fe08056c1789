#pragma once

class CSceneEditor;

// What the level editor draws over the level in point mode, and while an object is dragged in
// object mode (faintly then): a marker on every point (red on the dragged object's anchors), the
// roads, the guides from the selected point to the pointer, and for the selected object the line
// to its anchor and a building's line to where its products appear.
class CEditorOverlay
{
public:
    static void Draw(const CSceneEditor& editor);
};
