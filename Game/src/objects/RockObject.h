#pragma once

#include "objects/ClipObstacleObject.h"

// A rock barring the road, broken up by a worker ("obstacle_rock") (the "medal" booster makes it lighter work).
class CRockObject : public CClipObstacleObject
{
public:
    CRockObject();
    // "animations/rock_<skin>.xml".
    std::string GetClipFile() const override;
};
