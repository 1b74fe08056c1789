#pragma once

#include "core/Vector.h"

struct SGamePoint;
class CBasePathObject;

// A funicular of a level as its scripts describe it: the building, the two road points it
// joins and the positions its ride uses at each end. A new record is all empty.
struct CFunicularPoint
{
    CBasePathObject* building = nullptr;
    SGamePoint* p1 = nullptr;
    SGamePoint* p2 = nullptr;
    TVZ::Vector p1Pos;
    TVZ::Vector p2Pos;
};
