#pragma once

#include "objects/SimpleResourceObject.h"

// A caught lightning ("resource_lightning").
class CLightningObject : public CSimpleResourceObject
{
public:
    // "images/elements/day/resources/lightning.png" on every skin.
    std::string GetPicturePath() const override;
};
