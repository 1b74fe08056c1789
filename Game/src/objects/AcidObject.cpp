/*
 * Plays a looping-style work effect for the acid: OnWorkStart starts the sound and a shrink, and
 * the sound is stopped by whichever comes first, OnHit or OnWorkComplete.
 */
#include "objects/AcidObject.h"

#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/ScaleToAction.h"
#include "level/GameServices.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
// The acid is gone after this many take times.
constexpr float SHRINK_TIME = 1.5f;
} // namespace

CAcidObject::CAcidObject() : CPictureObstacleObject(E_ACTION_REMOVE_ACID, E_PERFORMER_WORKER, "", 100) {}

std::string CAcidObject::GetPicturePath() const
{
    return PICTURE;
}

void CAcidObject::OnHit()
{
    CGameServices::StopSound(SOUND);
}

void CAcidObject::OnWorkStart()
{
    CGameServices::PlaySound(SOUND);
    auto* queue = Create<helpers::CActionQueue>();
    // A take time of 4 gives a shrink of 6, so at normal work speed the pool has not reached zero
    // scale when the work ends.
    queue->AddAction(new helpers::CScaleToAction(SHRINK_TIME * GetTakeTime(), this, TVZ::Vector(0.0f, 0.0f, 0.0f),
                                                 helpers::EasingType_SineIn, 0.0f));
    AddChild(queue);
}

void CAcidObject::OnWorkComplete()
{
    CGameServices::StopSound(SOUND);
}
