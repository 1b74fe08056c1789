/*
 * Answers sine and cosine from a table by turning radians into 1/65536 turns and dropping the low
 * four bits, so 16 neighbouring units share an entry. Cosine reads the same table a quarter turn,
 * 16384 units, ahead.
 */
#include "core/SinTable.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace TVZ
{
float g_SinTable[kSinTableSize];

namespace
{
// The floats nearest 2π/65536 and 65536/2π.
const float kUnitToRadians = std::bit_cast<float>(0x38C90FDBu);
const float kRadiansToUnits = std::bit_cast<float>(0x4622F983u);

// The angle in 1/65536 of a turn, truncated toward zero (wrapped when beyond the int range).
uint32_t AngleUnits(float angle)
{
    float units = angle * kRadiansToUnits;
    if (!std::isfinite(units))
        return 0;
    // Converting a float outside the int range is undefined, so whole turns are taken off first.
    if (!(units > -2147483648.0f && units < 2147483648.0f))
        units = std::fmod(units, 65536.0f);
    // Going through a signed int lets negative angles wrap: -1 becomes 0xFFFFFFFF, which the
    // callers' shift and mask turn into index 4095.
    return static_cast<uint32_t>(static_cast<int32_t>(units));
}

struct STableFiller
{
    STableFiller() { FillSinTable(); }
} g_Filler;
} // namespace

void FillSinTable()
{
    for (int i = 0; i < kSinTableSize; ++i)
    {
        float radians = static_cast<float>(16 * i) * kUnitToRadians;
        g_SinTable[i] = static_cast<float>(std::sin(static_cast<double>(radians)));
    }
}

int SinTableIndex(float angle)
{
    return static_cast<int>((AngleUnits(angle) >> 4) & 4095u);
}

float TableSin(float angle)
{
    return g_SinTable[(AngleUnits(angle) >> 4) & 4095u];
}

float TableCos(float angle)
{
    return g_SinTable[((AngleUnits(angle) + 16384u) >> 4) & 4095u];
}

void TableSinCos(float angle, float& sine, float& cosine)
{
    uint32_t units = AngleUnits(angle);
    sine = g_SinTable[(units >> 4) & 4095u];
    cosine = g_SinTable[((units + 16384u) >> 4) & 4095u];
}
} // namespace TVZ
