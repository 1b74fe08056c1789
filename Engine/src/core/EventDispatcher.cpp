/*
 * Stores callables in nested sorted maps, by event id and then by key, and DispatchEvent runs
 * those of one id from a copied list.
 */
#include "core/EventDispatcher.h"

void CEventDispatcher::AddEventListener(int id, Listener listener, int key)
{
    // Calling an empty std::function throws, so one is never stored.
    if (listener)
        m_Listeners[id][key].push_back(std::move(listener));
}

void CEventDispatcher::RemoveEventListeners(int id)
{
    m_Listeners.erase(id);
}

void CEventDispatcher::RemoveAllEventListeners()
{
    m_Listeners.clear();
}

bool CEventDispatcher::HasEventListeners(int id) const
{
    return m_Listeners.count(id) != 0;
}

void CEventDispatcher::DispatchEvent(const SDispatcherEvent& event)
{
    auto it = m_Listeners.find(event.id);
    if (it == m_Listeners.end())
        return;
    // A listener may change the lists (or drop this very entry); call a copy.
    std::vector<Listener> calls;
    // Map order sorts the keys: listeners added with 5, -1, 0 run as -1, 0, 5.
    for (const auto& [key, list] : it->second)
        calls.insert(calls.end(), list.begin(), list.end());
    for (auto& call : calls)
        call(event);
}
