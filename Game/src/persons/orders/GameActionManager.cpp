/*
 * Takes an order from the player's click to the moment a performer walks off with it. AddAction
 * runs its checks in a fixed order, takes the payment last, fades in an arrow and appends a shared
 * record to m_Actions. Update first tidies that queue, then lets the four dispatch methods look
 * for the oldest untaken record of their performer type and pass it to Start. The record's taken
 * flag and the performer's own hold on the record together tell whether the order is being carried
 * out. It stays queued until RemoveAction, a cancel, TidyOrders or Clear takes it out. Arrows and
 * dots come from fixed pools, so code that takes one must also see that its slot is freed.
 */
#include "persons/orders/GameActionManager.h"

#include "core/Console.h"
#include "core/InputState.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "level/InfoDisplay.h"
#include "level/ItemStock.h"
#include "level/LevelStock.h"
#include "level/ResourceCounters.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "objects/PersonSpotObject.h"
#include "persons/Companion.h"
#include "persons/Master.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/PerformerType.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>
#include <cmath>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CImageWidget;

namespace
{
constexpr float ARROW_FADE = 0.2f;
constexpr float ARROW_SCALE = 0.5f;
// Packed as alpha, red, green, blue: alpha B9 leaves the dot partly transparent, and DOT_RED
// differs only in which colour byte is full.
constexpr uint32_t DOT_GREEN = 0xB900FF00;
constexpr uint32_t DOT_RED = 0xB9FF0000;
// A dot every 15 units of a segment, never closer than 26 units to the one before.
constexpr float DOT_STEP = 15.0f;
// Works together with DOT_STEP: a straight segment of 90 units is sampled at 0, 15, 30, 45, 60 and
// 75, and the gap test keeps 0, 30 and 60. The real spacing there is therefore 30 units, not 15.
constexpr float DOT_MIN_GAP = 26.0f;
constexpr float DOT_SCALE = 0.5f;
constexpr float DOT_GROW = 0.4f;
// Sleep between two neighbouring dots, so that they start one after another. For 100 dots these
// sleeps add up to 0.5 seconds.
constexpr float DOT_CASCADE = 0.005f;
constexpr float DOTS_SHOWN = 0.9f;

// The text keys of the refusals, by EActionError.
const char* const ERROR_KEYS[] = {
    "error_path_blocked",      "error_not_enough_resources", "error_no_free_worker",
    "error_no_free_hero",      "error_no_free_companion",    "error_no_active_companion",
    "error_guard_on_road",     "error_no_free_master",       "error_no_active_master",
};

// With no current player the game counts as normal, so the strict busy checks of CheckPerformer
// apply.
bool IsNormalMode()
{
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    return !player || player->GetMode() == GAME_MODE_NORMAL;
}

bool AreVoicesOn()
{
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    return !player || player->IsVoicesEnabled();
}

IInfoDisplay* Panel()
{
    return g_GameScene ? g_GameScene->GetInfoPanel() : nullptr;
}

// Without an input state this gives a default vector, so callers need no check of their own.
TVZ::Vector PointerPosition()
{
    const TVZ::CInputState* input = CGameServices::GetInput();
    return input ? input->m_MousePosition : TVZ::Vector();
}
} // namespace

CGameActionManager& CGameActionManager::GetInstance()
{
    // The manager is allocated once and its pointer is not deleted here, so no destructor of the
    // pools runs at program exit. Init runs inside the initializer, before a caller can see the
    // instance.
    static CGameActionManager* instance = [] {
        auto* manager = new CGameActionManager();
        manager->Init();
        return manager;
    }();
    return *instance;
}

CGameActionManager& CGameActionManager::GetSceneQueue()
{
    if (g_GameScene)
    {
        if (CGameActionManager* queue = g_GameScene->GetActionManager())
            return *queue;
    }
    return GetInstance();
}

void CGameActionManager::Init()
{
    // A generic lambda, because the two pools are arrays of different sizes and so of different
    // types.
    const auto fill = [](auto& pool, const char* picture) {
        for (SPooled& entry : pool)
        {
            CImageWidget* image = CreateImageWidget(picture);
            // The same widgets serve one level after another: Clear detaches and reuses them
            // instead of creating new ones.
            image->SetPersistent(true);
            entry.widget.Reset(image);
            entry.free = true;
        }
    };
    fill(m_Arrows, ARROW_PICTURE);
    fill(m_Dots, DOT_PICTURE);
}

