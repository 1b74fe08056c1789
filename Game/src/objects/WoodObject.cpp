/*
 * Names the wood picture for the shared resource pile code.
 */
#include "objects/WoodObject.h"

std::string CWoodObject::GetPicturePath() const
{
    return SkinPicture("wood");
}
