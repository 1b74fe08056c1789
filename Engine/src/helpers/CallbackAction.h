#pragma once

#include "helpers/BaseAction.h"

#include <functional>
#include <memory>

namespace TVZ::tarvel::helpers
{
// Calls a function when the queue reaches it, or when the queue is stopped before that.
// It calls once per run: a function that already ran at the start is not called again by
// Finish. Deleting the action (with its queue) calls nothing.
class CCallbackAction : public CBaseAction
{
public:
    explicit CCallbackAction(std::function<void()> callback);
    // A callback that is skipped once the guarded object is gone (SetGuard).
    CCallbackAction(std::function<void()> callback, std::weak_ptr<const void> guard);
    CCallbackAction(std::function<void(void*)> callback, void* argument);

    // The call is skipped once the guarded object is gone (a weak reference to it).
    void SetGuard(std::weak_ptr<const void> guard);

    void Start() override;
    void Finish() override;
    void Reset() override;

private:
    void Call();

    std::function<void()> m_Callback;
    std::function<void(void*)> m_CallbackWithArgument;
    void* m_Argument = nullptr;
    std::weak_ptr<const void> m_Guard;
    bool m_Guarded = false;
    bool m_Called = false;
};
} // namespace TVZ::tarvel::helpers

namespace TVZ::tarvel
{
// CreateWithArgument<CCallbackAction>(callable, value): a callback that receives the value.
template <class T>
T* CreateWithArgument(std::function<void(void*)> callback, void* argument)
{
    return new T(std::move(callback), argument);
}
} // namespace TVZ::tarvel
