/*
 * A worker's repair obstacle with the pit picture of the current skin; the base class loads it,
 * and finished work fades it out.
 */
#include "objects/PitObject.h"

#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"

CPitObject::CPitObject() : CPictureObstacleObject(E_ACTION_REPAIR, E_PERFORMER_WORKER, "game_hit_pit", 100) {}

std::string CPitObject::GetPicturePath() const
{
    return SkinPicture("pit");
}

void CPitObject::OnWorkComplete()
{
    FadeOut();
}
