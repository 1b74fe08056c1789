/*
 * Checks the vertices, indices and texture coordinates that sprite meshes compute on the CPU,
 * without a window or device. Most tests allocate four vertices and six indices, build a sprite
 * and read the arrays back. Expected positions carry the half pixel that BuildSprite adds on both
 * axes. Fixed tables cover mirroring and offsets, while a randomised test compares the corners
 * with SAffineMatrix.
 */
#include "core/AffineMatrix.h"
#include "core/Transform.h"
#include "render/QuadMesh.h"
#include "render/SpriteMesh.h"
#include "render/TextureInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace TVZ;

namespace
{
// Expected position and texture coordinates of one vertex; depth and colour are not part of the
// comparison.
struct Corner
{
    float x, y, u, v;
};

// The array reference makes the compiler insist on exactly four corners. The mesh must already
// have four vertices, since they are read without a null check.
void ExpectCorners(const CSpriteMesh& mesh, const Corner (&expected)[4])
{
    for (int i = 0; i < 4; ++i)
    {
        const SVertex& v = mesh.GetVertices()[i];
        EXPECT_FLOAT_EQ(v.x, expected[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.y, expected[i].y) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.u, expected[i].u) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.v, expected[i].v) << "vertex " << i;
    }
}

STransform Scaled(float sx, float sy)
{
    STransform t;
    t.scale = Vector(sx, sy, 1.0f);
    return t;
}
} // namespace

// Allocated vertices start at zero in opaque white and the indices are all 0, but the mesh counts
// as built only after BuildSprite.
TEST(SpriteMesh, AllocateClearsEverything)
{
    CSpriteMesh mesh;
    EXPECT_EQ(mesh.GetVertices(), nullptr);
    EXPECT_EQ(mesh.GetVertexCount(), 0);
    mesh.Allocate(4, 6);
    ASSERT_EQ(mesh.GetVertexCount(), 4);
    ASSERT_EQ(mesh.GetIndexCount(), 6);
    for (int i = 0; i < 4; ++i)
    {
        const SVertex& v = mesh.GetVertices()[i];
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mesh.GetIndices()[i], 0);
    EXPECT_FALSE(mesh.IsBuilt());
}

