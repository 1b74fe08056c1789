#pragma once

#include <string>
#include <vector>

// The balance of one level.
struct SLevelBalance
{
    // The level's reference time in seconds; the star thresholds come from it.
    float time = 0.0f;
    // The group of timed bonuses used on the level.
    int bonus_type = 0;
    // Only the hero walks to the finish when the level is won.
    bool only_hero_finish = false;
    // The level's image set.
    std::string skin;
    // Sounds played while the level runs.
    std::string ambience;
    std::string ambience_2;
    // The start values of the resource counters: food, wood, stone, iron, gold.
    std::vector<int> start_resources;

    // One start value by resource index; 0 for an index the record does not hold.
    int GetStartResource(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < start_resources.size() ? start_resources[static_cast<size_t>(index)] : 0;
    }
};
