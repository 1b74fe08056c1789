/*
 * A clearing obstacle drawn by the skin's rock clip; its settings go to the base class as one
 * named-field structure.
 */
#include "objects/RockObject.h"

#include "persons/orders/ActionKind.h"

CRockObject::CRockObject()
    : CClipObstacleObject({.orderKind = E_ACTION_CLEAR_OBSTACLE,
                           .hitSound = "game_hit_pick_stone",
                           .booster = "medal",
                           .stretched = true})
{
}

std::string CRockObject::GetClipFile() const
{
    return SkinClip("rock");
}
