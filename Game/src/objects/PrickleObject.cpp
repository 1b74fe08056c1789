/*
 * A worker's tearing obstacle with the prickle picture of the current skin; the base class loads
 * it, and finished work fades it out.
 */
#include "objects/PrickleObject.h"

#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"

CPrickleObject::CPrickleObject() : CPictureObstacleObject(E_ACTION_TEAR, E_PERFORMER_WORKER, "game_tear_grass", 0) {}

std::string CPrickleObject::GetPicturePath() const
{
    return SkinPicture("prickle");
}

void CPrickleObject::OnWorkComplete()
{
    FadeOut();
}
