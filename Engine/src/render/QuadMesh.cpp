/*
 * Keeps one four-vertex quad and moves its corners around the transform's world position for each
 * Draw, then hands it to the renderer. Indices and colours are set once, by the constructor.
 */
#include "render/QuadMesh.h"

#include "core/Transform.h"
#include "render/Render.h"

namespace TVZ
{
CQuadMesh::CQuadMesh()
{
    Allocate(4, 6);
    static const uint16_t QUAD[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i)
        GetIndices()[i] = QUAD[i];
    for (int i = 0; i < 4; ++i)
        GetVertices()[i].color = 0xFF000000u;
}

CQuadMesh::~CQuadMesh() = default;

void CQuadMesh::Draw(CRender& render, STextureInfo* texture, const STransform& transform, float width, float height)
{
    const STransform world = transform.GetWorldTransform();
    // Half the size on each side: a width of 100 at world scale 2 reaches 100 left and right of
    // the centre.
    const float hw = width * world.scale.x * 0.5f;
    const float hh = height * world.scale.y * 0.5f;
    const float x = world.position.x;
    const float y = world.position.y;
    SVertex* vertices = GetVertices();
    vertices[0].x = x - hw;
    vertices[0].y = y - hh;
    vertices[1].x = x + hw;
    vertices[1].y = y - hh;
    vertices[2].x = x - hw;
    vertices[2].y = y + hh;
    vertices[3].x = x + hw;
    vertices[3].y = y + hh;
    render.AddMesh(texture, *this);
}
} // namespace TVZ
