/*
 * Exposes the engine's timed actions to Lua: the queue that runs them, the tweens that animate a
 * widget, a pause, and an action that calls a Lua function. RegisterActions is the entry point and
 * calls the helpers above it in turn. A script constructs an action and owns it until AddAction
 * takes it over, after which the queue holds it. Actions with a target are built inside a
 * CTargetGuard, so a queue can go on running after the script has deleted the widget being
 * animated.
 */
#include "script/api/EngineApi.h"

#include "core/Vector.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/BaseAction.h"
#include "helpers/CallbackLUAAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/MoveToParticleAction.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "particles/EmmiterWidget.h"
#include "script/LuaBinder.h"
#include "script/api/TargetGuard.h"
#include "ui/WidgetRegistry.h"

namespace TVZ::script::api
{
namespace
{
using namespace TVZ::tarvel::helpers;
using TVZ::Vector;
using TVZ::tarvel::particles::CEmmiterWidget;
using TVZ::tarvel::ui::CBaseWidget;

// Script actions ease linearly and, unless the script gives one, follow the previous action.
constexpr int kLinear = 0;
constexpr float kSequential = -1.0f;

void RegisterNumbers(CLuaBinder& binder)
{
    // RepeatType_Unlimited comes from the C++ constant, but the animation types below are
    // literals, so a change to their numbering in C++ has to be repeated here by hand.
    binder.SetGlobalNumber("RepeatType_Unlimited", RepeatType_Unlimited);
    binder.SetGlobalNumber("AnimationType_ForwardOnce", 0);
    binder.SetGlobalNumber("AnimationType_BackwardOnce", 1);
    binder.SetGlobalNumber("AnimationType_ForwardLoop", 2);
    binder.SetGlobalNumber("AnimationType_BackwardLoop", 3);
    binder.SetGlobalNumber("AnimationType_PingPong", 4);
}

void RegisterQueue(CLuaBinder& binder)
{
    // Taken moves ownership of the action from the script to the queue, so the script's side no
    // longer frees it. The queue is itself a widget to scripts and inherits the CBaseWidget
    // methods.
    binder.Class<CActionQueue>("CActionQueue")
        .Constructor([]() { return TVZ::tarvel::Create<CActionQueue>(); })
        .Method("AddAction", [](CActionQueue& queue, Taken<CBaseAction> action) { queue.AddAction(action.ptr); })
        .Method("Stop", &CActionQueue::Stop)
        .Method("SkipAction", &CActionQueue::SkipAction)
        .Method("Pause", &CActionQueue::Pause)
        .Method("SetRepeatType", &CActionQueue::SetRepeatType)
        .Base<CBaseWidget>();
}

// The tweens: each a constructor of the script's arguments, owned by the script until a queue takes it.
void RegisterTweens(CLuaBinder& binder)
{
    const EOwnership script = EOwnership::Script;
    binder.Class<CAlphaToAction>("CAlphaToAction")
        .Constructor(
            [](CBaseWidget* w, float duration, float alpha) -> CAlphaToAction* {
                // The widget appears twice on purpose: the guard keeps the first to watch its
                // lifetime, and everything after it is forwarded to the action's own constructor.
                // The lambda's declared return type makes the binder see CAlphaToAction, the
                // registered class, and not the guard template. The other guarded tweens follow
                // the same pattern.
                return new CTargetGuard<CAlphaToAction>(w, duration, w, alpha, kLinear, kSequential);
            },
            script)
        .Base<CBaseAction>();
    binder.Class<CMoveToParticleAction>("CMoveToParticleAction")
        .Constructor(
            [](CEmmiterWidget* emitter, float duration, const Vector& target) -> CMoveToParticleAction* {
                // The guard takes the emitter as a plain CBaseWidget, while the action receives it
                // with its full type.
                return new CTargetGuard<CMoveToParticleAction>(emitter, duration, emitter, target, kLinear,
                                                                kSequential);
            },
            script)
        .Base<CBaseAction>();
    binder.Class<CMoveToAction>("CMoveToAction")
        .Constructor(
            [](CBaseWidget* w, float duration, const Vector& target) -> CMoveToAction* {
                return new CTargetGuard<CMoveToAction>(w, duration, w, target, kLinear, kSequential);
            },
            script)
        .Base<CBaseAction>();
    binder.Class<CMoveByAction>("CMoveByAction")
        .Constructor(
            [](CBaseWidget* w, float duration, const Vector& offset, float timeSlot) -> CMoveByAction* {
                // The script chooses the time slot here; passing -1 gives the same value as
                // kSequential, so the move then follows the previous action.
                return new CTargetGuard<CMoveByAction>(w, duration, w, offset, kLinear, timeSlot);
            },
            script)
        .Base<CBaseAction>();
    binder.Class<CMoveToBezierAction>("CMoveToBezierAction")
        .Constructor(
            [](CBaseWidget* w, float duration, const Vector& target, const Vector& control) -> CMoveToBezierAction* {
                // The end point comes before the control point, in the script's arguments as well
                // as in the action's.
                return new CTargetGuard<CMoveToBezierAction>(w, duration, w, target, control, kLinear, kSequential);
            },
            script)
        .Base<CBaseAction>();
    // Sleeping touches no widget, so this action needs no guard and no time slot.
    binder.Class<CSleepAction>("CSleepAction")
        .Constructor([](float duration) { return new CSleepAction(duration); }, script)
        .Base<CBaseAction>();
    binder.Class<CHideAction>("CHideAction")
        .Constructor(
            [](CBaseWidget* w, float duration, float timeSlot) -> CHideAction* {
                // Like CMoveByAction and CShowAction, this one takes its time slot from the
                // script, so a script must pass three arguments where most tweens expect a value
                // to animate to.
                return new CTargetGuard<CHideAction>(w, duration, w, kLinear, timeSlot);
            },
            script)
        .Base<CBaseAction>();
    binder.Class<CShowAction>("CShowAction")
        .Constructor(
            [](CBaseWidget* w, float duration, float timeSlot) -> CShowAction* {
                return new CTargetGuard<CShowAction>(w, duration, w, kLinear, timeSlot);
            },
            script)
        .Base<CBaseAction>();
    binder.Class<CScaleToAction>("CScaleToAction")
        .Constructor(
            [](CBaseWidget* w, float duration, const Vector& target) -> CScaleToAction* {
                return new CTargetGuard<CScaleToAction>(w, duration, w, target, kLinear, kSequential);
            },
            script)
        .Base<CBaseAction>();
    binder.Class<CScaleByAction>("CScaleByAction")
        .Constructor(
            [](CBaseWidget* w, float duration, const Vector& offset) -> CScaleByAction* {
                return new CTargetGuard<CScaleByAction>(w, duration, w, offset, kLinear, kSequential);
            },
            script)
        .Base<CBaseAction>();
}

void RegisterCallback(CLuaBinder& binder)
{
    // One argument of any kind: the function the action calls (nil calls nothing useful).
    binder.Class<CCallbackLUAAction>("CCallbackAction")
        .Constructor(
            [](SLuaValue function) {
                // luaL_ref pops the value it stores, so a copy is pushed first and the argument
                // itself stays at its index on the stack.
                lua_pushvalue(function.L, function.index);
                // The registry reference keeps the function from being garbage collected while the
                // action waits in a queue. For nil, luaL_ref stores nothing and returns
                // LUA_REFNIL.
                return new CCallbackLUAAction(luaL_ref(function.L, LUA_REGISTRYINDEX));
            },
            EOwnership::Script)
        .Method("IsEnded", &CCallbackLUAAction::IsEnded)
        .Method("Start", &CCallbackLUAAction::Start)
        .Base<CBaseAction>();
}
} // namespace

void RegisterActions(CLuaBinder& binder)
{
    // The base class goes first because every action class registered below names it as its base.
    binder.Class<CBaseAction>("CBaseAction").Constructor([]() { return CBaseAction::Create(); }, EOwnership::Script);
    RegisterNumbers(binder);
    RegisterQueue(binder);
    RegisterTweens(binder);
    RegisterCallback(binder);
}
} // namespace TVZ::script::api
