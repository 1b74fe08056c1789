#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of wood ("resource_wood").
class CWoodObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/wood.png".
    std::string GetPicturePath() const override;
};
