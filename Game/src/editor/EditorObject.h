#pragma once

#include "core/Vector.h"
#include "level/WidgetRef.h"

class CBasePathObject;
struct SEditorPoint;

// A path object placed in the level editor: the object's widget (a child of the editor), and
// where it stands: on a point, or on the road from p1 to p2 at a fraction percent of its length,
// shifted from there by the offset. An object is on the path once it was dropped on a point
// or a road.
struct SEditorObject
{
    CWidgetRef<CBasePathObject> object;
    SEditorPoint* point = nullptr;
    SEditorPoint* p1 = nullptr;
    SEditorPoint* p2 = nullptr;
    float percent = 0.0f;
    bool onPath = false;
    TVZ::Vector offset;

    // Whether the object stands on the point or on a road that ends at it.
    bool IsAnchoredAt(const SEditorPoint* at) const { return point == at || p1 == at || p2 == at; }
    // Off every point and road.
    void LeavePath()
    {
        point = p1 = p2 = nullptr;
        onPath = false;
    }
};
