#pragma once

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
        if (m_Widget)
            m_Widget->SetOnDestroy([this] { m_Widget = nullptr; });
    }

    // Unhooks the widget and forgets it; the widget itself is left as it is.
    void Release()
    {
        if (m_Widget)
            m_Widget->SetOnDestroy(nullptr);
        m_Widget = nullptr;
    }

    T* Get() const { return m_Widget; }
    T* operator->() const { return m_Widget; }
    explicit operator bool() const { return m_Widget != nullptr; }

private:
    T* m_Widget = nullptr;
};
} // namespace TVZ::tarvel::ui