void CGameActionManager::Clear()
{
    // The orders are dropped without a refund or a fade: what they paid belonged to the level that
    // is being left.
    m_Actions.clear();
    const auto forget = [](auto& pool, const char* picture) {
        for (SPooled& entry : pool)
        {
            // The fades that would free them went with the former level's widgets.
            entry.free = true;
            CImageWidget* image = entry.widget.Get();
            if (!image)
                continue;
            if (CBaseWidget* parent = image->GetParent())
                parent->RemoveChild(image);
            image->SetColor(image->GetOwnColor(), true);
            // A pool made before the pictures could be read gets them now.
            if (image->GetTextureName() != picture)
                image->SetTexture(picture);
        }
    };
    forget(m_Arrows, ARROW_PICTURE);
    forget(m_Dots, DOT_PICTURE);
}

// Gives null for an index outside the pool as well as for a slot whose widget is gone, so callers
// test the result and not the index.
CImageWidget* CGameActionManager::GetArrow(int index) const
{
    return index >= 0 && index < ARROWS ? m_Arrows[static_cast<size_t>(index)].widget.Get() : nullptr;
}

CImageWidget* CGameActionManager::GetDot(int index) const
{
    return index >= 0 && index < DOTS ? m_Dots[static_cast<size_t>(index)].widget.Get() : nullptr;
}

// An index outside the pool counts as not free.
bool CGameActionManager::IsArrowFree(int index) const
{
    return index >= 0 && index < ARROWS && m_Arrows[static_cast<size_t>(index)].free;
}

bool CGameActionManager::IsDotFree(int index) const
{
    return index >= 0 && index < DOTS && m_Dots[static_cast<size_t>(index)].free;
}

CBaseWidget* CGameActionManager::GetArrowContainer()
{
    if (!g_GameScene)
        return nullptr;
    if (CBaseWidget* container = g_GameScene->GetArrowContainer())
        return container;
    // A layout without the arrow container: the marks go straight into the scene.
    return g_GameScene->GetSceneWidget();
}

// --- the queue -----------------------------------------------------------------------------------

bool CGameActionManager::HasAction(const CBasePathObject* object) const
{
    return object != nullptr && std::any_of(m_Actions.begin(), m_Actions.end(), [object](const auto& action) {
               return action->object.Get() == object;
           });
}

// Orders join at the back and FindWaiting searches from the front, which is what makes the oldest
// order go first. The object gets the same shared record, and CancelQueuedAction later finds the
// order through it.
void CGameActionManager::QueueAction(const std::shared_ptr<SGameAction>& action)
{
    if (!action)
        return;
    m_Actions.push_back(action);
    if (CBasePathObject* object = action->object.Get())
        object->SetQueuedAction(action);
}

// A slot whose widget is gone is skipped even when it is marked free. The result can still be null
// when the fallback slot is empty; AddAction then queues the order without an arrow.
CImageWidget* CGameActionManager::TakeArrow()
{
    for (SPooled& entry : m_Arrows)
    {
        if (entry.free && entry.widget.Get())
        {
            entry.free = false;
            return entry.widget.Get();
        }
    }
    TVZ::PrintError("Increase max arrows count!");
    return m_Arrows.front().widget.Get();
}

// Accepts null, which FadeArrowOut relies on when an order has no arrow. The slot is found by
// comparing widgets, so a widget from outside the pool is merely detached from its parent.
void CGameActionManager::ReleaseArrow(CBaseWidget* arrow)
{
    if (!arrow)
        return;
    for (SPooled& entry : m_Arrows)
    {
        if (entry.widget.Get() == arrow)
            entry.free = true;
    }
    if (CBaseWidget* parent = arrow->GetParent())
        parent->RemoveChild(arrow);
}

