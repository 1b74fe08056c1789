#include "persons/orders/GameActionManager.h"

#include "level/Field.h"
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/Companion.h"
#include "persons/Master.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "profiles/RunnerPlayer.h"
#include "ui/WidgetServices.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/PerformerType.h"
#include "play/SceneDuskhollow.h"

#include <algorithm>

CGameActionManager& CGameActionManager::GetInstance()
{
    static CGameActionManager* instance = [] {
        auto* manager = new CGameActionManager();
        manager->Init();
        return manager;
    }();
    return *instance;
}

bool CGameActionManager::HasAction(const CBasePathObject* object) const
{
    return object != nullptr && std::any_of(m_Actions.begin(), m_Actions.end(), [object](const auto& action) {
               return action->object.Get() == object;
           });
}

void CGameActionManager::QueueAction(const std::shared_ptr<SGameAction>& action)
{
    if (!action)
        return;
    m_Actions.push_back(action);
    if (CBasePathObject* object = action->object.Get())
        object->SetQueuedAction(action);
}

void CGameActionManager::RemoveAction(const SGameAction* action)
{
    const auto found = std::find_if(m_Actions.begin(), m_Actions.end(),
                                    [action](const auto& queued) { return queued.get() == action; });
    if (found != m_Actions.end())
        m_Actions.erase(found);
}

SGamePoint* CGameActionManager::GetStartPoint(int performer)
{
    if (!g_GameScene)
        return nullptr;
    CField& field = g_GameScene->GetField();
    SGamePoint* start = field.GetHousePoint();
    if (performer == E_PERFORMER_ZARVOKH)
    {
        if (const CZarvokh* hero = field.GetZarvokh())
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

bool CGameActionManager::CheckRoute(CBasePathObject* object, SGamePoint* start, std::vector<int>& route)
{
    route.clear();
    if (!g_GameScene || !object || !start || !object->GetPoint())
        return false;
    CField& field = g_GameScene->GetField();
    route = field.FindRoute(start->id, object->GetPoint()->id);
    if (!route.empty())
        return field.GetFirstBlocker() == nullptr;
    return start == object->GetPoint();
}

bool CGameActionManager::IsCarriedOut(const SGameAction* action)
{
    if (action->taken)
        return true;
    if (!g_GameScene)
        return false;
    const CField& field = g_GameScene->GetField();
    for (const CWorker* worker : field.GetWorkers())
    {
        if (worker->GetAction().get() == action)
            return true;
    }
    const CZarvokh* hero = field.GetZarvokh();
    const CCompanion* companion = field.GetCompanion();
    const CMaster* master = field.GetMaster();
    return (hero && hero->GetCurrentAction().get() == action) || (companion && companion->GetAction().get() == action) ||
           (master && master->GetAction().get() == action);
}

bool CGameActionManager::CancelQueuedAction(CBasePathObject* object)
{
    const std::shared_ptr<SGameAction> queued = object ? object->GetQueuedAction() : nullptr;
    const auto found = std::find(m_Actions.begin(), m_Actions.end(), queued);
    if (!queued || found == m_Actions.end())
        return false;
    if (IsCarriedOut(queued.get()))
        return true;
    m_Actions.erase(found);
    object->RefundNeeds(queued->paid);
    TVZ::tarvel::ui::CWidgetServices::PlaySound("game_queue_remove");
    return true;
}

bool CGameActionManager::HasPerformer(int performer)
{
    CField& field = g_GameScene->GetField();
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    const bool normalMode = !player || player->GetMode() == GAME_MODE_NORMAL;
    switch (performer)
    {
    case E_PERFORMER_WORKER:
        return !normalMode || field.GetFreeWorker() != nullptr;
    case E_PERFORMER_ZARVOKH:
        return !normalMode || (field.GetZarvokh() && field.GetZarvokh()->IsFree());
    case E_PERFORMER_COMPANION:
        return field.GetCompanion() && (!normalMode || field.GetCompanion()->IsFree());
    case E_PERFORMER_MASTER:
        return field.GetMaster() && (!normalMode || field.GetMaster()->IsFree());
    default:
        return false;
    }
}

bool CGameActionManager::AddAction(CBasePathObject* object, int kind, int performer)
{
    if (!object || !g_GameScene)
        return false;
    if (CancelQueuedAction(object))
        return false;
    CField& field = g_GameScene->GetField();
    if (field.IsGuardOnRoad() && kind != E_ACTION_COMPANION_FIGHT_GUARD && kind != E_ACTION_COMPANION_TOWER &&
        kind != E_ACTION_COMPANION_REPAIR)
        return false;
    std::vector<int> route;
    if (!CheckRoute(object, GetStartPoint(performer), route))
    {
        if (CBasePathObject* blocker = field.GetFirstBlocker())
            blocker->ShowBlockedEffect();
        return false;
    }
    if (!HasPerformer(performer))
        return false;
    if (!object->CheckNeeds(m_Shortfall, false))
        return false;
    auto action = std::make_shared<SGameAction>();
    action->object.Reset(object);
    action->route = route;
    action->kind = kind;
    action->performer = performer;
    action->paid = object->TakePaidNeeds();
    QueueAction(action);
    TVZ::tarvel::ui::CWidgetServices::PlaySound("game_queue_add");
    return true;
}
