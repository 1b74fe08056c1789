/*
 * Carries a performer through one round: walk to an ordered object, work there, then bring its
 * goods home, or rest on the spot and walk home empty-handed. m_Task holds the stage of that
 * round. Reaching the standing state leads to OnArrived, which uses the stage to start work or
 * hand over goods; the object's callback then enters OnWorkEnded, and Update watches for early
 * arrival, a vanished object and the end of a rest. Point types met on the route set the ladder,
 * flight and speed state, which OnDirectionChanged reads to pick the animation.
 */
#include "persons/Zarvokh.h"

#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "script/LuaManager.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>
#include <cmath>

    using TVZ::tarvel::particles::CEmmiterWidget;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float SHADOW_SCALE = 0.75f;
constexpr float TRANSFORM_TIME = 0.2f;

// A set has eight widgets, so a direction outside 0-7 would point past it: -1 becomes 0 and 9
// becomes 7.
int Clamped(int direction)
{
    return std::clamp(direction, 0, 7);
}
} // namespace

CZarvokh::~CZarvokh()
{
    ReleaseEmitter(m_Emitter);
}

void CZarvokh::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_HERO);
    m_Action.reset();
    m_RestCountdown = 0.0f;
    m_Speed = WALK_SPEED;
    m_OnLadder = false;
    m_Form = FORM_WALKING;
    m_Task = TASK_REST;
    ChangeSkin(DEFAULT_LOOK);
    SetAnimation(GetIdleWidget());
    m_Free = true;
    // A later ChangeSkin with the same look loads it again.
    ForgetLook();
}

void CZarvokh::ChangeSkin(const std::string& path)
{
    // Read before LoadLook, because afterwards the idle widget of the old look can no longer be
    // compared with the current animation.
    const CBaseWidget* current = GetCurrentAnimation();
    const bool resting = current == nullptr || current == GetIdleWidget();
    if (!LoadLook(path))
        return;
    ReleaseEmitter(m_Emitter);
    m_IdleTime = CGameServices::GetConfigFloat("zarvokh_idle_time", DEFAULT_IDLE_TIME);
    AddShadow(CGameServices::GetConfigFloat("zarvokh_shadow_offset_x", 0.0f),
              CGameServices::GetConfigFloat("zarvokh_shadow_offset_y", 0.0f), SHADOW_SCALE, true);
    for (int base : {SET_WALK, SET_CARRY, SET_CUSTOM, SET_BAT, SET_SUPER, SET_HOOVER, SET_RESEARCH})
        TakeAnimationSet(base);
    for (int i = 0; i < 3; ++i)
        TakeAnimation(SET_LADDER + i, false);
    SetIdleWidget(TakeAnimation(SET_IDLE, true));
    SetAnimation(GetIdleWidget());
    // SetAnimation has just made the idle widget current; in the middle of a walk or work it is
    // hidden again, so that he does not appear to rest.
    if (CBaseWidget* idle = GetIdleWidget(); idle && !resting)
        idle->SetVisible(false);

    m_Emitter.Reset(TakeEmitter(*this, TAG_EMITTER, m_EmitterOffset));
    OnAddedToParent();
}

void CZarvokh::Reset()
{
    CPerformer::Reset();
    m_Action.reset();
    // Only the link to the parent is cut. m_Emitter keeps its reference, so OnAddedToParent can
    // attach the same emitter for the next level.
    if (CEmmiterWidget* emitter = m_Emitter.Get())
    {
        if (CBaseWidget* parent = emitter->GetParent())
            parent->RemoveChild(emitter);
    }
    SetAnimation(GetIdleWidget());
    m_BatFlight = false;
    m_FlightDirection = 0;
    m_Form = FORM_WALKING;
    m_Paused = false;
    m_Free = true;
    // A level that ended on a ladder or with a rest running does not carry over.
    m_OnLadder = false;
    m_Speed = WALK_SPEED;
    m_LastPointType = 0;
    m_Task = TASK_REST;
    m_RestCountdown = 0.0f;
}

void CZarvokh::OnAddedToParent()
{
    MoveToOwnParent(m_Emitter.Get());
}

