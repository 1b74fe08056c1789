#pragma once

#include "persons/Performer.h"

#include <memory>
#include <string>

struct SGameAction;
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}
namespace TVZ::tarvel::ui
{
class CImageWidget;
}

// One of the level's workers: it lives hidden in the house point, walks to the object of a
// worker order, works there while the object's work timer runs, and then carries the goods home
// (where the object's resources reach the level) or idles outside for a while and walks home.
class CWorker : public CPerformer
{
public:
    // Task codes: 0 out of play, 1 at home, 2-10 walking to an order (the dispatch's codes),
    // 11-13 working, 14 walking home, 15 idling outside.
    enum ETask
    {
        TASK_NONE = 0,
        TASK_AT_HOME = 1,
        TASK_TAKE = 2,
        TASK_CLEAR = 3,
        TASK_REPAIR = 4,
        TASK_TEAR = 5,
        TASK_HARVEST = 6,
        TASK_CUSTOM = 7,
        TASK_PAINT = 8,
        TASK_REMOVE_ACID = 9,
        TASK_REMOVE_TOWER = 10,
        TASK_WORK = 11,
        TASK_WORK_HANDS = 12,
        TASK_WORK_REPAIR = 13,
        TASK_GO_HOME = 14,
        TASK_IDLE_OUTSIDE = 15
    };
    // Tag bases of the look's animation sets (eight widgets each, one per direction).
    enum ESet
    {
        SET_WALK = 1000, // also the fast-segment set
        SET_CARRY = 1100,
        SET_CLEAR = 1200,
        SET_IDLE = 1300, // one widget
        SET_TEAR = 1400,
        SET_REPAIR = 1500,
        SET_HARVEST = 1600,
        SET_LADDER = 1700,
        SET_CUSTOM = 1900,
        SET_PAINT = 2000,
        SET_REMOVE_ACID = 2100,
        SET_REMOVE_TOWER = 2200
    };
    // The look's emitters, by tag.
    static constexpr int TAG_SPEED_EMITTER = 999;
    static constexpr int TAG_WORK_EMITTER = 998;
    static constexpr const char* DEFAULT_LOOK = "xml/screens/game/worker.xml";
    static constexpr float WALK_SPEED = 230.0f;
    static constexpr float LADDER_SPEED = 50.0f;
    static constexpr float FAST_SPEED = 280.0f;
    // The rest outside when "worker_idle_time" is absent.
    static constexpr float DEFAULT_IDLE_TIME = 3.0f;
    // What a worker carries home shows on the tray over its head: the picture of the first of
    // the goods, standing on the tray of the carrying figure.
    static constexpr const char* LOAD_FOLDER = "images/hud/tools/";
    static constexpr float LOAD_X = 0.0f;
    static constexpr float LOAD_Y = -76.0f;
    // The work ends that the worker hands to the objects (OnWorkEnded); END_TAKEN: the goods of
    // a pile are picked up.
    enum EWorkEnd
    {
        END_CARRY_OR_IDLE = 1,
        END_CLEARED = 2,
        END_REPAIRED = 3,
        END_TORN = 4,
        END_HARVESTED = 5,
        END_TAKEN = 6
    };

    CWorker() = default;
    // The emitters, which stand in the person's parent, go with the worker.
    ~CWorker() override;

    // A worker person (type 4) in the default look, speed 230, free and at home.
    void Init() override;
    // Hidden, opaque, no order, standing, free, at home; the emitters empty, stopped and
    // detached; not paused, off ladders and fast segments.
    void Reset() override;
    // The emitters move to the worker's new parent.
    void OnAddedToParent() override;
    void OnMove(const TVZ::Vector& position) override;
    void OnDirectionChanged(int direction) override;
    void OnStateChanged() override;
    void OnPointTypeChanged(int type) override;
    // Walking, then the animation's speed, the arrival inside the object's box and the idle
    // countdown outside.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Loads a look file (the worker's widget layout with its animation sets, idle widget and
    // emitters, and the shadow); the same look again does nothing.
    void SetSkin(const std::string& path);

    // Stores the order being carried out (none: no order). With placeEmitter the work emitter
    // goes to the object; without it the object's gives and configuration key are noted, to be
    // delivered when the goods reach the house.
    void SetAction(const std::shared_ptr<SGameAction>& action, bool placeEmitter);
    // A guard saw the worker: the order is dropped and refunded, and the worker walks home, free.
    void CancelAction();
    // On 21 of 41 draws, a voice: "person_zombie_1" to "_5" in the default look,
    // "person_prince_1" or "_2" in any other.
    void PlayClickVoice();

    const std::string& GetRecordedKey() const { return m_RecordedKey; }
    const Items& GetRecordedGives() const { return m_RecordedGives; }
    float GetIdleTime() const { return m_IdleTime; }
    float GetIdleCountdown() const { return GetRestCountdown(); }
    bool IsOnLadder() const { return m_OnLadder; }
    bool IsOnFastSegment() const { return m_OnFastSegment; }
    TVZ::tarvel::particles::CEmmiterWidget* GetSpeedEmitter() const { return m_SpeedEmitter.Get(); }
    TVZ::tarvel::particles::CEmmiterWidget* GetWorkEmitter() const { return m_WorkEmitter.Get(); }

    // A worker takes part in the level while its task code is not 0; the first one always does.
    bool IsActive() const { return m_Task != TASK_NONE; }
    // Out of play (code 0), or back in play at home (code 1) when it was out.
    void SetActive(bool active);

    // The object's work ended (the callbacks the worker hands to StartWork, EWorkEnd); a work
    // that ends after the worker gave up its order (a guard's cancel, the level's finish)
    // changes nothing.
    void OnWorkEnded(int end);
    // The picture of the goods on the tray while the worker carries them home (null without
    // a look); hidden otherwise.
    TVZ::tarvel::ui::CImageWidget* GetLoad() const { return m_Load.Get(); }

private:
    void PrepareLook();
    void RegisterFrameCallbacks();
    void OnArrived();
    void StartWorking(int task, int set, bool faceObject, int end);
    void CarryHome(bool withSound);
    void IdleOutside();
    void DeliverGoods();
    void LeaveSpecialSegment();
    void ReleaseEmitters();
    // The current order's object receives its hit.
    void Hit();
    void OnAnimationShown(TVZ::tarvel::ui::CBaseWidget& animation) override;
    // The tray's picture: the goods carried home when the carrying figure shows them.
    void UpdateLoad();
    bool IsCarryAnimation(const TVZ::tarvel::ui::CBaseWidget* animation) const;

    CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget> m_SpeedEmitter;
    CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget> m_WorkEmitter;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_Load;
    TVZ::Vector m_SpeedEmitterOffset;
    Items m_RecordedGives;
    std::string m_RecordedKey;
    float m_IdleTime = DEFAULT_IDLE_TIME;
    bool m_OnLadder = false;
    bool m_OnFastSegment = false;
    int m_LadderIndex = 0;
    int m_FastIndex = 0;
};
