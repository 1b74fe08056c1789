/*
 * Tracks widgets from creation to deletion in two ordered lists, live and queued, which share one
 * mutex. Register enters a widget in the live list, MarkForDeletion moves it to the queue, and
 * DeleteMarked later empties the queue, so a widget can be dismissed while code up the call stack
 * still uses it. EnterWalk and LeaveWalk must be paired on the same thread, because an open walk
 * there holds the purge back.
 */
#include "ui/WidgetRegistry.h"

#include "core/ResourceManager.h"


namespace TVZ::tarvel::ui
{
namespace
{
// Counted per thread: a walk on one thread does not hold back a purge called on another.
thread_local int t_walkDepth = 0;

void UnloadUnusedResources();
} // namespace

CWidgetRegistry& CWidgetRegistry::GetInstance()
{
    // Never destroyed: widgets may still be deleted while the process ends.
    static CWidgetRegistry* instance = new CWidgetRegistry();
    return *instance;
}

void CWidgetRegistry::Register(CBaseWidget* widget)
{
    if (!widget)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (widget->IsRegistered())
        return;
    m_Live.PushBack(widget);
    widget->m_Registered = true;
}

void CWidgetRegistry::MarkForDeletion(CBaseWidget* widget)
{
    if (!widget)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!widget->IsRegistered())
        return;
    m_Live.Erase(widget);
    widget->m_Registered = false;
    m_Queue.PushBack(widget);
}

void CWidgetRegistry::DeleteMarked()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // With nothing queued the call ends here, before the resource unload.
        if (m_Queue.Empty())
            return;
    }
    // Nothing is freed while a walk over some child list is still running on this thread.
    if (t_walkDepth > 0)
        return;
    for (;;)
    {
        CBaseWidget* widget = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Popped one at a time, so widgets that a destructor queues during the loop are
            // deleted in this same purge.
            widget = m_Queue.PopFront();
            if (!widget)
                break;
        }
        // The lock is not held here: a destructor queues the widget's children.
        if (!widget->IsPersistent())
            delete widget;
    }
    UnloadUnusedResources();
}

void CWidgetRegistry::Forget(CBaseWidget* widget)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Live.Erase(widget);
    m_Queue.Erase(widget);
    widget->m_Registered = false;
}

bool CWidgetRegistry::IsLive(const CBaseWidget* widget) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Live.Contains(widget);
}

bool CWidgetRegistry::IsQueued(const CBaseWidget* widget) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Queue.Contains(widget);
}

size_t CWidgetRegistry::GetLiveCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Live.Size();
}

size_t CWidgetRegistry::GetQueuedCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Queue.Size();
}

void CWidgetRegistry::COrderedWidgets::PushBack(CBaseWidget* widget)
{
    // A second entry would overwrite the stored iterator and leave the first list node beyond the
    // reach of Erase.
    if (Contains(widget))
        return;
    m_Order.push_back(widget);
    m_Where[widget] = std::prev(m_Order.end());
}

bool CWidgetRegistry::COrderedWidgets::Erase(const CBaseWidget* widget)
{
    auto it = m_Where.find(widget);
    if (it == m_Where.end())
        return false;
    // List iterators stay valid while other nodes come and go, so the stored one can be erased
    // directly.
    m_Order.erase(it->second);
    m_Where.erase(it);
    return true;
}

CBaseWidget* CWidgetRegistry::COrderedWidgets::PopFront()
{
    if (m_Order.empty())
        return nullptr;
    CBaseWidget* widget = m_Order.front();
    m_Where.erase(widget);
    m_Order.pop_front();
    return widget;
}

void CWidgetRegistry::EnterWalk()
{
    ++t_walkDepth;
}

void CWidgetRegistry::LeaveWalk()
{
    --t_walkDepth;
}

namespace
{
void UnloadUnusedResources()
{
    if (TVZ::CResourceManager* cache = TVZ::CResourceManager::GetDefault())
        cache->UnloadUnused();
}
} // namespace
} // namespace TVZ::tarvel::ui
