#pragma once

#include "ui/BaseWidget.h"

#include <memory>
#include <vector>

// A non-owning link to a widget of the level (a path object, a person) that reads as null once
// the widget was deleted, so that lists and references of the game never follow a freed widget.
template <class T>
class CWidgetRef
{
public:
    CWidgetRef() = default;
    CWidgetRef(T* widget) { Reset(widget); } // NOLINT: a link is made from a pointer

    // Links a widget (null links nothing).
    void Reset(T* widget)
    {
        m_Widget = widget;
        m_Token.reset();
        if (const TVZ::tarvel::ui::CBaseWidget* base = widget)
            m_Token = base->GetLifeToken();
    }

    T* Get() const { return m_Token.expired() ? nullptr : m_Widget; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* widget) const { return Get() == widget; }

private:
    T* m_Widget = nullptr;
    std::weak_ptr<const void> m_Token;
};

// The widgets of a list of links that still live, in list order.
template <class T>
std::vector<T*> LiveWidgets(const std::vector<CWidgetRef<T>>& refs)
{
    std::vector<T*> widgets;
    widgets.reserve(refs.size());
    for (const CWidgetRef<T>& ref : refs)
    {
        if (T* widget = ref.Get())
            widgets.push_back(widget);
    }
    return widgets;
}
