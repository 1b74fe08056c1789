/*
 * Hands the clip obstacle base the gold boulder's order kind, hit sound, offsets and clip file.
 */
#include "objects/BoulderGoldObject.h"

#include "persons/orders/ActionKind.h"

// The named initializers must follow the struct's declaration order.
CBoulderGoldObject::CBoulderGoldObject()
    : CClipObstacleObject({.orderKind = E_ACTION_CLEAR_OBSTACLE,
                           .hitSound = "game_hit_pick_stone",
                           .offsetX = "boulder_gold_offset_x",
                           .offsetY = "boulder_gold_offset_y"})
{
}

std::string CBoulderGoldObject::GetClipFile() const
{
    return "animations/gold.xml";
}
