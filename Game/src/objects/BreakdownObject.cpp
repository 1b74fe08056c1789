/*
 * Sets up the shared clip obstacle for rubble, with one clip file for all skins and two
 * configuration keys that shift the clips.
 */
#include "objects/BreakdownObject.h"

#include "persons/orders/ActionKind.h"

CBreakdownObject::CBreakdownObject()
    : CClipObstacleObject({.orderKind = E_ACTION_CLEAR_OBSTACLE,
                           .hitSound = "game_hit_pick_stone",
                           .offsetX = "breakdown_offset_x",
                           .offsetY = "breakdown_offset_y"})
{
}

std::string CBreakdownObject::GetClipFile() const
{
    return "animations/breakdown.xml";
}
