/*
 * Turns a resource index into its name, with the bounds checked first.
 */
#include "level/ResourceCounters.h"

namespace
{
const char* const NAMES[IResourceCounters::COUNT] = {"food", "wood", "stone", "iron", "gold"};
} // namespace

const char* IResourceCounters::GetName(int index)
{
    return index >= 0 && index < COUNT ? NAMES[index] : "";
}