void CGameActionManager::FadeArrowOut(SGameAction& action)
{
    // A fade-in still running jumps to its end first.
    if (helpers::CActionQueue* fadeIn = action.arrowQueue.Get())
        fadeIn->Stop();
    action.arrowQueue.Reset(nullptr);
    CBaseWidget* arrow = action.arrow.Get();
    CBaseWidget* container = GetArrowContainer();
    // With no container there is nothing to run a fade in, so the arrow goes back to the pool at
    // once.
    if (!arrow || !container)
    {
        ReleaseArrow(arrow);
        return;
    }
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(ARROW_FADE, arrow, helpers::EasingType_Linear, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(ARROW_FADE, arrow, TVZ::Vector(0.0f, 0.0f, 0.0f),
                                                 helpers::EasingType_Linear, -1.0f));
    auto* release = new helpers::CCallbackAction([this, arrow] { ReleaseArrow(arrow); });
    // The callback holds a plain pointer to the arrow. The guard ties it to the arrow's life, so
    // that it does not run for a widget that has been destroyed.
    release->SetGuard(arrow->GetLifeToken());
    queue->AddAction(release);
    // The queue is a widget itself and runs as a child of the container. It is added once its
    // steps are complete: fade, shrink, release.
    container->AddChild(queue);
}

void CGameActionManager::RemoveAction(const SGameAction* action)
{
    const auto found = std::find_if(m_Actions.begin(), m_Actions.end(),
                                    [action](const auto& queued) { return queued.get() == action; });
    if (found == m_Actions.end())
        return;
    // This copy keeps the record alive: erasing the queue's entry may drop the last other
    // reference, and FadeArrowOut still needs the arrow stored in it.
    const std::shared_ptr<SGameAction> record = *found;
    m_Actions.erase(found);
    FadeArrowOut(*record);
}

// Either sign is enough. The flag covers an order that Start has marked, the search covers one
// that a performer holds while the flag is down. The action must not be null.
bool CGameActionManager::IsCarriedOut(const SGameAction* action)
{
    return action->taken || IsHeld(action);
}

// Compares record addresses, not contents, across all workers and then the hero, the companion and
// the master. TidyOrders uses it to notice that a taken order has lost its performer.
bool CGameActionManager::IsHeld(const SGameAction* action)
{
    if (!g_GameScene)
        return false;
    const CField& field = g_GameScene->GetField();
    for (const CWorker* worker : field.GetPersons().GetWorkers())
    {
        if (worker->GetAction().get() == action)
            return true;
    }
    const CZarvokh* hero = field.GetPersons().GetZarvokh();
    const CCompanion* companion = field.GetPersons().GetCompanion();
    const CMaster* master = field.GetPersons().GetMaster();
    return (hero && hero->GetCurrentAction().get() == action) || (companion && companion->GetAction().get() == action) ||
           (master && master->GetAction().get() == action);
}

// The answer means "the object had an order", not "the order was cancelled". AddAction stops on
// true, so a click on an object that is already being worked on changes nothing and shows no
// error.
bool CGameActionManager::CancelQueuedAction(CBasePathObject* object)
{
    const std::shared_ptr<SGameAction> queued = object ? object->GetQueuedAction() : nullptr;
    const auto found = std::find(m_Actions.begin(), m_Actions.end(), queued);
    if (!queued || found == m_Actions.end())
        return false;
    // Must come before the erase: a performer is already on the way, so neither the record nor the
    // payment may be touched.
    if (IsCarriedOut(queued.get()))
        return true;
    m_Actions.erase(found);
    FadeArrowOut(*queued);
    // The object is known to exist here, so it takes the refund itself. TidyOrders cannot count on
    // that and pays the level directly.
    object->RefundNeeds(queued->paid);
    CGameServices::PlaySound("game_queue_remove");
    return true;
}

// --- adding an order -------------------------------------------------------------------------------

SGamePoint* CGameActionManager::GetStartPoint(int performer)
{
    if (!g_GameScene)
        return nullptr;
    CField& field = g_GameScene->GetField();
    // The house point is the fallback for workers, for a missing hero, and for a companion or
    // master whose building has no point.
    SGamePoint* start = field.GetHousePoint();
    if (performer == E_PERFORMER_ZARVOKH)
    {
        if (const CZarvokh* hero = field.GetPersons().GetZarvokh())
            return hero->GetHome();
    }
    const CBasePathObject* building = nullptr;
    if (performer == E_PERFORMER_COMPANION)
        building = field.GetWarriorBuilding();
    if (building && building->GetPoint())
        return building->GetPoint();
    if (performer == E_PERFORMER_MASTER && field.GetMasterPoint())
        return field.GetMasterPoint();
    return start;
}

