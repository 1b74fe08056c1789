#pragma once

#include "objects/ClipObstacleObject.h"

// A boulder on the road that a worker breaks up ("obstacle_boulder") (the "medal" booster makes it lighter work).
class CBoulderObject : public CClipObstacleObject
{
public:
    CBoulderObject();
    // "animations/boulder_<skin>.xml".
    std::string GetClipFile() const override;
};
