#pragma once

#include "core/Vector.h"

// What level and object data may hold: positions within the level's extent, counts of goods
// and work times within a bound, and counters that stop at the int range instead of wrapping round.

// No level reaches this far from its origin (the shipped ones stay within a few screens): a
// position beyond it is damaged data.
constexpr float LEVEL_EXTENT = 1.0e6f;
// More of one good than any object gives or asks for.
constexpr int ITEM_COUNT_LIMIT = 1000000;
// Longer than any work on an object takes, in seconds (the shipped ones take up to 10).
constexpr float TAKE_TIME_LIMIT = 3600.0f;

// Clamps x and y into the level's extent (NaN becomes 0); false when a coordinate had to change.
bool ClampToLevel(TVZ::Vector& position);
// The draw layer of something at height y: y truncated towards 0, within the level's extent.
int LayerAtHeight(float y);
// value + amount, held within the int range; the amount is an int count, negated or not.
int SaturatedAdd(int value, long long amount);
