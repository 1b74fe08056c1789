#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of mushrooms ("resource_mushroom").
class CMushroomObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/mushroom.png".
    std::string GetPicturePath() const override;
};
