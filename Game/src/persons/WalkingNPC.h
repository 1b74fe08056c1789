#pragma once

#include "persons/AnimatedPerson.h"
#include "persons/Patrol.h"

#include <string>

// A decorative townsperson that walks back and forth along the points a level script gives it,
// resting at each for the point's wait. It takes no orders; the level's walking bonus and the
// boosters do not hurry it.
class CWalkingNPC : public CAnimatedPerson
{
public:
    // Tag bases of the look's sets.
    enum ESet
    {
        SET_WALK = 1000,
        SET_REST = 1100
    };
    static constexpr int DEFAULT_LAYER_OFFSET = -100;
    static constexpr float DEFAULT_SPEED = 20.0f;

    CWalkingNPC() = default;

    // A walker (person type 3) without speed modifiers, speed 20, facing 0, no patrol; layer
    // offset -100.
    void Init() override;
    void OnMove(const TVZ::Vector& position) override;
    void OnDirectionChanged(int direction) override;
    void OnStateChanged() override;

    // Loads a look file: its float "speed" (the speed stays without one) and its walk and rest
    // sets; the walker then rests facing the viewer.
    void SetSkin(const std::string& path);
    // Appends a patrol record of the point (a point of the level; another is refused).
    void AddPoint(SGamePoint* point, float wait, int order);
    // Walks on to the next patrol point: the first time the records are sorted and the walker
    // stands on the first one; with fewer than two records nothing happens.
    void Run();
    // The patrol is emptied (the walker stops at its next arrival) and the walker fades away.
    void Deactivate();

    // Added to the y position to give the walker's draw layer.
    virtual int GetLayerOffset() const { return m_LayerOffset; }
    virtual void SetLayerOffset(int offset) { m_LayerOffset = offset; }
    const CPatrol& GetPatrol() const { return m_Patrol; }
    bool IsActive() const { return m_Patrol.IsActive(); }

private:
    int m_LayerOffset = DEFAULT_LAYER_OFFSET;
    CPatrol m_Patrol;
};
