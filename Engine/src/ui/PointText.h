#pragma once

#include "core/Vector.h"

#include <string>

namespace TVZ::tarvel::ui
{
// One "x,y" entry of a point list ("polygon", "mesh_warp"): true when it holds exactly two
// decimal numbers (spaces around them allowed), read independently of the locale.
bool ParsePointEntry(const std::string& entry, TVZ::Vector& point);
} // namespace TVZ::tarvel::ui
