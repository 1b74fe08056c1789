/*
 * Supplies the suit's picture path, built for the current skin.
 */
#include "objects/ScarecrowSuit.h"

std::string CScarecrowSuit::GetPicturePath() const
{
    return SkinPicture("scarecrow_suit");
}
