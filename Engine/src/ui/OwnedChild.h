#pragma once

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::ui
{
// A link from a widget to a child it made for its own drawing. The link clears itself when the
// child is deleted first (through the child's on-destroy function), so the owner never follows
// a freed child; the owner's end unhooks the child again.
template <class T>
class COwnedChild
{
public:
    COwnedChild() = default;
    ~COwnedChild() { Release(); }
    COwnedChild(const COwnedChild&) = delete;
    COwnedChild& operator=(const COwnedChild&) = delete;

    // Links a widget (null links nothing), dropping the previous link.
    void Reset(T* widget)
    {
        Release();
        m_Widget = widget;
        m_Base = widget;
        if (m_Base)
            m_Base->SetOnDestroy([this] {
                m_Widget = nullptr;
                m_Base = nullptr;
            });
    }

    // Unhooks the widget and forgets it; the widget itself is left as it is.
    void Release()
    {
        if (m_Base)
            m_Base->SetOnDestroy(nullptr);
        m_Base = nullptr;
        m_Widget = nullptr;
    }

    T* Get() const { return m_Widget; }
    T* operator->() const { return m_Widget; }
    explicit operator bool() const { return m_Widget != nullptr; }

private:
    T* m_Widget = nullptr;
    CBaseWidget* m_Base = nullptr; // the same widget, usable where T is only declared
};
} // namespace TVZ::tarvel::ui
