/*
 * Composes 2D transforms step by step: Translate, Scale and Rotate each fill in an identity matrix
 * and multiply it on the right, so the steps act on a point in call order.
 */
#include "core/AffineMatrix.h"

#include "core/SinTable.h"
#include "core/Transform.h"

namespace TVZ
{
void SAffineMatrix::SetFromTransform(const STransform& transform)
{
    SetIdentity();
    // The pivot goes first, so that scale and rotation act about it: with pivot (10, 0), scale 2
    // and position (100, 50), point (11, 0) becomes (1, 0), (2, 0), then (102, 50).
    Translate(-transform.pivot.x, -transform.pivot.y);
    Scale(transform.scale.x, transform.scale.y);
    if (transform.rotation != 0.0f)
        Rotate(transform.rotation);
    Translate(transform.position.x, transform.position.y);
}

void SAffineMatrix::Multiply(const SAffineMatrix& n)
{
    // Built apart, since later entries still need the old values.
    SAffineMatrix r;
    r.a = a * n.a + b * n.c;
    r.b = a * n.b + b * n.d;
    r.c = c * n.a + d * n.c;
    r.d = c * n.b + d * n.d;
    r.tx = tx * n.a + ty * n.c + n.tx;
    r.ty = tx * n.b + ty * n.d + n.ty;
    *this = r;
}

void SAffineMatrix::Translate(float x, float y)
{
    SAffineMatrix step;
    step.tx = x;
    step.ty = y;
    Multiply(step);
}

void SAffineMatrix::Rotate(float angle)
{
    float s = 0.0f;
    float co = 0.0f;
    TableSinCos(angle, s, co);
    SAffineMatrix step;
    step.a = co;
    step.b = s;
    step.c = -s;
    step.d = co;
    Multiply(step);
}

void SAffineMatrix::Scale(float sx, float sy)
{
    SAffineMatrix step;
    step.a = sx;
    step.d = sy;
    Multiply(step);
}

Vector SAffineMatrix::TransformPoint(const Vector& point) const
{
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty, point.z};
}
} // namespace TVZ
