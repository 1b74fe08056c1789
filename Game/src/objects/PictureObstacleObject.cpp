/*
 * Builds an obstacle's single picture in Load() from the path that the subclass gives in
 * GetPicturePath(); the XML node is not read.
 */
#include "objects/PictureObstacleObject.h"

void CPictureObstacleObject::Load(const pugi::xml_node& node)
{
    (void)node;
    m_Picture.Reset(AddPicture(GetPicturePath()));
}

std::string CPictureObstacleObject::SkinPicture(const char* name) const
{
    return "images/elements/" + GetSkin() + "/obstacles/" + name + ".png";
}
