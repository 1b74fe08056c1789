#pragma once

#include "objects/PictureObstacleObject.h"

// A smoking garlic patch on the road that a worker tears out ("obstacle_garlic").
class CGarlicObject : public CPictureObstacleObject
{
public:
    static constexpr const char* EFFECT_FILE = "xml/effects/garlic_smoke.xml";

    CGarlicObject();
    // The picture and its smoke, which rises without end.
    void Load(const pugi::xml_node& node) override;
    // "images/elements/<skin>/obstacles/garlic.png".
    std::string GetPicturePath() const override;
    // Fades away.
    void OnWorkComplete() override;
};
