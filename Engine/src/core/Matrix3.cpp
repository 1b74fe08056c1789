/*
 * Builds affine matrices step by step and applies them to points. Translate, Rotate and Scale each
 * fill one step matrix and hand it to Multiply, which puts it on the left, so a point goes through
 * the steps in the order of the calls.
 */
#include "core/Matrix3.h"

#include "core/SinTable.h"
#include "core/Transform.h"

#include <cmath>

namespace TVZ
{
void SMatrix3::SetFromTransform(const STransform& transform)
{
    // With pivot (10, 0), scale 2, no rotation and position (100, 0), the point (15, 0) goes to 5,
    // then 10, then 110. Another order would scale or turn the widget about a point other than its
    // pivot.
    SetIdentity();
    Translate(-transform.pivot.x, -transform.pivot.y);
    Scale(transform.scale.x, transform.scale.y);
    if (transform.rotation != 0.0f)
        Rotate(transform.rotation);
    Translate(transform.position.x, transform.position.y);
}

float SMatrix3::Determinant() const
{
    return m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m20 * m12) + m02 * (m10 * m21 - m20 * m11);
}

bool SMatrix3::Invert()
{
    float det = Determinant();
    if (det == 0.0f || !std::isfinite(det))
        return false;
    // Built aside because each element needs the old values, and because a tiny determinant can
    // still make a quotient overflow; the matrix is then left unchanged too.
    SMatrix3 r;
    r.m00 = (m11 * m22 - m12 * m21) / det;
    r.m01 = (m02 * m21 - m01 * m22) / det;
    r.m02 = (m01 * m12 - m02 * m11) / det;
    r.m10 = (m12 * m20 - m10 * m22) / det;
    r.m11 = (m00 * m22 - m02 * m20) / det;
    r.m12 = (m02 * m10 - m00 * m12) / det;
    r.m20 = (m10 * m21 - m11 * m20) / det;
    r.m21 = (m01 * m20 - m00 * m21) / det;
    r.m22 = (m00 * m11 - m01 * m10) / det;
    const float all[] = {r.m00, r.m01, r.m02, r.m10, r.m11, r.m12, r.m20, r.m21, r.m22};
    for (float v : all)
        if (!std::isfinite(v))
            return false;
    *this = r;
    return true;
}

void SMatrix3::Multiply(const SMatrix3& n)
{
    SMatrix3 r;
    r.m00 = n.m00 * m00 + n.m01 * m10 + n.m02 * m20;
    r.m01 = n.m00 * m01 + n.m01 * m11 + n.m02 * m21;
    r.m02 = n.m00 * m02 + n.m01 * m12 + n.m02 * m22;
    r.m10 = n.m10 * m00 + n.m11 * m10 + n.m12 * m20;
    r.m11 = n.m10 * m01 + n.m11 * m11 + n.m12 * m21;
    r.m12 = n.m10 * m02 + n.m11 * m12 + n.m12 * m22;
    r.m20 = n.m20 * m00 + n.m21 * m10 + n.m22 * m20;
    r.m21 = n.m20 * m01 + n.m21 * m11 + n.m22 * m21;
    r.m22 = n.m20 * m02 + n.m21 * m12 + n.m22 * m22;
    *this = r;
}

void SMatrix3::Translate(float x, float y)
{
    SMatrix3 step;
    step.m02 = x;
    step.m12 = y;
    Multiply(step);
}

void SMatrix3::Rotate(float angle)
{
    float s = 0.0f;
    float c = 0.0f;
    TableSinCos(angle, s, c);
    // With s = 1 and c = 0 the point (1, 0) goes to (0, 1).
    SMatrix3 step;
    step.m00 = c;
    step.m01 = -s;
    step.m10 = s;
    step.m11 = c;
    Multiply(step);
}

void SMatrix3::Scale(float sx, float sy)
{
    SMatrix3 step;
    step.m00 = sx;
    step.m11 = sy;
    Multiply(step);
}

Vector SMatrix3::TransformPoint(const Vector& point) const
{
    return {m00 * point.x + m01 * point.y + m02, m10 * point.x + m11 * point.y + m12, point.z};
}
} // namespace TVZ
