#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBasePathObject;
struct SGameAction;
struct SGamePoint;

// The queue of the player's orders, in the order they were given.
class CGameActionManager
{
public:
    using Shortfall = std::vector<std::pair<std::string, int>>;

    // The one order queue; the first call creates it and runs its Init.
    static CGameActionManager& GetInstance();

    virtual ~CGameActionManager() = default;
    virtual void Init() {}
    virtual void Update(float dt) { (void)dt; }

    // Empties the queue (a new level starts).
    void Clear() { m_Actions.clear(); }

    // The player's order on an object. A second order on an object whose order still waits
    // cancels that order (its paid needs are given back) and answers false. Otherwise the order
    // is refused (false) when a guard stands on the road (kinds other than 14, 16 and 17), no
    // clean road leads from the performer's start point to the object, the performer is missing
    // or, in the normal game mode, busy, or the needs are not covered (the shortfall lists
    // them); an accepted order has paid its needs and joins the queue.
    bool AddAction(CBasePathObject* object, int kind, int performer);
    // Cancels the object's waiting order: it leaves the queue and the object gives back what the
    // order paid. True when the object had an order in the queue (a started one is left alone).
    bool CancelQueuedAction(CBasePathObject* object);
    // True while an order for the object is in the queue.
    bool HasAction(const CBasePathObject* object) const;
    // Appends an order record (and notes it as the object's queued order).
    void QueueAction(const std::shared_ptr<SGameAction>& action);
    // A performer took the order (or gave it up): the record leaves the queue; an unknown one does nothing.
    void RemoveAction(const SGameAction* action);
    const std::deque<std::shared_ptr<SGameAction>>& GetActions() const { return m_Actions; }

    // The point a performer of the type starts from: the house point; for the hero his home,
    // for the companion and the master their building's point when there is one.
    static SGamePoint* GetStartPoint(int performer);
    // Whether an order on the object from the start point has a clean route: the field's search
    // found a route and no blocker, or the object stands on the start point itself. The route
    // goes into route.
    static bool CheckRoute(CBasePathObject* object, SGamePoint* start, std::vector<int>& route);

    // The needs missing at the last failed needs check.
    Shortfall& GetShortfall() { return m_Shortfall; }

protected:
    CGameActionManager() = default;

    // Whether the performer of an order can take it now.
    static bool HasPerformer(int performer);
    // Whether a performer of the field carries the order out.
    static bool IsCarriedOut(const SGameAction* action);

private:
    std::deque<std::shared_ptr<SGameAction>> m_Actions;
    Shortfall m_Shortfall;
};
