#pragma once

#include "core/Vector.h"

namespace TVZ
{
struct STransform;

// 2×3 affine matrix for row vectors: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
// The product M × N applies M first.
struct SAffineMatrix
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    void SetIdentity() { *this = SAffineMatrix(); }
    // M = T(-pivot) × S(scale) × R(rotation, skipped when 0) × T(position).
    void SetFromTransform(const STransform& transform);
    // M = M × N.
    void Multiply(const SAffineMatrix& n);
    // M = M × translation, scale or rotation (sine and cosine from the table).
    void Translate(float x, float y);
    void Rotate(float angle);
    void Scale(float sx, float sy);
    // The image of a point (z is kept).
    Vector TransformPoint(const Vector& point) const;
};
} // namespace TVZ
