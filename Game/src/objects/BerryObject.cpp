/*
 * Supplies the berry pile's picture, chosen by the object's skin.
 */
#include "objects/BerryObject.h"

std::string CBerryObject::GetPicturePath() const
{
    return SkinPicture("berry");
}
