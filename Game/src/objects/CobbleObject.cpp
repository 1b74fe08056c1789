/*
 * Sets up the shared clip obstacle for cobbles, with a separate record under the medal booster and
 * a carry clip stretched over the take time.
 */
#include "objects/CobbleObject.h"

#include "persons/orders/ActionKind.h"

CCobbleObject::CCobbleObject()
    : CClipObstacleObject({.orderKind = E_ACTION_CLEAR_OBSTACLE,
                           .hitSound = "game_hit_pick_stone",
                           .booster = "medal",
                           .stretched = true})
{
}

std::string CCobbleObject::GetClipFile() const
{
    return SkinClip("cobble");
}
