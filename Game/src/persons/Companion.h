#pragma once

#include "persons/Performer.h"

#include <string>

class CBasePathObject;

// The companion: he carries out the companion orders. He goes after a guard or a mummy that
// walks the road and fights it, takes a guard tower, repairs, and attacks; then he walks home,
// where he hides in his building or stands in his idle pose.
class CCompanion : public CPerformer
{
public:
    // Task codes (12 is not used).
    enum ETask
    {
        TASK_NONE = 0,
        TASK_AT_HOME = 1,
        TASK_GO_HOME = 2,
        TASK_GO_GUARD = 3,     // order kind 14 (code = kind - 11)
        TASK_GO_MUMMY = 4,     // order kind 15
        TASK_GO_TOWER = 5,     // order kind 16
        TASK_GO_REPAIR = 6,    // order kind 17
        TASK_GO_ATTACK = 7,    // order kind 18
        TASK_GO_DANGEROUS = 8, // order kind 19
        TASK_WORK = 9,
        TASK_FIGHT_GUARD = 10,
        TASK_FIGHT_MUMMY = 11,
        TASK_AT_TOWER = 13
    };
    // Tag bases of the look's sets.
    enum ESet
    {
        SET_WALK = 1000,
        SET_FIGHT = 1100,
        SET_REPAIR = 1200,
        SET_IDLE = 1300, // one widget
        SET_STRIKE = 1400
    };
    static constexpr const char* DEFAULT_LOOK = "xml/screens/game/companion.xml";
    static constexpr const char* REPAIR_SOUND = "game_master_repair";
    static constexpr const char* TOWER_SOUND = "game_companion_tower";
    // The frames of a fight at which the tower's taking sounds.
    static constexpr int TOWER_FRAMES[] = {169, 178};
    static constexpr float WALK_SPEED = 150.0f;

    CCompanion() = default;

    // A companion person (type 2) in his look, speed 150, free, no order, hiding at home.
    void Init() override;
    // No order, standing, free, hiding at home, no contact.
    void Reset() override;
    void OnMove(const TVZ::Vector& position) override;
    void OnDirectionChanged(int direction) override;
    void OnStateChanged() override;
    // On the way to a guard: the route is searched again at every point, as the guard walks on.
    void OnPointReached() override;
    // Walking, then the contact with a moving target or the tower.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Loads a look file (walk, fight, repair and strike sets, idle widget, shadow); the same look
    // again does nothing.
    void LoadSkin(const std::string& path);
    // "person_companion_1" or "_2".
    void PlayVoice();
    // The order is dropped (and what it paid given back) and he walks home, free; without an
    // order nothing happens.
    void CancelAction();

    // He reached a moving target's box.
    bool HasContact() const { return m_Contact; }

    // The work on the target ended (the callbacks he hands to StartWork).
    void OnWorkEnded();
    void OnRepairEnded();
    void OnFightEnded();

private:
    void OnArrived();
    // Goes after a target that moves: along a route of 3 points or more, else straight at it.
    void Pursue(const CBasePathObject& target);
    // The fight with the guard or the mummy starts.
    void StartFight(CBasePathObject& target);
    // The work on the target starts with a set facing it.
    void StartWork(CBasePathObject& target, int task, int set, void (CCompanion::*ended)());
    void RegisterFrameCallbacks();

    bool m_Contact = false;
};
