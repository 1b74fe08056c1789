/*
 * Carries out a worker's orders as a chain of tasks. The walk to the object ends in
 * OnStateChanged, OnArrived turns the walking task into a working one, and the end of the work
 * calls OnWorkEnded, which sends the worker home or lets it rest outside first. Arriving home
 * delivers the goods, hides the worker and frees it. Update checks the task each frame for early
 * arrival, a vanished object and the end of the rest. The order stays with the worker after the
 * queue drops it, because the delivery needs it.
 */
#include "persons/Worker.h"

#include "core/Random.h"
#include "level/BonusEffects.h"
#include "level/BoosterEffects.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

    using TVZ::tarvel::particles::CEmmiterWidget;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float SHADOW_SCALE = 0.75f;
// In front of the figure's animation (layer 1).
constexpr int LOAD_LAYER = 2;
constexpr const char* ITEM_PREFIX = "inventory:";
// A layer change below this many units of y is not worth a re-sort.
constexpr int LAYER_STEP = 8;

// The frames at which a work animation strikes its object.
const int CLEAR_HITS[] = {47, 166};
const int TEAR_HITS[] = {189, 200, 218, 225};
const int REPAIR_HITS[] = {167, 234};
const int HARVEST_SOUNDS[] = {212, 253};
constexpr int REMOVE_TOWER_SHOT = 601;

CGameActionManager& Orders()
{
    return CGameActionManager::GetSceneQueue();
}
} // namespace

CWorker::~CWorker()
{
    // The emitters are placed in the worker's parent, so they are not its children and have to be
    // let go by hand.
    ReleaseEmitters();
}

void CWorker::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_WORKER);
    SetSkin(DEFAULT_LOOK);
    m_Speed = WALK_SPEED;
    m_RestCountdown = 0.0f;
    m_Free = true;
    m_Task = TASK_AT_HOME;
}

void CWorker::ReleaseEmitters()
{
    ReleaseEmitter(m_SpeedEmitter);
    ReleaseEmitter(m_WorkEmitter);
}

void CWorker::SetSkin(const std::string& path)
{
    if (!LoadLook(path))
        return;
    // The old emitters stand outside the worker; they go before PrepareLook takes those of the new
    // look.
    ReleaseEmitters();
    m_IdleTime = CGameServices::GetConfigFloat("worker_idle_time", DEFAULT_IDLE_TIME);
    AddShadow(CGameServices::GetConfigFloat("worker_shadow_offset_x", 0.0f),
              CGameServices::GetConfigFloat("worker_shadow_offset_y", 0.0f), SHADOW_SCALE, false);
    auto* load = TVZ::tarvel::Create<TVZ::tarvel::ui::CImageWidget>();
    load->SetHotSpot(HS_MD);
    load->SetPosition(TVZ::Vector(LOAD_X, LOAD_Y, 0.0f));
    load->SetLayer(LOAD_LAYER);
    load->SetVisible(false);
    m_Load.Reset(load);
    AddChild(load);
    PrepareLook();
    m_Free = true;
    m_OnFastSegment = false;
    // The emitters stand in the worker's parent, where the field's objects are.
    OnAddedToParent();
}

void CWorker::PrepareLook()
{
    for (int base : {SET_WALK, SET_CARRY, SET_CLEAR, SET_TEAR, SET_REPAIR, SET_HARVEST, SET_LADDER, SET_CUSTOM, SET_PAINT,
                     SET_REMOVE_ACID, SET_REMOVE_TOWER})
        TakeAnimationSet(base);
    SetIdleWidget(TakeAnimation(SET_IDLE, true));
    RegisterFrameCallbacks();

    m_SpeedEmitter.Reset(TakeEmitter(*this, TAG_SPEED_EMITTER, m_SpeedEmitterOffset));
    TVZ::Vector unused;
    if (CEmmiterWidget* work = TakeEmitter(*this, TAG_WORK_EMITTER, unused))
    {
        work->SetPosition(unused); // the work emitter is placed at each object it works on
        m_WorkEmitter.Reset(work);
    }
    // The idle widget is the animation of a worker at home.
    SetAnimation(GetIdleWidget());
    if (CBaseWidget* idle = GetIdleWidget())
        idle->SetVisible(false);
}

