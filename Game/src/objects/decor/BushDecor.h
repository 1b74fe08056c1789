#pragma once

#include "objects/decor/BaseDecor.h"
#include "ui/OwnedChild.h"

// A bush of the level's background ("decor_bush", attribute "tree_type"): its top sways while
// its foot stays where it is.
class CBushDecor : public IBaseDecor
{
public:
    // Type 0; the sway starts at a random whole second from 0 to 10.
    void Init() override;
    // The picture of the bush type, three quarters of its size.
    void LoadFromXml(const pugi::xml_node& element) override;
    // The sway of the two upper corners.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // The picture in the decoration's colour; the first time, its quad is frozen.
    TVZ::tarvel::ui::ReturnCodes Draw() override;
    // "tree_type".
    void Save(pugi::xml_node& element) override;

    int GetTreeType() const { return m_TreeType; }
    float GetPhase() const { return m_Phase; }
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }

private:
    int m_TreeType = 0;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
    float m_Phase = 0.0f;
};
