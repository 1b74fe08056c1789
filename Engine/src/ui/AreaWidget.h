#pragma once

#include "core/Vector.h"
#include "ui/BaseWidget.h"

#include <string>
#include <vector>

namespace TVZ::tarvel::ui
{
// An invisible hit area: the widget's rectangle, a circle about its position (not turned or
// scaled) or a polygon of points relative to its position.
class CAreaWidget : public CBaseWidget
{
public:
    enum AreaType
    {
        AREA_RECTANGLE = 0,
        AREA_CIRCLE = 1,
        AREA_POLYGON = 2
    };

    CAreaWidget() = default;
    ~CAreaWidget() override = default;

    void Init() override;
    bool HitTest(const TVZ::Vector& point) override;
    // "area_type", "radius", "polygon".
    void LoadFromXml(const pugi::xml_node& element) override;
    // The circle or the polygon in white, when the debug flag is on.
    ReturnCodes DrawDebug() override;

    virtual int GetAreaType() const { return m_AreaType; }
    virtual void SetAreaType(int type) { m_AreaType = type; }
    virtual float GetRadius() const { return m_Radius; }
    virtual void SetRadius(float radius) { m_Radius = radius; }
    virtual const std::vector<TVZ::Vector>& GetPolygon() const { return m_Polygon; }
    virtual void SetPolygon(const std::vector<TVZ::Vector>& polygon) { m_Polygon = polygon; }

    // Reads "x,y;x,y;..."; an entry without exactly two numbers is skipped. False when one was.
    static bool ParsePolygon(const std::string& text, std::vector<TVZ::Vector>& points);

private:
    TVZ::Vector GetWorldPosition() const;

    int m_AreaType = AREA_RECTANGLE;
    float m_Radius = 0.0f;
    std::vector<TVZ::Vector> m_Polygon;
};
} // namespace TVZ::tarvel::ui
