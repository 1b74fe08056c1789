/*
 * Names the gold pile's picture, which follows the object's skin.
 */
#include "objects/GoldObject.h"

std::string CGoldObject::GetPicturePath() const
{
    return SkinPicture("gold");
}
