/*
 * Points the food pile at its skin's food picture and, after the base load, makes its container
 * catch touches.
 */
#include "objects/FoodObject.h"

#include "ui/BaseWidget.h"

std::string CFoodObject::GetPicturePath() const
{
    return SkinPicture("food");
}

void CFoodObject::Load(const pugi::xml_node& node)
{
    CSimpleResourceObject::Load(node);
    if (TVZ::tarvel::ui::CBaseWidget* container = GetObjectContainer())
        container->SetCatchTouch(true);
}
