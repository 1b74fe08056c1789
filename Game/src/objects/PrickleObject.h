#pragma once

#include "objects/PictureObstacleObject.h"

// A prickly bush on the road that a worker tears out ("obstacle_prickle").
class CPrickleObject : public CPictureObstacleObject
{
public:
    CPrickleObject();
    // "images/elements/<skin>/obstacles/prickle.png".
    std::string GetPicturePath() const override;
    // Fades away.
    void OnWorkComplete() override;
};
