#pragma once

#include "core/Vector.h"

namespace TVZ
{
// Where a widget's quad is placed: pivot, rotation, scale and position, under the parent's transform.
struct STransform
{
    // The point of the local quad (from its top-left corner, unscaled) that lands on the position.
    Vector pivot;
    // Radians, turning from +x towards +y (clockwise on screen).
    float rotation = 0.0f;
    Vector scale{1.0f, 1.0f, 1.0f};
    // Where the pivot lands in the parent's space.
    Vector position;
    // The parent widget's transform; not owned, null at the root.
    const STransform* parent = nullptr;

    // This transform composed with its whole parent chain; keeps its own pivot, position z and parent.
    STransform GetWorldTransform() const;
    // Composes this transform, in place, under the parent's world transform.
    void Combine(const STransform& parentWorld);
};
} // namespace TVZ
