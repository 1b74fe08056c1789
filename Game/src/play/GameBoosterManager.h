#pragma once

#include "level/BoosterEffects.h"
#include "ui/BaseWidget.h"

#include <map>
#include <string>

// A booster's state on the level.
enum EBoosterState
{
    E_BOOSTER_CHARGING = 0,
    E_BOOSTER_READY = 1,
    E_BOOSTER_IN_EFFECT = 2,
    E_BOOSTER_SPENT = 3
};

// The pieces of equipment the player wears on the level: passive ones act while worn, clicked
// ones while in effect. One per level; the rest of the game asks it which boosters act and how
// strongly.
class CGameBoosterManager : public TVZ::tarvel::ui::CBaseWidget, public IBoosterEffects
{
public:
    struct SBooster
    {
        bool worn = false;
        // Available on this level.
        bool unlocked = false;
        std::string type;
        std::string id;
        // The factor GetBoosterEffect answers.
        float effect = 0.0f;
        float effect_time = 0.0f;
        float timer = 0.0f;
        // Seconds of charging before a clicked booster is ready; 0 for a passive booster.
        float cooldown = 0.0f;
        int state = E_BOOSTER_CHARGING;
    };

    CGameBoosterManager() = default;

    // The level the boosters are offered on (its booster table is read with the boosters).
    void LoadLevel(int level, bool gv);
    int GetLevel() const { return m_Level; }
    bool IsGVLevel() const { return m_GVLevel; }

    // Stores a booster under its id (a later record of the same id replaces the earlier one).
    void AddBooster(const SBooster& booster);
    // The record of an id, or null.
    SBooster* FindBooster(const std::string& id);

    // Unlocked and worn, and passive or in effect; false for an id without a record.
    bool IsBoosterActive(const std::string& id) const override;
    // The booster's effect value; 0 for an id without a record.
    float GetBoosterEffect(const std::string& id) const override;

    const std::map<std::string, SBooster>& GetBoosters() const { return m_Boosters; }

private:
    std::map<std::string, SBooster> m_Boosters;
    int m_Level = -1;
    bool m_GVLevel = false;
};
