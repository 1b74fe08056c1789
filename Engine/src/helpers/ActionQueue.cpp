/*
 * Runs a list of actions frame by frame. m_Kept holds the added actions until the destructor
 * deletes them, while m_Running holds those left in the current run, so removal from m_Running
 * frees nothing. Update makes passes with RunPass and, once m_Running is empty, lets OnQueueEmpty
 * refill it from m_Kept or switch the widget off. Start and Finish may run callbacks that change
 * m_Running, so positions are checked again after them.
 */
#include "helpers/ActionQueue.h"

#include "core/Console.h"

#include <algorithm>

namespace TVZ::tarvel::helpers
{
namespace
{
// Instant actions that keep adding instant actions must not hold a frame forever.
constexpr size_t kMaxPassesPerUpdate = 4096;
} // namespace

CActionQueue::~CActionQueue()
{
    // Deleting an action runs none of its callbacks.
    for (CBaseAction* action : m_Kept)
        delete action;
    m_Kept.clear();
    m_Running.clear();
}

void CActionQueue::Init()
{
    m_RepeatType = RepeatType_None;
    m_RepeatCount = 0;
}

void CActionQueue::AddAction(CBaseAction* action)
{
    if (!action)
    {
        PrintError("Action is nullptr!");
        return;
    }
    // An action in two queues would be deleted twice. The pointer stays set after the action has
    // run, so it cannot be added again either.
    if (action->GetQueue())
    {
        PrintError("Action is already in a queue!");
        return;
    }
    action->SetQueue(this);
    m_Running.push_back(action);
    m_Kept.push_back(action);
}

void CActionQueue::AddActions(const std::vector<CBaseAction*>& actions)
{
    for (CBaseAction* action : actions)
        AddAction(action);
}

void CActionQueue::Stop()
{
    // Bounded, for callbacks that add an action each time they are finished.
    size_t budget = m_Running.size() + kMaxPassesPerUpdate;
    // The repeat type is left alone: the next Update finds the run empty and repeats or finishes
    // as usual.
    while (!m_Running.empty() && budget-- > 0)
    {
        CBaseAction* action = Front();
        action->Finish();
        // A callback may have changed the list while it ran.
        if (!m_Running.empty() && Front() == action)
            PopFront();
    }
}

CActionQueue* CActionQueue::SkipAction()
{
    if (m_Running.empty())
        return nullptr;
    CBaseAction* action = Front();
    action->Finish();
    if (!m_Running.empty() && Front() == action)
        PopFront();
    if (m_Running.empty())
    {
        // Skipping the last action finishes the queue directly, whatever the repeat type.
        FinishQueue();
        return nullptr;
    }
    return this;
}

void CActionQueue::Pause()
{
    SetUpdatable(false);
}

void CActionQueue::SetRepeatType(int type, int count)
{
    m_RepeatType = type;
    m_RepeatCount = count;
}

ui::ReturnCodes CActionQueue::Update(float dt)
{
    for (size_t pass = 0; pass < kMaxPassesPerUpdate; ++pass)
    {
        const ui::ReturnCodes result = CBaseWidget::Update(dt);
        if (result > 1)
            return result;
        if (m_Running.empty())
        {
            // A refilled run does not start here; its first action starts in the next Update.
            OnQueueEmpty();
            return ui::RC_CONTINUE;
        }
        if (!RunPass(dt))
            break;
    }
    return ui::RC_CONTINUE;
}

// Walks from the front, stepping each action and moving on only past those whose slot is 0 or has
// passed. With duration 2, slot 0.5 and dt 0.25, the front action passes its slot in its second
// step; the third frame steps it again and also starts the next action.
bool CActionQueue::RunPass(float dt)
{
    size_t index = 0;
    CBaseAction* action = m_Running.front();
    if (!action->IsStarted())
    {
        action->Start();
        // Start may have run a callback that stopped or skipped the queue, which leaves this
        // position stale.
        if (!IsAt(index, action))
            return false;
    }
    for (;;)
    {
        // The walk stops at the first action still inside its time slot.
        if (!action->IsSlotPassed() && action->GetTimeSlot() != 0.0f)
        {
            action->Step(dt);
            return false;
        }
        if (action->IsEnded())
        {
            if (!IsAt(index, action))
                return false;
            const bool parallel = action->GetTimeSlot() == 0.0f;
            m_Running.erase(m_Running.begin() + static_cast<std::ptrdiff_t>(index));
            // After an action with slot 0 the next one is due in the same frame, so another pass
            // is asked for; after any other the next waits for the next frame.
            return parallel && !m_Running.empty();
        }
        action->Step(dt);
        if (!IsAt(index, action) || index + 1 >= m_Running.size())
            return false;
        ++index;
        action = m_Running[index];
        if (!action->IsStarted())
        {
            action->Start();
            if (!IsAt(index, action))
                return false;
        }
    }
}

bool CActionQueue::IsAt(size_t index, const CBaseAction* action) const
{
    return index < m_Running.size() && m_Running[index] == action;
}

bool CActionQueue::OnQueueEmpty()
{
    switch (m_RepeatType)
    {
    case RepeatType_Unlimited:
        Refill(false);
        return false;
    case RepeatType_UnlimitedReversed:
        Refill(true);
        return false;
    case RepeatType_Count:
    case RepeatType_CountReversed:
        // A count of 0 or less ends the repeats (a negative count would count down forever).
        if (m_RepeatCount <= 0)
            break;
        // The count is of repeats, not runs: a count of 2 plays the list three times.
        --m_RepeatCount;
        Refill(m_RepeatType == RepeatType_CountReversed);
        return false;
    default:
        break;
    }
    FinishQueue();
    return true;
}

CBaseAction* CActionQueue::Front() const
{
    return m_Running.front();
}

void CActionQueue::PopFront()
{
    m_Running.pop_front();
}

void CActionQueue::Refill(bool reversed)
{
    // m_Kept keeps its order, so a reversed type plays backwards in each repeat and does not
    // alternate.
    m_Running = m_Kept;
    if (reversed)
        std::reverse(m_Running.begin(), m_Running.end());
    // Without Reset the actions would still count as started and Start would not run again.
    for (CBaseAction* action : m_Running)
        action->Reset();
}

void CActionQueue::FinishQueue()
{
    SetDisabled(true);
    SetUpdatable(false);
}
} // namespace TVZ::tarvel::helpers