void CWorker::RegisterFrameCallbacks()
{
    // The callbacks are held by the animation widgets and may be called after the worker is gone.
    // The weak token expires with the worker, and each callback tests it before it touches the
    // pointer.
    const std::weak_ptr<const void> alive = GetLifeToken();
    const auto hit = [this, alive] {
        if (!alive.expired())
            Hit();
    };
    const auto sound = [alive](const char* name, bool needsOrder, const CWorker* worker) {
        return [alive, name, needsOrder, worker] {
            if (!alive.expired() && (!needsOrder || worker->GetAction()))
                CGameServices::PlaySound(name);
        };
    };
    for (int direction = 0; direction < 8; ++direction)
    {
        const auto frames = [&](int base) {
            return dynamic_cast<TVZ::tarvel::ui::CSpriteAnimationWidget*>(GetAnimation(base, direction));
        };
        if (auto* clear = frames(SET_CLEAR))
            for (int frame : CLEAR_HITS)
                clear->AddFrameCallback(frame, hit);
        if (auto* tear = frames(SET_TEAR))
            for (int frame : TEAR_HITS)
                tear->AddFrameCallback(frame, hit);
        if (auto* repair = frames(SET_REPAIR))
            for (int frame : REPAIR_HITS)
                repair->AddFrameCallback(frame, hit);
        if (auto* harvest = frames(SET_HARVEST))
            for (int frame : HARVEST_SOUNDS)
                harvest->AddFrameCallback(frame, sound("game_carry_tree", false, this));
        if (auto* tower = frames(SET_REMOVE_TOWER))
            tower->AddFrameCallback(REMOVE_TOWER_SHOT, sound("game_2_shoot", true, this));
    }
}

void CWorker::Hit()
{
    if (CBasePathObject* object = GetActionObject())
        object->OnHit();
}

void CWorker::Reset()
{
    CPerformer::Reset();
    SetVisible(false);
    TVZ::Color color = GetOwnColor();
    // The alpha is put back to full, so that a worker that was transparent when the level ended
    // can be seen in the next one.
    color.SetA(255);
    SetColor(color, true);
    m_Action.reset();
    m_Free = true;
    m_Task = TASK_AT_HOME;
    for (CEmmiterWidget* emitter : {m_SpeedEmitter.Get(), m_WorkEmitter.Get()})
    {
        if (!emitter)
            continue;
        emitter->Reset();
        emitter->Stop();
        // The emitter's own parent is asked, because the pool has already cleared the worker's
        // parent before it calls Reset. OnAddedToParent puts the emitters into the next level's
        // parent.
        if (CBaseWidget* parent = emitter->GetParent())
            parent->RemoveChild(emitter);
    }
    m_Paused = false;
    m_OnLadder = false;
    m_OnFastSegment = false;
    // A level that ended on a ladder does not slow the next one's first walk.
    m_Speed = WALK_SPEED;
    // CPerson::Reset leaves this field alone. At 0, a first route point of another type is
    // reported again, even if it has the type the last level ended on.
    m_LastPointType = 0;
    m_RestCountdown = 0.0f;
}

void CWorker::SetActive(bool active)
{
    if (!active)
        m_Task = TASK_NONE;
    else if (m_Task == TASK_NONE)
        m_Task = TASK_AT_HOME;
}

void CWorker::OnAddedToParent()
{
    MoveToOwnParent(m_SpeedEmitter.Get());
    MoveToOwnParent(m_WorkEmitter.Get());
}

