#pragma once

#include "objects/SimpleResourceObject.h"

// A pile of food ("resource_food").
class CFoodObject : public CSimpleResourceObject
{
public:
    // The picture, and the container catches the pointer.
    void Load(const pugi::xml_node& node) override;
    // "images/elements/<skin>/resources/food.png".
    std::string GetPicturePath() const override;
};
