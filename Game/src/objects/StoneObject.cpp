/*
 * Names the stone picture for the shared resource pile code.
 */
#include "objects/StoneObject.h"

std::string CStoneObject::GetPicturePath() const
{
    return SkinPicture("stone");
}