void CZarvokh::OnMove(const TVZ::Vector& position)
{
    if (std::isfinite(position.y) && GetLayer() != LayerAtHeight(position.y))
        SetLayer(LayerAtHeight(position.y));
    CEmmiterWidget* emitter = m_Emitter.Get();
    if (!emitter)
        return;
    // The emitter keeps a fixed place in the parent and only its emission point follows him,
    // shifted by the offset read from the look. Its layer is taken one unit further down than his
    // own: for y = 300 he uses the layer of 300 and the emitter that of 301.
    emitter->SetPosition(TVZ::Vector());
    if (std::isfinite(position.y))
        emitter->SetLayer(LayerAtHeight(position.y + 1.0f));
    EmitAt(*emitter, position + m_EmitterOffset);
}

void CZarvokh::ShowBat(int direction)
{
    ShowAnimation(SET_BAT, Clamped(direction));
}

void CZarvokh::OnDirectionChanged(int direction)
{
    // The order of the tests is a priority: a ladder hides the goods, and goods being carried home
    // hide the walking or bat form. During a flight the direction stored at the jump point wins
    // over the new one.
    const CBasePathObject* object = GetActionObject();
    if (m_OnLadder)
        SetAnimation(GetAnimation(SET_LADDER + m_LadderIndex));
    else if (m_Task == TASK_GO_HOME && object && HasGives(*object))
        ShowAnimation(SET_CARRY, Clamped(direction));
    else if (m_Form == FORM_WALKING)
        ShowAnimation(SET_WALK, Clamped(direction));
    else if (m_Form == FORM_BAT)
        ShowBat(m_BatFlight ? m_FlightDirection : direction);
}

void CZarvokh::LeaveSpecialSegment()
{
    m_BatFlight = false;
    m_OnLadder = false;
    m_Speed = WALK_SPEED;
}

void CZarvokh::OnPointTypeChanged(int type)
{
    // The direction is still the one of the segment just finished.
    const int last = m_Direction;
    switch (type)
    {
    case E_POINT_LADDER:
    case E_POINT_LADDER_OTHER:
        // Ladder points work as a toggle: the first starts the climb, the next of either type ends
        // it and restores walking speed.
        if (m_OnLadder)
        {
            LeaveSpecialSegment();
            return;
        }
        // The two ladder types mirror each other. Arriving with direction 6 gives index 0 (tag
        // 1500) at E_POINT_LADDER but index 2 (tag 1502) at E_POINT_LADDER_OTHER; direction 3
        // gives the reverse.
        if (type == E_POINT_LADDER)
            m_LadderIndex = last == 6 || last == 7 ? 0 : 2;
        else
            m_LadderIndex = last == 2 || last == 3 ? 0 : 2;
        SetAnimation(GetAnimation(SET_LADDER + m_LadderIndex));
        m_OnLadder = true;
        m_Speed = LADDER_SPEED;
        return;
    case E_POINT_JUMP:
        // Flight state and speed change at once, while the bat form follows only after
        // TRANSFORM_TIME.
        m_BatFlight = true;
        m_FlightDirection = Clamped(last);
        ConvertToBat();
        m_Speed = BAT_SPEED;
        return;
    case E_POINT_FINISH:
        // Walking on from the level's finish point ends the level.
        if (g_GameScene)
            g_GameScene->FinishLevel(false);
        LeaveSpecialSegment();
        return;
    default:
        LeaveSpecialSegment();
        return;
    }
}

void CZarvokh::ConvertToBat()
{
    if (CEmmiterWidget* emitter = m_Emitter.Get())
        emitter->Play(TRANSFORM_TIME);
    auto* queue = TVZ::tarvel::Create<TVZ::tarvel::helpers::CActionQueue>();
    queue->AddAction(new TVZ::tarvel::helpers::CSleepAction(TRANSFORM_TIME));
    auto* transform = new TVZ::tarvel::helpers::CCallbackAction([this] {
        m_Form = FORM_BAT;
        ShowBat(m_Direction);
    });
    // The callback captures this and runs later, so it is tied to the life token and cannot touch
    // a hero destroyed during the delay.
    transform->SetGuard(GetLifeToken());
    queue->AddAction(transform);
    AddChild(queue);
    CGameServices::PlaySound("game_bat_transform");
}

void CZarvokh::PlayVoice()
{
    PlayRandomVoice("person_zarvokh_", 5);
}

void CZarvokh::OnStateChanged()
{
    if (GetState() == STATE_STANDING)
        OnArrived();
    else
        SetVisible(true);
}

