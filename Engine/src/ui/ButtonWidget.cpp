/*
 * Runs a push button that owns one image child per state and shows one of them at a time. Init
 * creates the pictures and installs a listener, so pointer events arrive in OnEvent, which moves
 * m_State through Show and reports clicks to the click handler and to the dispatcher. Disabling is
 * also a state here: OnDisabledChanged turns the base flag into the disabled picture, and
 * IsDisabled answers from that picture. SetTexture and OnSizeChanged keep the pictures and the
 * button's own size in step.
 */
#include "ui/ButtonWidget.h"

#include "core/StringUtils.h"
#include "ui/ImageWidget.h"
#include "ui/StatePictures.h"
#include "ui/LayoutLoader.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

namespace TVZ::tarvel::ui
{
CButtonWidget::~CButtonWidget() = default;

namespace
{
// Judges by the first character alone: "true", "Yes" and "1" pass, while "on", an empty text and
// null do not.
bool StartsTrue(const char* text)
{
    const char c = text ? text[0] : '\0';
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}
} // namespace

void CButtonWidget::Init()
{
    m_UseAlpha = false;
    SetCatchTouch(true);
    // The button's behaviour hangs on this listener; setting another one cuts off OnEvent.
    SetListener([this](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData data) {
        return OnEvent(type, data);
    });
    m_ClickHandler = nullptr;
    for (COwnedChild<CImageWidget>& picture : m_Pictures)
    {
        CImageWidget* image = Create<CImageWidget>();
        picture.Reset(image);
        AddChild(image);
    }
    m_Sound = "button_click";
    // Exactly one state picture shows.
    for (int state = STATE_OVER; state < STATE_COUNT; ++state)
        m_Pictures[state]->SetVisible(false);
    m_State = STATE_NORMAL;
}

CImageWidget* CButtonWidget::GetPicture(int state) const
{
    return state >= 0 && state < STATE_COUNT ? m_Pictures[state].Get() : nullptr;
}

void CButtonWidget::Show(int state)
{
    if (state == m_State)
        return;
    // The old picture must be hidden before m_State changes, because GetCurrent follows m_State.
    if (CImageWidget* current = GetCurrent())
        current->SetVisible(false);
    m_State = state;
    if (CImageWidget* next = GetCurrent())
        next->SetVisible(true);
}

void CButtonWidget::PostEvent(int id, const TVZ::Vector& position)
{
    SDispatcherEvent event(id);
    event.sender = this;
    event.position = position;
    DispatchEvent(event);
}

void CButtonWidget::SetTexture(const std::string& folderName)
{
    // "ui/play" and "ui/play/" both lead to "ui/play/normal.png".
    std::string folder = folderName;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    CImageWidget* normal = GetPicture(STATE_NORMAL);
    CImageWidget* over = GetPicture(STATE_OVER);
    CImageWidget* clicked = GetPicture(STATE_CLICKED);
    CImageWidget* disabled = GetPicture(STATE_DISABLED);
    if (!normal || !over || !clicked || !disabled)
        return;

    normal->SetTexture(folder + "normal.png");
    // Without scale9 the button takes its size from the normal picture; with it, the size already
    // set is kept and spread over the pictures by OnSizeChanged below.
    if (!GetScale9())
    {
        SetSize(normal->GetSize());
        normal->SetTexture(folder + "normal.png");
    }
    over->SetTexture(folder + "over.png");
    clicked->SetTexture(folder + "clicked.png");

    // The disabled picture falls back to the normal one when neither a file nor a frame has it.
    const std::string disabledName = folder + "disabled.png";
    // Only the existence check uses the replaced text; the picture is given the name with %LOCALE%
    // still in it.
    const std::string localised =
        TVZ::ReplaceString(disabledName, "%LOCALE%", CWidgetServices::GetLanguage(), true);
    const bool hasDisabled = CWidgetServices::FileExists(localised) ||
                             CWidgetServices::FindFrame(CWidgetServices::GetRealPath(localised)) != nullptr;
    disabled->SetTexture(hasDisabled ? disabledName : folder + "normal.png");

    if (GetScale9())
        OnSizeChanged();
    // Loading textures ends in the normal state whatever was shown before, so a disabled button
    // has to be disabled again afterwards.
    over->SetVisible(false);
    clicked->SetVisible(false);
    disabled->SetVisible(false);
    m_State = STATE_NORMAL;
    normal->SetVisible(true);
}

ReturnCodes CButtonWidget::OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data)
{
    switch (type)
    {
    case BW_MOUSE_DOWN:
        if (!IsShowing(STATE_DISABLED))
            Show(STATE_CLICKED);
        return RC_CONSUMED;
    case BW_MOUSE_UP:
        if (IsShowing(STATE_DISABLED))
        {
            // The local copy keeps the function alive if the handler replaces m_ClickHandler while
            // it runs.
            if (ClickHandler handler = m_ClickHandler)
                handler(this, ButtonEvent_ClickedDisabled);
            PostEvent(1, data.position);
            return RC_CONSUMED;
        }
        // Both conditions must hold, so a release over the button without a press that began on it
        // is no click.
        if (IsShowing(STATE_CLICKED) && IsPressed())
        {
            Show(STATE_OVER);
            CWidgetServices::PlaySound(m_Sound);
            if (ClickHandler handler = m_ClickHandler)
            {
                // The handler may disable the button, and that picture then stays. The button is
                // used again after the call, so a handler may remove it with Destroy, which defers
                // deletion, but must not delete it.
                handler(this, ButtonEvent_Clicked);
                if (!IsShowing(STATE_DISABLED))
                    Show(STATE_NORMAL);
            }
            PostEvent(0, data.position);
            return RC_CONSUMED;
        }
        return RC_CONTINUE;
    case BW_UP_OUTSIDE:
        if (!IsShowing(STATE_DISABLED))
            Show(STATE_NORMAL);
        return RC_CONTINUE;
    case BW_ENTER:
        if (IsShowing(STATE_NORMAL))
            Show(STATE_OVER);
        return RC_CONSUMED;
    case BW_LEAVE:
        // Leaving with the button held keeps the clicked picture, so returning and releasing still
        // clicks; BW_UP_OUTSIDE resets it otherwise.
        if (!IsShowing(STATE_DISABLED) && !IsPressed())
            Show(STATE_NORMAL);
        return RC_CONTINUE;
    default:
        return RC_CONTINUE;
    }
}

