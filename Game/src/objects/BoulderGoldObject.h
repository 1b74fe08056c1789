#pragma once

#include "objects/ClipObstacleObject.h"

// A boulder with gold in it, broken up by a worker ("obstacle_boulder_gold") (its clips stand at the configured
// offset).
class CBoulderGoldObject : public CClipObstacleObject
{
public:
    CBoulderGoldObject();
    // "animations/gold.xml".
    std::string GetClipFile() const override;
};
