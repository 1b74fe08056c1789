#pragma once

#include "core/Vector.h"

struct SGamePoint;
class CBasePathObject;

// One funicular of a level as its scripts describe it: the building, the two road points it
// joins and the positions where a ride starts and ends at each of them. A script fills it.
struct CFunicularPoint
{
    CBasePathObject* building = nullptr;
    SGamePoint* p1 = nullptr;
    SGamePoint* p2 = nullptr;
    TVZ::Vector p1Pos;
    TVZ::Vector p2Pos;
};
