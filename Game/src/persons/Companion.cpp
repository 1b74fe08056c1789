/*
 * Runs the companion as a state machine on m_Task. A walk ends in OnArrived, either by itself or
 * because Update found him in the target's box, and OnArrived starts the matching work through
 * StartWork. The object calls back when its work is done; the three callbacks join in OnWorkEnded,
 * which sends him home. CancelAction gives back what an order cost, and Update gives up work whose
 * target is gone.
 */
#include "persons/Companion.h"

#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/Field.h"
#include "objects/PersonSpotObject.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "ui/SpriteAnimationWidget.h"

#include <utility>

using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float SHADOW_SCALE = 0.85f;
// A route this short leads straight at the target.
constexpr size_t PURSUIT_MIN_POINTS = 3;

CGameActionManager& Orders()
{
    return CGameActionManager::GetSceneQueue();
}

// The person that carries a road spot (a guard, a mummy), or null.
CPerson* SpotPerson(CBasePathObject& target)
{
    auto* spot = dynamic_cast<CPersonSpotObject*>(&target);
    return spot ? spot->GetPerson() : nullptr;
}
} // namespace

void CCompanion::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_COMPANION);
    SetAnimation(nullptr);
    m_Action.reset();
    m_Speed = WALK_SPEED;
    LoadSkin(DEFAULT_LOOK);
    m_Free = true;
    SetAlwaysVisible(false);
    m_Contact = false;
}

void CCompanion::Reset()
{
    m_Action.reset();
    m_State = STATE_STANDING;
    m_Free = true;
    SetAlwaysVisible(false);
    m_Contact = false;
}

void CCompanion::LoadSkin(const std::string& path)
{
    if (!LoadLook(path))
        return;
    AddShadow(CGameServices::GetConfigFloat("companion_shadow_offset_x", 0.0f),
              CGameServices::GetConfigFloat("companion_shadow_offset_y", 0.0f), SHADOW_SCALE, true);
    for (int base : {SET_WALK, SET_FIGHT, SET_REPAIR, SET_STRIKE})
        TakeAnimationSet(base);
    // Comes after the loop because it looks up the fight widgets of the sets just taken.
    RegisterFrameCallbacks();
    SetIdleWidget(TakeAnimation(SET_IDLE, false));
}

void CCompanion::RegisterFrameCallbacks()
{
    const std::weak_ptr<const void> alive = GetLifeToken();
    // The fight set also plays for guards, mummies and attacks, so the task check keeps this sound
    // to the tower. The token is asked first, so a dead companion's m_Task is not read.
    const auto tower = [this, alive] {
        if (!alive.expired() && m_Task == TASK_AT_TOWER)
            CGameServices::PlaySound(TOWER_SOUND);
    };
    for (int direction = 0; direction < 8; ++direction)
    {
        if (auto* fight = dynamic_cast<TVZ::tarvel::ui::CSpriteAnimationWidget*>(GetAnimation(SET_FIGHT, direction)))
        {
            for (int frame : TOWER_FRAMES)
                fight->AddFrameCallback(frame, tower);
        }
    }
}

void CCompanion::PlayVoice()
{
    PlayRandomVoice("person_companion_", 2);
}

void CCompanion::OnMove(const TVZ::Vector& position)
{
    KeepLayerAtHeight(position);
}

void CCompanion::OnDirectionChanged(int direction)
{
    ShowAnimation(SET_WALK, direction);
}

void CCompanion::OnStateChanged()
{
    if (GetState() == STATE_STANDING)
    {
        OnArrived();
        return;
    }
    SetVisible(true);
    // A new walk starts without contact, so OnArrived cannot take the last target's contact for
    // this one's.
    m_Contact = false;
}

void CCompanion::Pursue(const CBasePathObject& target)
{
    const SGamePoint* point = target.GetPoint();
    std::vector<int> route;
    // Without a scene or a point the route stays empty, which counts as short. A route of 2 points
    // is also below the limit of 3, so he leaves the waypoints and walks to the target's own
    // position.
    if (g_GameScene && point)
        route = g_GameScene->GetField().FindRoute(m_CurrentPoint, point->id);
    if (route.size() >= PURSUIT_MIN_POINTS)
    {
        FollowRoute(route);
        return;
    }
    WalkStraightTo(target.GetPosition());
    ShowAnimation(SET_WALK, GetFacing(target));
}

void CCompanion::OnArrived()
{
    if (m_Task == TASK_GO_HOME)
    {
        if (IsAlwaysVisible())
            SetAnimation(GetIdleWidget());
        else
            SetVisible(false);
        m_Task = TASK_AT_HOME;
        m_Free = true;
        return;
    }
    // Lets through the order tasks, codes 3 to 8, so standing still during work (9 to 13) starts
    // nothing.
    if (m_Task < TASK_GO_GUARD || m_Task > TASK_GO_DANGEROUS)
        return;
    CBasePathObject* target = GetActionObject();
    if (!target)
    {
        // The target went while he walked to it (or he holds no order): he gives up and walks home.
        if (m_Action)
            CancelAction();
        else
        {
            m_Task = TASK_GO_HOME;
            m_Free = true;
            GoHome();
        }
        return;
    }
    switch (m_Task)
    {
    case TASK_GO_GUARD:
    case TASK_GO_MUMMY:
        // Update sets m_Contact just before it stops him. Standing without it means the walk ended
        // short of the enemy, so he sets off again.
        if (!m_Contact)
            Pursue(*target);
        else
            StartFight(*target);
        return;
    case TASK_GO_TOWER:
        StartWork(*target, TASK_AT_TOWER, SET_FIGHT, &CCompanion::OnWorkEnded);
        return;
    case TASK_GO_REPAIR:
        CGameServices::PlaySound(REPAIR_SOUND);
        StartWork(*target, TASK_WORK, SET_REPAIR, &CCompanion::OnRepairEnded);
        return;
    case TASK_GO_ATTACK:
        StartWork(*target, TASK_WORK, SET_FIGHT, &CCompanion::OnWorkEnded);
        return;
    case TASK_GO_DANGEROUS:
        StartWork(*target, TASK_WORK, SET_STRIKE, &CCompanion::OnWorkEnded);
        return;
    default:
        return;
    }
}

