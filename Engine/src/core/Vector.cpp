/*
 * Computes length, unit vector and dot product over all three components, so a non-zero z counts
 * even for flat positions.
 */
#include "core/Vector.h"

#include <cmath>

namespace TVZ
{
float Vector::GetLength() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void Vector::Normalize()
{
    float length = GetLength();
    if (length == 0.0f)
        return;
    x /= length;
    y /= length;
    z /= length;
}

float Vector::DotProduct(const Vector& other) const
{
    return x * other.x + y * other.y + z * other.z;
}
} // namespace TVZ
