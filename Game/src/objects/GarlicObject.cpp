/*
 * Sets up garlic as an obstacle that a worker tears out, with a smoke effect added over the base
 * load, and hides it when the work ends.
 */
#include "objects/GarlicObject.h"

#include "particles/EmmiterWidget.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

CGarlicObject::CGarlicObject() : CPictureObstacleObject(E_ACTION_TEAR, E_PERFORMER_WORKER, "game_tear_grass", 0) {}

void CGarlicObject::Load(const pugi::xml_node& node)
{
    CPictureObstacleObject::Load(node);
    AddEmitter(EFFECT_FILE, true);
}

std::string CGarlicObject::GetPicturePath() const
{
    return SkinPicture("garlic");
}

void CGarlicObject::OnWorkComplete()
{
    HideResource(this);
}
