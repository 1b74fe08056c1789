/*
 * Names the spring picture for the shared resource pile code.
 */
#include "objects/SpringObject.h"

std::string CSpringObject::GetPicturePath() const
{
    return SkinPicture("spring");
}
