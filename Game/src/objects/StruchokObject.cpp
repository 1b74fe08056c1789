/*
 * Sets up a picture obstacle worked by the ZARVOKH performer; its picture ignores the skin, and
 * completed work hides it.
 */
#include "objects/StruchokObject.h"

#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"

CStruchokObject::CStruchokObject() : CPictureObstacleObject(E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH, "", 0) {}

std::string CStruchokObject::GetPicturePath() const
{
    return "images/elements/common/struchok.png";
}

void CStruchokObject::OnWorkComplete()
{
    HideResource(this);
}
