#pragma once

#include "objects/ClipObstacleObject.h"

// Rubble of a fallen wall, cleared by a worker ("obstacle_breakdown") (its clips stand at the configured offset).
class CBreakdownObject : public CClipObstacleObject
{
public:
    CBreakdownObject();
    // "animations/breakdown.xml".
    std::string GetClipFile() const override;
};
