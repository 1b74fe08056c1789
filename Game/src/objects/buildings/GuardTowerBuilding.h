#pragma once

#include "level/WidgetRef.h"
#include "objects/buildings/BaseBuilding.h"

#include <vector>

class CGuard;

// The enemy's guard tower ("building_guard_tower", kind 4). Unbuilt (level 0) it keeps a tower
// guard, who counts as a guard on the road while he is out: after every 35 seconds he spends at
// home he walks out to dismantle one level of one of the player's buildings. The companion takes
// the tower (level 1), which ends the raids.
class CGuardTowerBuilding : public CBaseBuilding
{
public:
    static constexpr float RAID_INTERVAL = 35.0f;

    // Nothing while the level editor is open; else the marks.
    void OnAddedToParent() override;
    // The raid dispatch after the building's own update.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // One level; the looks; with a game scene, the tower guard, hidden at the tower.
    void Load(const pugi::xml_node& node) override;
    // Unbuilt, the companion's order to take the tower (kind 16).
    bool OnClick() override;
    // The presentation, without a sound of its own.
    void SetLevel(int level, bool lowering) override;
    const char* GetPictureFolder() const override { return "/buildings/guard_tower"; }

    CGuard* GetGuard() const { return m_Guard.Get(); }
    float GetRaidTimer() const { return m_RaidTimer; }
    float GetRaidInterval() const { return m_RaidInterval; }

    // Whether a building may be raided now: not the main, warrior or tower building, built, with
    // no order or visible worker on it, no raid on its way to it, and far enough from the tower
    // (a route of more than two points from the guard's home).
    bool IsRaidable(CBaseBuilding* building);

    // The buildings that a tower guard is on his way to (one list for every tower). Entries of
    // deleted buildings read as gone.
    static std::vector<CBasePathObject*> GetRaidTargets();
    static bool IsRaidTarget(const CBasePathObject* building);
    static void AddRaidTarget(CBasePathObject* building);
    // The raid on the building ended (or its guard was beaten).
    static void RemoveRaidTarget(const CBasePathObject* building);
    static void ClearRaidTargets();

private:
    // Sends the guard to a building; false when none may be raided.
    bool StartRaid();
    // Whether the tower guard is out (visible and not fully transparent).
    bool IsGuardOut() const;

    float m_RaidTimer = 0.0f;
    float m_RaidInterval = RAID_INTERVAL;
    CWidgetRef<CGuard> m_Guard;
};
