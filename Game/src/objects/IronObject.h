#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of iron ("resource_iron").
class CIronObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/iron.png".
    std::string GetPicturePath() const override;
};
