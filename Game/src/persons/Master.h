#pragma once

#include "persons/Performer.h"

#include <string>

// The master: he lives in his building, walks to the object of a master order (a foot trap,
// the funicular), repairs it while its work timer runs, waits beside it a moment and walks home.
class CMaster : public CPerformer
{
public:
    // Task codes (home counted the other way round from the companion's).
    enum ETask
    {
        TASK_NONE = 0,
        TASK_GO_HOME = 1,
        TASK_AT_HOME = 2,
        TASK_GO_REPAIR = 3,
        TASK_REPAIR = 4,
        TASK_WAIT = 5
    };
    // Tag bases of the look's sets.
    enum ESet
    {
        SET_WALK = 1000,
        SET_REPAIR = 1100,
        SET_IDLE = 1200 // one widget
    };
    static constexpr const char* DEFAULT_LOOK = "xml/screens/game/master.xml";
    static constexpr const char* REPAIR_SOUND = "game_master_repair";
    static constexpr float WALK_SPEED = 150.0f;
    // How long he stays beside a repaired object.
    static constexpr float REPAIR_WAIT = 2.5f;

    CMaster() = default;

    // A master person (type 5) in his look, speed 150, free, no order, hiding at home.
    void Init() override;
    // No order, standing, free, hiding at home.
    void Reset() override;
    void OnMove(const TVZ::Vector& position) override;
    void OnDirectionChanged(int direction) override;
    void OnStateChanged() override;
    // Walking, then the arrival at the edge of the object and the wait after a repair.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Loads a look file (walk and repair sets, idle widget, shadow); the same look again does nothing.
    void LoadSkin(const std::string& path);
    // The object's repair is complete: he stands beside it, free, for the repair wait.
    void OnRepairEnded();

    float GetRepairWait() const { return m_RepairWait; }
    float GetWaitTimer() const { return m_WaitTimer; }

private:
    void OnArrived();

    float m_RepairWait = REPAIR_WAIT;
    float m_WaitTimer = 0.0f;
};
