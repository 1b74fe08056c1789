#pragma once

#include "helpers/BaseAction.h"
#include "ui/BaseWidget.h"

#include <deque>
#include <vector>

namespace TVZ::tarvel::helpers
{
// What a queue does when its running list is empty.
enum ERepeatType
{
    RepeatType_None = 0,
    RepeatType_Count = 1,
    RepeatType_Unlimited = 2,
    RepeatType_UnlimitedReversed = 3,
    RepeatType_CountReversed = 4
};

// A widget that runs a list of actions every frame, one after another or several at once as
// their time slots say, and repeats the list by its repeat type. It owns its actions.
class CActionQueue : public ui::CBaseWidget
{
public:
    CActionQueue() = default;
    ~CActionQueue() override;

    void Init() override;
    ui::ReturnCodes Update(float dt) override;

    // Appends the action to the run and to the kept list; the queue takes ownership.
    void AddAction(CBaseAction* action);
    // AddAction for each action in order.
    void AddActions(const std::vector<CBaseAction*>& actions);
    // Finishes every pending action at once and empties the run.
    void Stop();
    // Finishes and drops the front action; null when the queue is then (or was) empty.
    CActionQueue* SkipAction();
    // Stops the update walk over the queue's own children (the actions keep running).
    void Pause();
    void SetRepeatType(int type, int count);

    // Refills by the repeat type, or finishes the queue; true when it finished.
    bool OnQueueEmpty();

    int GetRepeatType() const { return m_RepeatType; }
    int GetRepeatCount() const { return m_RepeatCount; }
    const std::deque<CBaseAction*>& GetRunningActions() const { return m_Running; }
    const std::deque<CBaseAction*>& GetActions() const { return m_Kept; }

private:
    CBaseAction* Front() const;
    void PopFront();
    // One pass over the running list; true when a second pass is due in this frame.
    bool RunPass(float dt);
    bool IsAt(size_t index, const CBaseAction* action) const;
    void Refill(bool reversed);
    void FinishQueue();

    std::deque<CBaseAction*> m_Running;
    std::deque<CBaseAction*> m_Kept;
    int m_RepeatType = RepeatType_None;
    int m_RepeatCount = 0;
};
} // namespace TVZ::tarvel::helpers
