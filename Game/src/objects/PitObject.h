#pragma once

#include "objects/PictureObstacleObject.h"

// A pit in the road that a worker fills in ("obstacle_pit").
class CPitObject : public CPictureObstacleObject
{
public:
    CPitObject();
    // "images/elements/<skin>/obstacles/pit.png".
    std::string GetPicturePath() const override;
    // Fades away.
    void OnWorkComplete() override;
};
