/*
 * Holds coordinates and counters within fixed bounds, so that damaged data cannot overflow later
 * arithmetic.
 */
#include "level/DataLimits.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
float ClampCoordinate(float value)
{
    // Handled first, because NaN fails both comparisons of std::clamp and would come out
    // unchanged.
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, -LEVEL_EXTENT, LEVEL_EXTENT);
}
} // namespace

bool ClampToLevel(TVZ::Vector& position)
{
    const float x = ClampCoordinate(position.x);
    const float y = ClampCoordinate(position.y);
    // NaN compares unequal to itself, so a NaN coordinate counts as changed.
    const bool kept = x == position.x && y == position.y;
    position.x = x;
    position.y = y;
    return kept;
}

int LayerAtHeight(float y)
{
    return static_cast<int>(ClampCoordinate(y));
}

int SaturatedAdd(int value, long long amount)
{
    // Adds in long long, so INT_MAX plus 1 is formed without overflow and then cut back to
    // INT_MAX.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + amount, INT_MIN, INT_MAX));
}
