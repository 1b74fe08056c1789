/*
 * Sets up the shared clip obstacle for a dead tree, with a wood hit sound, a coat booster and a
 * stretched carry clip.
 */
#include "objects/DeadTreeObject.h"

#include "persons/orders/ActionKind.h"

CDeadTreeObject::CDeadTreeObject()
    : CClipObstacleObject({.orderKind = E_ACTION_CLEAR_OBSTACLE,
                           .hitSound = "game_hit_pick_wood",
                           .booster = "coat",
                           .stretched = true})
{
}

std::string CDeadTreeObject::GetClipFile() const
{
    return SkinClip("dead_tree");
}
