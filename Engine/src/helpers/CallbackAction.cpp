/*
 * Runs a stored function once per run, from Start or from Finish, whichever comes first. Both go
 * through Call, which m_Called blocks after the first time until Reset clears it.
 */
#include "helpers/CallbackAction.h"

#include <utility>

namespace TVZ::tarvel::helpers
{
CCallbackAction::CCallbackAction(std::function<void()> callback) : m_Callback(std::move(callback))
{
}

CCallbackAction::CCallbackAction(std::function<void()> callback, std::weak_ptr<const void> guard)
    : m_Callback(std::move(callback))
{
    SetGuard(std::move(guard));
}

CCallbackAction::CCallbackAction(std::function<void(void*)> callback, void* argument)
    : m_CallbackWithArgument(std::move(callback)), m_Argument(argument)
{
}

void CCallbackAction::SetGuard(std::weak_ptr<const void> guard)
{
    m_Guard = std::move(guard);
    // An empty weak_ptr also reports expired, so this flag is what tells an unguarded callback
    // from one whose object is gone.
    m_Guarded = true;
}

void CCallbackAction::Start()
{
    CBaseAction::Start();
    Call();
}

void CCallbackAction::Finish()
{
    Call();
}

void CCallbackAction::Reset()
{
    CBaseAction::Reset();
    m_Called = false;
}

void CCallbackAction::Call()
{
    // Marked before the call, so that a callback that stops its own queue is not run again.
    if (m_Called)
        return;
    // A call skipped by the guard counts as made too.
    m_Called = true;
    if (m_Guarded && m_Guard.expired())
        return;
    if (m_Callback)
        m_Callback();
    else if (m_CallbackWithArgument)
        m_CallbackWithArgument(m_Argument);
}
} // namespace TVZ::tarvel::helpers
