#pragma once

#include "objects/ClipObstacleObject.h"

// Cobbles piled on the road, broken up by a worker ("obstacle_cobble") (the "medal" booster makes it lighter work).
class CCobbleObject : public CClipObstacleObject
{
public:
    CCobbleObject();
    // "animations/cobble_<skin>.xml".
    std::string GetClipFile() const override;
};