void CCompanion::StartFight(CBasePathObject& target)
{
    m_Contact = false;
    CPerson* enemy = SpotPerson(target);
    int task = TASK_FIGHT_GUARD;
    // The enemy is stopped before the work begins, or he could walk out of the fight. If the spot
    // carries no such person the cast gives null and the work still starts.
    if (m_Task == TASK_GO_GUARD)
    {
        if (auto* guard = dynamic_cast<CGuard*>(enemy))
            guard->OnAttacked(this);
    }
    else
    {
        task = TASK_FIGHT_MUMMY;
        if (auto* mummy = dynamic_cast<CMummy*>(enemy))
        {
            mummy->Halt();
            mummy->FaceAttacker(this);
        }
    }
    StartWork(target, task, SET_FIGHT, &CCompanion::OnFightEnded);
}

void CCompanion::StartWork(CBasePathObject& target, int task, int set, void (CCompanion::*ended)())
{
    // The order stays alive for this step whatever the object's work does to him.
    const std::shared_ptr<SGameAction> order = m_Action;
    ShowAnimation(set, GetFacing(target));
    // Set before the object's StartWork: an ending called from within it must find the new task,
    // which OnFightEnded reads, and its change to TASK_GO_HOME must not be overwritten.
    m_Task = task;
    m_Free = false;
    const std::weak_ptr<const void> alive = GetLifeToken();
    target.StartWork([this, alive, ended] {
        if (!alive.expired())
            (this->*ended)();
    });
    Orders().RemoveAction(order.get());
}

void CCompanion::OnWorkEnded()
{
    GoHome();
    ShowAnimation(SET_WALK, m_Direction);
    m_Task = TASK_GO_HOME;
    // Free from the moment he sets off, not from his arrival at home.
    m_Free = true;
}

void CCompanion::OnRepairEnded()
{
    CGameServices::StopSound(REPAIR_SOUND);
    OnWorkEnded();
}

void CCompanion::OnFightEnded()
{
    CPerson* enemy = nullptr;
    if (CBasePathObject* target = GetActionObject())
        enemy = SpotPerson(*target);
    if (m_Task == TASK_FIGHT_GUARD)
    {
        if (auto* guard = dynamic_cast<CGuard*>(enemy))
        {
            guard->Vanish();
            // With a null attacker OnAttacked halts the guard and takes his building off the raid
            // targets.
            guard->OnAttacked(nullptr);
        }
    }
    else if (m_Task == TASK_FIGHT_MUMMY)
    {
        if (auto* mummy = dynamic_cast<CMummy*>(enemy))
        {
            mummy->Vanish();
            mummy->Halt();
        }
    }
    OnWorkEnded();
}

void CCompanion::OnPointReached()
{
    if (m_Task != TASK_GO_GUARD || m_State != STATE_WALKING)
        return;
    if (const CBasePathObject* target = GetActionObject())
        Pursue(*target);
}

ReturnCodes CCompanion::Update(float dt)
{
    const ReturnCodes result = CPerformer::Update(dt);
    // These three walks can end at the target's box before the route does; the other orders end
    // with their walk.
    if ((m_Task == TASK_GO_GUARD || m_Task == TASK_GO_MUMMY || m_Task == TASK_GO_TOWER) && m_Action)
    {
        if (const CBasePathObject* target = GetActionObject(); target && IsInBoxOf(*target))
        {
            // Has to be up before SetState: standing leads to OnArrived, which pursues again when
            // it is down.
            m_Contact = true;
            SetState(STATE_STANDING);
        }
    }
    // Work on a target that went never ends by itself: he walks home.
    if ((m_Task == TASK_WORK || m_Task == TASK_FIGHT_GUARD || m_Task == TASK_FIGHT_MUMMY || m_Task == TASK_AT_TOWER) &&
        !GetActionObject())
        OnWorkEnded();
    return result;
}

void CCompanion::CancelAction()
{
    if (!m_Action)
        return;
    // Keeps the order alive past RemoveAction, because its object and its payment are still read
    // below.
    const std::shared_ptr<SGameAction> order = m_Action;
    Orders().RemoveAction(order.get());
    // The payment goes back through the object, or to the level when the object is gone. There the
    // exchange leaves the order's payment empty, so it cannot be given out twice.
    if (CBasePathObject* object = order->object.Get())
        object->RefundNeeds(order->paid);
    else
        CGameActionManager::GiveToLevel(std::exchange(order->paid, {}));
    m_Action.reset();
    m_Task = TASK_GO_HOME;
    GoHome();
    m_Free = true;
}
