#pragma once

#include "core/Vector.h"

#include <vector>

namespace TVZ
{
// The angle in degrees, 0 <= angle < 360, of the direction from -> to against the unit
// reference; y growing downwards turns the angle the other way round.
float GetAngleBetween(Vector from, Vector to, Vector reference);

// A point on the quadratic Bezier curve; exactly start at t = 0 and end at t = 1, z 0 between.
Vector GetBezierPoint(const Vector& start, const Vector& control, const Vector& end, float t);

// Winding test on x and y with the non-zero rule; fewer than three vertices is never inside.
bool IsPointInPolygon(const Vector& point, const std::vector<Vector>& polygon);
} // namespace TVZ
