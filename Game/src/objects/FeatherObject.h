#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of feathers ("resource_feather").
class CFeatherObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/feather.png".
    std::string GetPicturePath() const override;
};
