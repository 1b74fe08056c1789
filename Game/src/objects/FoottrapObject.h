#pragma once

#include "objects/PictureObstacleObject.h"

// A foot trap on the road that only the master can open ("obstacle_foottrap").
class CFoottrapObject : public CPictureObstacleObject
{
public:
    CFoottrapObject();
    // "images/elements/day/obstacles/foottrap.png" (whatever the skin).
    std::string GetPicturePath() const override;
    // Fades away with the trap's snap.
    void OnWorkComplete() override;
};
