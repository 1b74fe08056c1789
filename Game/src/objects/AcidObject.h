#pragma once

#include "objects/PictureObstacleObject.h"
#include "ui/ImageWidget.h"

// A pool of acid on the road that a worker washes away ("obstacle_acid"): it hisses and shrinks
// to nothing in half again the take time while the worker works.
class CAcidObject : public CPictureObstacleObject
{
public:
    static constexpr const char* PICTURE = "images/elements/common/acid.png";
    static constexpr const char* SOUND = "game_acid";

    CAcidObject();
    // "images/elements/common/acid.png".
    std::string GetPicturePath() const override;
    // Stops the hiss.
    void OnHit() override;
    // The hiss starts and the acid shrinks.
    void OnWorkStart() override;
    // Stops the hiss (also for work without a performer's hits).
    void OnWorkComplete() override;
};
