#include "objects/SimpleResourceObject.h"

#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

void CSimpleResourceObject::Load(const pugi::xml_node& node)
{
    (void)node;
    auto* picture = TVZ::tarvel::Create<TVZ::tarvel::ui::CImageWidget>();
    picture->SetTexture(GetPicturePath());
    m_Picture.Reset(picture);
    if (TVZ::tarvel::ui::CBaseWidget* container = GetObjectContainer())
        container->AddChild(picture);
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
