#pragma once

#include <string>

// The boosters the player wears on the level, as persons and path objects ask which act and how
// strongly. The level play's booster manager implements it.
class IBoosterEffects
{
public:
    virtual ~IBoosterEffects() = default;

    // Unlocked and worn, and passive or in effect; false for an id without a record.
    virtual bool IsBoosterActive(const std::string& id) const = 0;
    // The booster's effect value; 0 for an id without a record.
    virtual float GetBoosterEffect(const std::string& id) const = 0;
};
