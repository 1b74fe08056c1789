#pragma once

#include "ui/BaseWidget.h"

#include <memory>

namespace TVZ::tarvel::ui
{
// A link from a widget to a child it made for its own drawing. The link reads as null once the
// child was deleted (its life token expired), so the owner never follows a freed child.
template <class T>
class COwnedChild
{
public:
    COwnedChild() = default;
    COwnedChild(const COwnedChild&) = delete;
    COwnedChild& operator=(const COwnedChild&) = delete;

    // Links a widget (null links nothing).
    void Reset(T* widget)
    {
        m_Widget = widget;
        m_Token.reset();
        if (const CBaseWidget* base = widget)
            m_Token = base->GetLifeToken();
    }

    // Forgets the widget; the widget itself is left as it is.
    void Release()
    {
        m_Widget = nullptr;
        m_Token.reset();
    }

    T* Get() const { return m_Token.expired() ? nullptr : m_Widget; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* m_Widget = nullptr;
    std::weak_ptr<const void> m_Token;
};
} // namespace TVZ::tarvel::ui
