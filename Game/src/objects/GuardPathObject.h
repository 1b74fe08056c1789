#pragma once

#include "objects/PersonSpotObject.h"

// The spot a guard carries ("guardian"); not made from level files: each guard makes its own.
// The companion's fight (order kind 14) stops the guard's dismantling of a building, and at its
// end the guard vanishes.
class CGuardPathObject : public CPersonSpotObject
{
public:
    CGuardPathObject();
    // A guard dismantling a building stops; then the fight starts as for any spot.
    void OnWorkStart() override;
    // The guard vanishes; the selection and the information panel are cleared.
    void OnWorkComplete() override;

protected:
    void VanishPerson(CPerson& person) override;
};
