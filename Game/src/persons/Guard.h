#pragma once

#include "level/WidgetRef.h"
#include "persons/HostilePerson.h"

#include <vector>

class CBasePathObject;
namespace TVZ::tarvel::ui
{
class CImageWidget;
}

// A hostile person in two roles. A patrol guard walks his points back and forth, waiting at
// each, and watches the road ahead with a vision cone: a worker or the hero walking to an order
// inside it loses the order. A tower guard is sent out by his guard tower to dismantle one level
// of a building of the player; then he vanishes until the tower sends him again. The companion
// can be ordered to fight a tower guard on his way through his road spot.
class CGuard : public CHostilePerson
{
public:
    // Tag bases of the look's sets.
    enum ESet
    {
        SET_WALK = 1000,
        SET_STAND = 1100,
        SET_FIGHT = 1200
    };
    // 0 none, 1 on the way to dismantle the target.
    enum ETask
    {
        TASK_NONE = 0,
        TASK_RAID = 1
    };
    static constexpr const char* DEFAULT_LOOK = "xml/screens/game/guard.xml";
    static constexpr const char* VISION_CONE_PICTURE = "images/person/guardsman/vision_cone.png";
    static constexpr float PATROL_SPEED = 20.0f;
    static constexpr float TOWER_SPEED = 80.0f;
    static constexpr float TOWER_ANIMATION_SPEED = 4.0f;

    CGuard() = default;

    // A patrol guard in his look, speed 20, with his vision cone and (for the first content
    // version) his shadow, standing facing the viewer.
    void Init() override;
    // The road spot takes no clicks until a tower guard walks out; a tower guard's lies below him.
    void PrepareSpot(CPersonSpotObject& spot) override;
    void OnDirectionChanged(int direction) override;
    void OnStateChanged() override;
    // Walking, then the vision check (a patrol guard); nothing at all while the game is paused.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Walks on to the next patrol point: the first time the records are sorted and he stands on
    // the first one; with fewer than two records nothing happens.
    void Run();
    // The patrol is emptied (he stops at his next arrival), the cone hidden, and he fades away.
    void Deactivate();
    // Tower mode: no vision cone, speed 80, animation speed 4; the spot takes no clicks.
    void SetTowerMode();
    // "person_guard_1" or "person_guard_2", at random (the tower sends him out).
    virtual void PlayVoice();
    virtual CBasePathObject* GetTargetObject() const { return m_TargetObject.Get(); }
    virtual void SetTargetObject(CBasePathObject* building);
    // The companion reached him: he stands still at once and, with an attacker, faces him in his
    // fight; without one (the fight is over) his target is no longer a raid's.
    void OnAttacked(CPerson* attacker);
    // The target's dismantling is complete.
    void OnDismantled();

    // 0 patrol guard, 1 tower guard.
    int GetTowerFlag() const { return m_TowerFlag; }
    void SetTowerFlag(int flag) { m_TowerFlag = flag; }
    bool HasVisionCone() const;
    TVZ::tarvel::ui::CImageWidget* GetVisionCone() const { return m_VisionCone.Get(); }
    // The cone's polygon in the cone's own coordinates (from its bottom centre) and, as of the
    // last check, in the coordinates of the guard's parent, where the persons stand.
    const std::vector<TVZ::Vector>& GetVisionPolygon() const { return m_VisionPolygon; }
    const std::vector<TVZ::Vector>& GetWorldPolygon() const { return m_WorldPolygon; }
    // Maps the cone into the guard's parent's coordinates.
    void UpdateWorldPolygon();
    // Whether a place of the guard's parent lies inside the cone (as of the last mapping).
    bool Sees(const TVZ::Vector& place) const;
    // True while he dismantles a building.
    bool IsWorking() const { return m_Working; }
    void SetWorking(bool working) { m_Working = working; }
    int GetTask() const { return m_Task; }
    void SetTask(int task) { m_Task = task; }
    // The guard's road spot, which stands for him on the road.
    CBasePathObject* GetPathObject() const;

protected:
    CPersonSpotObject* MakeSpot() override;

private:
    void OnArrived();
    // Workers and the hero on their way to an order inside the cone lose it.
    void CheckVision();

    int m_TowerFlag = 0;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_VisionCone;
    std::vector<TVZ::Vector> m_VisionPolygon;
    std::vector<TVZ::Vector> m_WorldPolygon;
    CWidgetRef<CBasePathObject> m_TargetObject;
    bool m_Working = false;
    int m_Task = TASK_NONE;
};
