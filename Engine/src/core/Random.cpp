/*
 * Steps one shared 32-bit state with compare-and-swap, so concurrent Rand calls each take their
 * own step.
 */
#include "core/Random.h"

#include <atomic>
#include <cstdint>

namespace TVZ
{
namespace
{
std::atomic<uint32_t> g_State{1};
}

int Rand()
{
    uint32_t state = g_State.load(std::memory_order_relaxed);
    uint32_t next = 0;
    do
    {
        next = state * 1103515245u + 12345u;
    } while (!g_State.compare_exchange_weak(state, next, std::memory_order_relaxed));
    // From seed 1 the state becomes 1103527590, whose upper half gives 16838.
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

void SRand(unsigned int seed)
{
    g_State.store(seed, std::memory_order_relaxed);
}
} // namespace TVZ
