#pragma once

#include "core/Vector.h"
#include "render/Vertex.h"

#include <cstdint>
#include <memory>

namespace TVZ
{
struct STransform;
struct STextureInfo;

// A small array of vertices and 16-bit indices that a widget fills and hands to the renderer.
class CSpriteMesh
{
public:
    CSpriteMesh();
    CSpriteMesh(const CSpriteMesh& other);
    CSpriteMesh& operator=(const CSpriteMesh& other);
    ~CSpriteMesh();

    // Allocates both arrays: every vertex at (0, 0, 0), white, texture coordinates (0, 0); every index 0.
    void Allocate(const int& vertexCount, const int& indexCount);

    // Fills a quad (4 vertices, 6 indices) from a texture region, a world transform, a size, a packed
    // colour (0xAARRGGBB) and an offset; size-based coordinates repeat the texture across the size.
    SVertex* BuildSprite(float leftU, float topV, float rightU, float bottomV, const STransform& transform,
                         const Vector& size, uint32_t color, const STextureInfo* texture, bool sizeBasedCoords,
                         const Vector& offset);

    SVertex* GetVertices() { return m_Vertices.get(); }
    const SVertex* GetVertices() const { return m_Vertices.get(); }
    uint16_t* GetIndices() { return m_Indices.get(); }
    const uint16_t* GetIndices() const { return m_Indices.get(); }
    int GetVertexCount() const { return m_VertexCount; }
    int GetIndexCount() const { return m_IndexCount; }
    bool IsBuilt() const { return m_Built; }

    // Added to the four transformed corners of a built sprite (upper-left, upper-right,
    // lower-left, lower-right), in design units.
    Vector m_CornerOffsets[4];

private:
    std::unique_ptr<SVertex[]> m_Vertices;
    int m_VertexCount = 0;
    bool m_Built = false;
    std::unique_ptr<uint16_t[]> m_Indices;
    int m_IndexCount = 0;
    bool m_IndicesWritten = false;
};
} // namespace TVZ
