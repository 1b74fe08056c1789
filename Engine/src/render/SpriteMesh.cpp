/*
 * Turns a transform, a size and a texture region into the four vertices and six indices of a quad.
 * Allocate must come first, with room for at least 4 vertices and 6 indices; BuildSprite can then
 * be called again and again on the same arrays. Positions, colour and texture coordinates are
 * rewritten by each build, the indices only by the first one after an allocation. Copying a mesh
 * duplicates both arrays, so two meshes never share storage.
 */
#include "render/SpriteMesh.h"

#include "core/AffineMatrix.h"
#include "core/SinTable.h"
#include "core/Transform.h"
#include "render/TextureInfo.h"

#include <algorithm>
#include <utility>

namespace TVZ
{
namespace
{
// SAffineMatrix::SetFromTransform (translate by -pivot, scale, rotate, translate by the position)
// multiplied out, with the same operations in the same order, so the result is the same to the bit.
SAffineMatrix AffineOf(const STransform& t)
{
    SAffineMatrix m;
    // The pivot is scaled but not yet rotated here. With pivot 10, scale 2 and no rotation, tx
    // starts at -20, so local point 10 lands at 2 * 10 - 20 = 0, exactly on the position.
    const float tx = -t.pivot.x * t.scale.x;
    const float ty = -t.pivot.y * t.scale.y;
    if (t.rotation != 0.0f)
    {
        float s = 0.0f;
        float c = 0.0f;
        TableSinCos(t.rotation, s, c);
        m.a = t.scale.x * c;
        m.b = t.scale.x * s;
        m.c = t.scale.y * -s;
        m.d = t.scale.y * c;
        m.tx = (tx * c + ty * -s) + t.position.x;
        m.ty = (tx * s + ty * c) + t.position.y;
    }
    else
    {
        m.a = t.scale.x;
        m.b = 0.0f;
        m.c = 0.0f;
        m.d = t.scale.y;
        m.tx = tx + t.position.x;
        m.ty = ty + t.position.y;
    }
    return m;
}
} // namespace

CSpriteMesh::CSpriteMesh() = default;

CSpriteMesh::CSpriteMesh(const CSpriteMesh& other)
{
    *this = other;
}

CSpriteMesh& CSpriteMesh::operator=(const CSpriteMesh& other)
{
    if (this == &other)
        return *this;
    std::copy(other.m_CornerOffsets, other.m_CornerOffsets + 4, m_CornerOffsets);
    // Dropped before the counts are checked, so copying an empty mesh leaves null arrays and not
    // the old data.
    m_Vertices.reset();
    m_Indices.reset();
    m_VertexCount = other.m_VertexCount;
    m_IndexCount = other.m_IndexCount;
    if (m_VertexCount > 0)
    {
        m_Vertices = std::make_unique<SVertex[]>(m_VertexCount);
        std::copy(other.m_Vertices.get(), other.m_Vertices.get() + m_VertexCount, m_Vertices.get());
    }
    if (m_IndexCount > 0)
    {
        m_Indices = std::make_unique<uint16_t[]>(m_IndexCount);
        std::copy(other.m_Indices.get(), other.m_Indices.get() + m_IndexCount, m_Indices.get());
    }
    m_Built = other.m_Built;
    m_IndicesWritten = other.m_IndicesWritten;
    return *this;
}

CSpriteMesh::~CSpriteMesh() = default;

void CSpriteMesh::Allocate(const int& vertexCount, const int& indexCount)
{
    m_VertexCount = std::max(vertexCount, 0);
    m_IndexCount = std::max(indexCount, 0);
    // SVertex leaves u and v unset, hence the loop below; the trailing () zeroes the indices.
    m_Vertices.reset(m_VertexCount > 0 ? new SVertex[m_VertexCount] : nullptr);
    m_Indices.reset(m_IndexCount > 0 ? new uint16_t[m_IndexCount]() : nullptr);
    for (int i = 0; i < m_VertexCount; ++i)
    {
        m_Vertices[i].u = 0.0f;
        m_Vertices[i].v = 0.0f;
    }
    m_Built = false;
    m_IndicesWritten = false;
}

SVertex* CSpriteMesh::BuildSprite(float leftU, float topV, float rightU, float bottomV, const STransform& transform,
                                  const Vector& size, uint32_t color, const STextureInfo* texture,
                                  bool sizeBasedCoords, const Vector& offset)
{
    if (m_VertexCount < 4 || m_IndexCount < 6)
        return m_Vertices.get(); // callers allocate the quad first

    const SAffineMatrix matrix = AffineOf(transform);
    const bool flipX = transform.scale.x < 0.0f;
    const bool flipY = transform.scale.y < 0.0f;

    m_Built = true;
    if (!m_IndicesWritten)
    {
        // Two triangles, 0-1-2 and 3-2-1, that share the diagonal between corners 1 and 2.
        static const uint16_t QUAD[6] = {0, 1, 2, 3, 2, 1};
        std::copy(QUAD, QUAD + 6, m_Indices.get());
        m_IndicesWritten = true;
    }

    float ox = offset.x;
    float oy = offset.y;
    float w = size.x;
    float h = size.y;
    // A negative size covers the same area with a positive one and mirrors the texture: offset 0
    // and height -10 become oy = -10 and h = 10, with the top and bottom coordinates exchanged.
    if (h < 0.0f)
    {
        h = -h;
        oy -= h;
        std::swap(topV, bottomV);
    }
    if (w < 0.0f)
    {
        w = -w;
        ox -= w;
        std::swap(leftU, rightU);
    }

    // Slot of corner i: flips keep top-left, top-right, bottom-left, bottom-right on screen.
    const int flip = (flipX ? 1 : 0) | (flipY ? 2 : 0);
    const float cornerX[4] = {ox, ox + w, ox, ox + w};
    const float cornerY[4] = {oy, oy, oy + h, oy + h};
    SVertex* vertices = m_Vertices.get();
    for (int i = 0; i < 4; ++i)
    {
        // Bit 0 of the index is the column and bit 1 the row, so the XOR exchanges them: with only
        // flipX set, corner 0 goes to slot 1 and corner 1 to slot 0.
        SVertex& vertex = vertices[i ^ flip];
        vertex.x = matrix.a * cornerX[i] + matrix.c * cornerY[i] + matrix.tx + m_CornerOffsets[i].x + 0.5f;
        vertex.y = matrix.b * cornerX[i] + matrix.d * cornerY[i] + matrix.ty + m_CornerOffsets[i].y + 0.5f;
        vertex.color = color;
    }

    float uNear = leftU;
    float uFar = rightU;
    float vNear = topV;
    float vFar = bottomV;
    // The corners have changed slots, so their coordinates must follow; otherwise a negative scale
    // would not mirror the picture.
    if (flipX)
        std::swap(uNear, uFar);
    if (flipY)
        std::swap(vNear, vFar);
    // Replaces the far edges only. A quad 128 wide with a texture 64 wide gets uFar = 2, two
    // repeats when the near edge is 0.
    if (sizeBasedCoords && texture != nullptr)
    {
        uFar = w / texture->size.x;
        vFar = h / texture->size.y;
    }
    vertices[0].u = uNear;
    vertices[0].v = vNear;
    vertices[1].u = uFar;
    vertices[1].v = vNear;
    vertices[2].u = uNear;
    vertices[2].v = vFar;
    vertices[3].u = uFar;
    vertices[3].v = vFar;
    return vertices;
}
} // namespace TVZ
