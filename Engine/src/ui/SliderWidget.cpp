/*
 * Turns a pointer position into a value from 0 to 1 and shows it with a cropped fill and an
 * optional button. The fill is a child of the base, and the button hangs on the fill until
 * SetThumbSize moves it to the slider itself as a scroll thumb. The mouse handlers run the base
 * class walk first; ValueAt then computes the value and SetPercent stores it, updates the children
 * and calls the change handler if asked. Without a button the mouse does not change the value.
 */
#include "ui/SliderWidget.h"

#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace TVZ::tarvel::ui
{
namespace
{
constexpr int kLeftButton = 0;

float KeepInRange(float value)
{
    // The negated test sends NaN to 0; with value <= 0 it would fail the comparison and pass
    // through std::min unchanged.
    if (!(value > 0.0f)) // also NaN
        return 0.0f;
    return std::min(value, 1.0f);
}
} // namespace

CSliderWidget::~CSliderWidget() = default;

void CSliderWidget::Init()
{
    m_Base.Reset(Create<CImageWidget>());
    m_Fill.Reset(Create<CImageWidget>());
    m_Fill->SetAnchor(HS_UL);
    m_Fill->SetHotSpot(HS_UL);
    m_Base->SetCatchTouch(true);
    m_Fill->SetCatchTouch(true);
    m_Button.Reset(nullptr);
    AddChild(m_Base.Get());
    m_Base->AddChild(m_Fill.Get());
    m_Dragging = false;
    SetCatchTouch(true);
    m_ChangeHandler = nullptr;
    m_ButtonFixed = true;
}

void CSliderWidget::SetTextures(const std::string& base, const std::string& fill, const std::string& button)
{
    if (m_Base)
        m_Base->SetTexture(base);
    if (m_Fill)
        m_Fill->SetTexture(fill);
    if (!button.empty() && m_Fill)
    {
        if (m_Button)
            m_Button->Destroy(); // a second knob replaces the first
        m_Button.Reset(Create<CButtonWidget>());
        m_Button->SetTexture(button);
        m_Button->SetAnchor(HS_MR);
        m_Fill->AddChild(m_Button.Get());
    }
    // Must follow the texture calls, as the slider takes its size from the fill.
    if (m_Fill)
        SetSize(m_Fill->GetSize());
}

void CSliderWidget::SetPercent(float value, bool notify)
{
    m_Value = KeepInRange(value);
    if (m_Fill)
        m_Fill->Crop(m_Value, 1.0f, false);
    // A free button travels the width left over beside it: slider 200, button 40 and value 0.5 put
    // it at 80. A fixed one is not moved here.
    if (!m_ButtonFixed && m_Button)
    {
        m_Button->SetPositionX((GetSize().x - m_Button->GetSize().x) * m_Value);
        m_Button->UpdatePlacement();
    }
    if (notify)
        Notify(SLIDER_VALUE_CHANGED);
}

void CSliderWidget::Notify(CSliderWidget_EventType type)
{
    if (!m_ChangeHandler)
        return;
    ChangeHandler handler = m_ChangeHandler; // the handler may replace itself
    handler(this, type, m_Value);
}

void CSliderWidget::SetThumbSize(float fraction)
{
    if (!m_Button)
        return;
    if (!std::isfinite(fraction))
        fraction = 1.0f;
    m_Button->SetScale9(true);
    // The fraction is a share of the slider's width, so 0.25 of 200 gives a thumb of 50.
    m_Button->SetSize(TVZ::Vector(GetSize().x * fraction, m_Button->GetSize().y, 0.0f));
    m_Button->SetHotSpot(HS_ML);
    m_Button->SetAnchor(HS_ML);
    if (m_Fill)
        m_Fill->SetVisible(false);
    m_Button->SetPosition(TVZ::Vector(0.0f, 0.0f, 0.0f));
    // Leaving the fill makes the thumb's effective colour its own: under a window that is still
    // faded out that would be a transparent thumb for good, so its own colour is kept.
    const TVZ::Color own = m_Button->GetOwnColor();
    if (m_Button->GetParent() != this)
    {
        // Detached first because a widget that already has a parent cannot be added to another.
        if (CBaseWidget* parent = m_Button->GetParent())
            parent->RemoveChild(m_Button.Get());
        AddChild(m_Button.Get());
    }
    m_Button->SetColor(own, true);
}

float CSliderWidget::ValueAt(const TVZ::Vector& position)
{
    const float width = GetSize().x;
    // A width of zero, below zero or NaN gives 0 and avoids the division.
    if (!(width > 0.0f))
        return 0.0f;
    return KeepInRange(WorldToLocal(position).x / width);
}

ReturnCodes CSliderWidget::OnMouseDown(const TVZ::Vector& position, int button)
{
    const ReturnCodes walk = CBaseWidget::OnMouseDown(position, button);
    if (!GetCatchTouch() || !m_Button || button != kLeftButton)
        return walk;
    // Only a press on the button starts a drag. A press elsewhere on the slider takes effect on
    // release, in OnMouseUp.
    if (m_Button->HitTest(position))
    {
        m_Dragging = true;
        return RC_CONSUMED;
    }
    return RC_CONTINUE;
}

ReturnCodes CSliderWidget::OnMouseMove(const TVZ::Vector& position)
{
    const ReturnCodes walk = CBaseWidget::OnMouseMove(position);
    if (!GetCatchTouch() || !m_Button)
        return walk;
    // No hit test here: a drag goes on when the pointer leaves the slider, and ValueAt limits the
    // value.
    if (m_Dragging)
    {
        SetPercent(ValueAt(position), true);
        return RC_CONSUMED;
    }
    return RC_CONTINUE;
}

ReturnCodes CSliderWidget::OnMouseUp(const TVZ::Vector& position, int button)
{
    const ReturnCodes walk = CBaseWidget::OnMouseUp(position, button);
    if (!GetCatchTouch() || !m_Button || button != kLeftButton)
        return walk;
    if (m_Dragging)
    {
        // Cleared before the handler runs, so code called from it already finds the drag over.
        m_Dragging = false;
        Notify(SLIDER_RELEASED);
        return RC_CONSUMED;
    }
    if (HitTest(position))
    {
        SetPercent(ValueAt(position), true);
        Notify(SLIDER_RELEASED);
        return RC_CONSUMED;
    }
    return RC_CONTINUE;
}

void CSliderWidget::LoadFromXml(const pugi::xml_node& element)
{
    // Textures come first, because they create the button and set the size that SetPercent uses.
    // The value is a fraction, so "0.25" is a quarter and "25" is cut to 1; loading it notifies
    // nobody.
    SetTextures(element.attribute("base").as_string(), element.attribute("fill").as_string(),
                element.attribute("button").as_string());
    if (m_Fill)
        m_Fill->SetPosition(TVZ::Vector(element.attribute("fill_offset_x").as_float(),
                                        element.attribute("fill_offset_y").as_float(), 0.0f));
    SetPercent(element.attribute("percent").as_float(), false);
}
} // namespace TVZ::tarvel::ui
