#pragma once

#include "render/SpriteMesh.h"

namespace TVZ
{
class CRender;
struct STransform;
struct STextureInfo;

// The untransformed rectangle with which the application writes the view's clip mask.
class CQuadMesh : public CSpriteMesh
{
public:
    // 4 vertices, indices 0 1 2 3 2 1, all colours opaque black.
    CQuadMesh();
    ~CQuadMesh();

    // Places the quad around the world position at the given size (rotation is not applied)
    // and appends it to the renderer with the given texture.
    void Draw(CRender& render, STextureInfo* texture, const STransform& transform, float width, float height);
};
} // namespace TVZ
