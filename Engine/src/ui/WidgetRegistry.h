#pragma once

#include "ui/BaseWidget.h"

#include <list>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace TVZ::tarvel::ui
{
// The live widgets and the deletion queue; widgets are deleted only by the purge after the frame.
class CWidgetRegistry
{
public:
    static CWidgetRegistry& GetInstance();

    // Enters a new widget in the live list (the creation functions call it).
    void Register(CBaseWidget* widget);
    // Moves a live widget to the deletion queue; anything else is left alone.
    void MarkForDeletion(CBaseWidget* widget);
    // Deletes the queued widgets that are not persistent, then frees the unused resources.
    void DeleteMarked();
    // Drops a widget from both lists (its destructor runs outside the purge).
    void Forget(CBaseWidget* widget);

    bool IsLive(const CBaseWidget* widget) const;
    bool IsQueued(const CBaseWidget* widget) const;
    size_t GetLiveCount() const;
    size_t GetQueuedCount() const;

    // Walks over children in progress on this thread; the purge waits until none runs.
    static void EnterWalk();
    static void LeaveWalk();

private:
    // Widgets in the order they were entered; lookup, removal and taking the first are constant time.
    class COrderedWidgets
    {
    public:
        void PushBack(CBaseWidget* widget);
        // False when the widget was not there.
        bool Erase(const CBaseWidget* widget);
        bool Contains(const CBaseWidget* widget) const { return m_Where.count(widget) != 0; }
        // Takes the first widget out (null when empty).
        CBaseWidget* PopFront();
        size_t Size() const { return m_Order.size(); }
        bool Empty() const { return m_Order.empty(); }

    private:
        std::list<CBaseWidget*> m_Order;
        std::unordered_map<const CBaseWidget*, std::list<CBaseWidget*>::iterator> m_Where;
    };

    CWidgetRegistry() = default;

    mutable std::mutex m_Mutex;
    COrderedWidgets m_Live;
    COrderedWidgets m_Queue;
};
} // namespace TVZ::tarvel::ui

namespace TVZ::tarvel
{
// Creation function: constructs the object; a widget is then initialised once and registered.
template <class T, class... Args>
T* Create(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<ui::CBaseWidget, T>)
    {
        // Through the base: a class with an Init of other arguments hides the virtual one.
        ui::CBaseWidget* widget = object;
        widget->Init();
        ui::CWidgetRegistry::GetInstance().Register(widget);
    }
    return object;
}
} // namespace TVZ::tarvel
