/*
 * Sets up the foot trap as an obstacle for the master, with a fixed picture, and hides it with a
 * sound when the work ends.
 */
#include "objects/FoottrapObject.h"

#include "level/GameServices.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"

CFoottrapObject::CFoottrapObject() : CPictureObstacleObject(E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER, "", 100) {}

std::string CFoottrapObject::GetPicturePath() const
{
    return "images/elements/day/obstacles/foottrap.png";
}

void CFoottrapObject::OnWorkComplete()
{
    HideResource(this);
    CGameServices::PlaySound("game_foottrap");
}
