#pragma once

#include "core/Vector.h"

namespace TVZ
{
struct STransform;

// 3×3 matrix, row-major, for column vectors (x, y, 1). The product N × M applies M first.
struct SMatrix3
{
    float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;
    float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f;

    void SetIdentity() { *this = SMatrix3(); }
    // M = T(position) × R(rotation, skipped when 0) × S(scale) × T(-pivot).
    void SetFromTransform(const STransform& transform);
    // Replaces the matrix by its inverse. A singular matrix (determinant 0 or not finite) is
    // left unchanged and gives false: callers treat such a widget as not hit.
    bool Invert();
    // M = N × M.
    void Multiply(const SMatrix3& n);
    // M = step × M for a translation, rotation (sine and cosine from the table) or scale.
    void Translate(float x, float y);
    void Rotate(float angle);
    void Scale(float sx, float sy);
    // x' = m00·x + m01·y + m02, y' = m10·x + m11·y + m12 (z is kept).
    Vector TransformPoint(const Vector& point) const;
    float Determinant() const;
};
} // namespace TVZ
