/*
 * Makes a clickable text out of four text children, one per state, of which one is visible at a
 * time. The listener set in Init hands input events to OnEvent, which chooses the next state
 * through Show and reports a click first to m_ClickHandler and then as a dispatcher event. m_State
 * names the visible child, and Draw reads it to decide on the underline. Init has to run before
 * anything else, since it creates the texts.
 */
#include "ui/TextButtonWidget.h"

#include "core/AffineMatrix.h"
#include "core/Color.h"
#include "core/Transform.h"
#include "render/Render.h"
#include "ui/LayoutLoader.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

namespace TVZ::tarvel::ui
{
CTextButtonWidget::~CTextButtonWidget() = default;

void CTextButtonWidget::Init()
{
    SetCatchTouch(true);
    SetListener([this](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData data) {
        return OnEvent(type, data);
    });
    m_ClickHandler = nullptr;
    for (COwnedChild<CTextWidget>& text : m_Texts)
    {
        CTextWidget* widget = Create<CTextWidget>();
        text.Reset(widget);
        AddChild(widget);
    }
    m_Sound = "button_click";
    m_Underlined = true;
    m_LineY = 8.0f;
    // Show hides just the text of the old state, so the other three have to start hidden.
    for (int state = STATE_OVER; state < STATE_COUNT; ++state)
        m_Texts[state]->SetVisible(false);
    m_State = STATE_NORMAL;
}

CTextWidget* CTextButtonWidget::GetStateText(int state) const
{
    // m_State is -1 until Init, and this range test is what lets GetCurrent return null then.
    return state >= 0 && state < STATE_COUNT ? m_Texts[state].Get() : nullptr;
}

// The old text is hidden before m_State changes, because GetCurrent depends on it. A state out of
// range would leave no text visible.
void CTextButtonWidget::Show(int state)
{
    if (state == m_State)
        return;
    if (CTextWidget* current = GetCurrent())
        current->SetVisible(false);
    m_State = state;
    if (CTextWidget* next = GetCurrent())
        next->SetVisible(true);
}

void CTextButtonWidget::SetFontAndText(const std::string& fontName, const std::wstring& text)
{
    for (COwnedChild<CTextWidget>& state : m_Texts)
        if (state)
            state->SetFontAndText(fontName, text);
}

void CTextButtonWidget::LoadFromXml(const pugi::xml_node& element)
{
    if (pugi::xml_attribute a = element.attribute("sound"))
        m_Sound = a.value();
    if (pugi::xml_attribute a = element.attribute("line_y"))
        m_LineY = CLayoutLoader::ReadLeadingFloat(a.value());
    static const char* const kColors[STATE_COUNT] = {"color_normal", "color_over", "color_clicked", "color_disabled"};
    TVZ::Color colors[STATE_COUNT];
    for (int state = 0; state < STATE_COUNT; ++state)
        if (pugi::xml_attribute a = element.attribute(kColors[state]))
            TVZ::ParseColor(colors[state], a.value());

    SetFontAndText(element.attribute("font").value(), CWidgetServices::GetText(element.attribute("text").value()));
    for (int state = 0; state < STATE_COUNT; ++state)
        if (CTextWidget* text = GetStateText(state))
            text->SetColor(colors[state], true);
    for (int state = STATE_OVER; state < STATE_COUNT; ++state)
        if (CTextWidget* text = GetStateText(state))
            text->SetVisible(false);
    // Set directly because Show returns at once when the state is already normal and would not
    // make the text visible.
    m_State = STATE_NORMAL;
    if (CTextWidget* normal = GetStateText(STATE_NORMAL))
        normal->SetVisible(true);
}

ReturnCodes CTextButtonWidget::OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data)
{
    switch (type)
    {
    case BW_MOUSE_DOWN:
        // A disabled button keeps its look but still consumes the press.
        if (!IsShowing(STATE_DISABLED))
            Show(STATE_CLICKED);
        return RC_CONSUMED;
    case BW_MOUSE_UP:
        // A click needs both the press and the release on this button; a release after a press
        // begun elsewhere passes on.
        if (IsShowing(STATE_CLICKED) && IsPressed())
        {
            Show(STATE_OVER);
            // Works on a copy, so the handler may replace m_ClickHandler while it runs. The sound
            // belongs to the handler: without one the click is silent, yet the dispatcher event
            // below is still sent.
            if (ClickHandler handler = m_ClickHandler)
            {
                CWidgetServices::PlaySound(m_Sound);
                handler(this, TextButtonEvent_Clicked);
            }
            SDispatcherEvent event(0);
            event.sender = this;
            event.position = data.position;
            DispatchEvent(event);
            return RC_CONSUMED;
        }
        return RC_CONTINUE;
    case BW_UP_OUTSIDE:
        if (!IsShowing(STATE_DISABLED))
            Show(STATE_NORMAL);
        return RC_CONTINUE;
    case BW_ENTER:
        // Restricted to the normal state, so coming back with the button still held keeps the
        // clicked look.
        if (IsShowing(STATE_NORMAL))
            Show(STATE_OVER);
        return RC_CONSUMED;
    case BW_LEAVE:
        // While pressed, leaving changes nothing; BW_UP_OUTSIDE brings the normal state back on
        // release.
        if (!IsShowing(STATE_DISABLED) && !IsPressed())
            Show(STATE_NORMAL);
        return RC_CONTINUE;
    default:
        return RC_CONTINUE;
    }
}

void CTextButtonWidget::OnDisabledChanged()
{
    // Enabling always returns to normal, even with the pointer over the button; the next enter
    // event shows the over state.
    Show(CBaseWidget::IsDisabled() ? STATE_DISABLED : STATE_NORMAL);
}

ReturnCodes CTextButtonWidget::Draw()
{
    CTextWidget* normal = GetStateText(STATE_NORMAL);
    CTextWidget* current = GetCurrent();
    TVZ::CRender* render = CWidgetServices::GetRender();
    if (!m_Underlined || IsShowing(STATE_NORMAL) || !normal || !current || !render)
        return RC_CONTINUE;
    // Size and place come from the normal text, so the line stays put whichever state shows; the
    // current text gives the colour alone.
    const TVZ::Vector size = normal->GetSize();
    const TVZ::STransform world = normal->GetWorldTransform();
    // In the text's own space: a line_y of 8, a scale of 1 and a text height of 20 give 28. The
    // matrix then carries both ends into world space.
    const float y = m_LineY * world.scale.y + size.y;
    TVZ::SAffineMatrix matrix;
    matrix.SetFromTransform(world);
    render->DrawLine(matrix.TransformPoint(TVZ::Vector(0.0f, y)), matrix.TransformPoint(TVZ::Vector(size.x, y)),
                     2.0f * world.scale.x, current->GetColor());
    return RC_CONTINUE;
}
} // namespace TVZ::tarvel::ui
