/*
 * Checks the transform of a widget, its composition with parents and the two matrix forms built
 * from it. A local point maps to rotate((p - pivot) * scale) + position, and that formula is the
 * yardstick for both matrices. A set of sample transforms runs through the pivot, agreement and
 * inverse tests, so a new kind of transform added there is covered by all three. The other tests
 * use numbers that can be followed by hand.
 */
#include "core/AffineMatrix.h"
#include "core/Matrix3.h"
#include "core/SinTable.h"
#include "core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace TVZ;

namespace
{
const float kHalfPi = 1.57079637f;

// The parent pointer is left as the constructor sets it, which is null; tests that need a parent
// set it afterwards.
STransform Make(Vector pivot, float rotation, Vector scale, Vector position)
{
    STransform t;
    t.pivot = pivot;
    t.rotation = rotation;
    t.scale = scale;
    t.position = position;
    return t;
}

// Transforms of widgets: plain, scaled, turned, mirrored, with and without pivots.
std::vector<STransform> SampleTransforms()
{
    // No scale here is zero in x or y, because the inverse test needs every one of these matrices
    // to be invertible.
    return {
        Make({0, 0}, 0.0f, {1, 1, 1}, {0, 0}),
        Make({32, 16}, 0.0f, {1, 1, 1}, {100, -50}),
        Make({50, 25}, kHalfPi, {2, 0.5f, 1}, {-300, 200}),
        Make({10, 10}, 0.3f, {1.5f, 1.5f, 1}, {12.5f, 7.25f}),
        Make({64, 64}, -2.0f, {-1, 1, 1}, {0, 384}),
        Make({0, 100}, 3.0f, {0.25f, 3, 1}, {-512, -384}),
    };
}

void ExpectNear(const Vector& actual, const Vector& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}
} // namespace

TEST(Transform, WithoutAParentTheWorldIsItself)
{
    STransform t = Make({3, 4, 5}, 0.5f, {2, 3, 4}, {7, 8, 9});
    STransform world = t.GetWorldTransform();
    EXPECT_EQ(world.pivot, t.pivot);
    EXPECT_EQ(world.rotation, t.rotation);
    EXPECT_EQ(world.scale, t.scale);
    EXPECT_EQ(world.position, t.position);
    EXPECT_EQ(world.parent, nullptr);
}