// Start and target may be the same point; the search then may give no route, and the order is
// still accepted with an empty one. A null object, start or target point counts as blocked.
bool CGameActionManager::CheckRoute(CBasePathObject* object, SGamePoint* start, std::vector<int>& route)
{
    route.clear();
    if (!g_GameScene || !object || !start || !object->GetPoint())
        return false;
    CField& field = g_GameScene->GetField();
    route = field.FindRoute(start->id, object->GetPoint()->id);
    // GetFirstBlocker describes the field's latest search, so it has to be read right after
    // FindRoute, before another search replaces it. A route that was found but has a blocker on it
    // is refused.
    if (!route.empty())
        return field.GetFirstBlocker() == nullptr;
    return start == object->GetPoint();
}

// Returns -1 for "can go" or an EActionError, which is 0 or more, so callers test the sign. The
// scene is used unchecked because AddAction has tested it before.
int CGameActionManager::CheckPerformer(int performer)
{
    const CField& field = g_GameScene->GetField();
    const bool normal = IsNormalMode();
    switch (performer)
    {
    case E_PERFORMER_WORKER:
        // Reads as (not normal, or a worker is free) ? -1 : error. Outside the normal mode a busy
        // performer is accepted and the order waits in the queue until dispatch finds one free.
        return !normal || field.GetPersons().GetFreeWorker() ? -1 : E_ERROR_NO_FREE_WORKER;
    case E_PERFORMER_ZARVOKH:
        return !normal || (field.GetPersons().GetZarvokh() && field.GetPersons().GetZarvokh()->IsFree()) ? -1 : E_ERROR_NO_FREE_HERO;
    case E_PERFORMER_COMPANION:
        // A missing companion is refused in every mode, unlike a busy one. The master follows the
        // same pattern.
        if (!field.GetPersons().GetCompanion())
            return E_ERROR_NO_ACTIVE_COMPANION;
        return !normal || field.GetPersons().GetCompanion()->IsFree() ? -1 : E_ERROR_NO_FREE_COMPANION;
    case E_PERFORMER_MASTER:
        if (!field.GetPersons().GetMaster())
            return E_ERROR_NO_ACTIVE_MASTER;
        return !normal || field.GetPersons().GetMaster()->IsFree() ? -1 : E_ERROR_NO_FREE_MASTER;
    default:
        TVZ::PrintError("An order names an unknown performer %d", performer);
        return E_ERROR_NO_FREE_WORKER;
    }
}

// Outside the normal mode an order may be accepted while its performer is busy; the free checks
// keep that performer silent. The master has no voice here.
void CGameActionManager::PlayVoice(int performer)
{
    if (!AreVoicesOn())
        return;
    const CField& field = g_GameScene->GetField();
    switch (performer)
    {
    case E_PERFORMER_WORKER:
        if (CWorker* worker = field.GetPersons().GetFreeWorker())
            worker->PlayClickVoice();
        return;
    case E_PERFORMER_ZARVOKH:
        if (CZarvokh* hero = field.GetPersons().GetZarvokh(); hero && hero->IsFree())
            hero->PlayVoice();
        return;
    case E_PERFORMER_COMPANION:
        if (CCompanion* companion = field.GetPersons().GetCompanion(); companion && companion->IsFree())
            companion->PlayVoice();
        return;
    default:
        return;
    }
}

