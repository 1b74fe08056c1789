/*
 * Registers the classes a level script plays with: quest marks, the task list, the inventory and
 * the action queue. Script orders to the queue share one template, Order, which turns a bound name
 * into AddAction with a fixed action kind and performer. Scripts thus choose only the object,
 * never who does the work.
 */
#include "play/api/GameApi.h"

#include "objects/BasePathObject.h"
#include "objects/QuestMark.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "play/GameTasks.h"
#include "play/Inventory.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"
#include "ui/WindowWidget.h"

namespace game_api
{
namespace
{
// A script order: AddAction with a fixed kind and performer.
template <int Kind, int Performer>
bool Order(CGameActionManager& queue, CBasePathObject* object)
{
    // Kind and performer are template arguments, so each pair gives an ordinary function that can
    // be bound by address. TakeResource, for one, becomes AddAction(object,
    // E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER). The result of AddAction goes back to the script
    // unchanged.
    return queue.AddAction(object, Kind, Performer);
}
} // namespace

void BindPlayClasses(TVZ::script::CLuaBinder& binder)
{
    using TVZ::script::EOwnership;
    using TVZ::tarvel::Create;
    using TVZ::tarvel::ui::CBaseWidget;
    // A quest mark is a widget of its own; scripts can also reach the one belonging to a path
    // object through GetQuestMark.
    binder.Class<CQuestMark>("CQuestMark")
        .Base<CBaseWidget>()
        .Constructor([]() { return Create<CQuestMark>(); })
        .Method("SetReady", &CQuestMark::SetReady)
        .Method("SetUnready", &CQuestMark::SetUnready)
        .Method("SetInstantReady", &CQuestMark::SetInstantReady)
        .Method("SetComplete", &CQuestMark::SetComplete);
    binder.Class<CGameTasks>("CGameTasks")
        .Base<CBaseWidget>()
        .Constructor([]() { return Create<CGameTasks>(); })
        .Method("Add", &CGameTasks::Add)
        .Method("AddCustom", &CGameTasks::AddCustom)
        .Method("Complete", &CGameTasks::Complete)
        .Method("CompleteCustom", &CGameTasks::CompleteCustom);
    // The inventory is made with plain new and has no widget base or parent to release it, so
    // ownership is given to the script explicitly. It is the only class here registered that way.
    binder.Class<CInventory>("CInventory")
        .Constructor([]() { return new CInventory(); }, EOwnership::Script)
        .Method("AddItem", &CInventory::AddItem)
        .Method("GetItem", &CInventory::GetItem)
        .Method("GetItemCount", &CInventory::GetItemCount);
    // The constructor returns the scene's existing queue, so orders from different scripts end up
    // in the same one. The method names need not match the action kinds: RepairBuilding is
    // E_ACTION_REPAIR done by a worker, while MasterRepair and CompanionRepair have kinds and
    // performers of their own. To add an order, bind a new Order pair here.
    binder.Class<CGameActionManager>("CGameActionManager")
        .Constructor([]() { return &CGameActionManager::GetSceneQueue(); })
        .Method("TakeResource", &Order<E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER>)
        .Method("CustomAction", &Order<E_ACTION_CUSTOM, E_PERFORMER_WORKER>)
        .Method("Paint", &Order<E_ACTION_PAINT, E_PERFORMER_WORKER>)
        .Method("RemoveAcid", &Order<E_ACTION_REMOVE_ACID, E_PERFORMER_WORKER>)
        .Method("RemoveTower", &Order<E_ACTION_REMOVE_TOWER, E_PERFORMER_WORKER>)
        .Method("RepairBuilding", &Order<E_ACTION_REPAIR, E_PERFORMER_WORKER>)
        .Method("ZarvokhCustomAction", &Order<E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH>)
        .Method("ZarvokhCustomWithIdleAction", &Order<E_ACTION_ZARVOKH_CUSTOM_WITH_IDLE, E_PERFORMER_ZARVOKH>)
        .Method("ZarvokhSuper", &Order<E_ACTION_ZARVOKH_SUPER, E_PERFORMER_ZARVOKH>)
        .Method("ZarvokhHoover", &Order<E_ACTION_ZARVOKH_HOOVER, E_PERFORMER_ZARVOKH>)
        .Method("ZarvokhResearch", &Order<E_ACTION_ZARVOKH_RESEARCH, E_PERFORMER_ZARVOKH>)
        .Method("MasterRepair", &Order<E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER>)
        .Method("CompanionAttack", &Order<E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION>)
        .Method("CompanionAttackDangerous", &Order<E_ACTION_COMPANION_ATTACK_DANGEROUS, E_PERFORMER_COMPANION>)
        .Method("CompanionRepair", &Order<E_ACTION_COMPANION_REPAIR, E_PERFORMER_COMPANION>);
}
} // namespace game_api
