#pragma once

#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// A level's marker on the map (the layout type "map_marker"): a clickable picture, the level's
// number and the stars earned in it. A disabled marker shows its disabled picture only.
class CMapMarker : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* TYPE_NAME = "map_marker";
    static constexpr int STAR_COUNT = 3;

    // The button, the number and the stars holder, in this order; the marker takes input.
    void Init() override;
    // "text" (the level, decimal or "0x" hexadecimal, also shown), "texture", "font",
    // "font_color", "font_scale", "stars_xml" and "_layer".
    void LoadFromXml(const pugi::xml_node& element) override;
    // The button takes the marker's disabled state; number and stars show only while enabled.
    void OnDisabledChanged() override;

    // Shows the stars tagged 0 to n - 1 of the star layout and hides the others.
    void SetStars(int n);

    int GetLevel() const { return m_Level; }
    int GetMarkerLayer() const { return m_MarkerLayer; }
    // The parts; null once deleted (the number moves under the map's label holder).
    TVZ::tarvel::ui::CButtonWidget* GetButton() const { return m_Button.Get(); }
    TVZ::tarvel::ui::CTextWidget* GetLabel() const { return m_Label.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetStarsHolder() const { return m_Stars.Get(); }

private:
    int m_Level = 0;
    int m_MarkerLayer = 0;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_Button;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_Label;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_Stars;
};