void CButtonWidget::OnDisabledChanged()
{
    if (m_ClearingDisabled)
        return;
    // The qualified call reads the base flag; the override would answer from the picture still
    // showing.
    Show(CBaseWidget::IsDisabled() ? STATE_DISABLED : STATE_NORMAL);
    // The walk asks IsDisabled from now on, which also knows about disabled clicks.
    m_ClearingDisabled = true;
    // Without the guard, a nested notification from this call would put the normal picture
    // straight back.
    SetDisabled(false);
    m_ClearingDisabled = false;
}

bool CButtonWidget::IsDisabled() const
{
    return IsShowing(STATE_DISABLED) && !m_DisabledClickable;
}

// With m_UseAlpha the picture now showing decides, so the area that reacts can differ between
// states.
bool CButtonWidget::HitTest(const TVZ::Vector& point)
{
    CImageWidget* current = GetCurrent();
    if (!m_UseAlpha || !current)
        return CBaseWidget::HitTest(point);
    return current->HitTestOpaque(point);
}

void CButtonWidget::OnSizeChanged()
{
    CImageWidget* normal = GetPicture(STATE_NORMAL);
    if (m_SpreadingSize || !normal)
        return;
    m_SpreadingSize = true;
    SetPicturesSize(m_Pictures, m_Size);
    // The size is read back from the normal picture, which may differ from the one requested. The
    // pivot depends on it and so is recomputed before the transform and placement.
    m_Size = normal->GetSize();
    m_Transform.pivot = GetHotSpotOffset(GetHotSpot());
    UpdateTransform();
    UpdatePlacement();
    m_SpreadingSize = false;
}

void CButtonWidget::SetScale9(bool scale9)
{
    CBaseWidget::SetScale9(scale9);
    SetPicturesScale9(m_Pictures, scale9);
}

void CButtonWidget::LoadFromXml(const pugi::xml_node& element)
{
    // The size has to be set before SetTexture, which spreads it over the pictures in scale9 mode.
    if (GetScale9())
        SetSize(TVZ::Vector(CLayoutLoader::ReadLeadingFloat(element.attribute("width").value()),
                            CLayoutLoader::ReadLeadingFloat(element.attribute("height").value())));
    SetTexture(element.attribute("texture").value());
    m_UseAlpha = StartsTrue(element.attribute("use_alpha").value());
    // A missing attribute keeps the sound chosen in Init.
    if (pugi::xml_attribute sound = element.attribute("sound"))
        m_Sound = sound.value();
}
} // namespace TVZ::tarvel::ui
