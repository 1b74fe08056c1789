#pragma once

#include "objects/SimpleResourceObject.h"

// A scarecrow's suit ("resource_scarecrow_suit").
class CScarecrowSuit : public CSimpleResourceObject
{
public:
    // "images/elements/<skin>/resources/scarecrow_suit.png".
    std::string GetPicturePath() const override;
};