void CWorker::SetAction(const std::shared_ptr<SGameAction>& action, bool placeEmitter)
{
    CPerformer::SetAction(action);
    CBasePathObject* object = action ? action->object.Get() : nullptr;
    if (!object)
        return;
    // Two uses share this method. StartWorking passes true to put the work emitter over the
    // object, and the return below keeps the goods recorded with the order from being recorded
    // again.
    if (placeEmitter)
    {
        if (CEmmiterWidget* work = m_WorkEmitter.Get())
        {
            work->SetPosition(object->GetPosition());
            work->SetLayer(object->GetLayer() + 1);
            const TVZ::Vector size = object->GetSize();
            // A circle that reaches across the object's longer side: a size of 120 by 80 gives a
            // radius of 60.
            work->SetZone(TVZ::tarvel::particles::ZoneType_Circle, 0.0f, std::max(size.x, size.y) / 2.0f);
        }
        return;
    }
    // Recorded while the object still exists, since it may be gone or changed before the worker
    // gets home; DeliverGoods then goes by these.
    m_RecordedGives = GetGives(*object);
    m_RecordedKey = object->GetConfigKey();
}

void CWorker::OnMove(const TVZ::Vector& position)
{
    if (CEmmiterWidget* speed = m_SpeedEmitter.Get())
        EmitAt(*speed, position + m_SpeedEmitterOffset);
    if (!std::isfinite(position.y))
        return;
    const int layer = LayerAtHeight(position.y);
    if (std::abs(GetLayer() - layer) < LAYER_STEP)
        return;
    SetLayer(layer);
    if (CEmmiterWidget* speed = m_SpeedEmitter.Get())
        speed->SetLayer(LayerAtHeight(position.y - 200.0f));
}

void CWorker::OnDirectionChanged(int direction)
{
    const CBasePathObject* object = GetActionObject();
    const bool gives = object && HasGives(*object);
    // The cases go from the strongest down: on a ladder or a fast segment the figure keeps the
    // facing stored when it began, and turns do not change it.
    if (m_OnLadder)
        ShowAnimation(SET_LADDER, m_LadderIndex);
    else if (m_OnFastSegment)
        ShowAnimation(SET_WALK, m_FastIndex);
    else if (m_Task == TASK_GO_HOME && object && object->GetCategory() != E_OBJECT_BUILDING && gives)
        ShowAnimation(SET_CARRY, direction);
    else if (m_Task == TASK_CUSTOM)
    {
        if (gives)
            ShowAnimation(SET_CARRY, direction);
    }
    else if (m_Task == TASK_TAKE && gives)
        ShowAnimation(SET_CARRY, direction);
    else
        ShowAnimation(SET_WALK, direction);
}

void CWorker::LeaveSpecialSegment()
{
    m_OnLadder = false;
    m_OnFastSegment = false;
    m_Speed = WALK_SPEED;
}

void CWorker::OnPointTypeChanged(int type)
{
    // The direction is still the one of the segment just finished.
    const int last = m_Direction;
    // FollowRoute sets the direction to -1, and it is still -1 at the first point when the worker
    // already stands there and the lead-in segment is skipped.
    const bool known = last >= 0 && last < 8;
    switch (type)
    {
    case E_POINT_LADDER:
    case E_POINT_LADDER_OTHER:
        // The hook runs on a change of type, so a worker already on a ladder has met a ladder
        // point of the other kind, which ends the climb.
        if (m_OnLadder)
        {
            LeaveSpecialSegment();
            return;
        }
        // From the other kind of point the figure faces against the walk: direction 1 becomes (1 +
        // 4) % 8 = 5, and 6 becomes 2. If the direction is unknown there, the last ladder facing
        // stays.
        if (type == E_POINT_LADDER)
            m_LadderIndex = known ? last : 0;
        else if (known)
            m_LadderIndex = (last + 4) % 8;
        ShowAnimation(SET_LADDER, m_LadderIndex);
        m_OnLadder = true;
        // NextStep computes the segment's duration after this hook, so the speed holds from the
        // ladder's first segment on.
        m_Speed = LADDER_SPEED;
        return;
    case E_POINT_JUMP:
        m_FastIndex = known ? last : 0;
        ShowAnimation(SET_WALK, m_FastIndex);
        m_OnFastSegment = true;
        m_Speed = FAST_SPEED;
        return;
    default:
        LeaveSpecialSegment();
        return;
    }
}