TEST(Transform, ChildUnderATurnedScaledParent)
{
    STransform parent = Make({40, 40}, kHalfPi, {2, 2, 1}, {100, 100});
    STransform child = Make({5, 6, 0}, 0.25f, {1.5f, 0.5f, 7}, {10, 0, 3});
    child.parent = &parent;
    STransform world = child.GetWorldTransform();
    // The child's (10, 0) is scaled by 2 to (20, 0), turned a quarter to (0, 20) and moved by
    // (100, 100), which gives (100, 120). The parent's pivot has no part in it.
    EXPECT_NEAR(world.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(world.position.y, 120.0f, 1e-3f);
    // Rotations add up and scales multiply: 1.5 * 2 = 3 and 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(world.rotation, kHalfPi + 0.25f);
    EXPECT_FLOAT_EQ(world.scale.x, 3.0f);
    EXPECT_FLOAT_EQ(world.scale.y, 1.0f);
    // Its own pivot, position z, scale z and parent pointer are kept.
    EXPECT_EQ(world.pivot, child.pivot);
    EXPECT_EQ(world.position.z, 3.0f);
    EXPECT_EQ(world.scale.z, 7.0f);
    EXPECT_EQ(world.parent, &parent);
}

TEST(Transform, UnturnedParentScalesAndOffsets)
{
    // The huge pivot would show at once if it were used. Expected are 10 * 2 + 100 = 120 and -4 *
    // 3 + 50 = 38.
    STransform parent = Make({999, 999}, 0.0f, {2, 3, 1}, {100, 50});
    STransform child = Make({}, 0.0f, {1, 1, 1}, {10, -4});
    child.parent = &parent;
    STransform world = child.GetWorldTransform();
    EXPECT_EQ(world.position.x, 120.0f);
    EXPECT_EQ(world.position.y, 38.0f);
    EXPECT_EQ(world.rotation, 0.0f);
}

TEST(Transform, ChainComposesFromTheRoot)
{
    STransform root = Make({}, 0.5f, {2, 2, 1}, {10, 20});
    STransform middle = Make({}, 0.25f, {0.5f, 1, 1}, {30, 0});
    STransform leaf = Make({}, -0.1f, {1, 3, 1}, {0, 12});
    middle.parent = &root;
    leaf.parent = &middle;
    // The same composition done step by step.
    STransform middleWorld = middle;
    // The middle one has to be combined with the root before the leaf is combined with the result.
    // Both ways do the same float operations in the same order, so the results are compared
    // exactly.
    middleWorld.Combine(root);
    STransform expected = leaf;
    expected.Combine(middleWorld);
    STransform world = leaf.GetWorldTransform();
    EXPECT_EQ(world.position.x, expected.position.x);
    EXPECT_EQ(world.position.y, expected.position.y);
    EXPECT_EQ(world.rotation, expected.rotation);
    EXPECT_EQ(world.scale, expected.scale);
}

TEST(Transform, PivotLandsOnThePosition)
{
    for (const STransform& t : SampleTransforms())
    {
        SAffineMatrix affine;
        affine.SetFromTransform(t);
        SMatrix3 matrix;
        matrix.SetFromTransform(t);
        // Float error grows with the coordinates, so the tolerance does too: for (-512, -384) it
        // is 1e-4 * 897, about 0.09.
        const float tolerance = 1e-4f * (1.0f + std::fabs(t.position.x) + std::fabs(t.position.y));
        ExpectNear(affine.TransformPoint(t.pivot), t.position, tolerance, "affine");
        ExpectNear(matrix.TransformPoint(t.pivot), t.position, tolerance, "3x3");
    }
}

TEST(Transform, TheTwoMatrixFormsAgree)
{
    const Vector points[] = {{0, 0}, {100, 0}, {0, 50}, {-20, 35}, {64, 64}};
    for (const STransform& t : SampleTransforms())
    {
        SAffineMatrix affine;
        affine.SetFromTransform(t);
        SMatrix3 matrix;
        matrix.SetFromTransform(t);
        float s = 0, c = 0;
        // The same table as the matrices use; std::sin and std::cos would bring the table's own
        // error into the comparison.
        TableSinCos(t.rotation, s, c);
        for (const Vector& p : points)
        {
            // rotate((p - pivot) × scale) + position, with the table's sine and cosine.
            float x = (p.x - t.pivot.x) * t.scale.x;
            float y = (p.y - t.pivot.y) * t.scale.y;
            Vector expected(x * c - y * s + t.position.x, x * s + y * c + t.position.y);
            ExpectNear(affine.TransformPoint(p), expected, 1e-3f, "affine");
            ExpectNear(matrix.TransformPoint(p), expected, 1e-3f, "3x3");
        }
    }
}

TEST(Transform, InverseMapsBackToLocal)
{
    for (const STransform& t : SampleTransforms())
    {
        SMatrix3 matrix;
        matrix.SetFromTransform(t);
        // Invert works in place, so a copy is inverted and the original stays for the round trip.
        SMatrix3 inverse = matrix;
        ASSERT_TRUE(inverse.Invert());
        ExpectNear(inverse.TransformPoint(t.position), t.pivot, 1e-3f, "position to pivot");
        Vector local(17, -9);
        ExpectNear(inverse.TransformPoint(matrix.TransformPoint(local)), local, 1e-3f, "round trip");
    }
}

TEST(Transform, SingularMatrixIsNotInverted)
{
    // A scale-in animation starts at scale 0.
    SMatrix3 matrix;
    // A zero scale in x makes the determinant zero: all points fall on one line and cannot be
    // mapped back.
    matrix.SetFromTransform(Make({10, 10}, 0.5f, {0, 1, 1}, {5, 5}));
    const SMatrix3 before = matrix;
    EXPECT_FALSE(matrix.Invert());
    // A failed inversion must leave the matrix as it was, down to the bytes.
    EXPECT_EQ(std::memcmp(&before, &matrix, sizeof(matrix)), 0);
}

TEST(Transform, StepOperationsMultiplyOnTheirSides)
{
    // Affine: M × step applies the existing matrix first.
    SAffineMatrix affine;
    affine.Translate(10, 0);
    affine.Scale(2, 3);
    // Moving first gives (11, 1), then scaling gives (22, 3). The other order would give (12, 3),
    // so the x value tells the two apart.
    ExpectNear(affine.TransformPoint({1, 1}), {22, 3}, 0, "affine");
    // 3×3: step × M applies the existing matrix first as well.
    SMatrix3 matrix;
    matrix.Translate(10, 0);
    matrix.Scale(2, 3);
    ExpectNear(matrix.TransformPoint({1, 1}), {22, 3}, 0, "3x3");
    SMatrix3 turned;
    turned.Rotate(kHalfPi);
    ExpectNear(turned.TransformPoint({1, 0}), {0, 1}, 1e-6f, "rotation turns +x towards +y");
}
