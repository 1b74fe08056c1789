/*
 * Supplies a fixed picture path, so the pile looks the same on every skin.
 */
#include "objects/SandObject.h"

std::string CSandObject::GetPicturePath() const
{
    return "images/elements/day/resources/sand.png";
}
