#pragma once

#include "objects/ClipObstacleObject.h"

// A dead tree across the road, chopped away by a worker ("obstacle_dead_tree") (the "coat" booster makes it lighter
// work).
class CDeadTreeObject : public CClipObstacleObject
{
public:
    CDeadTreeObject();
    // "animations/dead_tree_<skin>.xml".
    std::string GetClipFile() const override;
};
