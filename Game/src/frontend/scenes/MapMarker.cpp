/*
 * Assembles a map marker from three child widgets, fills them from layout attributes and switches
 * them with the marker's state. Init must come first, because LoadFromXml writes into the parts it
 * creates. Each part is held by a reference that is checked before use, so the marker keeps
 * working when one of them is gone.
 */
#include "frontend/scenes/MapMarker.h"

#include "core/Color.h"
#include "core/StringUtils.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

using namespace TVZ::tarvel;
using ui::CBaseWidget;

void CMapMarker::Init()
{
    auto* button = Create<ui::CButtonWidget>();
    auto* label = Create<ui::CTextWidget>();
    auto* stars = Create<ui::CImageWidget>();
    m_Button.Reset(button);
    m_Label.Reset(label);
    m_Stars.Reset(stars);
    AddChild(button);
    AddChild(label);
    AddChild(stars);
    SetCatchTouch(true);
}

void CMapMarker::LoadFromXml(const pugi::xml_node& element)
{
    CBaseWidget::LoadFromXml(element);
    ui::CButtonWidget* button = GetButton();
    ui::CTextWidget* label = GetLabel();
    // Without a "text" attribute the number already in the label is kept, so a new font can still
    // be applied to it.
    std::wstring number = label ? label->GetMarkupText() : std::wstring();
    const pugi::xml_attribute text = element.attribute("text");
    if (text)
    {
        // A text of "0x1F" gives level 31, while the label shows the text as written.
        m_Level = text.as_int();
        number = TVZ::Utf8ToWide(text.as_string());
    }
    if (pugi::xml_attribute texture = element.attribute("texture"); texture && button)
    {
        button->SetTexture(texture.as_string());
        button->SetUseAlpha(true);
    }
    // The number is set together with its font.
    if (pugi::xml_attribute font = element.attribute("font"); font && label)
        label->SetFontAndText(font.as_string(), number);
    else if (text && label)
        label->SetText(number);
    if (pugi::xml_attribute color = element.attribute("font_color"); color && label)
    {
        TVZ::Color parsed;
        TVZ::ParseColor(parsed, color.as_string());
        label->SetColor(parsed, true);
    }
    if (pugi::xml_attribute scale = element.attribute("font_scale"); scale && label)
        label->SetScaleOne(scale.as_float());
    if (pugi::xml_attribute stars = element.attribute("stars_xml"); stars && GetStarsHolder())
        GetStarsHolder()->LoadFromFile(stars.as_string());
    m_MarkerLayer = element.attribute("_layer").as_int(0);
}

void CMapMarker::OnDisabledChanged()
{
    const bool disabled = CBaseWidget::IsDisabled();
    if (ui::CButtonWidget* button = GetButton())
        button->SetDisabled(disabled);
    // The label is hidden by itself because it may hang under another parent by now.
    if (ui::CTextWidget* label = GetLabel())
        label->SetVisible(!disabled);
    if (ui::CImageWidget* stars = GetStarsHolder())
        stars->SetVisible(!disabled);
}

void CMapMarker::SetStars(int n)
{
    ui::CImageWidget* holder = GetStarsHolder();
    if (!holder)
        return;
    // With n = 2, tags 0 and 1 show and tag 2 hides; zero or less hides all three.
    for (int i = 0; i < STAR_COUNT; ++i)
    {
        if (CBaseWidget* star = holder->GetChildByTag(i, false))
            star->SetVisible(i < n);
    }
}
