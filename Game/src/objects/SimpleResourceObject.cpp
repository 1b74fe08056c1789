/*
 * Gives a resource pile its single picture from the path a subclass supplies, turns a click into a
 * take order for a worker and hides the pile once that work completes.
 */
#include "objects/SimpleResourceObject.h"

#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/ImageWidget.h"

void CSimpleResourceObject::Load(const pugi::xml_node& node)
{
    (void)node;
    m_Picture.Reset(AddPicture(GetPicturePath()));
}

bool CSimpleResourceObject::OnClick()
{
    return AskForOrder(E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER);
}

void CSimpleResourceObject::OnWorkComplete()
{
    HideResource(this);
}

std::string CSimpleResourceObject::SkinPicture(const char* name) const
{
    return "images/elements/" + GetSkin() + "/resources/" + name + ".png";
}
