#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of berries ("resource_berry").
class CBerryObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/berry.png".
    std::string GetPicturePath() const override;
};
