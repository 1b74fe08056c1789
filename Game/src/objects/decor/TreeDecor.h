#pragma once

#include "objects/decor/BaseDecor.h"
#include "ui/OwnedChild.h"

// A tree of the level's background ("decor_tree", attribute "tree_type"): its crown sways
// through the picture's corner offsets. While Q is held over it, its name is printed.
class CTreeDecor : public IBaseDecor
{
public:
    // Type 0; the sway starts at a random whole second from 0 to 10.
    void Init() override;
    // The picture of the tree type, three quarters of its size.
    void LoadFromXml(const pugi::xml_node& element) override;
    // From now on the picture's upper corner offsets are the tree's to move.
    void OnAddedToParent() override;
    // The sway of the crown; the name under the pointer while Q is held.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // "tree_type".
    void Save(pugi::xml_node& element) override;

    int GetTreeType() const { return m_TreeType; }
    float GetPhase() const { return m_Phase; }
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }

private:
    int m_TreeType = 0;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
    // The picture's corner offsets: upper left, upper right.
    TVZ::Vector* m_Corners = nullptr;
    float m_Phase = 0.0f;
};
