#pragma once

#include <cstdint>

// The generator's own random numbers: a level's seed gives the same level on every machine.
class CRandom
{
public:
    explicit CRandom(uint32_t seed) : m_State(seed * 2654435761u + 0x9E3779B9u) {}

    // 0 to 2^31 - 1.
    uint32_t Next()
    {
        // xorshift32, never stuck at zero
        uint32_t x = m_State ? m_State : 0x6D2B79F5u;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        m_State = x;
        return x >> 1;
    }
    // 0 to count - 1 (0 when count is not positive).
    int Below(int count) { return count > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(count)) : 0; }
    // low to high, both included.
    int Between(int low, int high) { return high <= low ? low : low + Below(high - low + 1); }

private:
    uint32_t m_State;
};
