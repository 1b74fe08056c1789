/*
 * Composes a transform with its parents. GetWorldTransform gathers the chain by following the
 * parent pointers, then applies Combine from the root downwards, since each step needs a parent
 * already in world space.
 */
#include "core/Transform.h"

#include "core/SinTable.h"

namespace TVZ
{
namespace
{
// Deeper chains than this are taken to be broken (a parent loop) and end there.
constexpr int kMaxChainDepth = 1024;
}

STransform STransform::GetWorldTransform() const
{
    if (!parent)
        return *this;
    // The chain from the root down to this transform's parent.
    const STransform* chain[kMaxChainDepth];
    int depth = 0;
    for (const STransform* p = parent; p && depth < kMaxChainDepth; p = p->parent)
        chain[depth++] = p;
    // The parent is not null here, so depth is at least 1 and the last entry is the topmost
    // ancestor.
    STransform world = *chain[depth - 1];
    for (int i = depth - 2; i >= 0; --i)
    {
        STransform next = *chain[i];
        next.Combine(world);
        next.position.z = chain[i]->position.z;
        next.parent = chain[i]->parent;
        world = next;
    }
    STransform result = *this;
    result.Combine(world);
    result.position.z = position.z;
    result.parent = parent;
    return result;
}

void STransform::Combine(const STransform& parentWorld)
{
    const STransform& p = parentWorld;
    scale.x *= p.scale.x;
    scale.y *= p.scale.y;
    // Scaled first, then turned around the parent's position: child (10, 0) under a parent at
    // (100, 50) with scale 2 and a quarter turn goes to (120, 50), then (100, 70).
    position.x = position.x * p.scale.x + p.position.x;
    position.y = position.y * p.scale.y + p.position.y;
    if (p.rotation != 0.0f)
    {
        float s = 0.0f;
        float c = 0.0f;
        TableSinCos(p.rotation, s, c);
        float dx = position.x - p.position.x;
        float dy = position.y - p.position.y;
        position.x = dx * c - dy * s + p.position.x;
        position.y = dy * c + dx * s + p.position.y;
    }
    rotation += p.rotation;
}
} // namespace TVZ
