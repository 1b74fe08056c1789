#pragma once

#include "objects/AcidObject.h"

// The acid of the bonus chapter ("obstacle_acid_gv"), with a record of its own.
class CAcidGVObject : public CAcidObject
{
};
