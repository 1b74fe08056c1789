#include "ui/WidgetRegistry.h"

#include "core/ResourceManager.h"

#include <algorithm>

namespace TVZ::tarvel::ui
{
namespace
{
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
    m_Live.push_back(widget);
    widget->m_Registered = true;
}

void CWidgetRegistry::MarkForDeletion(CBaseWidget* widget)
{
    if (!widget)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!widget->IsRegistered())
        return;
    auto it = std::find(m_Live.begin(), m_Live.end(), widget);
    if (it != m_Live.end())
        m_Live.erase(it);
    widget->m_Registered = false;
    m_Queue.push_back(widget);
}

void CWidgetRegistry::DeleteMarked()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Queue.empty())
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
            if (m_Queue.empty())
                break;
            widget = m_Queue.front();
            m_Queue.pop_front();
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
    if (widget->IsRegistered())
        m_Live.erase(std::remove(m_Live.begin(), m_Live.end(), widget), m_Live.end());
    m_Queue.erase(std::remove(m_Queue.begin(), m_Queue.end(), widget), m_Queue.end());
    widget->m_Registered = false;
}

bool CWidgetRegistry::IsLive(const CBaseWidget* widget) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return std::find(m_Live.begin(), m_Live.end(), widget) != m_Live.end();
}

bool CWidgetRegistry::IsQueued(const CBaseWidget* widget) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return std::find(m_Queue.begin(), m_Queue.end(), widget) != m_Queue.end();
}

size_t CWidgetRegistry::GetLiveCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Live.size();
}

size_t CWidgetRegistry::GetQueuedCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Queue.size();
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
