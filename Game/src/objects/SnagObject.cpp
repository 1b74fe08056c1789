/*
 * Configures a clip obstacle for the clear order with its hit sound and booster, and names its
 * skin-dependent clip.
 */
#include "objects/SnagObject.h"

#include "persons/orders/ActionKind.h"

CSnagObject::CSnagObject()
    : CClipObstacleObject({.orderKind = E_ACTION_CLEAR_OBSTACLE,
                           .hitSound = "game_hit_pick_wood",
                           .booster = "coat",
                           .stretched = true})
{
}

std::string CSnagObject::GetClipFile() const
{
    return SkinClip("snag");
}