void CWorker::OnStateChanged()
{
    if (GetState() == STATE_STANDING)
    {
        if (CEmmiterWidget* speed = m_SpeedEmitter.Get())
            speed->Stop();
        OnArrived();
        return;
    }
    SetVisible(true);
    if (TVZ::tarvel::ui::CImageWidget* shadow = GetShadow())
        shadow->SetVisible(true);
    const CBasePathObject* object = GetActionObject();
    if (m_Task == TASK_CUSTOM && object && HasGives(*object))
        ShowAnimation(SET_CARRY, m_Direction);
}

void CWorker::OnArrived()
{
    // The order stays alive for this step whatever the object's work does to the worker.
    const std::shared_ptr<SGameAction> order = m_Action;
    if (GiveUpIfObjectWent(TASK_TAKE, TASK_REMOVE_TOWER, TASK_GO_HOME))
        return;
    switch (m_Task)
    {
    case TASK_TAKE:
        if (!order)
        {
            GoHome();
            m_Task = TASK_GO_HOME;
            return; // nothing more: there is no order to remove
        }
        // The worker gathers the goods while the pile's work bar fills, then carries them home.
        StartWorking(TASK_WORK_HANDS, SET_TEAR, true, END_TAKEN);
        break;
    case TASK_CLEAR:
        StartWorking(TASK_WORK, SET_CLEAR, true, 2);
        break;
    case TASK_REPAIR:
        StartWorking(TASK_WORK_REPAIR, SET_REPAIR, true, 3);
        break;
    case TASK_TEAR:
        StartWorking(TASK_WORK_HANDS, SET_TEAR, false, 4);
        break;
    case TASK_HARVEST:
        StartWorking(TASK_WORK_HANDS, SET_HARVEST, false, 5);
        break;
    case TASK_CUSTOM:
        StartWorking(TASK_WORK, SET_CUSTOM, true, 1);
        break;
    case TASK_PAINT:
        StartWorking(TASK_WORK, SET_PAINT, true, 1);
        break;
    case TASK_REMOVE_ACID:
        StartWorking(TASK_WORK, SET_REMOVE_ACID, true, 1);
        break;
    case TASK_REMOVE_TOWER:
        StartWorking(TASK_WORK, SET_REMOVE_TOWER, true, 1);
        break;
    case TASK_GO_HOME:
        // The goods are delivered before the worker counts as free, and the case returns without
        // touching the queue, which dropped the order when the work started.
        DeliverGoods();
        SetVisible(false);
        if (CEmmiterWidget* speed = m_SpeedEmitter.Get())
            speed->Stop();
        m_Free = true;
        return;
    default:
        return;
    }
    // The queue lets the order go as soon as the work begins; m_Action keeps it for OnWorkEnded
    // and DeliverGoods.
    Orders().RemoveAction(order.get());
}

void CWorker::StartWorking(int task, int set, bool faceObject, int end)
{
    CBasePathObject* object = GetActionObject();
    // The working task comes first: it takes the worker out of the walking tasks, so Update no
    // longer tests for arrival.
    m_Task = task;
    if (set == SET_CLEAR || set == SET_REPAIR)
    {
        SetAction(m_Action, true);
        if (CEmmiterWidget* work = m_WorkEmitter.Get())
            work->Play(0.0f);
    }
    const int direction = faceObject && object ? GetFacing(*object) : m_Direction;
    // Clamped because the direction can still be -1, which then shows direction 0.
    ShowAnimation(set, std::clamp(direction, 0, 7));
    m_Free = false;
    StartWorkOn(*object, [this, end] { OnWorkEnded(end); });
}

void CWorker::CarryHome(bool withSound)
{
    // The task first: the walk's first direction then shows the carrying figure already.
    m_Task = TASK_GO_HOME;
    m_Free = false;
    GoHome();
    ShowAnimation(SET_CARRY, std::clamp(m_Direction, 0, 7));
    if (withSound)
        CGameServices::PlaySound("game_resource_pickup");
}

