#pragma once

#include "level/WidgetRef.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBasePathObject;
class CPerson;
class CPerformer;
struct SGameAction;
struct SGamePoint;
namespace TVZ::tarvel::ui
{
class CBaseWidget;
class CImageWidget;
} // namespace TVZ::tarvel::ui

// Why an order was refused; each shows its text in the information panel.
enum EActionError
{
    E_ERROR_PATH_BLOCKED = 0,
    E_ERROR_NOT_ENOUGH_RESOURCES = 1,
    E_ERROR_NO_FREE_WORKER = 2,
    E_ERROR_NO_FREE_HERO = 3,
    E_ERROR_NO_FREE_COMPANION = 4,
    E_ERROR_NO_ACTIVE_COMPANION = 5,
    E_ERROR_GUARD_ON_ROAD = 6,
    E_ERROR_NO_FREE_MASTER = 7,
    E_ERROR_NO_ACTIVE_MASTER = 8
};

// The queue of the player's orders, in the order they were given. An order is checked, paid and
// queued with an arrow over its object; each frame the dispatch hands the oldest waiting order of
// each kind of performer to a free performer, who reports it done with RemoveAction. The queue
// also owns the widgets that show orders and refusals: 50 arrows and 300 route dots.
class CGameActionManager
{
public:
    using Shortfall = std::vector<std::pair<std::string, int>>;

    static constexpr int ARROWS = 50;
    static constexpr int DOTS = 300;
    static constexpr const char* ARROW_PICTURE = "images/hud/arrow_apply.png";
    static constexpr const char* DOT_PICTURE = "images/hud/wrong_point.png";

    // The one order queue; the first call creates it and runs its Init.
    static CGameActionManager& GetInstance();
    // The current game scene's order queue (the one queue when the scene names none).
    static CGameActionManager& GetSceneQueue();

    virtual ~CGameActionManager() = default;
    // Fills the arrow and dot pools.
    virtual void Init();
    // Tidies the orders whose object or performer went, then hands out waiting orders.
    virtual void Update(float dt);

    // A new level: the queue is emptied, and every arrow and dot leaves the former level's
    // widgets, takes its own colour again and is free.
    void Clear();

    // The player's order on an object. A second order on an object whose order still waits
    // cancels that order (its paid needs are given back) and answers false. Otherwise the order
    // is refused (false, with its text and the refusal sound) when a guard stands on the road
    // (kinds other than 14, 16 and 17), no clean road leads from the performer's start point to
    // the object, the performer is missing or, in the normal game mode, busy, or the needs are not
    // covered (the shortfall lists them); an accepted order has paid its needs and joins the queue
    // with an arrow over its object.
    bool AddAction(CBasePathObject* object, int kind, int performer);
    // Cancels the object's waiting order: its arrow fades, it leaves the queue and the object
    // gives back what the order paid. True when the object had an order in the queue (one being
    // carried out is left alone).
    bool CancelQueuedAction(CBasePathObject* object);
    // True while an order for the object is in the queue.
    bool HasAction(const CBasePathObject* object) const;
    // Appends an order record (and notes it as the object's queued order).
    void QueueAction(const std::shared_ptr<SGameAction>& action);
    // A performer took the order up (or gave it up): the record leaves the queue and its arrow
    // fades; an unknown one does nothing. Nothing is refunded.
    void RemoveAction(const SGameAction* action);
    const std::deque<std::shared_ptr<SGameAction>>& GetActions() const { return m_Actions; }

    // The first free arrow, which becomes used; when all are used, the first one (shared) with an
    // error line.
    TVZ::tarvel::ui::CImageWidget* TakeArrow();
    // The arrow is free again and leaves its parent.
    void ReleaseArrow(TVZ::tarvel::ui::CBaseWidget* arrow);
    // Shows a refusal's text in the information panel (the blocked route for 0, the missing
    // needs for 1) and plays "game_path_blocked".
    void ShowError(int error);
    // The information panel's lines for needs that are missing.
    void ShowMissingResources(const Shortfall& list);
    // Draws the barred route of the last route search as dots, green up to the blocking object
    // and red from it on, and flashes the blocking object.
    void ShowBlockedRoute();

    // --- dispatch ---

    // Each hands the first waiting order of its performer type to a performer.
    void DispatchWorkerActions();
    void DispatchZarvokhActions();
    void DispatchCompanionActions();
    void DispatchMasterActions();
    // The route from the person's current point to the object's point; a person standing
    // inside a segment whose two points open the route walks straight to the second.
    static std::vector<int> BuildRoute(const CPerson& person, const CBasePathObject& object);
    // The worker's task code for a worker order kind (0 to 8), or -1.
    static int GetWorkerTask(int kind);

    // The point a performer of the type starts from: the house point; for the hero his home,
    // for the companion and the master their building's point when there is one.
    static SGamePoint* GetStartPoint(int performer);
    // Whether an order on the object from the start point has a clean route: the field's search
    // found a route and no blocker, or the object stands on the start point itself. The route
    // goes into route.
    static bool CheckRoute(CBasePathObject* object, SGamePoint* start, std::vector<int>& route);
    // Hands items (resources or "inventory:" items) straight to the level's counters and
    // inventory: what an order paid for an object that is gone.
    static void GiveToLevel(const Shortfall& items);

    // The needs missing at the last failed needs check.
    Shortfall& GetShortfall() { return m_Shortfall; }
    // The pools, for the views that show them.
    TVZ::tarvel::ui::CImageWidget* GetArrow(int index) const;
    TVZ::tarvel::ui::CImageWidget* GetDot(int index) const;
    bool IsArrowFree(int index) const;
    bool IsDotFree(int index) const;

protected:
    CGameActionManager() = default;

    // The refusal of the performer of an order (-1 when it can take the order now).
    static int CheckPerformer(int performer);
    // Whether the order is taken or a performer of the field carries it out.
    static bool IsCarriedOut(const SGameAction* action);
    // Whether a performer of the field holds the order as its current one.
    static bool IsHeld(const SGameAction* action);

private:
    struct SPooled
    {
        CWidgetRef<TVZ::tarvel::ui::CImageWidget> widget;
        bool free = true;
    };

    // The first waiting order of a performer type (none when there is none).
    std::shared_ptr<SGameAction> FindWaiting(int performer) const;
    // Marks the order taken and starts the performer on it (the free flag drops first, so that an
    // arrival at once keeps what the arrival decided).
    static void Start(CPerformer& performer, SGameAction& order, int task);
    // The arrow fades and shrinks away, then is free.
    void FadeArrowOut(SGameAction& action);
    // Waiting orders whose object went are dropped and refunded; taken orders whose performer went
    // (while the level is played) wait again.
    void TidyOrders();
    void PlayVoice(int performer);
    TVZ::tarvel::ui::CImageWidget* TakeDot();
    static TVZ::tarvel::ui::CBaseWidget* GetArrowContainer();

    std::deque<std::shared_ptr<SGameAction>> m_Actions;
    Shortfall m_Shortfall;
    std::array<SPooled, ARROWS> m_Arrows;
    std::array<SPooled, DOTS> m_Dots;
};