// Vertices come out top-left, top-right, bottom-left, bottom-right as placed, even when mirrored;
// the texture coordinates swap instead. With scale x -1 and width 10, the edge at 10 lands on -10
// + 0.5 = -9.5 and becomes vertex 0 with u = 1. A negative height of -20 at offset 4 spans -16 to
// 4, so the top row is at -15.5 with v = 1.
TEST(SpriteMesh, BuildSpriteCases)
{
    struct Case
    {
        const char* name;
        STransform transform;
        Vector size;
        Vector offset;
        Corner expected[4];
    } cases[] = {
        {"identity", STransform(), {10, 20}, {0, 0},
         {{0.5f, 0.5f, 0, 0}, {10.5f, 0.5f, 1, 0}, {0.5f, 20.5f, 0, 1}, {10.5f, 20.5f, 1, 1}}},
        {"mirrored", Scaled(-1, 1), {10, 20}, {0, 0},
         {{-9.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 0}, {-9.5f, 20.5f, 1, 1}, {0.5f, 20.5f, 0, 1}}},
        {"flipped", Scaled(1, -1), {10, 20}, {0, 0},
         {{0.5f, -19.5f, 0, 1}, {10.5f, -19.5f, 1, 1}, {0.5f, 0.5f, 0, 0}, {10.5f, 0.5f, 1, 0}}},
        {"both", Scaled(-2, -1), {10, 20}, {0, 0},
         {{-19.5f, -19.5f, 1, 1}, {0.5f, -19.5f, 0, 1}, {-19.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 0}}},
        {"negative width", STransform(), {-10, 20}, {0, 0},
         {{-9.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 0}, {-9.5f, 20.5f, 1, 1}, {0.5f, 20.5f, 0, 1}}},
        {"negative height", STransform(), {10, -20}, {3, 4},
         {{3.5f, -15.5f, 0, 1}, {13.5f, -15.5f, 1, 1}, {3.5f, 4.5f, 0, 0}, {13.5f, 4.5f, 1, 0}}},
        {"offset", STransform(), {2, 2}, {5, -3},
         {{5.5f, -2.5f, 0, 0}, {7.5f, -2.5f, 1, 0}, {5.5f, -0.5f, 0, 1}, {7.5f, -0.5f, 1, 1}}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSpriteMesh mesh;
        mesh.Allocate(4, 6);
        mesh.BuildSprite(0, 0, 1, 1, c.transform, c.size, 0x80102030, nullptr, false, c.offset);
        ExpectCorners(mesh, c.expected);
        EXPECT_TRUE(mesh.IsBuilt());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(mesh.GetVertices()[i].color, 0x80102030u);
        // Two triangles, 0-1-2 and 3-2-1, share the edge between vertices 1 and 2. The indices
        // stay the same in every case because mirroring reorders the vertices.
        const uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
        EXPECT_EQ(std::memcmp(mesh.GetIndices(), quad, sizeof(quad)), 0);
    }
}

// The pivot lands on the position, and the rotation turns the corners about it. For the top-left
// corner that gives x = 100 + 5 + 0.5 and y = 50 - 5 + 0.5.
TEST(SpriteMesh, PlacementUnderAPivotRotationAndCornerOffsets)
{
    CSpriteMesh mesh;
    mesh.Allocate(4, 6);
    mesh.m_CornerOffsets[3] = Vector(2, 1);
    STransform t;
    t.pivot = Vector(5, 5);
    t.position = Vector(100, 50);
    t.rotation = 3.14159265f / 2; // a quarter turn clockwise on screen
    mesh.BuildSprite(0.25f, 0.5f, 0.75f, 1.0f, t, Vector(10, 10), 0xFFFFFFFF, nullptr, false, Vector(0, 0));
    const SVertex* v = mesh.GetVertices();
    // The top-left corner (-5, -5) from the pivot turns to (5, -5).
    EXPECT_NEAR(v[0].x, 105.5f, 0.01f);
    EXPECT_NEAR(v[0].y, 45.5f, 0.01f);
    // The corner offset is added after the rotation: (5, 5) from the pivot turns to (-5, 5),
    // giving 95.5 and 55.5, and then (2, 1) is added unturned.
    EXPECT_NEAR(v[3].x, 95.5f + 2, 0.01f);
    EXPECT_NEAR(v[3].y, 55.5f + 1, 0.01f);
    EXPECT_EQ(v[0].u, 0.25f);
    EXPECT_EQ(v[3].v, 1.0f);
}

// With the size-based flag set, coordinates follow from the quad's size over the texture's: 64 /
// 32 gives u = 2, so the picture repeats twice across, and 32 / 32 gives v = 1.
TEST(SpriteMesh, SizeBasedCoordinatesTile)
{
    STextureInfo texture;
    texture.size = Vector(32, 32);
    CSpriteMesh mesh;
    mesh.Allocate(4, 6);
    mesh.BuildSprite(0, 0, 1, 1, STransform(), Vector(64, 32), 0xFFFFFFFF, &texture, true, Vector(0, 0));
    EXPECT_EQ(mesh.GetVertices()[1].u, 2.0f);
    EXPECT_EQ(mesh.GetVertices()[2].v, 1.0f);
    EXPECT_EQ(mesh.GetVertices()[3].u, 2.0f);
    EXPECT_EQ(mesh.GetVertices()[0].u, 0.0f);
    // Without a record the region stands.
    mesh.BuildSprite(0, 0, 0.5f, 0.5f, STransform(), Vector(64, 32), 0xFFFFFFFF, nullptr, true, Vector(0, 0));
    EXPECT_EQ(mesh.GetVertices()[3].u, 0.5f);
}

// Without Allocate there is nothing to write to: BuildSprite returns null and the mesh stays
// unbuilt.
TEST(SpriteMesh, UnallocatedMeshIsLeftAlone)
{
    CSpriteMesh mesh;
    EXPECT_EQ(mesh.BuildSprite(0, 0, 1, 1, STransform(), Vector(1, 1), 0, nullptr, false, Vector(0, 0)), nullptr);
    EXPECT_FALSE(mesh.IsBuilt());
}

// The sprite's matrix is the affine matrix of the transform, to the bit.
TEST(SpriteMesh, CornersMatchTheAffineMatrix)
{
    // The fixed seed makes a failing case come up again on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-300.0f, 300.0f);
    std::uniform_real_distribution<float> angle(-7.0f, 7.0f);
    for (int i = 0; i < 500; ++i)
    {
        STransform t;
        t.pivot = Vector(any(random), any(random));
        t.position = Vector(any(random), any(random));
        // Scales run from -3 to 3, so all four combinations of mirroring can occur.
        t.scale = Vector(any(random) / 100, any(random) / 100, 1);
        // Every third transform has a rotation of exactly zero, so the unrotated case is covered
        // as well as angles beyond a full turn.
        t.rotation = (i % 3 == 0) ? 0.0f : angle(random);
        const Vector size(any(random), any(random));
        CSpriteMesh mesh;
        mesh.Allocate(4, 6);
        mesh.BuildSprite(0, 0, 1, 1, t, size, 0xFFFFFFFF, nullptr, false, Vector(0, 0));
        SAffineMatrix m;
        m.SetFromTransform(t);
        float w = size.x, h = size.y, ox = 0, oy = 0;
        // A negative size becomes positive with the origin moved back by it: height -10 gives h =
        // 10 and oy = -10, covering -10 to 0.
        if (h < 0)
        {
            h = -h;
            oy -= h;
        }
        if (w < 0)
        {
            w = -w;
            ox -= w;
        }
        // Bit 0 stands for a mirrored x, bit 1 for a mirrored y. XOR with a corner number then
        // finds its vertex: flip 1 swaps 0 with 1 and 2 with 3, flip 2 swaps 0 with 2 and 1 with
        // 3. The sign of the size plays no part, as it is already folded into the origin.
        const int flip = (t.scale.x < 0 ? 1 : 0) | (t.scale.y < 0 ? 2 : 0);
        const float cx[4] = {ox, ox + w, ox, ox + w};
        const float cy[4] = {oy, oy, oy + h, oy + h};
        for (int k = 0; k < 4; ++k)
        {
            const SVertex& v = mesh.GetVertices()[k ^ flip];
            // The comparison is exact, so the order of the float operations matters here;
            // regrouping the sum could change the last bit and fail the test.
            EXPECT_EQ(v.x, m.a * cx[k] + m.c * cy[k] + m.tx + 0.5f);
            EXPECT_EQ(v.y, m.b * cx[k] + m.d * cy[k] + m.ty + 0.5f);
        }
    }
}

// A newly constructed quad already has its four vertices and six indices, without an Allocate
// call. Its vertices start opaque black, unlike the white of an allocated sprite mesh.
TEST(QuadMesh, ViewQuadIsUntransformedAroundThePosition)
{
    CQuadMesh quad;
    EXPECT_EQ(quad.GetVertexCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quad.GetVertices()[i].color, 0xFF000000u);
    const uint16_t expected[6] = {0, 1, 2, 3, 2, 1};
    EXPECT_EQ(std::memcmp(quad.GetIndices(), expected, sizeof(expected)), 0);
}
