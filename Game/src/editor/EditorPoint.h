#pragma once

#include "core/Vector.h"
#include "editor/EditorLink.h"

#include <string>
#include <vector>

// A waypoint in the level editor: its place, its type as the level file gives it (the editor's
// own points are of type 0), its roads, and its scripts (stepS when a person passes the point,
// initS when the level starts).
struct SEditorPoint
{
    TVZ::Vector position;
    int type = 0;
    std::vector<SEditorLink> links;
    // The index in the editor's point list at the last load or save.
    int id = 0;
    std::string stepS;
    std::string initS;

    // Whether a road of this point leads to the other.
    bool HasLinkTo(const SEditorPoint* other) const;
    // Removes every road of this point to the other.
    void RemoveLinksTo(const SEditorPoint* other);
};
