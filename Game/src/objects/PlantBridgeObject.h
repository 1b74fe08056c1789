#pragma once

#include "objects/ObstacleObject.h"
#include "ui/ImageWidget.h"

namespace TVZ::tarvel::ui
{
class CSpriteAnimationWidget;
}

// A bridge of plants that the hero makes grow across a gap ("obstacle_plant_bridge"). Each of its
// five looks ("bridge_type") is a layout template holding its picture (tag 0) and its growth
// animation (tag 1), and has its own record.
class CPlantBridgeObject : public CObstacleObject
{
public:
    static constexpr int TYPES_COUNT = 5;
    static constexpr int TAG_PICTURE = 0;
    static constexpr int TAG_GROWTH = 1;

    CPlantBridgeObject();
    // The look from "bridge_type" and its template.
    void Load(const pugi::xml_node& node) override;
    // The common attributes, then "bridge_type".
    void Save(pugi::xml_node& node) override;
    // "obstacle_plant_bridge_" + the look's number.
    std::string GetConfigKey() override;
    // The plants start to grow.
    void OnWorkStart() override;
    void OnWorkComplete() override;

    // Level editor: the next look (after the fifth comes the first), its template loaded anew.
    void NextBridgeType();

    int GetBridgeType() const { return m_BridgeType; }
    int GetBridgeTypesCount() const { return TYPES_COUNT; }
    // "xml/templates/plant_bridge/<look>.xml".
    static std::string GetTemplatePath(int bridgeType);
    TVZ::tarvel::ui::CBaseWidget* GetTemplateContainer() const { return m_Template.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }
    TVZ::tarvel::ui::CSpriteAnimationWidget* GetGrowth() const { return m_Growth.Get(); }

private:
    void LoadTemplate();

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CSpriteAnimationWidget> m_Growth;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_Template;
    int m_BridgeType = 0;
};
