/*
 * Leaves the folder of the picture to SkinPicture.
 */
#include "objects/MushroomObject.h"

std::string CMushroomObject::GetPicturePath() const
{
    return SkinPicture("mushroom");
}
