#pragma once

#include "objects/ObstacleObject.h"
#include "ui/ImageWidget.h"

// Quicksand on the road that a worker boards over ("obstacle_sand"; not the sand resource): the
// planks show over it and it stays, passable.
class CQuicksandObject : public CObstacleObject
{
public:
    static constexpr const char* BASE_PICTURE = "images/elements/day/obstacles/sand/base.png";
    static constexpr const char* PLANKS_PICTURE = "images/elements/day/obstacles/sand/planks.png";

    CQuicksandObject();
    // The sand and its planks, transparent and hidden (the "day" pictures on every skin).
    void Load(const pugi::xml_node& node) override;
    // The finishing sound; the planks show in 0.5 s.
    void OnWorkComplete() override;

    TVZ::tarvel::ui::CImageWidget* GetBasePicture() const { return m_Base.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetPlanksPicture() const { return m_Planks.Get(); }

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Base;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Planks;
};