// The order of the checks matters. Everything that can refuse without cost comes first, and the
// needs come last because passing that check pays them. Nothing after the payment can refuse, so
// no path here has to give anything back.
bool CGameActionManager::AddAction(CBasePathObject* object, int kind, int performer)
{
    if (!object || !g_GameScene)
        return false;
    // A second order on the object cancels the first.
    if (CancelQueuedAction(object))
        return false;
    CField& field = g_GameScene->GetField();
    // A guard in sight keeps everyone at home, except the companion's own orders.
    if (field.GetPersons().IsGuardOnRoad() && kind != E_ACTION_COMPANION_FIGHT_GUARD && kind != E_ACTION_COMPANION_TOWER &&
        kind != E_ACTION_COMPANION_REPAIR)
    {
        ShowError(E_ERROR_GUARD_ON_ROAD);
        return false;
    }
    // A road from the performer's start to the object.
    std::vector<int> route;
    // A refusal must reach ShowError before the field searches again, because the dots are drawn
    // from the barred route that this search left in the field.
    if (!CheckRoute(object, GetStartPoint(performer), route))
    {
        ShowError(E_ERROR_PATH_BLOCKED);
        return false;
    }
    // A performer who may take the order.
    if (const int refusal = CheckPerformer(performer); refusal >= 0)
    {
        ShowError(refusal);
        return false;
    }
    // The needs are paid now.
    if (!object->CheckNeeds(m_Shortfall, false))
    {
        ShowError(E_ERROR_NOT_ENOUGH_RESOURCES);
        return false;
    }
    PlayVoice(performer);
    // The record, with its arrow fading in over the object.
    auto action = std::make_shared<SGameAction>();
    action->object.Reset(object);
    action->route = route;
    action->kind = kind;
    action->performer = performer;
    // The record keeps what was paid, so that a cancel or TidyOrders can return exactly that
    // amount later.
    action->paid = object->TakePaidNeeds();
    CImageWidget* arrow = TakeArrow();
    action->arrow.Reset(arrow);
    if (arrow)
    {
        // White with zero alpha: the arrow starts invisible and the show action brings it in.
        arrow->SetColor(TVZ::Color::FromPacked(0x00FFFFFF), true);
        // An arrow that was used before was shrunk to zero by FadeArrowOut, so its scale has to be
        // set again.
        arrow->SetScaleF(ARROW_SCALE, ARROW_SCALE, ARROW_SCALE);
        auto* queue = Create<helpers::CActionQueue>();
        queue->AddAction(new helpers::CShowAction(ARROW_FADE, arrow, helpers::EasingType_Linear, -1.0f));
        // A weak reference, so that the running fade does not keep a removed order alive. If the
        // record is gone by the time the fade ends, there is nothing to reset.
        auto* shown = new helpers::CCallbackAction([record = std::weak_ptr<SGameAction>(action)] {
            if (const std::shared_ptr<SGameAction> live = record.lock())
                live->arrowQueue.Reset(nullptr);
        });
        queue->AddAction(shown);
        action->arrowQueue.Reset(queue);
        // Over a guard or a mummy the arrow walks with the person that carries the road spot.
        const auto* spot = dynamic_cast<const CPersonSpotObject*>(object);
        CPerson* carrier = (kind == E_ACTION_COMPANION_FIGHT_GUARD || kind == E_ACTION_COMPANION_FIGHT_MUMMY) && spot
                               ? spot->GetPerson()
                               : nullptr;
        CBaseWidget* container = GetArrowContainer();
        if (CBaseWidget* former = arrow->GetParent())
            former->RemoveChild(arrow);
        if (carrier)
        {
            // As a child of the person the arrow is placed relative to it, so a zero position puts
            // it on the person and it moves along.
            arrow->SetPosition(TVZ::Vector());
            arrow->SetLayer(2);
            carrier->AddChild(arrow);
        }
        else
        {
            arrow->SetPosition(object->GetPosition());
            if (container)
                container->AddChild(arrow);
        }
        // The queue needs a parent to own and run it. Without a container it is destroyed at once
        // instead of being left without an owner.
        if (container)
            container->AddChild(queue);
        else
            queue->Destroy();
    }
    // Done last, so that the record is complete, arrow included, before dispatch can see it.
    QueueAction(action);
    CGameServices::PlaySound("game_queue_add");
    return true;
}

// --- refusals ------------------------------------------------------------------------------------

void CGameActionManager::ShowError(int error)
{
    IInfoDisplay* panel = Panel();
    if (error == E_ERROR_NOT_ENOUGH_RESOURCES)
    {
        if (panel)
        {
            // The list is copied into the callback, because the next needs check may rewrite
            // m_Shortfall while the panel still shows this refusal. The callback is set before
            // Show so that the panel has its content source when it opens.
            panel->SetFillCallback([this, list = m_Shortfall] { ShowMissingResources(list); });
            panel->Show(PointerPosition(), true);
        }
    }
    else if (error >= 0 && error < static_cast<int>(std::size(ERROR_KEYS)))
    {
        if (panel)
            panel->ShowMessage(ERROR_KEYS[error]);
        // The dots do not depend on the panel: they are drawn even when the scene has none.
        if (error == E_ERROR_PATH_BLOCKED)
            ShowBlockedRoute();
    }
    // Played for every code, including one without a text.
    CGameServices::PlaySound("game_path_blocked");
}

