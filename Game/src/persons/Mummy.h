#pragma once

#include "persons/HostilePerson.h"

class CMummyPathObject;

// A hostile person walking a closed loop of road points without ever stopping: the waits of
// its points are ignored. Its road spot takes clicks: they order the companion to fight it.
// Unlike a guard it has no vision cone and no shadow.
class CMummy : public CHostilePerson
{
public:
    // Tag bases of the look's sets.
    enum ESet
    {
        SET_WALK = 1000,
        SET_FIGHT = 1200
    };
    static constexpr const char* DEFAULT_LOOK = "xml/screens/game/mummy.xml";
    static constexpr float WALK_SPEED = 70.0f;

    CMummy() = default;

    // A mummy in its look, speed 70, facing the viewer (shown at the first change of animation).
    void Init() override;
    // The spot takes clicks and lies below the mummy.
    void PrepareSpot(CPersonSpotObject& spot) override;
    void OnDirectionChanged(int direction) override;
    // Each arrival walks on at once.
    void OnStateChanged() override;
    // Walking; nothing while the game is paused.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Walks on round the loop: the first time the records are sorted and the mummy stands on the
    // first one; with fewer than two records nothing happens.
    void Run();
    // The companion reached it: it faces him in its fight.
    void FaceAttacker(CPerson* attacker);

    // The mummy's road spot, which stands for it on the road.
    virtual CMummyPathObject* GetPathObject() const;

protected:
    CPersonSpotObject* MakeSpot() override;
};
