#pragma once

#include "level/WidgetRef.h"
#include "persons/AnimatedPerson.h"
#include "persons/Patrol.h"

class CPersonSpotObject;

// A hostile person of the level scripts (a guard, a mummy): it walks its patrol, carries a road
// spot that stands for it on the road (clicking the spot orders the companion to fight it), and
// stands still while the game is paused. The level's speed modifiers do not hurry it.
class CHostilePerson : public CAnimatedPerson
{
public:
    CHostilePerson() = default;
    // The spot the person made goes with it.
    ~CHostilePerson() override;

    // Walker (person type 3), facing 0, no speed modifiers.
    void Init() override;
    // The road spot (made once) joins the person's parent and names the person as its own.
    void OnAddedToParent() override;
    // The spot follows; the layers follow the height in steps of 8.
    void OnMove(const TVZ::Vector& position) override;
    // The spot stands on the point just reached.
    void OnPointReached() override;

    // Appends a patrol record of the point (a point of the level; another is refused).
    void AddPoint(SGamePoint* point, float wait, int order);
    const CPatrol& GetPatrol() const { return m_Patrol; }
    bool IsActive() const { return m_Active; }
    // Fades the person out in 0.2 s; then an order for its spot that is still queued is
    // cancelled, and the spot takes no more clicks. The person stays in the tree, transparent.
    void Vanish();
    // Stands still at once, without an arrival.
    void Halt() { m_State = STATE_STANDING; }

    // The road spot, which stands for the person on the road.
    CPersonSpotObject* GetSpot() const { return m_Spot.Get(); }
    // Another spot in its place (the one the person made goes).
    void SetPathObject(CPersonSpotObject* spot);
    // The speed the shown animations play at.
    float GetAnimationSpeed() const { return m_AnimationSpeed; }

protected:
    // A new road spot of the person's kind.
    virtual CPersonSpotObject* MakeSpot() = 0;
    // The spot just made and placed: whether it takes clicks, its layer.
    virtual void PrepareSpot(CPersonSpotObject& spot) = 0;
    // The animation plays at the person's speed, at layer 1 within the person.
    void OnAnimationShown(TVZ::tarvel::ui::CBaseWidget& animation) override;
    // Whether the game scene stands still.
    static bool IsScenePaused();
    // Stands on the first record's point and starts the patrol (the records sorted); false
    // with fewer than two records.
    bool StartPatrol();

    CPatrol m_Patrol;
    bool m_Active = false;
    float m_AnimationSpeed = 1.0f;

private:
    // Destroys the spot when the person made it.
    void ReleaseOwnSpot();

    CWidgetRef<CPersonSpotObject> m_Spot;
    bool m_OwnSpot = false;
};
