#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of sand ("resource_sand").
class CSandObject : public CSimpleResourceObject
{
public:
    // "images/elements/day/resources/sand.png" on every skin.
    std::string GetPicturePath() const override;
};
