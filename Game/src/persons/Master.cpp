/*
 * Runs the master's trip as a chain of task codes: out to the object, repair, wait, home. Arrivals
 * come through OnStateChanged into OnArrived, which starts the object's work or settles him at
 * home. Update ends the outward walk at the object's edge, counts down the wait and notices an
 * object that vanished during the repair.
 */
#include "persons/Master.h"

#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "ui/WidgetServices.h"

#include <utility>

using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float SHADOW_SCALE = 0.85f;
} // namespace

void CMaster::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_MASTER);
    SetAnimation(nullptr);
    m_Action.reset();
    m_Speed = WALK_SPEED;
    LoadSkin(DEFAULT_LOOK);
    m_Free = true;
    SetAlwaysVisible(false);
}

void CMaster::Reset()
{
    m_Action.reset();
    // The state is written directly, so no arrival is handled here.
    m_State = STATE_STANDING;
    m_Free = true;
    SetAlwaysVisible(false);
}

void CMaster::LoadSkin(const std::string& path)
{
    // A false result, as for the look already loaded, leaves before a second shadow is added.
    if (!LoadLook(path))
        return;
    AddShadow(CGameServices::GetConfigFloat("master_shadow_offset_x", 0.0f),
              CGameServices::GetConfigFloat("master_shadow_offset_y", 0.0f), SHADOW_SCALE, true);
    m_RepairWait = REPAIR_WAIT;
    TakeAnimationSet(SET_WALK);
    TakeAnimationSet(SET_REPAIR);
    SetIdleWidget(TakeAnimation(SET_IDLE, false));
}

void CMaster::OnMove(const TVZ::Vector& position)
{
    KeepLayerAtHeight(position);
}

void CMaster::OnDirectionChanged(int direction)
{
    ShowAnimation(SET_WALK, direction);
}

void CMaster::OnStateChanged()
{
    if (GetState() == STATE_STANDING)
        OnArrived();
    else
        SetVisible(true);
}

void CMaster::OnArrived()
{
    if (m_Task == TASK_GO_HOME)
    {
        if (IsAlwaysVisible())
            SetAnimation(GetIdleWidget());
        else
            SetVisible(false);
        m_Task = TASK_AT_HOME;
        m_Free = true;
        m_WaitTimer = 0.0f;
        return;
    }
    // Standing still with any other task, such as the wait, is no arrival.
    if (m_Task != TASK_GO_REPAIR)
        return;
    // The order stays alive for this step whatever the object's work does to him.
    const std::shared_ptr<SGameAction> order = m_Action;
    CBasePathObject* object = GetActionObject();
    if (!object)
    {
        // The object went while he walked to it: the order is given up, and what it paid comes back.
        if (order)
        {
            CGameActionManager::GetSceneQueue().RemoveAction(order.get());
            // Taking the payment out of the order leaves it empty, so the same goods cannot come
            // back twice.
            CGameActionManager::GiveToLevel(std::exchange(order->paid, {}));
        }
        m_Action.reset();
        // Set before GoHome, so an arrival raised during that call would count as a homecoming.
        m_Task = TASK_GO_HOME;
        m_Free = true;
        GoHome();
        return;
    }
    ShowAnimation(SET_REPAIR, GetFacing(*object));
    m_Task = TASK_REPAIR;
    CGameServices::PlaySound(REPAIR_SOUND);
    m_Free = false;
    // The work may outlast him; the expired token then keeps the callback from touching a
    // destroyed master.
    const std::weak_ptr<const void> alive = GetLifeToken();
    object->StartWork([this, alive] {
        if (!alive.expired())
            OnRepairEnded();
    });
    CGameActionManager::GetSceneQueue().RemoveAction(order.get());
}

void CMaster::OnRepairEnded()
{
    // Reached from the work's callback, or from Update when the object is gone; either way the
    // wait starts afresh.
    CGameServices::StopSound(REPAIR_SOUND);
    m_WaitTimer = m_RepairWait;
    SetAnimation(GetIdleWidget());
    m_Task = TASK_WAIT;
    m_Free = true;
}

ReturnCodes CMaster::Update(float dt)
{
    const ReturnCodes result = CPerformer::Update(dt);
    if (m_Task == TASK_GO_REPAIR && m_Action)
    {
        // He stops at the edge of the object, not at its point.
        if (const CBasePathObject* object = GetActionObject(); object && IsInBoxOf(*object))
            SetState(STATE_STANDING);
    }
    // Repair work on an object that went never ends by itself: he waits and goes home.
    if (m_Task == TASK_REPAIR && !GetActionObject())
        OnRepairEnded();
    if (m_Task == TASK_WAIT)
    {
        if (m_WaitTimer > 0.0f)
            m_WaitTimer -= dt;
        // A wait of 2.5 s at 0.5 s a step ends on the fifth step. On a completed level the timer
        // rests at 0 and the task stays a wait, so he remains there and this test repeats at each
        // update.
        if (m_WaitTimer <= 0.0f)
        {
            m_WaitTimer = 0.0f;
            if (!g_GameScene || !g_GameScene->IsLevelComplete())
            {
                GoHome();
                ShowAnimation(SET_WALK, m_Direction);
                m_Task = TASK_GO_HOME;
                m_Free = true;
            }
        }
    }
    return result;
}