void CWorker::IdleOutside()
{
    SetAnimation(GetIdleWidget());
    m_Task = TASK_IDLE_OUTSIDE;
    // The worker is free from the start of the rest, and stays so on the walk home that follows;
    // one that carries goods is free only after the delivery.
    m_Free = true;
    StartRest(m_IdleTime);
}

void CWorker::OnWorkEnded(int end)
{
    // A reset during the work drops the order, and a late end is then ignored.
    if (!m_Action)
        return;
    const CBasePathObject* object = GetActionObject();
    const bool gives = object && HasGives(*object);
    if (end == END_CLEARED || end == END_REPAIRED)
    {
        if (CEmmiterWidget* work = m_WorkEmitter.Get())
            work->Stop();
    }
    switch (end)
    {
    case END_CARRY_OR_IDLE:
    case END_CLEARED:
        if (gives)
            CarryHome(true);
        else
            IdleOutside();
        return;
    case END_REPAIRED:
        // A repaired building sends no goods home, even if it gives some.
        if (gives && object->GetCategory() != E_OBJECT_BUILDING)
            CarryHome(true);
        else
            IdleOutside();
        return;
    case END_HARVESTED:
        // Harvested goods are carried without asking whether the object still gives anything, and
        // without the pickup sound.
        CarryHome(false);
        return;
    case END_TAKEN:
        if (gives)
        {
            CarryHome(true);
            return;
        }
        // With nothing to gather the worker walks home at once, without the rest outside that
        // follows other work without goods.
        m_Task = TASK_GO_HOME;
        m_Free = false;
        GoHome();
        return;
    default:
        IdleOutside();
        return;
    }
}

void CWorker::DeliverGoods()
{
    if (!m_Action)
        return;
    CBasePathObject* object = m_Action->object.Get();
    if (!object)
    {
        // The object went while the goods were on their way: what was taken still arrives.
        CGameActionManager::GiveToLevel(m_RecordedGives);
        return;
    }
    if (object->GetCategory() == E_OBJECT_BUILDING)
        return;
    // An unchanged key means the object still has the configuration the order was given for and
    // can give its own goods. After a change its goods may be others, so the recorded list is
    // paid.
    if (object->GetConfigKey() == m_RecordedKey)
        object->GiveResources(nullptr);
    else
        object->GiveResourceList(m_RecordedGives);
}

