#pragma once

#include "persons/Performer.h"

#include <memory>
#include <string>

struct SGameAction;
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// The hero: he carries out the hero orders, carries goods home or rests at the work place and
// then walks home; he climbs ladders, turns into a bat on bat segments, and walking on from the
// finish point ends the level.
class CZarvokh : public CPerformer
{
public:
    // Action codes: 2-6 walking to an order and working there, 7 walking home, 8 resting.
    enum ETask
    {
        TASK_CUSTOM = 2,
        TASK_CUSTOM_WITH_IDLE = 3,
        TASK_SUPER = 4,
        TASK_HOOVER = 5,
        TASK_RESEARCH = 6,
        TASK_GO_HOME = 7,
        TASK_REST = 8
    };
    // Tag bases of the look's animation sets (eight widgets each) and its single widgets.
    enum ESet
    {
        SET_WALK = 1000,
        SET_CARRY = 1100,
        SET_CUSTOM = 1200,
        SET_IDLE = 1300,
        SET_BAT = 1400,
        SET_LADDER = 1500, // 1500, 1501, 1502; the first and the last are used
        SET_SUPER = 1600,
        SET_HOOVER = 1700,
        SET_RESEARCH = 1800
    };
    enum EForm
    {
        FORM_WALKING = 0,
        FORM_BAT = 1
    };
    static constexpr int TAG_EMITTER = 998;
    static constexpr const char* DEFAULT_LOOK = "xml/screens/game/zarvokh.xml";
    static constexpr float WALK_SPEED = 230.0f;
    static constexpr float LADDER_SPEED = 50.0f;
    static constexpr float BAT_SPEED = 270.0f;
    // The rest at a work place when "zarvokh_idle_time" is absent.
    static constexpr float DEFAULT_IDLE_TIME = 3.0f;

    CZarvokh() = default;
    // The emitter, which stands in the hero's parent, goes with him.
    ~CZarvokh() override;

    // A hero person (type 1) in the default look, resting, free, speed 230.
    void Init() override;
    // No order, standing, resting, free; the emitter detached; walking form, off ladders.
    void Reset() override;
    void OnAddedToParent() override;
    void OnMove(const TVZ::Vector& position) override;
    void OnDirectionChanged(int direction) override;
    void OnStateChanged() override;
    void OnPointTypeChanged(int type) override;
    // Walking, then the arrival inside the object's box and the rest countdown.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Loads the hero's look file (his widget layout, the animation sets, the idle widget, the
    // emitter and the shadow); the same look again does nothing.
    void ChangeSkin(const std::string& path);
    // Turns into a bat: the emitter puffs, and 0.2 s later the bat form shows.
    void ConvertToBat();
    // "person_zarvokh_1" to "_5".
    void PlayVoice();
    // A guard saw him: the order is dropped and refunded, and he walks home, free.
    void CancelAction();

    // The order he works on (none: no order).
    virtual const std::shared_ptr<SGameAction>& GetCurrentAction() const { return GetAction(); }
    virtual void SetCurrentAction(const std::shared_ptr<SGameAction>& action) { SetAction(action); }
    // His form: 0 walking, 1 bat.
    virtual int GetForm() const { return m_Form; }
    virtual void SetForm(int form) { m_Form = form; }

    bool IsOnLadder() const { return m_OnLadder; }
    bool IsInBatFlight() const { return m_BatFlight; }
    float GetIdleTime() const { return m_IdleTime; }
    float GetIdleCountdown() const { return GetRestCountdown(); }
    TVZ::tarvel::particles::CEmmiterWidget* GetEmitter() const { return m_Emitter.Get(); }

    // The object's work ended (the callback he hands to StartWork).
    void OnWorkEnded();

protected:
    // Step scripts see the hero with his own methods.
    void RunStepScript(const std::string& text) override;

private:
    void OnArrived();
    void StartWorking(int set, bool restart);
    void Rest(float countdown);
    void LeaveSpecialSegment();
    void ShowBat(int direction);

    float m_IdleTime = DEFAULT_IDLE_TIME;
    bool m_OnLadder = false;
    int m_LadderIndex = 0;
    int m_Form = FORM_WALKING;
    CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget> m_Emitter;
    TVZ::Vector m_EmitterOffset;
    bool m_BatFlight = false;
    int m_FlightDirection = 0;
};
