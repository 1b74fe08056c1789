#pragma once

#include "objects/ObstacleObject.h"
#include "ui/ImageWidget.h"

// A dazzling mirror on the road that a worker covers ("obstacle_mirror"): the cover shows, and
// then the covered mirror fades away.
class CMirrorObject : public CObstacleObject
{
public:
    static constexpr const char* BASE_PICTURE = "images/elements/common/mirror/base.png";
    static constexpr const char* COVER_PICTURE = "images/elements/common/mirror/over.png";

    CMirrorObject();
    // The mirror and its cover, transparent and hidden.
    void Load(const pugi::xml_node& node) override;
    // The cover shows in 0.5 s, 0.8 s later the mirror fades away.
    void OnWorkComplete() override;

    TVZ::tarvel::ui::CImageWidget* GetBasePicture() const { return m_Base.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetCoverPicture() const { return m_Cover.Get(); }

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Base;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Cover;
};
