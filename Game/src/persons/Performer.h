#pragma once

#include "persons/AnimatedPerson.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SGameAction;
class CBasePathObject;

// A person that carries out the player's orders (a worker, the hero, the companion, the master):
// its free flag, its task code and the order it works on, beside the look of every animated person.
class CPerformer : public CAnimatedPerson
{
public:
    using Items = std::vector<std::pair<std::string, int>>;

    CPerformer() = default;

    // Whether it may be given an order.
    virtual bool IsFree() const { return m_Free; }
    virtual void SetFree(bool free) { m_Free = free; }
    int GetTask() const { return m_Task; }
    void SetTask(int task) { m_Task = task; }
    // The order being carried out (kept after the order left the queue); none when idle.
    const std::shared_ptr<SGameAction>& GetAction() const { return m_Action; }
    void SetAction(const std::shared_ptr<SGameAction>& action) { m_Action = action; }
    // The object of the current order, or null (no order, or the object is gone).
    CBasePathObject* GetActionObject() const;

    // The companion and the master: whether they stand in their idle pose at home (true) or
    // hide there (false).
    bool IsAlwaysVisible() const { return m_AlwaysVisible; }
    void SetAlwaysVisible(bool visible) { m_AlwaysVisible = visible; }

    // The direction index of a movement from the person towards the object.
    int GetFacing(const CBasePathObject& object) const;
    using CAnimatedPerson::GetFacing;
    // Whether the person stands inside the object's box: |dx| below half its width and |dy|
    // below half its height.
    bool IsInBoxOf(const CBasePathObject& object) const;
    // What an object gives when it is delivered (its override, else its record's gives).
    static Items GetGives(const CBasePathObject& object);
    static bool HasGives(const CBasePathObject& object) { return !GetGives(object).empty(); }

protected:
    // Walks home; without a home nothing happens.
    void GoHome();

    bool m_Free = true;
    int m_Task = 0;
    std::shared_ptr<SGameAction> m_Action;

private:
    bool m_AlwaysVisible = false;
};
