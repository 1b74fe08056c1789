#pragma once

namespace TVZ
{
// The largest value Rand() gives.
constexpr int kRandMax = 32767;

// The program's one random generator: 0 to 32767, the classic linear congruential form.
int Rand();

// Starts the sequence again from a seed (the start-up seeds it with the clock's milliseconds).
void SRand(unsigned int seed);
} // namespace TVZ
