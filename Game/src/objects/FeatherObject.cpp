/*
 * Gives the simple resource base class the skin's feather picture.
 */
#include "objects/FeatherObject.h"

std::string CFeatherObject::GetPicturePath() const
{
    return SkinPicture("feather");
}
