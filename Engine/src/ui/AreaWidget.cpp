/*
 * Tests whether a point falls in a rectangle, circle or polygon, with the shape read from a layout
 * element. The area type picks the branch in both the hit test and the debug drawing, and circle
 * and polygon are placed by the widget's world position alone.
 */
#include "ui/AreaWidget.h"

#include "core/Color.h"
#include "core/Console.h"
#include "core/Geometry.h"
#include "core/StringUtils.h"
#include "core/Transform.h"
#include "render/Render.h"
#include "ui/LayoutLoader.h"
#include "ui/PointText.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>

namespace TVZ::tarvel::ui
{
namespace
{
constexpr int kCircleSegments = 36;
// Ten degrees in radians, so 36 steps come to 6.28, just under a full turn.
constexpr float kCircleStep = 3.14f / 18.0f;

} // namespace

void CAreaWidget::Init()
{
    SetCatchTouch(true);
    m_AreaType = AREA_RECTANGLE;
    m_Radius = 0.0f;
}

TVZ::Vector CAreaWidget::GetWorldPosition() const
{
    return GetWorldTransform().position;
}

bool CAreaWidget::HitTest(const TVZ::Vector& point)
{
    switch (m_AreaType)
    {
    case AREA_RECTANGLE:
        return CBaseWidget::HitTest(point);
    case AREA_CIRCLE:
    {
        const TVZ::Vector centre = GetWorldPosition();
        const float dx = point.x - centre.x;
        const float dy = point.y - centre.y;
        // Comparing squares avoids a root, and the edge counts as inside: radius 5 with offset (3,
        // 4) gives 25 >= 25, a hit.
        return m_Radius * m_Radius >= dx * dx + dy * dy;
    }
    case AREA_POLYGON:
    {
        const TVZ::Vector centre = GetWorldPosition();
        // Moves the point into the polygon's own coordinates: with the widget at (100, 50), the
        // point (110, 55) is tested as (10, 5).
        return TVZ::IsPointInPolygon(TVZ::Vector(point.x - centre.x, point.y - centre.y), m_Polygon);
    }
    // SetAreaType takes a plain int, so other values can arrive; they never hit.
    default:
        return false;
    }
}

bool CAreaWidget::ParsePolygon(const std::string& text, std::vector<TVZ::Vector>& points)
{
    bool wellFormed = true;
    points.clear();
    for (const std::string& entry : TVZ::SplitString(text, ';'))
    {
        TVZ::Vector point;
        // One bad entry does not stop the rest: "0,0;bad;10,0" leaves two points and returns
        // false.
        if (ParsePointEntry(entry, point))
            points.push_back(point);
        else
            wellFormed = false;
    }
    return wellFormed;
}

void CAreaWidget::LoadFromXml(const pugi::xml_node& element)
{
    // Without a type, "radius" and "polygon" are ignored; an unknown type also leaves the current
    // shape as it was.
    pugi::xml_attribute type = element.attribute("area_type");
    if (!type)
        return;
    if (std::strcmp(type.value(), "rectangle") == 0)
    {
        m_AreaType = AREA_RECTANGLE;
    }
    else if (std::strcmp(type.value(), "circle") == 0)
    {
        m_AreaType = AREA_CIRCLE;
        // Reset first, so a circle without "radius" does not keep an earlier one.
        m_Radius = 0.0f;
        if (pugi::xml_attribute a = element.attribute("radius"))
            m_Radius = CLayoutLoader::ReadLeadingFloat(a.value());
    }
    else if (std::strcmp(type.value(), "polygon") == 0)
    {
        m_AreaType = AREA_POLYGON;
        const char* text = element.attribute("polygon").value();
        if (!ParsePolygon(text, m_Polygon))
            TVZ::PrintError("Malformed polygon - %s (%s)", text, GetName().c_str());
    }
}

ReturnCodes CAreaWidget::DrawDebug()
{
    TVZ::CRender* render = CWidgetServices::GetRender();
    if (!GetDebug() || !render)
        return RC_CONTINUE;
    const TVZ::Color white;
    const TVZ::Vector centre = GetWorldPosition();
    if (m_AreaType == AREA_CIRCLE)
    {
        auto pointAt = [&](int k) {
            const float a = static_cast<float>(k) * kCircleStep;
            return TVZ::Vector(centre.x + m_Radius * std::cos(a), centre.y - m_Radius * std::sin(a));
        };
        for (int k = 0; k < kCircleSegments; ++k)
            render->DrawLine(pointAt(k), pointAt(k + 1), 1.0f, white);
    }
    else if (m_AreaType == AREA_POLYGON && !m_Polygon.empty())
    {
        for (size_t i = 0; i < m_Polygon.size(); ++i)
        {
            const TVZ::Vector& from = m_Polygon[i];
            // The modulo closes the outline: with four points, index 3 joins to (3 + 1) % 4 = 0.
            const TVZ::Vector& to = m_Polygon[(i + 1) % m_Polygon.size()];
            render->DrawLine(TVZ::Vector(centre.x + from.x, centre.y + from.y),
                             TVZ::Vector(centre.x + to.x, centre.y + to.y), 1.0f, white);
        }
    }
    return RC_CONTINUE;
}
} // namespace TVZ::tarvel::ui
