#pragma once

namespace TVZ
{
constexpr int kSinTableSize = 4096;

// Sines of i/4096 of a turn; filled once at start (also before main, so it is never empty).
extern float g_SinTable[kSinTableSize];

// Fills the table; calling it again writes the same values.
void FillSinTable();

// Sine and cosine of an angle in radians through the table:
// n = trunc(angle × 10430.378), sine = table[(n >> 4) & 4095], cosine = table[((n + 16384) >> 4) & 4095].
float TableSin(float angle);
float TableCos(float angle);
void TableSinCos(float angle, float& sine, float& cosine);

// The table index of the sine of an angle (the lookup rule's first two steps).
int SinTableIndex(float angle);
} // namespace TVZ
