#pragma once

#include "core/Color.h"
#include "objects/decor/BaseDecor.h"
#include "ui/OwnedChild.h"

// Drifting fog over the level ("decor_fog", attribute "fog"): a large picture whose upper edge
// waves while its opacity breathes around the decoration's own.
class CFogDecor : public IBaseDecor
{
public:
    // Fog type 0; the drift starts at a random time from 0 to 10 seconds.
    void Init() override;
    // "images/misc/fog/<fog>.png" at twice its size.
    void LoadFromXml(const pugi::xml_node& element) override;
    // The drift of the upper corners and the opacity of the four corners (within 0 and 255).
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // The picture in the decoration's colour; the first time, its quad is frozen.
    TVZ::tarvel::ui::ReturnCodes Draw() override;
    // "fog".
    void Save(pugi::xml_node& element) override;

    // The opacity the corners get at a phase, for an own opacity.
    static unsigned GetAlphaAt(float phase, unsigned ownAlpha);

    int GetFogType() const { return m_FogType; }
    float GetPhase() const { return m_Phase; }
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }

private:
    int m_FogType = 0;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
    float m_Phase = 0.0f;
    TVZ::Color m_OwnColor;
};
