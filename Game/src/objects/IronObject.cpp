/*
 * Names the iron pile's picture, which follows the object's skin.
 */
#include "objects/IronObject.h"

std::string CIronObject::GetPicturePath() const
{
    return SkinPicture("iron");
}