void CGameActionManager::ShowMissingResources(const Shortfall& list)
{
    IInfoDisplay* panel = Panel();
    if (!panel)
        return;
    panel->ClearLines();
    panel->SetCaption("error_not_enough_resources");
    panel->SetLine(0, E_INFO_LINE_NEED, "");
    for (const auto& [id, count] : list)
        panel->SetLineItems(0, id, count, true);
    panel->Relayout();
}

// When every dot is in use the last one is handed out again, without a message. On a very long
// route that dot moves along to the newest place.
CImageWidget* CGameActionManager::TakeDot()
{
    for (SPooled& entry : m_Dots)
    {
        if (entry.free && entry.widget.Get())
        {
            entry.free = false;
            return entry.widget.Get();
        }
    }
    m_Dots.back().free = false;
    return m_Dots.back().widget.Get();
}

// Draws from the blocker and barred route that the field kept from its latest search. Without a
// blocker nothing is drawn, because there is no obstacle to point at.
void CGameActionManager::ShowBlockedRoute()
{
    if (!g_GameScene)
        return;
    const CField& field = g_GameScene->GetField();
    CBasePathObject* blocker = field.GetFirstBlocker();
    CBaseWidget* container = GetArrowContainer();
    if (!blocker || !container)
        return;
    blocker->ShowBlockedEffect();
    // Two queues run side by side: one grows the dots in route order, the other waits and then
    // removes them in the same order. They are created after the early returns, so neither can be
    // left without a parent.
    auto* appear = Create<helpers::CActionQueue>();
    auto* vanish = Create<helpers::CActionQueue>();
    vanish->AddAction(new helpers::CSleepAction(DOTS_SHOWN));
    uint32_t color = DOT_GREEN;
    // Far outside the scene, so that the first sample passes the gap test. The value is carried
    // across segments, which keeps dots apart around corners too.
    TVZ::Vector last(-10000.0f, -10000.0f, 0.0f);
    const std::vector<int>& route = field.GetBlockedRoute();
    for (size_t i = 1; i < route.size(); ++i)
    {
        const SGamePoint* from = field.FindPoint(route[i - 1]);
        const SGamePoint* to = field.FindPoint(route[i]);
        if (!from || !to)
            continue;
        const TVZ::Vector segment = to->position - from->position;
        // At least one step, so a segment shorter than 15 units still gets a sample and the
        // division below is never by zero. A 40-unit segment gives 2 steps, at 0 and 20; its end
        // point is the first sample of the next segment.
        const int steps = std::max(1, static_cast<int>(segment.GetLength() / DOT_STEP));
        for (int s = 0; s < steps; ++s)
        {
            // Tested before the gap check, so the colour switches even if this sample gets no dot.
            // It is not set back, so the rest of the route stays red.
            if (blocker->GetPoint() == from)
                color = DOT_RED;
            const TVZ::Vector at = from->position + segment.Scale(static_cast<float>(s) / static_cast<float>(steps));
            if ((at - last).GetLength() <= DOT_MIN_GAP)
                continue;
            CImageWidget* dot = TakeDot();
            if (!dot)
                continue;
            dot->SetVisible(true);
            dot->SetScaleF(0.0f, 0.0f, 0.0f);
            dot->SetPosition(at);
            // Also restores the alpha that the previous vanish faded to zero.
            dot->SetColor(TVZ::Color::FromPacked(color), true);
            // A freed dot stays in its container, so on its next use it usually has a parent
            // already and must not be added twice.
            if (!dot->GetParent())
                container->AddChild(dot);
            appear->AddAction(new helpers::CScaleToAction(DOT_GROW, dot, TVZ::Vector(DOT_SCALE, DOT_SCALE, 0.0f),
                                                          helpers::EasingType_Linear, 0.0f));
            appear->AddAction(new helpers::CSleepAction(DOT_CASCADE));
            vanish->AddAction(
                new helpers::CScaleToAction(DOT_GROW, dot, TVZ::Vector(), helpers::EasingType_Linear, 0.0f));
            vanish->AddAction(new helpers::CAlphaToAction(DOT_GROW, dot, 0.0f, helpers::EasingType_Linear, 0.0f));
            vanish->AddAction(new helpers::CSleepAction(DOT_CASCADE));
            // Frees the slot once the vanish queue gets past this dot's steps. The dot is captured
            // by pointer, hence the guard on its life token below.
            auto* freed = new helpers::CCallbackAction([this, dot] {
                for (SPooled& entry : m_Dots)
                {
                    if (entry.widget.Get() == dot)
                        entry.free = true;
                }
            });
            freed->SetGuard(dot->GetLifeToken());
            vanish->AddAction(freed);
            last = at;
        }
    }
    container->AddChild(appear);
    container->AddChild(vanish);
}

