#pragma once

#include "helpers/Easing.h"

namespace TVZ::tarvel::helpers
{
class CActionQueue;

// A timed change run by an action queue. The time slot says when the next action may start:
// a negative value at construction means "after the duration", 0 "in the same frame",
// a positive value "after that many seconds".
class CBaseAction
{
public:
    CBaseAction() = default;
    virtual ~CBaseAction() = default;
    CBaseAction(const CBaseAction&) = delete;
    CBaseAction& operator=(const CBaseAction&) = delete;

    // The plain action made for scripts: it ends at once and changes nothing.
    static CBaseAction* Create();

    // Called when the queue first reaches the action.
    virtual void Start();
    // Puts the changed property into its end state at once.
    virtual void Finish();
    // Back to "not started" for a repeat.
    virtual void Reset();
    // True once the change is complete.
    virtual bool IsEnded();
    // Advances the change by dt seconds.
    virtual void Update(float dt);

    // One step by the queue: the slot timer runs, then the action's Update.
    void Step(float dt);

    // Selects the easing function for the stored id; ids that select nothing keep the current one.
    void SetEasing();

    float GetDuration() const { return m_Duration; }
    float GetElapsed() const { return m_Elapsed; }
    float GetTimeSlot() const { return m_TimeSlot; }
    float GetSlotTimer() const { return m_SlotTimer; }
    int GetEasingId() const { return m_EasingId; }
    EasingFunction GetEasingFunction() const { return m_Easing; }
    bool IsStarted() const { return m_Started; }
    bool IsSlotPassed() const { return m_SlotPassed; }

    // The queue that owns the action (null until it is added to one).
    CActionQueue* GetQueue() const { return m_Queue; }
    void SetQueue(CActionQueue* queue) { m_Queue = queue; }

protected:
    // Stores the duration and resolves the time slot (negative: the duration).
    void SetTiming(float duration, float timeSlot);
    // Stores the easing id and selects its function.
    void SetEasingId(int id);
    // The eased value at the elapsed time; a tween without a function eases linearly.
    float Ease(float start, float change) const;
    // A tween's step: false for duration 0, otherwise elapsed grows by dt up to the duration.
    bool Advance(float dt);
    // A tween's end: the elapsed time reached the duration.
    bool IsTweenEnded() const { return m_Elapsed >= m_Duration; }

    float m_SlotTimer = 0.0f;
    float m_TimeSlot = 0.0f;
    float m_TimeSlotGiven = 0.0f;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    int m_EasingId = 0;
    EasingFunction m_Easing = nullptr;
    bool m_SlotPassed = false;
    bool m_Started = false;

private:
    CActionQueue* m_Queue = nullptr;
};
} // namespace TVZ::tarvel::helpers
