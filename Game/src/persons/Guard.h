#pragma once

#include "level/WidgetRef.h"
#include "persons/Person.h"

class CBasePathObject;

// A hostile person: a patrol guard walking his points, or a tower guard that its guard tower
// sends out to dismantle a building of the player.
class CGuard : public CPerson
{
public:
    CGuard() = default;

    // A guard (person type 3), speed 20, no speed modifiers.
    void Init() override;

    // Tower mode: no vision cone, speed 80, animation speed 4.
    void SetTowerMode();

    // "person_guard_1" or "person_guard_2", at random (the tower sends him out).
    virtual void PlayVoice();
    virtual CBasePathObject* GetTargetObject() const { return m_TargetObject.Get(); }
    virtual void SetTargetObject(CBasePathObject* building);

    // 0 patrol guard, 1 tower guard.
    int GetTowerFlag() const { return m_TowerFlag; }
    void SetTowerFlag(int flag) { m_TowerFlag = flag; }
    bool HasVisionCone() const { return m_VisionCone; }
    float GetAnimationSpeed() const { return m_AnimationSpeed; }
    // True while he dismantles a building.
    bool IsWorking() const { return m_Working; }
    void SetWorking(bool working) { m_Working = working; }
    // 0 none, 1 sent on a raid by his tower.
    int GetTask() const { return m_Task; }
    void SetTask(int task) { m_Task = task; }
    // Fades the guard out in 0.2 s; then the companion's order on its spot, while still queued, is
    // cancelled and the spot takes no more clicks.
    void Vanish();
    // The guard's road spot, which stands for him on the road.
    CBasePathObject* GetPathObject() const { return m_PathObject.Get(); }
    void SetPathObject(CBasePathObject* spot);
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }

private:
    int m_TowerFlag = 0;
    bool m_VisionCone = true;
    CWidgetRef<CBasePathObject> m_TargetObject;
    float m_AnimationSpeed = 1.0f;
    bool m_Working = false;
    int m_Task = 0;
    CWidgetRef<CBasePathObject> m_PathObject;
    bool m_Active = false;
};
