#pragma once

#include "level/BonusEffects.h"
#include "ui/BaseWidget.h"

#include <array>

// The level's timed bonuses: one marker per bonus kind (0 walking speed, 1 work speed, 2 the
// level timer stopped). A marker in state 3 is taken and in effect: readers multiply their time
// step by its effect. One manager for the whole run.
class CGameBonusManager : public TVZ::tarvel::ui::CBaseWidget, public IBonusEffects
{
public:
    static constexpr int KINDS = 3;
    enum EState
    {
        STATE_OFF = 0,
        STATE_CHARGING = 1,
        STATE_READY = 2,
        STATE_WORKING = 3
    };

    struct SBonusMarker
    {
        int state = STATE_OFF;
        int index = 0;
        // Seconds spent working so far, and how long the effect lasts.
        float workingTime = 0.0f;
        float work = 0.0f;
        // The place on the bonus bar and the half width of its charge window (fractions).
        float percent = 0.0f;
        float radius = 0.0f;
        // The factor readers apply while the marker is working.
        float effect = 1.0f;
    };

    CGameBonusManager() = default;

    // The one manager of the run; the first call creates it and runs its Init.
    static CGameBonusManager& GetInstance();

    // Persistent; three markers, each numbered by its kind.
    void Init() override;
    // Prepares the markers for a level: the level's bonus group (its balance record's bonus_type);
    // every marker starts off.
    void SetupLevel(int group);
    int GetGroup() const { return m_Group; }

    // The marker of a kind; null outside 0 to 2.
    SBonusMarker* GetMarker(int kind);
    // Whether the bonus of a kind is in effect (its marker working).
    bool IsWorking(int kind) const override;
    // The effect of a working bonus of the kind; 1 while it is not in effect.
    float GetWorkingEffect(int kind) const override;

private:
    std::array<SBonusMarker, KINDS> m_Markers;
    int m_Group = -1;
};