ReturnCodes CWorker::Update(float dt)
{
    // Movement comes first and may bring the worker to its goal, so the task is read below as it
    // stands after the step.
    const ReturnCodes result = CPerformer::Update(dt);

    // The animation runs faster with the level's bonuses and the boosters.
    float factor = 1.0f;
    bool walkBonus = false;
    const IBonusEffects* bonuses = g_GameScene ? g_GameScene->GetBonusManager() : nullptr;
    const IBoosterEffects* boosters = g_GameScene ? g_GameScene->GetBoosterManager() : nullptr;
    const auto booster = [boosters](const char* id) {
        return boosters && boosters->IsBoosterActive(id) ? boosters->GetBoosterEffect(id) : 1.0f;
    };
    // The task tests are ranges, so they depend on the order of the task values.
    if ((m_Task >= TASK_TAKE && m_Task <= TASK_CUSTOM) || m_Task == TASK_GO_HOME)
    {
        if (bonuses && bonuses->IsWorking(IBonusEffects::KIND_WALK))
        {
            walkBonus = true;
            factor = bonuses->GetWorkingEffect(IBonusEffects::KIND_WALK);
            if (CEmmiterWidget* speed = m_SpeedEmitter.Get(); speed && speed->IsStopped())
                speed->Play(0.0f);
        }
        // The same product as in GetWalkFactor, so the legs keep pace with the ground: a bonus of
        // 1.5 and shoes of 2 play the walk at 3 times its speed.
        factor *= booster("shoes");
    }
    else if (m_Task >= TASK_WORK && m_Task <= TASK_WORK_REPAIR)
    {
        if (bonuses && bonuses->IsWorking(IBonusEffects::KIND_WORK))
            factor = bonuses->GetWorkingEffect(IBonusEffects::KIND_WORK);
        factor *= booster("boots");
    }
    // Set each frame, because another animation may have been shown meanwhile; without a bonus or
    // booster the factor is 1 and restores the normal pace.
    if (auto* animation = dynamic_cast<TVZ::tarvel::ui::CSpriteAnimationWidget*>(GetCurrentAnimation()))
        animation->SetSpeed(factor);
    if (!walkBonus)
    {
        if (CEmmiterWidget* speed = m_SpeedEmitter.Get(); speed && !speed->IsStopped())
            speed->Stop();
    }

    // Arrival inside the object's box, before its point.
    const CBasePathObject* object = GetActionObject();
    // Standing here leads through OnStateChanged to OnArrived, and the work begins as soon as the
    // box is entered. For the repair of a building the worker walks on to the point itself.
    if (m_Task >= TASK_TAKE && m_Task <= TASK_REMOVE_TOWER && object &&
        !(m_Task == TASK_REPAIR && object->GetCategory() == E_OBJECT_BUILDING) && IsInBoxOf(*object))
        SetState(STATE_STANDING);

    // Work on an object that went never ends by itself: the worker rests and goes home.
    if (m_Task >= TASK_WORK && m_Task <= TASK_WORK_REPAIR && m_Action && !object)
        OnWorkEnded(4);

    UpdateLoad();

    if (m_Task == TASK_IDLE_OUTSIDE && RestIsOver(dt))
    {
        GoHome();
        ShowAnimation(SET_WALK, std::clamp(m_Direction, 0, 7));
        m_Task = TASK_GO_HOME;
        m_Free = true;
    }
    return result;
}

void CWorker::OnAnimationShown(CBaseWidget& animation)
{
    (void)animation;
    UpdateLoad();
}

bool CWorker::IsCarryAnimation(const CBaseWidget* animation) const
{
    for (int direction = 0; animation && direction < 8; ++direction)
    {
        if (GetAnimation(SET_CARRY, direction) == animation)
            return true;
    }
    return false;
}

void CWorker::UpdateLoad()
{
    TVZ::tarvel::ui::CImageWidget* load = m_Load.Get();
    if (!load)
        return;
    // The goods recorded with the order come first; the object is asked only when that list is
    // empty.
    Items goods = m_RecordedGives;
    if (goods.empty())
    {
        if (const CBasePathObject* object = GetActionObject())
            goods = GetGives(*object);
    }
    // On the way home; once there the goods are delivered.
    const bool carrying = m_Task == TASK_GO_HOME && GetState() == STATE_WALKING && m_Action &&
                          IsCarryAnimation(GetCurrentAnimation()) && !goods.empty();
    if (!carrying)
    {
        load->SetVisible(false);
        return;
    }
    // A resource by its name, an item ("inventory:<name>") by its name.
    std::string name = goods.front().first;
    // For "inventory:key" the name becomes "key". Only the first of the goods is pictured.
    if (name.rfind(ITEM_PREFIX, 0) == 0)
        name.erase(0, std::char_traits<char>::length(ITEM_PREFIX));
    const std::string picture = LOAD_FOLDER + name + ".png";
    if (load->GetTextureName() != picture)
        load->SetTexture(picture);
    load->SetVisible(true);
}

void CWorker::CancelAction()
{
    GiveUpOrder(TASK_GO_HOME);
}

void CWorker::PlayClickVoice()
{
    // 21 of 41 equally likely draws speak.
    if (TVZ::Rand() % 41 >= 21)
        return;
    // The voice follows the look: the default one has its own, the others share one.
    if (GetLook() == DEFAULT_LOOK)
        PlayRandomVoice("person_zombie_", 5);
    else
        PlayRandomVoice("person_prince_", 2);
}
