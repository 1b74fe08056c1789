#pragma once

#include "core/Vector.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"

#include <functional>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

namespace TVZ::tarvel::helpers
{
// Creation functions of actions: each only constructs the action (the queue that receives it
// owns it). The arguments come target first, then the duration.

// Create<CSleepAction>(duration)
template <class T>
T* Create(float duration)
{
    return new T(duration);
}

// Create<CShowAction>, Create<CHideAction>(widget, duration, easing, time slot)
template <class T>
T* Create(ui::CBaseWidget* widget, float duration, int easing, float timeSlot)
{
    return new T(duration, widget, easing, timeSlot);
}

// Create<CScaleToAction>, Create<CScaleByAction>(widget, duration, vector, easing, time slot)
template <class T>
T* Create(ui::CBaseWidget* widget, float duration, const TVZ::Vector& value, int easing, float timeSlot)
{
    return new T(duration, widget, value, easing, timeSlot);
}

// Create<CMoveToBezierAction>(widget, duration, target, control point, easing, time slot)
template <class T>
T* Create(ui::CBaseWidget* widget, float duration, const TVZ::Vector& target, const TVZ::Vector& control,
          int easing, float timeSlot)
{
    return new T(duration, widget, target, control, easing, timeSlot);
}

// Create<CMoveByParticleAction>(emitter, duration, offset, time slot), always easing 18 (sine out)
template <class T>
T* Create(particles::CEmmiterWidget* emitter, float duration, const TVZ::Vector& offset, float timeSlot)
{
    return new T(duration, emitter, offset, EasingType_SineOut, timeSlot);
}

// Create<CCallbackAction>(callable)
template <class T>
T* Create(std::function<void()> callback)
{
    return new T(std::move(callback));
}

// CreateWithArgument<CCallbackAction>(callable, value)
template <class T>
T* CreateWithArgument(std::function<void(void*)> callback, void* argument)
{
    return new T(std::move(callback), argument);
}
} // namespace TVZ::tarvel::helpers
