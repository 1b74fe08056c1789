#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of stone ("resource_stone").
class CStoneObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/stone.png".
    std::string GetPicturePath() const override;
};
