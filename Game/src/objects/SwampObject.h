#pragma once

#include "objects/ObstacleObject.h"
#include "ui/ImageWidget.h"

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// A swamp across the road that a worker boards over ("obstacle_swamp"): each blow splashes, the
// boards show over it at the end and it stays, passable.
class CSwampObject : public CObstacleObject
{
public:
    static constexpr const char* EFFECT_FILE = "xml/effects/swamp.xml";

    CSwampObject();
    // The swamp of the skin, its boards (transparent and hidden) and the stopped emitter.
    void Load(const pugi::xml_node& node) override;
    // The splash sound, then a third of the emitter's particles at once.
    void OnHit() override;
    // The boards show in 0.5 s.
    void OnWorkComplete() override;

    TVZ::tarvel::ui::CImageWidget* GetBasePicture() const { return m_Base.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetBoardsPicture() const { return m_Boards.Get(); }
    TVZ::tarvel::particles::CEmmiterWidget* GetEmitter() const { return m_Emitter.Get(); }

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Base;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Boards;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::particles::CEmmiterWidget> m_Emitter;
};
