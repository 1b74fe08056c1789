/*
 * Hands the shared clip obstacle the boulder's order, hit sound, booster and skinned clip file.
 */
#include "objects/BoulderObject.h"

#include "persons/orders/ActionKind.h"

CBoulderObject::CBoulderObject()
    : CClipObstacleObject({.orderKind = E_ACTION_CLEAR_OBSTACLE, .hitSound = "game_hit_pick_stone", .booster = "medal"})
{
}

std::string CBoulderObject::GetClipFile() const
{
    return SkinClip("boulder");
}
