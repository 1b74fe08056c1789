#include "persons/orders/GameActionManager.h"

#include "level/Field.h"
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/Zarvokh.h"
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
