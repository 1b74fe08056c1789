#pragma once

#include "persons/AnimatedPerson.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SGameAction;
class CBasePathObject;
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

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
    // The current order is given up: it leaves the queue, what it paid comes back, and the person
    // walks home with the task code given, free. Without an order nothing happens.
    void GiveUpOrder(int homeTask);
    // On arriving with a walking task code from first to last: an order whose object went meanwhile
    // is given up (as GiveUpOrder); true when it was.
    bool GiveUpIfObjectWent(int firstTask, int lastTask, int homeTask);
    // Starts the object's work; the callback runs when it ends, unless the person is gone.
    void StartWorkOn(CBasePathObject& object, std::function<void()> onEnd);
    // The rest after a work ends: it counts down, and once it is over (true, this frame only) the
    // person may walk home, unless the level is complete.
    void StartRest(float seconds) { m_RestCountdown = seconds; }
    bool RestIsOver(float dt);
    float GetRestCountdown() const { return m_RestCountdown; }
    // An emitter of the look: its position in the look becomes the offset (its own position is
    // then 0), it stops and it is kept when children go.
    static TVZ::tarvel::particles::CEmmiterWidget* TakeEmitter(CBaseWidget& look, int tag, TVZ::Vector& offset);
    // An emitter that goes with the person: it is not kept any more and leaves.
    static void ReleaseEmitter(CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget>& emitter);
    // The emitter's emission point for a place in its parent: the place divided by its scale.
    static void EmitAt(TVZ::tarvel::particles::CEmmiterWidget& emitter, const TVZ::Vector& place);

    bool m_Free = true;
    int m_Task = 0;
    std::shared_ptr<SGameAction> m_Action;
    float m_RestCountdown = 0.0f;

private:
    bool m_AlwaysVisible = false;
};
