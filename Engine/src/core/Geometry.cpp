/*
 * Stateless helpers for direction angles, curve points and polygon hit tests, which use plain
 * float arithmetic and settle the degenerate inputs themselves.
 */
#include "core/Geometry.h"

#include <cmath>

namespace TVZ
{
float GetAngleBetween(Vector from, Vector to, Vector reference)
{
    Vector d = to - from;
    // Equal points keep a zero vector instead of dividing by zero; the dot product is then 0 and
    // the result 90 degrees.
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length != 0.0f)
        d = d.Divide(length);
    // Rounding can push the dot product of unit vectors past ±1; acos would give not-a-number.
    double dot = static_cast<double>(reference.DotProduct(d));
    if (std::isnan(dot))
        dot = 0.0;
    dot = std::fmin(1.0, std::fmax(-1.0, dot));
    float alpha = static_cast<float>(std::acos(dot));
    const float pi = 3.1415927f;
    const float twoPi = 6.2831855f;
    // acos covers only 0 to 180 degrees, so the sign of y picks the half. Against reference (1,
    // 0), direction (0, -1) gives 90 and (0, 1) gives 270.
    if (d.y <= 0.0f)
        return alpha * 180.0f / pi;
    return (twoPi - alpha) * 180.0f / pi;
}

Vector GetBezierPoint(const Vector& start, const Vector& control, const Vector& end, float t)
{
    if (t == 0.0f)
        return start;
    if (t == 1.0f)
        return end;
    float u = 1.0f - t;
    float a = u * u;
    float b = 2.0f * t * u;
    float c = t * t;
    return {start.x * a + control.x * b + end.x * c, start.y * a + control.y * b + end.y * c, 0.0f};
}

namespace
{
int Quadrant(float dx, float dy)
{
    if (dy >= 0.0f)
        return dx >= 0.0f ? 0 : 1;
    return dx < 0.0f ? 2 : 3;
}
} // namespace

bool IsPointInPolygon(const Vector& point, const std::vector<Vector>& polygon)
{
    const size_t count = polygon.size();
    if (count < 3)
        return false;
    // Counts how often the outline passes between quadrants 3 and 0 around the point. For a square
    // around it with corners in quadrants 0, 1, 2, 3, only the closing edge counts: 0 - 3 = -3
    // adds one, so the point is inside.
    int winding = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector& from = polygon[i == 0 ? count - 1 : i - 1];
        const Vector& to = polygon[i];
        float sdx = from.x - point.x;
        float sdy = from.y - point.y;
        float edx = to.x - point.x;
        float edy = to.y - point.y;
        int delta = Quadrant(edx, edy) - Quadrant(sdx, sdy);
        switch (delta)
        {
        case -3: ++winding; break;
        case 3: --winding; break;
        // A jump to the opposite quadrant could go either way round; the cross product tells the
        // direction, and so whether the counted border was passed.
        case -2:
            if (edy * sdx >= edx * sdy)
                ++winding;
            break;
        case 2:
            if (edy * sdx < edx * sdy)
                --winding;
            break;
        default: break;
        }
    }
    return winding != 0;
}
} // namespace TVZ
