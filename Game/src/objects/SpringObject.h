#pragma once

#include "objects/SimpleResourceObject.h"

// A spring ("resource_spring").
class CSpringObject : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/spring.png".
    std::string GetPicturePath() const override;
};
