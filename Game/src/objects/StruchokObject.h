#pragma once

#include "objects/PictureObstacleObject.h"

// A seed pod on the road that the hero opens ("obstacle_struchok").
class CStruchokObject : public CPictureObstacleObject
{
public:
    CStruchokObject();
    // "images/elements/common/struchok.png".
    std::string GetPicturePath() const override;
    // Fades away.
    void OnWorkComplete() override;
};
