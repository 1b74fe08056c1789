#pragma once

// The level's timed bonuses as persons and path objects read them: while a bonus of a kind is in
// effect they multiply their time step by its effect. The level play's bonus manager implements it.
class IBonusEffects
{
public:
    enum EKind
    {
        KIND_WALK = 0,
        KIND_WORK = 1,
        KIND_TIMER = 2
    };

    virtual ~IBonusEffects() = default;

    // Whether the bonus of a kind is in effect.
    virtual bool IsWorking(int kind) const = 0;
    // The effect of a working bonus of the kind; 1 while it is not in effect.
    virtual float GetWorkingEffect(int kind) const = 0;
};