void CZarvokh::OnArrived()
{
    // A local share keeps the record alive to the end of the method, even if a call below drops
    // m_Action.
    const std::shared_ptr<SGameAction> order = m_Action;
    CBasePathObject* object = order ? order->object.Get() : nullptr;
    // Has to come before the switch, whose work cases go on to dereference object.
    if (GiveUpIfObjectWent(TASK_CUSTOM, TASK_RESEARCH, TASK_GO_HOME))
        return;
    switch (m_Task)
    {
    case TASK_CUSTOM:
        if (!order)
        {
            GoHome();
            m_Task = TASK_GO_HOME;
            m_Free = true;
            return;
        }
        ShowAnimation(SET_CUSTOM, Clamped(GetFacing(*object)));
        m_Free = false;
        break;
    case TASK_CUSTOM_WITH_IDLE:
        if (!order)
            return;
        SetAnimation(GetIdleWidget());
        m_Free = false;
        break;
    case TASK_SUPER:
    case TASK_HOOVER:
    case TASK_RESEARCH:
        if (!order)
            return;
        StartWorking(m_Task == TASK_SUPER ? SET_SUPER : m_Task == TASK_HOOVER ? SET_HOOVER : SET_RESEARCH, true);
        m_Free = false;
        break;
    case TASK_GO_HOME:
        // The order left the queue when work began, but m_Action still holds it, which is how the
        // object is found here.
        if (object)
            object->GiveResources(nullptr);
        Rest(0.0f);
        return;
    default:
        return;
    }
    StartWorkOn(*object, [this] { OnWorkEnded(); });
    CGameActionManager::GetSceneQueue().RemoveAction(order.get());
}

void CZarvokh::StartWorking(int set, bool restart)
{
    const CBasePathObject* object = GetActionObject();
    CBaseWidget* animation = GetAnimation(set, Clamped(object ? GetFacing(*object) : m_Direction));
    SetAnimation(animation);
    // The cast gives null for a missing or non-sprite animation, which is then just shown without
    // a restart.
    if (auto* frames = dynamic_cast<TVZ::tarvel::ui::CSpriteAnimationWidget*>(animation); frames && restart)
    {
        frames->Stop();
        frames->Play();
    }
}

void CZarvokh::Rest(float countdown)
{
    SetAnimation(GetIdleWidget());
    m_Task = TASK_REST;
    m_Free = true;
    StartRest(countdown);
}

void CZarvokh::OnWorkEnded()
{
    const CBasePathObject* object = GetActionObject();
    if (object && HasGives(*object))
    {
        // The task is still the work code during GoHome, so OnDirectionChanged would not choose
        // the carry set; it is shown explicitly afterwards. He stays not free until Rest at home,
        // unlike on the walk after a rest.
        GoHome();
        ShowAnimation(SET_CARRY, Clamped(m_Direction));
        m_Task = TASK_GO_HOME;
        m_Free = false;
        return;
    }
    Rest(m_IdleTime);
}

ReturnCodes CZarvokh::Update(float dt)
{
    const ReturnCodes result = CPerformer::Update(dt);
    const CBasePathObject* object = GetActionObject();
    // These three tasks stop as soon as he enters the object's box; TASK_CUSTOM_WITH_IDLE and
    // TASK_SUPER are left out and walk their route to its end.
    if ((m_Task == TASK_CUSTOM || m_Task == TASK_HOOVER || m_Task == TASK_RESEARCH) && object && IsInBoxOf(*object))
        SetState(STATE_STANDING);
    // Work on an object that went never ends by itself: he rests.
    if (m_Task >= TASK_CUSTOM && m_Task <= TASK_RESEARCH && GetState() == STATE_STANDING && m_Action && !object)
        OnWorkEnded();
    // RestIsOver is called only while resting, so a new task also stops the countdown.
    if (m_Task == TASK_REST && RestIsOver(dt))
    {
        GoHome();
        m_Task = TASK_GO_HOME;
        m_Free = true;
    }
    return result;
}

void CZarvokh::CancelAction()
{
    GiveUpOrder(TASK_GO_HOME);
}

void CZarvokh::RunStepScript(const std::string& text)
{
    // Here this has the type CZarvokh*, which the base class could not pass on.
    if (ReadyForScript(text))
        CGameServices::GetScripts().RunWithThisAs(this, text);
}
