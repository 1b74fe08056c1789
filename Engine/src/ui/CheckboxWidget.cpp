/*
 * Runs the box as a small state machine: mouse events move m_State between five pictures, and Show
 * keeps the current one visible. Whether the box is checked is read from the picture shown, except
 * while disabled, when m_CheckedWhileDisabled remembers it. Init comes first, since it creates the
 * pictures and installs the listener that feeds OnEvent; SetTexture then loads them and leaves the
 * box unchecked. A user's click goes through Show and then NotifyChange, while SetChecked stops at
 * Show.
 */
#include "ui/CheckboxWidget.h"

#include "ui/ImageWidget.h"
#include "ui/StatePictures.h"
#include "ui/LayoutLoader.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

namespace TVZ::tarvel::ui
{
CCheckboxWidget::~CCheckboxWidget() = default;

void CCheckboxWidget::Init()
{
    SetCatchTouch(true);
    SetListener([this](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData) { return OnEvent(type); });
    // A handler assigned before Init is dropped here, so owners assign theirs afterwards.
    m_ChangeHandler = nullptr;
    for (COwnedChild<CImageWidget>& picture : m_Pictures)
    {
        CImageWidget* image = Create<CImageWidget>();
        picture.Reset(image);
        AddChild(image);
    }
    m_Sound = "checkbox_click";
    for (int state = STATE_OVER; state < STATE_COUNT; ++state)
        m_Pictures[state]->SetVisible(false);
    m_State = STATE_NORMAL;
}

CImageWidget* CCheckboxWidget::GetPicture(int state) const
{
    return state >= 0 && state < STATE_COUNT ? m_Pictures[state].Get() : nullptr;
}

void CCheckboxWidget::Show(int state)
{
    if (state == m_State)
        return;
    // GetCurrent follows m_State, so the old picture is hidden before the assignment and the new
    // one shown after it.
    if (CImageWidget* current = GetCurrent())
        current->SetVisible(false);
    m_State = state;
    if (CImageWidget* next = GetCurrent())
        next->SetVisible(true);
}

void CCheckboxWidget::SetTexture(const std::string& folderName)
{
    // "menu/box" and "menu/box/" both lead to "menu/box/normal.png".
    std::string folder = folderName;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    static const char* const kNames[STATE_COUNT] = {"normal.png", "over.png", "clicked.png", "clicked_over.png",
                                                    "disabled.png"};
    for (int state = 0; state < STATE_COUNT; ++state)
    {
        CImageWidget* picture = GetPicture(state);
        if (!picture)
            continue;
        std::string name = folder + kNames[state];
        // Only the disk and the pack are asked for the disabled picture.
        if (state == STATE_DISABLED && !CWidgetServices::FileExists(name))
            name = folder + kNames[STATE_NORMAL];
        picture->SetTexture(name);
    }
    if (GetScale9())
        OnSizeChanged();
    else if (CImageWidget* normal = GetPicture(STATE_NORMAL))
        SetSize(normal->GetSize());
    // Set directly and not through Show, which returns early when the state is already
    // STATE_NORMAL. The change handler is not called.
    for (int state = STATE_OVER; state < STATE_COUNT; ++state)
        if (CImageWidget* picture = GetPicture(state))
            picture->SetVisible(false);
    m_State = STATE_NORMAL;
    if (CImageWidget* normal = GetPicture(STATE_NORMAL))
        normal->SetVisible(true);
}

void CCheckboxWidget::NotifyChange(CCheckboxWidget_EventType event)
{
    // Runs on a copy, so a handler that replaces or clears m_ChangeHandler does not destroy the
    // function being executed.
    if (ChangeHandler handler = m_ChangeHandler)
    {
        handler(this, event);
        CWidgetServices::PlaySound(m_Sound);
    }
}

ReturnCodes CCheckboxWidget::OnEvent(CBaseWidget_EventType type)
{
    switch (type)
    {
    case BW_MOUSE_UP:
        if (IsShowing(STATE_DISABLED))
            return RC_CONSUMED;
        // A toggle needs both a hover picture and IsPressed(). The picture changes before the
        // handler is called, so IsChecked() inside the handler already gives the new value.
        if (IsShowing(STATE_CLICKED_OVER) && IsPressed())
        {
            Show(STATE_OVER);
            NotifyChange(CheckboxEvent_Unchecked);
            return RC_CONSUMED;
        }
        if (IsShowing(STATE_OVER) && IsPressed())
        {
            Show(STATE_CLICKED_OVER);
            NotifyChange(CheckboxEvent_Checked);
            return RC_CONSUMED;
        }
        return RC_CONTINUE;
    case BW_MOUSE_DOWN:
        return RC_CONSUMED;
    case BW_ENTER:
        if (IsShowing(STATE_NORMAL))
            Show(STATE_OVER);
        else if (IsShowing(STATE_CLICKED))
            Show(STATE_CLICKED_OVER);
        return RC_CONSUMED;
    case BW_LEAVE:
    case BW_UP_OUTSIDE:
        // Leaving with the button held keeps the hover picture, so coming back and releasing still
        // toggles; BW_UP_OUTSIDE drops it later.
        if (IsShowing(STATE_DISABLED) || (type == BW_LEAVE && IsPressed()))
            return RC_CONTINUE;
        if (IsShowing(STATE_CLICKED_OVER) || IsShowing(STATE_CLICKED))
            Show(STATE_CLICKED);
        else if (IsShowing(STATE_NORMAL) || IsShowing(STATE_OVER))
            Show(STATE_NORMAL);
        return RC_CONTINUE;
    default:
        return RC_CONTINUE;
    }
}

void CCheckboxWidget::OnDisabledChanged()
{
    if (CBaseWidget::IsDisabled())
    {
        // Read before Show, after which the picture no longer tells checked from unchecked.
        if (!IsShowing(STATE_DISABLED))
            m_CheckedWhileDisabled = IsChecked();
        Show(STATE_DISABLED);
    }
    else if (IsShowing(STATE_DISABLED))
    {
        // Enabled again: the box shows the state it had.
        Show(m_CheckedWhileDisabled ? STATE_CLICKED : STATE_NORMAL);
    }
    else
    {
        Show(IsChecked() ? STATE_CLICKED : STATE_NORMAL);
    }
}

void CCheckboxWidget::SetChecked(bool checked)
{
    if (IsShowing(STATE_DISABLED))
    {
        m_CheckedWhileDisabled = checked;
        return;
    }
    if (IsHovered())
        Show(checked ? STATE_CLICKED_OVER : STATE_OVER);
    else
        Show(checked ? STATE_CLICKED : STATE_NORMAL);
}

bool CCheckboxWidget::IsChecked() const
{
    if (IsShowing(STATE_DISABLED))
        return m_CheckedWhileDisabled;
    return IsShowing(STATE_CLICKED) || IsShowing(STATE_CLICKED_OVER);
}

bool CCheckboxWidget::HitTest(const TVZ::Vector& point)
{
    CImageWidget* current = GetCurrent();
    if (!m_UseAlpha || !current)
        return CBaseWidget::HitTest(point);
    return current->HitTestOpaque(point);
}

void CCheckboxWidget::OnSizeChanged()
{
    CImageWidget* normal = GetPicture(STATE_NORMAL);
    // m_SpreadingSize turns away a nested call made while the sizes are being handed out.
    if (m_SpreadingSize || !normal)
        return;
    m_SpreadingSize = true;
    SetPicturesSize(m_Pictures, m_Size);
    // A scale9 picture grows to its texture's size when asked for less, so the box takes over the
    // size the normal picture ended with. Writing m_Size directly skips SetSize, hence the pivot,
    // transform and placement are refreshed by hand.
    m_Size = normal->GetSize();
    m_Transform.pivot = GetHotSpotOffset(GetHotSpot());
    UpdateTransform();
    UpdatePlacement();
    m_SpreadingSize = false;
}

void CCheckboxWidget::SetScale9(bool scale9)
{
    CBaseWidget::SetScale9(scale9);
    SetPicturesScale9(m_Pictures, scale9);
}

void CCheckboxWidget::LoadFromXml(const pugi::xml_node& element)
{
    if (pugi::xml_attribute sound = element.attribute("sound"))
        m_Sound = sound.value();
    // The size comes before the texture because SetTexture spreads the current size over the
    // pictures when scale9 is on.
    if (GetScale9())
        SetSize(TVZ::Vector(CLayoutLoader::ReadLeadingFloat(element.attribute("width").value()),
                            CLayoutLoader::ReadLeadingFloat(element.attribute("height").value())));
    SetTexture(element.attribute("texture").value());
    // The first character decides: "1", "true" and "Yes" turn it on. A missing attribute reads as
    // an empty string, whose first character is the terminator, so it means off.
    const char c = element.attribute("use_alpha").value()[0];
    m_UseAlpha = c == '1' || c == 'T' || c == 'Y' || c == 't' || c == 'y';
}
} // namespace TVZ::tarvel::ui