// --- dispatch ------------------------------------------------------------------------------------

void CGameActionManager::Update(float dt)
{
    (void)dt;
    // TidyOrders and the dispatch methods use the scene without a check of their own and rely on
    // this one.
    if (m_Actions.empty() || !g_GameScene)
        return;
    TidyOrders();
    // Once the goals are met everyone walks to the finish: an order still waiting is not taken.
    if (m_Actions.empty() || g_GameScene->IsLevelComplete())
        return;
    DispatchWorkerActions();
    DispatchZarvokhActions();
    DispatchCompanionActions();
    DispatchMasterActions();
}

// Walks by index because entries are erased on the way: i moves on only when an order is kept.
// Both a lost performer and a lost object can be handled in one pass, since clearing the taken
// flag lets the test below drop the order at once.
void CGameActionManager::TidyOrders()
{
    const bool playing = !g_GameScene->IsLevelComplete();
    for (size_t i = 0; i < m_Actions.size();)
    {
        const std::shared_ptr<SGameAction> action = m_Actions[i];
        // A taken order whose performer went waits for another one.
        if (action->taken && playing && !IsHeld(action.get()))
            action->taken = false;
        // Once the level is won nobody takes a waiting order any more, nor one whose performer
        // went: its mark goes with it.
        const bool withdrawn = !playing && (!action->taken || !IsHeld(action.get()));
        // A taken order whose object is gone stays while its performer holds it; that performer
        // still reports it with RemoveAction.
        if ((action->object.Get() || action->taken) && !withdrawn)
        {
            ++i;
            continue;
        }
        // A waiting order whose object went, or that the win left untaken: what it paid comes back.
        m_Actions.erase(m_Actions.begin() + static_cast<std::ptrdiff_t>(i));
        FadeArrowOut(*action);
        // The payment is moved out of the record, so anyone who still shares the record finds it
        // empty and cannot refund it a second time.
        GiveToLevel(std::exchange(action->paid, {}));
    }
}

std::shared_ptr<SGameAction> CGameActionManager::FindWaiting(int performer) const
{
    for (const std::shared_ptr<SGameAction>& action : m_Actions)
    {
        if (action->performer == performer && !action->taken)
            return action;
    }
    return nullptr;
}

// The kind is the index into the table, so the table must keep the order of the worker kinds: kind
// 2 gives TASK_CUSTOM. For -1 the dispatch leaves the order waiting.
int CGameActionManager::GetWorkerTask(int kind)
{
    static const int TASKS[] = {CWorker::TASK_TAKE,   CWorker::TASK_HARVEST,      CWorker::TASK_CUSTOM,
                                CWorker::TASK_CLEAR,  CWorker::TASK_REPAIR,       CWorker::TASK_TEAR,
                                CWorker::TASK_PAINT,  CWorker::TASK_REMOVE_ACID,  CWorker::TASK_REMOVE_TOWER};
    return kind >= 0 && kind < static_cast<int>(std::size(TASKS)) ? TASKS[kind] : -1;
}

