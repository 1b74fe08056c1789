#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of gold ("resource_gold").
class CGoldObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/gold.png".
    std::string GetPicturePath() const override;
};
