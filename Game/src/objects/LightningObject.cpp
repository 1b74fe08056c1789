/*
 * Returns a constant picture path, without asking for the skin.
 */
#include "objects/LightningObject.h"

std::string CLightningObject::GetPicturePath() const
{
    return "images/elements/day/resources/lightning.png";
}