std::vector<int> CGameActionManager::BuildRoute(const CPerson& person, const CBasePathObject& object)
{
    const SGamePoint* target = object.GetPoint();
    if (!g_GameScene || !target)
        return {};
    std::vector<int> route = g_GameScene->GetField().FindRoute(person.GetCurrentPoint(), target->id);
    const SGamePoint* from = person.GetFromPoint();
    const SGamePoint* to = person.GetToPoint();
    const float progress = person.GetProgress();
    // A person halfway from point 4 to 5 with the route 4, 5, 9 would first walk back to 4;
    // dropping it leaves 5, 9. The same holds for a turn back, where 5, 4, 9 becomes 4, 9.
    // Progress 0 or 1 means standing on a point, and a route of two points is kept whole so that
    // it still has a segment.
    if (route.size() >= 3 && progress != 0.0f && progress != 1.0f && from && to &&
        ((route[0] == from->id && route[1] == to->id) || (route[0] == to->id && route[1] == from->id)))
        route.erase(route.begin());
    return route;
}

// The caller must already have given the order to the performer: a taken order that nobody holds
// is put back to waiting by the next TidyOrders. The route is built before FollowRoute, from where
// the performer stands now.
void CGameActionManager::Start(CPerformer& performer, SGameAction& order, int task)
{
    const CBasePathObject* object = order.object.Get();
    order.taken = true;
    performer.SetTask(task);
    const std::vector<int> route = object ? BuildRoute(performer, *object) : std::vector<int>();
    performer.SetFree(false);
    performer.FollowRoute(route);
}

// Hands out at most one order per call, so three waiting orders with three free workers take three
// frames. Without a free worker the order keeps its place at the front.
void CGameActionManager::DispatchWorkerActions()
{
    const std::shared_ptr<SGameAction> order = FindWaiting(E_PERFORMER_WORKER);
    if (!order)
        return;
    CWorker* worker = g_GameScene->GetField().GetPersons().FindNearestFreeWorker(order->object.Get());
    const int task = GetWorkerTask(order->kind);
    if (!worker || task < 0)
        return;
    worker->SetAction(order, false);
    Start(*worker, *order, task);
}

void CGameActionManager::DispatchZarvokhActions()
{
    CZarvokh* hero = g_GameScene->GetField().GetPersons().GetZarvokh();
    if (!hero || !hero->IsFree())
        return;
    const std::shared_ptr<SGameAction> order = FindWaiting(E_PERFORMER_ZARVOKH);
    // The range check guards the subtraction below, so that a kind of another performer cannot
    // become a task code.
    if (!order || order->kind < E_ACTION_ZARVOKH_CUSTOM || order->kind > E_ACTION_ZARVOKH_RESEARCH)
        return;
    hero->SetCurrentAction(order);
    // The hero's task codes run in step with his action kinds, shifted by 7. Inserting or
    // reordering kinds changes the task he gets.
    Start(*hero, *order, order->kind - 7);
}

void CGameActionManager::DispatchCompanionActions()
{
    CCompanion* companion = g_GameScene->GetField().GetPersons().GetCompanion();
    if (!companion || !companion->IsFree())
        return;
    const std::shared_ptr<SGameAction> order = FindWaiting(E_PERFORMER_COMPANION);
    if (!order || order->kind < E_ACTION_COMPANION_FIGHT_GUARD || order->kind > E_ACTION_COMPANION_ATTACK_DANGEROUS)
        return;
    companion->SetAction(order);
    // Same scheme with a shift of 11: kind 14 becomes task 3.
    Start(*companion, *order, order->kind - 11);
}

void CGameActionManager::DispatchMasterActions()
{
    CMaster* master = g_GameScene->GetField().GetPersons().GetMaster();
    if (!master || !master->IsFree())
        return;
    const std::shared_ptr<SGameAction> order = FindWaiting(E_PERFORMER_MASTER);
    if (!order || order->kind != E_ACTION_MASTER_REPAIR)
        return;
    master->SetAction(order);
    // The master takes a single kind of order, so his task code is fixed instead of derived.
    Start(*master, *order, 3);
}

// Used when the object can no longer take its own refund. Without a scene there is no stock to pay
// into, and the items are dropped.
void CGameActionManager::GiveToLevel(const Shortfall& items)
{
    if (!g_GameScene)
        return;
    CLevelStock stock(g_GameScene->GetResources(), g_GameScene->GetInventory());
    for (const auto& [id, count] : items)
        stock.Give(id, count);
}
