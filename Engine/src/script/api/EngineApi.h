#pragma once

namespace TVZ::script
{
class CLuaBinder;
}

// The engine's script classes, globals and numbers, one registration per class family.
namespace TVZ::script::api
{
// Vector, FloatColor, Color.
void RegisterMathTypes(CLuaBinder& binder);
// CBaseWidget and the widget classes.
void RegisterWidgets(CLuaBinder& binder);
// CBaseAction, the numbers, CActionQueue and the action classes.
void RegisterActions(CLuaBinder& binder);
// CSoundManager and "g_SoundManager".
void RegisterSound(CLuaBinder& binder);
// CCastHelper and "g_Cast".
void RegisterCasts(CLuaBinder& binder);
} // namespace TVZ::script::api
