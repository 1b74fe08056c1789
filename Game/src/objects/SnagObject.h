#pragma once

#include "objects/ClipObstacleObject.h"

// A snag on the road, chopped away by a worker ("obstacle_snag") (the "coat" booster makes it lighter work).
class CSnagObject : public CClipObstacleObject
{
public:
    CSnagObject();
    // "animations/snag_<skin>.xml".
    std::string GetClipFile() const override;
};
